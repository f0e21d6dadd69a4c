/*
 * Sets up the company profile and product rows that the page tests start from, and fills and reads
 * the product dialog by object name. The row helpers write straight to the test database, past the
 * page's own checks, so tests can store values a user could not enter.
 */
#ifndef TST_PRODUCTSFIXTURE_H
#define TST_PRODUCTSFIXTURE_H

// Small helpers shared by the product page tests.

#include "support/testsupport.h"
#include "support/viewcells.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace productsfixture {

inline void setCompany(const TestDatabase &db, const QVariant &businessType,
                       const QString &companyName = QStringLiteral("Sharma Traders"))
{
    QVERIFY(db.exec("CREATE TABLE IF NOT EXISTS company_profile (id INTEGER PRIMARY KEY, "
                    "company_name TEXT, business_type TEXT)"));
    // The profile is the single row with id 1, so a later call replaces it; a null business type
    // can be stored too.
    QVERIFY(db.exec("INSERT OR REPLACE INTO company_profile (id, company_name, business_type) "
                    "VALUES (1, ?, ?)",
                    {companyName, businessType}));
}

// Inserts one product row with the given columns; returns its id.
inline int addProduct(const TestDatabase &db, const QString &table, const QVariantMap &columns)
{
    // The three lists grow together, so name, mark and value stay in step: two columns give
    // "(product_code,product_name) VALUES (?,?)".
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    if (!db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, names.join(','), marks.join(',')),
                 values))
        return 0;
    // Gives the new row's id as long as ids rise with each insert.
    return db.scalar(QStringLiteral("SELECT MAX(id) FROM %1").arg(table)).toInt();
}

inline QStringList columnTexts(const QTableView *table, int column)
{
    return viewColumnTexts(table, column);
}

inline int rowOfText(const QTableView *table, int column, const QString &text)
{
    return int(viewColumnTexts(table, column).indexOf(text));
}

template<typename T>
T *field(QDialog *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    // A wrong name or widget type gives null; the warning names the field before a caller uses the
    // pointer.
    if (!w)
        qWarning() << "no field" << name;
    return w;
}

inline void setText(QDialog *dialog, const char *combo, const QString &text)
{
    field<QComboBox>(dialog, combo)->setEditText(text);
}

inline void pick(QDialog *dialog, const char *combo, const QString &item)
{
    QComboBox *c = field<QComboBox>(dialog, combo);
    // An item that is not in the list gives -1, which clears the choice.
    c->setCurrentIndex(c->findText(item));
}

// Types a figure into a price or stock field.
inline void setNumber(QDialog *dialog, const char *edit, const QString &text)
{
    field<QLineEdit>(dialog, edit)->setText(text);
}
inline void setNumber(QDialog *dialog, const char *edit, double value)
{
    // Two decimals, so 40 is typed as "40.00"; use the text overload for a figure that must go in
    // as written.
    setNumber(dialog, edit, QString::number(value, 'f', 2));
}

inline QString numberText(QDialog *dialog, const char *edit)
{
    return field<QLineEdit>(dialog, edit)->text();
}

// Presses Save as a person would; the dialog's result tells whether it closed.
inline int clickSave(QDialog *dialog)
{
    field<QPushButton>(dialog, "saveButton")->click();
    // A dialog that refused to save is still open and its result is still 0, the same value as
    // Rejected.
    return dialog->result();
}

inline QStringList comboItems(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace productsfixture

#endif // TST_PRODUCTSFIXTURE_H
