// Every page of the main window, on a book with long names and amounts in
// crores, visited at the size of the smallest common laptop screen and of a
// full HD one: what a person could not read or reach is named with its page.

#include "analytics/dashboard.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/clock.h"
#include "core/schema.h"
#include "masters/customerpage.h"
#include "masters/productmaster.h"
#include "payments/outstandingreport.h"
#include "payroll/salaryhistory.h"
#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

// Fifty characters each: the longest names a shop types.
const QString kCustomerName = QStringLiteral("Shree Jagannath Kirana and General Provision Store");
const QString kSupplierName = QStringLiteral("Maa Tarini Wholesale Grocery Distributors Pvt Ltd.");
const QString kProductName = QStringLiteral("Premium Basmati Rice Extra Long Grain 25 Kg Bag XL");
// Also used as the company owner's name, and cut to 49 characters plus a digit for the staff rows,
// so a staff name stays at fifty characters while the six rows remain distinct.
const QString kStaffName = QStringLiteral("Chandrasekhar Venkataramanan Subrahmanyam Iyengarr");
const QString kCompanyName = QStringLiteral("Sri Lakshmi Narasimha Traders and Commission Agent");
// Written to both the company profile and the products, so the two agree on the business type.
const QString kBusinessType = QStringLiteral("Grocery / Retail");

// The length of the name constants above. checkCombo() uses it to decide how much of a combo box's
// text must be visible, so a change to the names' length has to be made here too.
constexpr int kNameLength = 50;

// Amounts in crores.
constexpr double kSaleTotal = 123456789.55;
// The item rows of a bill split this figure exactly: 94062316.29 taxable plus 4703115.81 GST gives
// 98765432.10. The sale total is split in the same way: 117577894.81 plus 5878894.74 gives
// 123456789.55. A change to either total needs new parts in fillBook().
constexpr double kBillTotal = 98765432.10;
// An amount as wide as any under a thousand crores (₹ 9,99,99,99,999.99:
// the digits are of one width), small enough that the book's totals stay
// under a thousand crores too.
constexpr double kLargestAmount = 1999999999.99;
// The invoice of this sale has one item of quantity 1 with no GST, so its rate, taxable amount and
// total are all this same figure.
constexpr double kLargeCashSale = kLargestAmount;

// The one reference day of the test. The clock is fixed to it and isoDay() counts back from it, so
// the rows keep the same age whenever the test is run. The salary vouchers name February 2026, the
// month before it, as plain text and would have to be moved along with it.
const QDate kToday(2026, 3, 20);

// The books in a folder as deep as a user's documents, so the backup page
// names a long path.
const QString kBooksFolder = QStringLiteral(
    "Users/Chandrasekhar Venkataramanan/Documents/Orvi-Q Business Books/Financial Year 2025-26/"
    "Sri Lakshmi Narasimha Traders and Commission Agent");

// Opens the default database connection on a file in a temporary folder and closes it again. The
// object must outlive everything that queries the database, because its destructor removes the
// connection and then the folder with the file in it.
class DeepBooks
{
public:
    DeepBooks()
    {
        // The folder is several levels deep and does not exist yet in the new temporary directory.
        // mkpath() creates all the levels at once, which has to happen before the database file is
        // opened because the file is created inside it.
        const QString folder = m_dir.filePath(kBooksFolder);
        QDir().mkpath(folder);
        QString failure;
        // A failure to open is only printed here, since a constructor has no result to return. It
        // shows up as a failed test later, when insertRow() finds no table to write to.
        if (!openDefaultDatabase(QDir(folder).filePath(QStringLiteral("orviq_core.db")), &failure))
            qWarning() << "DeepBooks:" << failure;
        createCoreTables(appDatabase());
        createCoreIndexes(appDatabase());
    }

    ~DeepBooks()
    {
        // The connection is closed before it is removed, and the handle is a temporary that ends
        // with its statement. A QSqlDatabase object still alive at removeDatabase() would make Qt
        // warn that the connection is in use. Passing false keeps database() from reopening a
        // closed connection just to close it.
        const QString name = QLatin1String(QSqlDatabase::defaultConnection);
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }

private:
    // Members are destroyed after the destructor's body has run, so the folder is deleted only
    // once the connection to the file in it has been closed. Some platforms refuse to delete a
    // file that is open.
    QTemporaryDir m_dir;
};

// Writes the columns that the table has; a column a page does not create is
// left out, so the book follows the pages' own tables.
void insertRow(const QString &table, const QVariantMap &values)
{
    // The record of a table that does not exist has no fields, so all the values are then left out
    // and the check on an empty column list reports the missing table. A misspelt column name, by
    // contrast, is dropped without a message.
    const QSqlRecord record = QSqlDatabase::database().record(table);
    QStringList columns;
    QVariantList bound;
    // Names and values are appended in the same pass, so position n in one list belongs to
    // position n in the other. The placeholders are bound by position and rely on this.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (record.indexOf(it.key()) < 0)
            continue;
        columns << it.key();
        bound << it.value();
    }
    QVERIFY2(!columns.isEmpty(), qPrintable(QStringLiteral("no table ") + table));
    // Three columns give "?,?,?". Table and column names cannot be bound as values in SQL, so they
    // are put into the statement's text, while the data itself goes through the placeholders.
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(',');
    QSqlQuery q;
    QVERIFY2(q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks)),
             qPrintable(q.lastError().text()));
    for (const QVariant &v : bound)
        q.addBindValue(v);
    // QVERIFY2 returns from this function only. The caller goes on to its next row after a
    // failure, which is why initTestCase() asks for failures once fillBook() is done.
    QVERIFY2(q.exec(), qPrintable(table + QStringLiteral(": ") + q.lastError().text()));
}

QString isoDay(int daysBefore)
{
    // isoDay(3) is "2026-03-17" and isoDay(900) is "2023-10-02". A larger argument is an earlier
    // day.
    return kToday.addDays(-daysBefore).toString(Qt::ISODate);
}

