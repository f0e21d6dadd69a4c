#ifndef SALESMANAUDIT_H
#define SALESMANAUDIT_H

#include <QString>
#include <QVector>

// One sales executive's month against the monthly target.
struct ExecutiveRow
{
    qlonglong id = 0;
    QString name;
    double target = 0;
    double achieved = 0;   // to the paisa
    double share = 0;      // percent of the target reached; 0 without a target
    double commission = 0; // 3 % of the sales, to the paisa
};

struct ExecutiveAudit
{
    QVector<ExecutiveRow> rows; // in the order the staff table gives them
    QString star = QStringLiteral("None");
    double totalCommission = 0; // the rows' commissions added in paise
};

constexpr double kCommissionRate = 0.03;

// "yyyy-MM-%": the invoice dates of that month.
QString salesMonthPattern(int year, int month);

// The month's sales of every sales executive in staff, from the GST and
// non-GST invoices. Tables that cannot be read give no executives or no sales.
ExecutiveAudit auditExecutives(int year, int month);

// The statement of the month's sales per executive, for its plan.
QString monthSalesSql();

#endif // SALESMANAUDIT_H
