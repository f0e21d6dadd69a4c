#ifndef PROFITLOSSDOCUMENT_H
#define PROFITLOSSDOCUMENT_H

#include "core/printing.h"
#include "documents/companyheader.h"

#include <QDateTime>
#include <QPair>
#include <QString>
#include <QVector>

// The company card of the profit and loss page, from the company record:
// the status texts when it cannot be read ("Database is not available.",
// "Profile not configured.", "Profile details not found."), in which case
// the four value labels keep what they show (valuesSet is false).
struct ProfitLossCompanyCard
{
    QString name = QStringLiteral("Company Profile");
    QString meta;
    QString address; // empty: the card's address line is cleared
    bool valuesSet = false;
    QString phone;
    QString email;
    QString gstin;
    QString business;
};

ProfitLossCompanyCard profitLossCompanyCard(const CompanyDetails &details);

// The statement as the page shows it, taken back from its widgets: the
// outputs never compute the figures again.
struct ProfitLossSheet
{
    // The company card's texts.
    QString cardName;
    QString cardMeta;
    QString cardAddress;
    QString cardPhone;
    QString cardEmail;
    QString cardGstin;
    QString cardBusiness;

    QString period;
    QString sales;
    QString purchases;
    QString stock;
    QString expenses;
    QString trading;
    QString gross;
    QString net;
    QString status;
    QVector<QPair<QString, QString>> rows; // label, amount
    QString hint;
};

// The company values of the statement: the record's, each empty one taken
// from the card (the owner from the card's meta line); no fallback for the
// tax system; "Company Profile" when still no name.
struct ProfitLossCompany
{
    QString name;
    QString owner;
    QString gstin;
    QString phone;
    QString email;
    QString address;
    QString business;
    QString taxSystem;
};

ProfitLossCompany profitLossCompany(const CompanyDetails &details, const ProfitLossSheet &sheet);

// The A4 statement, every value escaped; `stamp` is when it was made.
QString profitLossHtml(const ProfitLossSheet &sheet, const ProfitLossCompany &company,
                       const QDateTime &stamp);

// A4 portrait, 10 points on every side, document margin 0, laid out on the
// printer's paint rectangle.
Printing::Job profitLossJob(const QString &html);

#endif // PROFITLOSSDOCUMENT_H