// Writes the whole book in an order that lets later rows refer to earlier ones: the company, then
// six of each master record, then eight rounds of vouchers, then one outsized customer, supplier
// and sale. It runs once, after the pages have created their tables, and does not stop at a row
// that fails.
void fillBook()
{
    insertRow("company_profile",
              {{"id", 1}, {"company_name", kCompanyName}, {"owner_name", kStaffName}, {"gstin", "21AAAAA0000A1Z5"},
               {"phone", "9437000000"}, {"address", "Plot 1234, Station Bazaar Road, Cuttack, Odisha 753001"},
               {"business_type", kBusinessType}, {"tax_system", "GST"}, {"currency_symbol", QStringLiteral("₹")}});
    // The digit n replaces the last character of each long name, which keeps the names at fifty
    // characters and makes them differ. Odd customers are B2B with a GSTIN and even ones are B2C
    // with an empty one, so lists show both kinds.
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i);
        insertRow("customers", {{"name", kCustomerName.left(49) + n}, {"customer_type", i % 2 ? "B2B" : "B2C"},
                                {"phone", "94370000" + n + n}, {"gstin", i % 2 ? "21CCCCC000" + n + "C1Z5" : ""},
                                {"state", "Odisha"}, {"address", "Lane 12, Ward 30, Cuttack"},
                                {"opening_balance", 12345678.90}});
        insertRow("suppliers", {{"name", kSupplierName.left(49) + n}, {"phone", "98610000" + n + n},
                                {"gstin", "21BBBBB000" + n + "B1Z5"}, {"email", "supplier" + n + "@example.in"},
                                {"opening_bal", 23456789.10}, {"address", "Godown 7, Odisha"}});
        // The same map goes into both product tables, with and without GST; insertRow() leaves out
        // what one of them lacks. Product 0 has a stock of 2 against an alert level of 5, so one
        // product is low on stock while the other five, with 12345, are not.
        const QVariantMap product = {{"product_code", "ITM-100" + n}, {"product_name", kProductName.left(49) + n},
                                     {"brand", "Brand of a Long Name " + n}, {"category", "Rice & Grains"},
                                     {"uom", "BAG"}, {"hsn_code", "1006"}, {"gst_rate", 5.0},
                                     {"tax_type", "Exclusive"}, {"purchase_price", 87654.32},
                                     {"sale_price", 98765.43}, {"mrp", 99999.99},
                                     {"opening_stock", i == 0 ? 2.0 : 12345.0}, {"min_stock_alert", 5.0},
                                     {"status", "Active"}, {"business_type", kBusinessType}};
        insertRow("product_master", product);
        insertRow("product_master_nongst", product);
        insertRow("staff_master", {{"name", kStaffName.left(49) + n}, {"phone", "70000000" + n + n},
                                   {"aadhar", "1234 5678 901" + n}, {"designation", "Senior Accounts Executive"},
                                   {"salary", 1234567.0}, {"join_date", isoDay(900)}, {"status", "Active"}});
    }
    // The eight rounds fall three days apart, from 2026-03-20 back to 2026-02-27. The expression 1
    // + i % 6 yields the ids 1 to 6 and then 1 and 2 again, so two parties have more than one
    // voucher. The ids are not written with the master rows, so the vouchers count on the tables
    // numbering them from 1.
    for (int i = 0; i < 8; ++i) {
        const QString n = QString::number(i + 1);
        const QString day = isoDay(i * 3);
        const QString invoice = QStringLiteral("INV-2025-0000") + n;
        insertRow("sales_ledgers", {{"invoice_no", invoice}, {"customer_id", 1 + i % 6}, {"total_amount", kSaleTotal},
                                    {"date", day}, {"payment_method", i % 2 ? "Credit" : "Cash"}});
        insertRow("invoice_items_history",
                  {{"invoice_no", invoice}, {"product_name", kProductName.left(49) + QString::number(i % 6)},
                   {"category", "Rice & Grains"}, {"hsn", "1006"}, {"qty", 12}, {"rate", 9876543.21},
                   {"total_amount", kSaleTotal}, {"taxable_amount", 117577894.81}, {"gst_amount", 5878894.74},
                   {"gst_rate", 5.0}, {"tax_type", "Exclusive"}});
        // Bills follow the same alternation as sales: even rounds are cash and paid in full, odd
        // rounds are on credit with nothing paid. The debit note of the round refers to the bill
        // by this number.
        const QString bill = QStringLiteral("PB-2025-0000") + n;
        insertRow("purchase_ledgers", {{"invoice_no", bill}, {"supplier_id", 1 + i % 6}, {"total_amount", kBillTotal},
                                       {"paid_amount", i % 2 ? 0.0 : kBillTotal}, {"discount", 0.0}, {"date", day},
                                       {"payment_method", i % 2 ? "Credit" : "Cash"}});
        insertRow("purchase_items_history",
                  {{"invoice_no", bill}, {"product_id", 1 + i % 6}, {"product_name", kProductName},
                   {"hsn", "1006"}, {"qty", 11}, {"rate", 8765432.10}, {"total_amount", kBillTotal},
                   {"taxable_amount", 94062316.29}, {"gst_amount", 4703115.81}, {"gst_rate", 5.0},
                   {"tax_type", "Exclusive"}});
        insertRow("payment_records", {{"date", day}, {"customer_id", 1 + i % 6}, {"party_id", 1 + i % 6},
                                      {"receipt_no", "RCPT-2025-000" + n}, {"party_type", "Customer"},
                                      {"amount", 45678901.23}, {"payment_mode", "Bank / UPI"},
                                      {"remarks", "Received from Customer"}});
        // Money paid to a supplier goes into the same table as money received from a customer.
        // party_type tells the two apart, and this row sets no customer_id.
        insertRow("payment_records", {{"date", day}, {"party_id", 1 + i % 6}, {"party_type", "Supplier"},
                                      {"amount", 34567890.12}, {"payment_mode", "Cheque"},
                                      {"remarks", "Paid to Supplier"}});
        insertRow("business_payments_out", {{"category", "Office Expense (Outward)"},
                                            {"party_or_head", kSupplierName}, {"amount", 3456789.01},
                                            {"payment_mode", "Cash"}, {"payment_date", day},
                                            {"remarks", "Financial Transaction"}});
        insertRow("office_expenditures", {{"voucher_no", "EXP-2025-000" + n}, {"date", day},
                                          {"category", "Stationery & Logistics"}, {"payment_source", "Cash"},
                                          {"remarks", kSupplierName}, {"amount", 2345678.90}});
        // The return is booked against the invoice of the same round and customer. Its parts add
        // up: 1234567.89 taxable plus 61728.39 GST is 1296296.28. The debit note below uses the
        // same figures.
        insertRow("customer_credit_notes", {{"customer_id", 1 + i % 6}, {"invoice_no", invoice}, {"voucher_date", day},
                                            {"taxable_amount", 1234567.89}, {"gst_amount", 61728.39},
                                            {"total_amount", 1296296.28}, {"remarks", "Sales return"}});
        insertRow("supplier_debit_notes", {{"supplier_id", 1 + i % 6}, {"bill_no", bill}, {"voucher_date", day},
                                           {"taxable_amount", 1234567.89}, {"gst_rate", 5.0},
                                           {"gst_amount", 61728.39}, {"total_amount", 1296296.28},
                                           {"remarks", "Damaged goods returned"}});
        insertRow("staff_attendance", {{"attendance_date", day}, {"staff_id", 1 + i % 6}, {"status", "Present"}});
        insertRow("staff_advances", {{"staff_id", 1 + i % 6}, {"amount", 1234567.0}, {"issue_date", day},
                                     {"remarks", "Advance against salary"}, {"status", "Unpaid"}});
        // One salary voucher per member of staff and month.
        if (i < 6)
            insertRow("staff_salary_vouchers",
                      {{"staff_id", 1 + i % 6}, {"salary_month", "February"}, {"salary_year", "2026"},
                       {"base_salary", 1234567.0}, {"attendance_deductions", 123456.0}, {"bonus", 12345.0},
                       {"other_deductions", 1234.0}, {"advance_deduction", 123456.0}, {"net_paid", 999999.0},
                       {"processed_date", day}, {"present_days", 26}, {"payable_days", 28},
                       {"per_day_salary", 44091.68}, {"gross_salary", 1234567.0}, {"staff_name", kStaffName},
                       {"designation", "Senior Accounts Executive"}});
    }
    // A party of four-digit id owing the widest amount, and a cash sale of it.
    insertRow("customers", {{"id", 9999}, {"name", kCustomerName}, {"customer_type", "B2B"},
                            {"phone", "9437099999"}, {"gstin", "21CCCCC0009C1Z5"}, {"state", "Odisha"},
                            {"address", "Lane 12, Ward 30, Cuttack"}, {"opening_balance", kLargestAmount}});
    // The id is given explicitly, unlike in the rows of the loop, so that the id column is as wide
    // as four digits can make it while the amount column is at its widest too.
    insertRow("suppliers", {{"id", 9999}, {"name", kSupplierName}, {"phone", "9861099999"},
                            {"gstin", "21BBBBB0009B1Z5"}, {"email", "supplier9@example.in"},
                            {"opening_bal", kLargestAmount}, {"address", "Godown 7, Odisha"}});
    insertRow("sales_ledgers", {{"invoice_no", "INV-2025-00009"}, {"customer_id", 9999},
                                {"total_amount", kLargeCashSale}, {"date", isoDay(1)}, {"payment_method", "Cash"}});
    insertRow("invoice_items_history",
              {{"invoice_no", "INV-2025-00009"}, {"product_name", kProductName.left(49) + "0"},
               {"category", "Rice & Grains"}, {"hsn", "1006"}, {"qty", 1}, {"rate", kLargeCashSale},
               {"total_amount", kLargeCashSale}, {"taxable_amount", kLargeCashSale}, {"gst_amount", 0.0},
               {"gst_rate", 0.0}, {"tax_type", "Inclusive"}});
}

