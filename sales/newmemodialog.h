#ifndef NEWMEMODIALOG_H
#define NEWMEMODIALOG_H

#include "sales/memoposting.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;

// "New Non-GST Sales Memo": one customer, one non-GST product line, date and
// payment mode. Lists only active non-GST products of the given business type.
class NewMemoDialog : public QDialog
{
    Q_OBJECT

public:
    NewMemoDialog(const QString &memoNo, const QString &companyName, const QString &businessType,
                  QWidget *parent = nullptr);

    // What was entered, as the posting takes it.
    MemoRequest request() const;

private:
    void loadLists();
    // The pickers keep the width the form gives them, without Qt measuring
    // every entry, when no entry can be wider than `leastWidth`.
    void keepPickerWidths(int leastWidth);
    void applyProductDefaults();

    QString m_memoNo;
    QString m_businessType;
    QComboBox *m_customer = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_payment = nullptr;
    QComboBox *m_product = nullptr;
    QLineEdit *m_category = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_price = nullptr;
};

#endif // NEWMEMODIALOG_H