struct PageWidget
{
    QWidget *page;
    QString name;
};

// Names a widget in a fault: its object name, or its class name where it has none, followed by its
// text in quotes if it has any. A label "Total" without an object name becomes QLabel "Total". The
// text is cut at forty characters to keep the report readable.
QString describe(const QWidget *w)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    else if (auto *combo = qobject_cast<const QComboBox *>(w))
        text = combo->currentText();
    else if (auto *box = qobject_cast<const QAbstractSpinBox *>(w))
        text = box->text();
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                              : w->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text.left(40));
    return name;
}

// Whether any installed font draws the character: one that none has shows
// as an empty box whatever font the page asks for.
bool drawable(char32_t c)
{
    // Both answers are kept, found or not, because asking all the font families is slow and the
    // same few symbols recur on many pages. An answer is not asked for again, so the fonts have to
    // be set up before the first call.
    static QHash<char32_t, bool> known;
    if (c < 0x80)
        return true;
    auto it = known.constFind(c);
    if (it != known.cend())
        return *it;
    bool found = false;
    // Each family is asked directly rather than through the widget's own font, because Qt falls
    // back to other installed fonts when the chosen one lacks a character. The search ends at the
    // first family that has it.
    for (const QString &family : QFontDatabase::families()) {
        if (QRawFont::fromFont(QFont(family)).supportsCharacter(c)) {
            found = true;
            break;
        }
    }
    known.insert(c, found);
    return found;
}

// Collects the characters of the text that no font draws, in order and with repeats. An empty
// result means that all of it can be drawn.
QString missingGlyphs(const QString &text)
{
    QString missing;
    // Converting to UCS-4 first turns a surrogate pair into one character. Going through the
    // QChars instead would ask the fonts for half of an emoji and report it as missing.
    for (char32_t c : text.toUcs4()) {
        // The variation selector U+FE0F and the joiner U+200D only modify their neighbours, and
        // spaces and control characters such as a line break have no shape of their own. A font
        // without them leaves no empty box.
        if (c == 0xFE0F || c == 0x200D || QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control)
            continue;
        if (!drawable(c))
            missing += QString::fromUcs4(&c, 1);
    }
    return missing;
}

// Widgets whose children are their own parts: they are checked as a whole.
bool isComposite(const QWidget *w)
{
    // QScrollArea is left out on purpose: it holds ordinary page content that has to be walked.
    // Tables, trees, lists and text editors are scroll areas too, but their inner widgets belong
    // to the view and would be judged by the wrong rules.
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || (qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w));
}

// Walks the visible widgets under one page, parents before children, and tests each by its kind,
// adding what it finds to the caller's list. It owns neither the page nor the list, so several
// inspectors can fill one list in turn. The page must be shown and laid out before run(), because
// the checks read actual sizes.
class Inspector
{
public:
    Inspector(QWidget *page, QStringList *faults) : m_page(page), m_faults(faults)
    {
        m_pageName = QString::fromLatin1(page->metaObject()->className());
    }

    void run()
    {
        walk(m_page);
    }

private:
    void fault(const QWidget *w, const QString &what)
    {
        *m_faults << QStringLiteral("%1 at %2x%3: %4 %5")
                         .arg(m_pageName)
                         .arg(m_page->window()->width())
                         .arg(m_page->window()->height())
                         .arg(describe(w), what);
    }

    // Checks the widget itself, then how its children lie inside it and beside each other, and
    // then descends. The page is not checked against itself, and a composite widget ends the
    // descent after its own check.
    void walk(QWidget *w)
    {
        if (w != m_page)
            check(w);
        if (isComposite(w))
            return;
        // A page may scroll downwards but not sideways. With content 1200 px wide in a viewport of
        // 1100 px, the last 100 px are out of sight until the user scrolls, even though no single
        // widget need be cut.
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            if (area->widget() && area->widget()->isVisible()
                && area->widget()->width() > area->viewport()->width())
                fault(w, QStringLiteral("scrolls sideways: content %1 px in a %2 px view")
                             .arg(area->widget()->width())
                             .arg(area->viewport()->width()));
        }
        // A scroll area keeps its content in a viewport widget, so the exemption is for w being
        // that viewport. The content is its child, and lies outside it whenever there is something
        // to scroll.
        auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
        const bool isViewport = area && area->viewport() == w;
        QList<QWidget *> shown;
        for (QObject *o : w->children()) {
            auto *child = qobject_cast<QWidget *>(o);
            // A child that is a window of its own, such as a dialog or a menu, has a position on
            // the screen rather than in its parent, so comparing the two would mean nothing.
            if (!child || !child->isVisible() || child->isWindow())
                continue;
            shown << child;
            // Inside a scroll area's view the content may be taller than the
            // view; elsewhere a child outside its parent is cut.
            if (!isViewport) {
                const QRect inner = w->rect();
                // A child's geometry is in its parent's coordinates and so compares directly with
                // the parent's rect(), which starts at 0. QRect::right() is left plus width minus
                // 1: a child of 100 px at 0 ends at 99, which just fits a parent of 100 px.
                const QRect g = child->geometry();
                if (g.right() > inner.right() || g.left() < inner.left())
                    fault(child, QStringLiteral("reaches past the side of %1 (%2..%3 in 0..%4)")
                                     .arg(describe(w))
                                     .arg(g.left())
                                     .arg(g.right())
                                     .arg(inner.right()));
                if (g.bottom() > inner.bottom() || g.top() < inner.top())
                    fault(child, QStringLiteral("reaches past the bottom of %1 (%2..%3 in 0..%4)")
                                     .arg(describe(w))
                                     .arg(g.top())
                                     .arg(g.bottom())
                                     .arg(inner.bottom()));
            }
        }
        // Only frames are compared, a kind that includes labels, since QLabel is a QFrame.
        // Starting b at a + 1 reports a pair once and keeps a widget from being compared with
        // itself.
        for (int a = 0; a < shown.size(); ++a) {
            if (!qobject_cast<QFrame *>(shown[a]))
                continue;
            for (int b = a + 1; b < shown.size(); ++b) {
                if (qobject_cast<QFrame *>(shown[b]) && shown[a]->geometry().intersects(shown[b]->geometry()))
                    fault(shown[a], QStringLiteral("overlaps %1").arg(describe(shown[b])));
            }
        }
        for (QWidget *child : shown)
            walk(child);
    }

    void check(QWidget *w)
    {
        // The position is taken relative to the page, not the parent. A widget may fit its own
        // parent and still lie past the page's edge when that parent is itself too wide or placed
        // too far right.
        const QRect onPage(w->mapTo(m_page, QPoint(0, 0)), w->size());
        if (onPage.right() > m_page->width() - 1 && !insideItemView(w))
            fault(w, QStringLiteral("ends at x %1, past the page's right edge %2")
                         .arg(onPage.right())
                         .arg(m_page->width() - 1));
        // The first matching kind decides, and a widget of another kind gets only the edge test
        // above. A plain line edit is passed with an empty text, so its height is checked but not
        // whether its content fits, since a user can move through typed text with the cursor.
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label);
        else if (auto *button = qobject_cast<QPushButton *>(w))
            checkButton(button);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            checkCombo(combo);
        else if (auto *box = qobject_cast<QAbstractSpinBox *>(w))
            checkSpinBox(box);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            checkLineEdit(edit, edit, QString());
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            checkView(view);
    }

    bool insideItemView(const QWidget *w) const
    {
        for (const QWidget *p = w->parentWidget(); p && p != m_page; p = p->parentWidget()) {
            if (qobject_cast<const QAbstractItemView *>(p))
                return true;
        }
        return false;
    }

    // The view passes itself as the widget for the texts of its cells and captions, so a fault
    // names the table and not the single cell.
    void checkGlyphs(const QWidget *w, const QString &text)
    {
        const QString missing = missingGlyphs(text);
        if (!missing.isEmpty())
        {
            QStringList points;
            // The characters are given as code points because a report printed with the same fonts
            // could not show them. The rupee sign would appear as U+20B9; the field is at least
            // four hex digits wide and grows for larger values.
            for (char32_t c : missing.toUcs4())
                points << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
            fault(w, QStringLiteral("has characters no installed font draws: %1").arg(points.join(' ')));
        }
    }

    void checkLabel(QLabel *label)
    {
        // A label showing a picture or nothing has no text to cut.
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return;
        checkGlyphs(label, label->text());
        // The contents rectangle leaves out the label's frame and margins. The difference in size
        // is taken off Qt's size hints below, which include it, so that what remains is the size
        // of the text alone.
        const QRect cr = label->contentsRect();
        const QSize frame = label->size() - cr.size();
        QSize text;
        if (label->wordWrap()) {
            // Wrapped text takes the width it is given, so only its height can be too much. That
            // height is what Qt computes for the label's present width.
            text = QSize(cr.width(), label->heightForWidth(label->width()) - frame.height());
            // An amount broken over lines reads as two figures.
            static const QRegularExpression amount(QStringLiteral("^\\s*-?\\x{20B9}\\s*[-0-9,.]+\\s*$"));
            const int line = label->fontMetrics().height();
            if (amount.match(label->text()).hasMatch() && text.height() >= 2 * line)
                fault(label, QStringLiteral("breaks its amount over lines at %1 px").arg(label->width()));
        } else {
            text = label->minimumSizeHint() - frame;
        }
        // The text is placed as the label would align it and then compared with the whole label,
        // so it may run into the margins but not out of the label. With 120 px of text in a label
        // 100 px wide, left-aligned text ends at 119 and right-aligned text starts at -20; both
        // are faults.
        const QRect placed = QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, cr);
        if (placed.left() < 0 || placed.right() > label->width() - 1)
            fault(label, QStringLiteral("is %1 px wide for %2 px of text").arg(label->width()).arg(text.width()));
        if (placed.top() < 0 || placed.bottom() > label->height() - 1)
            fault(label, QStringLiteral("is %1 px high for %2 px of text").arg(label->height()).arg(text.height()));
    }

    void checkButton(QPushButton *button)
    {
        if (button->text().isEmpty())
            return;
        checkGlyphs(button, button->text());
        // The option is filled by hand because QPushButton's own initStyleOption() is protected.
        // The style needs it to tell where the contents lie once its borders and any style sheet
        // padding are taken off.
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        // With TextShowMnemonic an ampersand that marks a shortcut key is not counted as a drawn
        // character. An icon adds its width and a gap of 4 px.
        QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        if (!button->icon().isNull())
            text.rwidth() += button->iconSize().width() + 4;
        const QRect placed = QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter, text, contents);
        // The text may use the padding, not the border.
        const QRect inside = button->rect().adjusted(1, 1, -1, -1);
        if (placed.left() < inside.left() || placed.right() > inside.right())
            fault(button, QStringLiteral("is %1 px wide for %2 px of text").arg(button->width()).arg(text.width()));
        if (placed.top() < inside.top() || placed.bottom() > inside.bottom())
            fault(button, QStringLiteral("is %1 px high for %2 px of text").arg(button->height()).arg(text.height()));
    }

    void checkCombo(QComboBox *combo)
    {
        // All the entries are tested for missing characters, as each of them appears once the list
        // is opened. The width below is tested for the current entry only.
        for (int i = 0; i < combo->count(); ++i)
            checkGlyphs(combo, combo->itemText(i));
        // An editable combo box shows its text in a line edit of its own, so the measuring is left
        // to that check. The combo box is passed as the owner so that the fault carries its name.
        if (combo->isEditable()) {
            checkLineEdit(combo->lineEdit(), combo, QString());
            return;
        }
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.currentText = combo->currentText();
        opt.currentIcon = combo->itemIcon(combo->currentIndex());
        opt.iconSize = combo->iconSize();
        opt.frame = true;
        // The style's edit field is what remains of the box beside the arrow and the frame. An
        // icon of the current entry takes its width and a gap of 4 px from the left of it.
        QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        if (!opt.currentIcon.isNull())
            field.setLeft(field.left() + opt.iconSize.width() + 4);
        const QFontMetrics fm = combo->fontMetrics();
        // What follows a fifty-character name (a phone, an address) may be
        // cut; the name itself not.
        const int needed = fm.horizontalAdvance(combo->currentText().left(kNameLength));
        // Two pixels of the field are kept free, so a field of 200 px passes text of up to 198 px.
        if (needed > field.width() - 2)
            fault(combo, QStringLiteral("shows %1 px of text in %2 px").arg(needed).arg(field.width() - 2));
        if (fm.height() > field.height())
            fault(combo, QStringLiteral("text area is %1 px high for a %2 px line").arg(field.height()).arg(fm.height()));
    }

    void checkSpinBox(QAbstractSpinBox *box)
    {
        // The number or date is drawn by a line edit inside the box. Its whole text is passed on,
        // with any prefix or suffix, because that is what the user has to be able to read. Date
        // fields are spin boxes too and come this way.
        auto *edit = box->findChild<QLineEdit *>();
        if (edit)
            checkLineEdit(edit, box, box->text());
    }

    // The text area of an input: lower than a line of its font cuts the
    // letters; a shown value (a date, an amount) must fit whole.
    void checkLineEdit(QLineEdit *edit, QWidget *owner, const QString &wholeText)
    {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = edit->rect();
        // The style takes the frame's width off the text area, so a line edit without a frame must
        // hand it 0. Otherwise its area would come out smaller than it is drawn.
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        area = area.marginsRemoved(edit->textMargins());
        const QFontMetrics fm = edit->fontMetrics();
        if (area.height() < fm.height())
            fault(owner, QStringLiteral("text area is %1 px high for a %2 px line").arg(area.height()).arg(fm.height()));
        if (!wholeText.isEmpty()) {
            const int needed = fm.horizontalAdvance(wholeText);
            // Four pixels are kept free of text, so an area of 100 px passes a value of up to 96
            // px.
            if (needed > area.width() - 4)
                fault(owner, QStringLiteral("shows %1 px of text in %2 px").arg(needed).arg(area.width() - 4));
        }
    }

    // Checks a table, tree or list as a whole: the captions against their columns, the columns
    // against the view, the scroll bars, and then the texts and widgets of the first rows. A view
    // that is neither a table nor a tree has no header here and skips the tests on columns.
    void checkView(QAbstractItemView *view)
    {
        auto *table = qobject_cast<QTableView *>(view);
        auto *tree = qobject_cast<QTreeView *>(view);
        QHeaderView *header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
        QAbstractItemModel *model = view->model();
        if (header && model && !header->isHidden()) {
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c))
                    continue;
                const QString caption = model->headerData(c, Qt::Horizontal).toString();
                checkGlyphs(view, caption);
                // The size hint covers the caption with the style's margins around it. One pixel
                // less is allowed for rounding, so a caption that asks for 90 px passes in a
                // column of 89 px.
                const int wanted = header->sectionSizeHint(c);
                if (!caption.isEmpty() && header->sectionSize(c) < wanted - 1)
                    fault(view, QStringLiteral("column \"%1\" is %2 px for a %3 px caption")
                                    .arg(caption)
                                    .arg(header->sectionSize(c))
                                    .arg(wanted));
            }
        }
        // A column of actions (a width the page fixes) stays in the view.
        if (header && !header->isHidden()) {
            for (int c = 0; c < header->count(); ++c) {
                // The position is relative to the viewport and moves as the view is scrolled. A
                // fixed column that starts at 900 and is 80 px wide ends at 980, which is 30 px
                // past a view of 950 px.
                const int end = header->sectionViewportPosition(c) + header->sectionSize(c);
                if (!header->isSectionHidden(c) && header->sectionResizeMode(c) == QHeaderView::Fixed
                    && end > view->viewport()->width())
                    fault(view, QStringLiteral("column \"%1\" ends %2 px past its view")
                                    .arg(model ? model->headerData(c, Qt::Horizontal).toString() : QString())
                                    .arg(end - view->viewport()->width()));
            }
        }
        // Columns beyond the view's right edge with no scroll bar to reach them.
        if (header && !header->isHidden() && view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
            && header->length() > view->viewport()->width())
            fault(view, QStringLiteral("columns run %1 px past its view").arg(header->length() - view->viewport()->width()));
        // A scroll bar's maximum is above 0 only when the rows need more height than the view has.
        // With the bar switched off, the user gets no sign that more rows follow.
        if (view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && view->verticalScrollBar()->maximum() > 0)
            fault(view, QStringLiteral("cuts rows with no way to scroll"));
        if (!model)
            return;
        // Thirty rows at most are read, which bounds the time spent on long lists. Missing
        // characters in later rows are not looked for.
        const int rows = qMin(model->rowCount(), 30);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                const QString text = index.data(Qt::DisplayRole).toString();
                checkGlyphs(view, text);
                QWidget *cell = view->indexWidget(index);
                if (!cell || !cell->isVisible())
                    continue;
                // findChildren() returns the descendants without the cell widget itself, which may
                // be the label or button in question, so it is added to the list.
                QList<QWidget *> parts = cell->findChildren<QWidget *>();
                parts << cell;
                for (const QWidget *part : std::as_const(parts)) {
                    if (auto *label = qobject_cast<const QLabel *>(part))
                        checkGlyphs(view, label->text());
                    else if (auto *button = qobject_cast<const QAbstractButton *>(part))
                        checkGlyphs(view, button->text());
                }
                // A widget set on a cell lies on top of what the view paints there. If the model
                // also has text for the cell, both show at once, so a cell with a widget should
                // have no display text.
                if (text.isEmpty())
                    continue;
                fault(view, QStringLiteral("shows \"%1\" under the widget in row %2 column %3")
                                .arg(text)
                                .arg(r)
                                .arg(c));
            }
        }
    }

    QWidget *m_page;
    QString m_pageName;
    QStringList *m_faults;
};

} // namespace

// Builds one main window over a filled book and measures it in each test. Qt Test runs
// initTestCase() first and cleanupTestCase() last, and calls a test once for each row of its
// _data() function. The tests share the window, so each sets the window's size and the page it
// needs itself instead of relying on the one before it.
class ScreenFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPageFits_data();
    void everyPageFits();
    void outstandingAmountsShowWhole();
    void sidebarTextsShowWhole();
    void dashboardAmountsOnOneLine();
    void columnsInView_data();
    void columnsInView();

private:
    // The main window at the laptop size with `page` shown and laid out.
    QWidget *showOnLaptop(const char *pageClass);
    // Created in initTestCase() in this order and deleted in the reverse one. They start as null
    // because deleting a null pointer does nothing, so clean-up also works when the set-up stopped
    // half way.
    DeepBooks *m_db = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
    MainWindow *m_window = nullptr;
};

void ScreenFitTest::initTestCase()
{
    substituteFonts();
    // Fixed before the books and the windows are built, so that code asking Clock for the day
    // while a page is created already gets the day the rows are dated from.
    Clock::setNow(QDateTime(kToday, QTime(11, 30)));
    m_db = new DeepBooks;
    m_prompts = new ScriptedPrompts;
    // The pages create their tables as they are built and first shown; the
    // book is written into them and read by a window built afresh, as on the
    // next start.
    {
        // The inner block destroys this window before the book is written. Each page is made
        // current and given a round of events, since the tables that a page creates when first
        // shown would otherwise be absent and fillBook() would fail on them.
        MainWindow first;
        first.show();
        auto *stack = first.findChild<QStackedWidget *>();
        QVERIFY(stack);
        for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            QApplication::processEvents();
        }
    }
    fillBook();
    // A failed QVERIFY in insertRow() leaves only that function. Without this line the tests would
    // run on a book with rows missing.
    QVERIFY(!QTest::currentTestFailed());
    m_window = new MainWindow;
    // A customer picked in the customer master fills the customer report.
    auto *customers = m_window->findChild<CustomerPage *>();
    QVERIFY(customers);
    // The signal is sent directly, as though the user had picked customer 1. The sales of the
    // first and the seventh round belong to this id, so the report has rows to show.
    emit customers->customerSelected(1);
}

void ScreenFitTest::cleanupTestCase()
{
    // The window goes first, since its pages may still use the database while they are destroyed.
    // The books, whose destructor removes the connection, go last.
    delete m_window;
    delete m_prompts;
    delete m_db;
    Clock::reset();
}

void ScreenFitTest::everyPageFits_data()
{
    QTest::addColumn<QSize>("size");
    // A 1366 x 768 laptop less its taskbar, and a full HD screen.
    QTest::newRow("1366x728") << QSize(1366, 728);
    // Both heights are 40 px less than the screen's: 768 becomes 728 and 1080 becomes 1040.
    QTest::newRow("1920x1040") << QSize(1920, 1040);
}

void ScreenFitTest::everyPageFits()
{
    QFETCH(QSize, size);
    m_window->resize(size);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // A window cannot be made smaller than its layout's minimum size. If some page needs more room
    // than the laptop has, the window stays larger than asked and the test fails here, before
    // measuring at the wrong size.
    QCOMPARE(m_window->size(), size);

    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("sidebarTree"));
    auto *stack = m_window->findChild<QStackedWidget *>();
    QVERIFY(tree);
    QVERIFY(stack);

    // Gathers the entries that open a page: a top entry without children, or the children of a
    // section. The heading of a section is left out. Two levels are read, so an entry nested
    // deeper would not be visited.
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        if (top->childCount() == 0)
            items << top;
        for (int c = 0; c < top->childCount(); ++c)
            items << top->child(c);
    }

    QStringList faults;
    // Holds the stack indexes of the pages already inspected. As a set it keeps one copy of an
    // index, which is what the two comparisons of its size below rely on.
    QSet<int> visited;
    auto inspect = [&]() {
        // Lay the page out as it will be painted: nested layouts and wrapped
        // labels settle over a few rounds of posted events.
        for (int round = 0; round < 5; ++round)
            QApplication::processEvents();
        visited.insert(stack->currentIndex());
        Inspector(stack->currentWidget(), &faults).run();
    };
    for (QTreeWidgetItem *item : items) {
        // Sends the signal that a click in the sidebar sends, so the window's own connections
        // choose the page. This tests the navigation along with the layout.
        emit tree->itemClicked(item, 0);
        inspect();
    }
    // Holds only if each entry opened a page of its own. Should two entries lead to the same page,
    // or one leave the current page in place, the set has fewer indexes than there are entries.
    QCOMPARE(visited.size(), items.size());
    // The stack may hold pages without an entry in the sidebar, opened from elsewhere in the
    // program. They are made current directly, so that none goes without an inspection.
    for (int i = 0; i < stack->count(); ++i) {
        if (visited.contains(i))
            continue;
        stack->setCurrentIndex(i);
        inspect();
    }
    QCOMPARE(visited.size(), stack->count());
    // Faults are collected from all pages before the test fails, so a single run lists them all
    // for this window size.
    if (!faults.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1 faults:\n").arg(faults.size()) + faults.join('\n')));
}

// Both dues lists of the outstanding report show their amounts, a party of
// four-digit id owing the widest amount included, without being scrolled
// sideways on the laptop screen.
void ScreenFitTest::outstandingAmountsShowWhole()
{
    m_window->resize(QSize(1366, 728));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    auto *stack = m_window->findChild<QStackedWidget *>();
    auto *page = m_window->findChild<OutstandingReport *>();
    QVERIFY(stack);
    QVERIFY(page);
    stack->setCurrentWidget(page);
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    for (const char *name : {"tableCustomers", "tableSuppliers"}) {
        auto *table = page->findChild<QTableView *>(QLatin1String(name));
        QVERIFY2(table, name);
        // An empty list would pass the test of the width without having shown an amount.
        QVERIFY2(table->model()->rowCount() > 0, name);
        // Column positions are relative to the view and shrink as it is scrolled to the right. The
        // end computed below is what the user first sees only while the bar stands at 0.
        QCOMPARE(table->horizontalScrollBar()->value(), 0);
        // The amount due is taken to be the last column of both lists. A column added after it
        // would move the test to the wrong one.
        const int due = table->model()->columnCount() - 1;
        const int end = table->columnViewportPosition(due) + table->columnWidth(due);
        QVERIFY2(end <= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1: the amounts end at %2 px in a %3 px view")
                                .arg(QLatin1String(name))
                                .arg(end)
                                .arg(table->viewport()->width())));
    }
}

// Returns null if the window does not appear or no page is of the class, and callers have to check
// for it. QVERIFY cannot be used here because it leaves with a plain return, which does not
// compile in a function that returns a value.
QWidget *ScreenFitTest::showOnLaptop(const char *pageClass)
{
    m_window->resize(QSize(1366, 728));
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        return nullptr;
    auto *stack = m_window->findChild<QStackedWidget *>();
    QWidget *page = nullptr;
    for (int i = 0; stack && i < stack->count(); ++i) {
        // The class is matched by name through Qt's meta-object system, so the name must be spelt
        // as in the code, and a subclass matches too.
        if (stack->widget(i)->inherits(pageClass))
            page = stack->widget(i);
    }
    if (!page)
        return nullptr;
    stack->setCurrentWidget(page);
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    return page;
}

// Every entry of the sidebar, each section opened, shows its text whole in
// the area its item gives the text (an entry too wide is cut short with
// "...").
void ScreenFitTest::sidebarTextsShowWhole()
{
    QVERIFY(showOnLaptop("Dashboard"));
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("sidebarTree"));
    QVERIFY(tree);
    // The entries of a closed section have an empty rectangle, so they could not be measured
    // before the sections are opened and the layout has settled.
    tree->expandAll();
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();

    // initStyleOption() is protected in QStyledItemDelegate. The using declaration makes it public
    // here, so the test can have the option filled from the model with the text, font and icon of
    // an entry.
    struct Options : QStyledItemDelegate
    {
        using QStyledItemDelegate::initStyleOption;
    } options;
    QStringList cut;
    int entries = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QModelIndex index = tree->indexFromItem(*it);
        // Brings the entry into view before its rectangle is read, as the sidebar may be longer
        // than the window is high.
        tree->scrollTo(index);
        QStyleOptionViewItem opt;
        opt.initFrom(tree->viewport());
        opt.rect = tree->visualRect(index);
        opt.state |= QStyle::State_Selected;
        options.initStyleOption(&opt, index);
        // The style sets aside room for an icon according to this size. An empty size would leave
        // the text more room than it has, so the tree's icon size is used, or 16 by 16 where none
        // is set.
        if (opt.decorationSize.isEmpty())
            opt.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(16, 16);
        // The style draws the text inside a margin on either side of its area.
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        const QRect text = tree->style()
                               ->subElementRect(QStyle::SE_ItemViewItemText, &opt, tree)
                               .adjusted(margin, 0, -margin, 0);
        // Measured in the font of the option, which an entry can set for itself, for instance bold
        // for a section, and not in the font of the tree.
        const int needed = QFontMetrics(opt.font).horizontalAdvance(opt.text);
        ++entries;
        // Two things can go wrong: the text is wider than its area, or the area itself ends past
        // the visible part of the tree. The fault text gives the figures for both.
        if (needed > text.width() || text.right() > tree->viewport()->width() - 1)
            cut << QStringLiteral("\"%1\": %2 px of text in %3 px ending at %4 of %5")
                       .arg(opt.text.trimmed())
                       .arg(needed)
                       .arg(text.width())
                       .arg(text.right())
                       .arg(tree->viewport()->width());
    }
    // The window is shared, so the sections are closed again before the checks, which may end the
    // test early.
    tree->collapseAll();
    // Guards against passing on a tree that is empty or half built, where no entry could have been
    // cut.
    QVERIFY(entries > 40);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

// With sales, purchases and a loss in the hundreds of crores, every amount
// of the dashboard shows "₹" and its amount whole on one line.
void ScreenFitTest::dashboardAmountsOnOneLine()
{
    // Purchases of some ₹ 920 crore more: a net loss of hundreds of crores.
    insertRow("purchase_ledgers", {{"invoice_no", "PB-2025-00099"}, {"supplier_id", 1},
                                   {"total_amount", 9199999999.99}, {"paid_amount", 0.0},
                                   {"discount", 0.0}, {"date", isoDay(2)}, {"payment_method", "Cash"}});
    // The guard runs on leaving the function by any path, including the early return of a failed
    // QVERIFY, so other tests do not see this bill. With it, purchases come to 9990123456.79
    // against sales of 2987654316.39, a difference of about ₹ 700 crore, and both totals stay just
    // under a thousand crores.
    const auto removeBill = qScopeGuard([] {
        QSqlQuery q;
        q.exec(QStringLiteral("DELETE FROM purchase_ledgers WHERE invoice_no = 'PB-2025-00099'"));
    });
    QWidget *page = showOnLaptop("Dashboard");
    QVERIFY(page);
    // The page was built before the bill was added, so it is told to read its figures again. The
    // slot is called by its name as text; a renamed slot would go unnoticed by the compiler.
    QMetaObject::invokeMethod(page, "refreshDashboardData");
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();

    QStringList faults;
    int amounts = 0;
    for (QLabel *label : page->findChildren<QLabel *>()) {
        const QString text = label->text();
        const int rupee = text.indexOf(QChar(0x20B9));
        // A label of fewer than four characters holds the symbol without a real amount, and a
        // hidden label is not seen by the user.
        if (rupee < 0 || !label->isVisible() || text.size() < 4)
            continue;
        ++amounts;
        const QRect area = label->contentsRect();
        // The label's own lines, and those of the narrowest label, where every
        // place a line may break is taken.
        for (const int width : {area.width(), 1}) {
            // The text is laid out a second time outside the label, to learn where its lines
            // break. At a width of 1 px a line ends wherever it may: an ordinary space after ₹
            // puts the amount on the next line, while a no-break space keeps the two together.
            // This finds a label that fits today but would break with a longer amount.
            QTextLayout layout(text, label->font());
            QTextOption option(label->alignment());
            option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                line.setLineWidth(width);
            layout.endLayout();
            // Compares the line of ₹ with the line of the last character, so everything from the
            // symbol to the end of the text has to stay together. One such fault is enough for a
            // label, and the break skips its remaining width.
            if (layout.lineForTextPosition(rupee).lineNumber()
                != layout.lineForTextPosition(int(text.size()) - 1).lineNumber()) {
                faults << QStringLiteral("\"%1\" may break between \u20B9 and its amount").arg(text);
                break;
            }
            // The width is compared only for the layout at the label's real width. At 1 px the
            // lines are too wide by design.
            for (int i = 0; width == area.width() && i < layout.lineCount(); ++i) {
                if (layout.lineAt(i).naturalTextWidth() > area.width())
                    faults << QStringLiteral("\"%1\" needs %2 px in %3 px")
                                  .arg(text)
                                  .arg(layout.lineAt(i).naturalTextWidth())
                                  .arg(area.width());
            }
        }
    }
    // Keeps the test from passing when the dashboard shows no amounts or only a few of them.
    QVERIFY(amounts >= 10);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void ScreenFitTest::columnsInView_data()
{
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("lastColumn"); // the last that must be in view; empty: every one
    // In this row an empty last column asks for the whole table to be in view, while the next row
    // asks only for the columns up to and including "Sell Rate".
    QTest::newRow("Salary History") << "SalaryHistory" << "tableSalaryHistory" << "";
    // Beside fifty-character names and long brands the rates stay in view.
    QTest::newRow("Product Master") << "ProductMaster" << "tableProduct" << "Sell Rate";
}

// The columns of the list, the amounts towards its right end included, lie
// in the view on the laptop screen without scrolling sideways.
void ScreenFitTest::columnsInView()
{
    QFETCH(QString, pageClass);
    QFETCH(QString, table);
    QFETCH(QString, lastColumn);
    QWidget *page = showOnLaptop(qPrintable(pageClass));
    QVERIFY(page);
    auto *view = page->findChild<QTableView *>(table);
    QVERIFY(view);
    QVERIFY(view->model()->rowCount() > 0);
    // As in the outstanding report, positions count from the view's left edge and are meaningful
    // here only while nothing is scrolled.
    QCOMPARE(view->horizontalScrollBar()->value(), 0);
    QHeaderView *header = view->horizontalHeader();
    QStringList outside;
    bool last = false;
    // Goes from left to right and stops after the column named in the data row, so columns to the
    // right of it may lie outside the view. Hidden columns are not counted as outside.
    for (int c = 0; c < header->count() && !last; ++c) {
        const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
        last = caption == lastColumn;
        const int end = header->sectionViewportPosition(c) + header->sectionSize(c);
        if (!header->isSectionHidden(c) && end > view->viewport()->width())
            outside << QStringLiteral("\"%1\" ends at %2").arg(caption).arg(end);
    }
    // If no column has the wanted caption, the loop has tested a different range from the one
    // meant. A renamed column is therefore reported here and not passed over.
    QVERIFY(lastColumn.isEmpty() || last);
    QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("view %1 px wide: ").arg(view->viewport()->width())
                                           + outside.join(QStringLiteral(", "))));
}

// Provides main() with an application object, which widgets need, and runs the slots above. The
// moc output is included after it because a class with Q_OBJECT defined in a .cpp file needs its
// generated code in the same translation unit.
QTEST_MAIN(ScreenFitTest)
#include "tst_screenfit.moc"
