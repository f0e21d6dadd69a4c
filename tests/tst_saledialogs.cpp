/*
 * Checks the GST and memo new-sale dialogs against plain references: whole SQL reads for what
 * their customer and product pickers list, and a twin dialog whose pickers Qt measures in full for
 * how they are laid out. A test writes its rows to a fresh database, builds a dialog through
 * makeDialog or openDialog, then compares the pickers with those references and with what the
 * dialog's request names. The rows go in before the dialog is built, because its pickers are
 * already filled before it is shown. SaleDialog hides which dialog class is behind it, so one test
 * body serves both kinds, chosen by the "kind" column of its data rows. Building and showing are
 * separate steps so that the layout and font tests can look at or alter the pickers in between.
 */
#include "books/money.h"
#include "masters/pickersources.h"
#include "masters/producttables.h"
#include "sales/newgstsaledialog.h"
#include "sales/entrylook.h"
#include "sales/memoposting.h"
#include "sales/newmemodialog.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QApplication>
#include <QFormLayout>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyleFactory>
#include <QtTest>

#include <memory>

namespace {

// One expected picker entry, used for customers and products alike: the id the request should name
// and the text the picker should show.
struct Party
{
    int id = 0;
    QString name;
};

// The customers as the dialogs listed them before, read whole.
QList<Party> wholeCustomerList()
{
    // Reads through Qt's default connection rather than through m_db. A failed query gives an
    // empty list, which an empty picker would match, so callers that expect rows also check the
    // size.
    QList<Party> out;
    QSqlQuery q(QSqlDatabase::database());
    if (!q.exec(QStringLiteral("SELECT id, name FROM customers ORDER BY name ASC")))
        return out;
    // toString() settles how odd names are expected to appear: a missing name becomes an empty
    // text and the number 42 becomes "42".
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

// The products as the dialogs listed them before, read whole.
QList<Party> wholeProductList(const QString &kind, const QVariant &businessType)
{
    // As with the customers, a failed query looks like a list without products; the caller accepts
    // an empty list for the type "Not Set" and for no other.
    QList<Party> out;
    QSqlQuery q(QSqlDatabase::database());
    // A table name cannot be bound as a value, so it is put in by arg(), while the type is bound.
    // Both sides are trimmed, so " Grocery / Retail " matches "Grocery / Retail". COALESCE turns a
    // missing type into an empty text, but a null binding still matches nothing, not even those
    // products, because a comparison with NULL is not true.
    q.prepare(QStringLiteral("SELECT id, product_name FROM %1 WHERE status = 'Active' "
                             "AND TRIM(COALESCE(business_type, '')) = TRIM(?) ORDER BY product_name ASC")
                  .arg(kind == QLatin1String("gst") ? QStringLiteral("product_master")
                                                    : QStringLiteral("product_master_nongst")));
    q.addBindValue(businessType);
    if (!q.exec())
        return out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

// One of the two new-sale dialogs, with the customer and product its
// request names.
struct SaleDialog
{
    // Owns the dialog that the three functions below read, so they may be called only while this
    // is alive.
    std::unique_ptr<QDialog> dialog;
    // Asks the dialog for a new request at each call, so the answer follows the picker's present
    // choice.
    std::function<int()> requestedCustomer;
    std::function<int()> requestedProduct;
    std::function<QString()> requestedRate;
};

// Builds the dialog without showing it, for tests that must reach the pickers first. Any kind
// other than "gst" gives a memo. The default type is the one init() stores in the company profile.
SaleDialog makeDialog(const QString &kind, const QString &type = QStringLiteral("Grocery / Retail"))
{
    SaleDialog out;
    if (kind == QLatin1String("gst")) {
        auto *dialog = new NewGstSaleDialog(QStringLiteral("INV-1"), QStringLiteral("Shop"), type);
        // The lambdas keep the plain pointer because the request is read through the concrete
        // class. It stays good when the SaleDialog is returned or moved, since moving a unique_ptr
        // leaves the dialog at the same address.
        out.requestedCustomer = [dialog] { return dialog->request().customerId; };
        out.requestedProduct = [dialog] { return dialog->request().productId; };
        out.requestedRate = [dialog] { return dialog->request().rateText; };
        out.dialog.reset(dialog);
    } else {
        auto *dialog = new NewMemoDialog(QStringLiteral("MEMO-1"), QStringLiteral("Shop"), type);
        out.requestedCustomer = [dialog] { return dialog->request().customerId; };
        out.requestedProduct = [dialog] { return dialog->request().productId; };
        out.requestedRate = [dialog] { return dialog->request().rateText; };
        out.dialog.reset(dialog);
    }
    return out;
}

// For tests that need nothing done between building and showing.
SaleDialog openDialog(const QString &kind, const QString &type = QStringLiteral("Grocery / Retail"))
{
    SaleDialog out = makeDialog(kind, type);
    out.dialog->show();
    return out;
}

// Where every widget of a dialog lies, once its layouts have settled.
QStringList placesOf(QDialog *dialog)
{
    // Layout requests are posted events, and handling one can post another, so a single round
    // might read places that are still about to change.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // The places come in the order findChildren() walks the tree, so two dialogs built alike can
    // be compared entry by entry, and a difference names the class and object that moved.
    QStringList out;
    const QList<QWidget *> widgets = dialog->findChildren<QWidget *>();
    for (const QWidget *w : widgets) {
        // Hidden widgets, such as the popup of a closed picker, have no place on the screen to
        // compare, and their geometry may never have been settled.
        if (!w->isVisible())
            continue;
        // Mapped to the dialog, so that a widget deep inside the scroll area is judged by where it
        // appears and not by its place within its parent.
        const QRect r(w->mapTo(dialog, QPoint(0, 0)), w->size());
        out << QStringLiteral("%1 %2: %3,%4 %5x%6")
                   .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height());
    }
    return out;
}

// A picker's popup as it shows once opened, at the top and scrolled to the
// end: its pictures and how far its list scrolls.
struct PopupLook
{
    QList<QImage> pictures;
    QStringList ranges;
};

// Opens the popup, records it twice and closes it again. The dialog should be showing by then, and
// the two popups to be compared must be taken under the same style.
PopupLook popupLook(QComboBox *picker)
{
    PopupLook out;
    picker->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView *view = picker->view();
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass records the popup as it opened, the second after a jump to the last
        // entry. The jump shows whether the rows above were given their right heights, since the
        // scroll range is built from them.
        if (pass == 1) {
            view->scrollTo(picker->model()->index(picker->count() - 1, picker->modelColumn()));
            QCoreApplication::processEvents();
        }
        // The whole popup window is grabbed and not just the list, so its frame and its width
        // count too.
        out.pictures << view->window()->grab().toImage();
        // Largest and present values of both scroll bars as text, for instance "0 280 at 0 280"
        // for a list without sideways scrolling that stands at its end.
        out.ranges << QStringLiteral("%1 %2 at %3 %4")
                          .arg(view->horizontalScrollBar()->maximum())
                          .arg(view->verticalScrollBar()->maximum())
                          .arg(view->horizontalScrollBar()->value())
                          .arg(view->verticalScrollBar()->value());
    }
    picker->hidePopup();
    QCoreApplication::processEvents();
    return out;
}

// Counts the font changes the widgets it watches are sent.
class FontChanges : public QObject
{
public:
    // Runs on over all the widgets watched; the test reads it directly once the dialog has
    // settled.
    int count = 0;

protected:
    // Only looks on: the base class returns false, so the event still reaches the widget and the
    // dialog behaves as it would unwatched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// QtTest runs each test slot once for every row its _data partner adds, with init() before and
// cleanup() after each run, so no row sees the data of another.
class SaleDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void customersAsReadWhole_data();
    void customersAsReadWhole();
    void noCustomers_data();
    void noCustomers();
    void productsAsReadWhole_data();
    void productsAsReadWhole();
    void defaultPriceReadsBack_data();
    void defaultPriceReadsBack();
    void widthsAsMeasured_data();
    void widthsAsMeasured();
    void pickersFontedBeforeTheirLists_data();
    void pickersFontedBeforeTheirLists();

private:
    // Made by init() and deleted by cleanup(), so it is set for the whole of a test slot.
    TestDatabase *m_db = nullptr;
};

void SaleDialogsTest::init()
{
    // The profile's business type is the same text as makeDialog's default, so products stored
    // under it are those a dialog opened by default should list.
    m_db = new TestDatabase;
    QVERIFY(m_db->exec("CREATE TABLE company_profile (id INTEGER PRIMARY KEY, company_name TEXT, "
                       "business_type TEXT)"));
    QVERIFY(m_db->exec("INSERT INTO company_profile VALUES (1, 'Sharma Traders', 'Grocery / Retail')"));
    QVERIFY(ensureGstProductTable());
    QVERIFY(ensureNonGstProductTable());
}

void SaleDialogsTest::cleanup()
{
    // The dialogs are locals of the test slots and are gone by now, so no dialog outlives the
    // database it read from.
    delete m_db;
    m_db = nullptr;
}

void SaleDialogsTest::customersAsReadWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("GST sale") << "gst";
    QTest::newRow("memo") << "memo";
}

// Names tied exactly and in letter case (the later id first), blanks around
// and for a whole name, a missing name, ids of 0 and below, a number for a
// name, and pages' worth more: the picker lists every customer as stored in
// the order read whole before, the first chosen, and the request names the
// customer chosen wherever it stands.
void SaleDialogsTest::customersAsReadWhole()
{
    QFETCH(QString, kind);
    const QVariant none;
    // One transaction around the 415 inserts (15 odd rows and 400 bulk ones) spares a commit for
    // each.
    QVERIFY(m_db->exec("BEGIN"));
    const QList<QVariantList> rows = {
        {5, "basmati rice"}, {2, "Basmati Rice"}, {9, "Basmati Rice"}, {3, " Zebra Soap"},
        {16, "zebra soap"},  {4, "Apple\t"},      {6, ""},              {7, "   "},
        {8, none},           {19, none},          {0, "Zero"},          {-1, "Below"},
        {17, 42},            {11, QStringLiteral("\u00c9clair")},       {12, QStringLiteral("\u00e9clair")},
    };
    for (const QVariantList &r : rows)
        QVERIFY(m_db->exec("INSERT INTO customers (id, name, phone) VALUES (?, ?, '98')", {r[0], r[1]}));
    // Each round writes the lower-case spelling with the higher id: "bulk 000" gets 1000 and "Bulk
    // 000" 999, then the id goes from 998 to 1003 for the next round. Since the number is i % 150,
    // round 150 writes the same two names again as 1450 and 1449, which gives exact ties as well
    // as ties in letter case. The ids stay clear of each other and of the small ones above.
    int id = 1000;
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("Bulk %1").arg(i % 150, 3, 10, QLatin1Char('0'));
        for (const QString &spelling : {name.toLower(), name}) {
            QVERIFY(m_db->exec("INSERT INTO customers (id, name) VALUES (?, ?)", {id, spelling}));
            id -= 1;
        }
        id += 5;
    }
    QVERIFY(m_db->exec("COMMIT"));
    const QList<Party> expected = wholeCustomerList();
    // Guards the comparison itself: a failed reference query would leave the list empty and
    // first() below without an entry. It also keeps the list long enough for row 200 used further
    // down.
    QVERIFY(expected.size() > 300);

    const SaleDialog sale = openDialog(kind);
    auto *picker = sale.dialog->findChild<QComboBox *>(QStringLiteral("cmbCustomer"));
    QVERIFY(picker);
    QCOMPARE(picker->count(), expected.size());
    QCOMPARE(picker->currentIndex(), 0);
    QCOMPARE(sale.requestedCustomer(), expected.first().id);
    // From the end back, then from the top.
    for (int row = expected.size() - 1; row >= 0; --row) {
        QCOMPARE(picker->itemText(row), expected.at(row).name);
        QCOMPARE(picker->itemData(row).toInt(), expected.at(row).id);
    }
    // The second pass shows that reading the far end first did not disturb the texts of the rows
    // before it.
    for (int row = 0; row < expected.size(); ++row)
        QCOMPARE(picker->itemText(row), expected.at(row).name);
    // Near the top, in the middle and at the very end, to show that the request takes its id from
    // the chosen row wherever that lies.
    for (int row : {1, 200, int(expected.size()) - 1}) {
        picker->setCurrentIndex(row);
        QCOMPARE(sale.requestedCustomer(), expected.at(row).id);
    }
    // findText() by default wants the whole text in the same letter case, so " Zebra Soap" with
    // its leading blank must not be found. Were the name missing on both sides the check would
    // still fail, as findText() gives -1 and the search in the expected list gives its size.
    QCOMPARE(picker->findText(QStringLiteral("zebra soap")),
             int(std::find_if(expected.cbegin(), expected.cend(),
                              [](const Party &p) { return p.name == QLatin1String("zebra soap"); })
                 - expected.cbegin()));
}

void SaleDialogsTest::noCustomers_data()
{
    // The same two kinds; only the database differs, being left without customers.
    customersAsReadWhole_data();
}

// No customer: an empty picker, and the request names none.
void SaleDialogsTest::noCustomers()
{
    QFETCH(QString, kind);
    const SaleDialog sale = openDialog(kind);
    auto *picker = sale.dialog->findChild<QComboBox *>(QStringLiteral("cmbCustomer"));
    QVERIFY(picker);
    QCOMPARE(picker->count(), 0);
    // An empty combo box has no current row, so the request has to fall back to 0 for its
    // customer.
    QCOMPARE(picker->currentIndex(), -1);
    QCOMPARE(sale.requestedCustomer(), 0);
}

void SaleDialogsTest::productsAsReadWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("type");
    QTest::newRow("GST sale") << "gst" << "Grocery / Retail";
    QTest::newRow("memo") << "memo" << "Grocery / Retail";
    QTest::newRow("GST sale, type with blanks") << "gst" << " Grocery / Retail ";
    QTest::newRow("memo, type not set") << "memo" << "Not Set";
}

// Names tied exactly and in letter case (ids out of order), blanks around,
// accents, business types with blanks around, missing, other and in
// another case, inactive and missing statuses, and pages' worth more: the
// picker lists the products of the type in the order read whole before,
// the first chosen with its price, and the request names the product
// chosen wherever it stands.
void SaleDialogsTest::productsAsReadWhole()
{
    QFETCH(QString, kind);
    QFETCH(QString, type);
    const QString table = kind == QLatin1String("gst") ? QStringLiteral("product_master")
                                                       : QStringLiteral("product_master_nongst");
    const QString insert =
        QStringLiteral("INSERT INTO %1 (id, product_code, product_name, status, business_type, sale_price) "
                       "VALUES (?, ?, ?, ?, ?, ?)")
            .arg(table);
    const QVariant none;
    // The price is made from the id (product 2 costs 2.5), so a rate taken from a neighbouring row
    // shows up as a wrong number, even between products of the same name.
    const auto add = [&](int id, const QVariant &name, const QVariant &status, const QVariant &businessType) {
        return m_db->exec(insert, {id, QStringLiteral("C%1").arg(id), name, status, businessType, id + 0.5});
    };
    QVERIFY(m_db->exec("BEGIN"));
    const QList<QVariantList> rows = {
        {5, "basmati rice", "Active", "Grocery / Retail"},
        {2, "Basmati Rice", "Active", "Grocery / Retail"},
        {9, "Basmati Rice", "Active", " Grocery / Retail "},
        {3, " Zebra Soap", "Active", "Grocery / Retail"},
        {16, "zebra soap", "Active", "Grocery / Retail"},
        {4, "Apple\t", "Active", "Grocery / Retail"},
        {11, QStringLiteral("\u00c9clair"), "Active", "Grocery / Retail"},
        {12, QStringLiteral("\u00e9clair"), "Active", "Grocery / Retail"},
        {13, "Tea", "active", "Grocery / Retail"},
        {14, "Sugar", "Inactive", "Grocery / Retail"},
        {15, "Salt", none, "Grocery / Retail"},
        {17, "Cable", "Active", "Hardware & Electrical"},
        {18, "Nails", "Active", "grocery / retail"},
        {19, "Loose", "Active", none},
        {20, "Blank", "Active", "  "},
    };
    for (const QVariantList &r : rows)
        QVERIFY(add(r[0].toInt(), r[1], r[2], r[3]));
    int id = 1000;
    // The same pattern of ids and tied names as for the customers. Each third round stores the
    // type with a blank after it, so a dialog that compared types untrimmed would miss those
    // products all through the list.
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("Bulk %1").arg(i % 150, 3, 10, QLatin1Char('0'));
        for (const QString &spelling : {name.toLower(), name}) {
            const QString businessType = i % 3 ? QStringLiteral("Grocery / Retail")
                                               : QStringLiteral("Grocery / Retail ");
            QVERIFY(add(id, spelling, "Active", businessType));
            id -= 1;
        }
        id += 5;
    }
    QVERIFY(m_db->exec("COMMIT"));
    // The GST dialog's type is matched as given, the memo's through memoBusinessTypeBinding, so
    // the reference query must bind what that function returns.
    const QVariant binding = kind == QLatin1String("gst") ? QVariant(type) : memoBusinessTypeBinding(type);
    const QList<Party> expected = wholeProductList(kind, binding);

    const SaleDialog sale = openDialog(kind, type);
    auto *picker = sale.dialog->findChild<QComboBox *>(QStringLiteral("cmbProduct"));
    QVERIFY(picker);
    QCOMPARE(picker->count(), expected.size());
    // Only "Not Set" may end without products. The check keeps a failed reference query from
    // passing as an empty list for the other rows, and the return keeps first() from being called
    // on one.
    if (expected.isEmpty()) {
        QVERIFY(type == QLatin1String("Not Set"));
        QCOMPARE(sale.requestedProduct(), 0);
        return;
    }
    QVERIFY(expected.size() > 300);
    QCOMPARE(picker->currentIndex(), 0);
    QCOMPARE(sale.requestedProduct(), expected.first().id);
    // Two decimals as the price box shows them: the product with id 2 must give "2.50".
    QCOMPARE(sale.requestedRate(), QString::number(expected.first().id + 0.5, 'f', 2));
    for (int row = expected.size() - 1; row >= 0; --row) {
        QCOMPARE(picker->itemText(row), expected.at(row).name);
        QCOMPARE(picker->itemData(row).toInt(), expected.at(row).id);
    }
    for (int row = 0; row < expected.size(); ++row)
        QCOMPARE(picker->itemText(row), expected.at(row).name);
    for (int row : {1, 200, int(expected.size()) - 1}) {
        picker->setCurrentIndex(row);
        QCOMPARE(sale.requestedProduct(), expected.at(row).id);
        // Choosing another product must also replace the rate, not leave the price of the one
        // chosen first.
        QCOMPARE(sale.requestedRate(), QString::number(expected.at(row).id + 0.5, 'f', 2));
    }
}

void SaleDialogsTest::defaultPriceReadsBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("price"); // as SQL writes it
    QTest::addColumn<QString>("shown");
    // The same prices for both dialogs, with the kind in each row's name to keep the names apart.
    for (const char *kind : {"gst", "memo"}) {
        const QString k = QLatin1String(kind);
        QTest::addRow("%s, paise", kind) << k << "1234.5" << "1234.50";
        QTest::addRow("%s, half a paisa", kind) << k << "30.005" << "30.01";
        // The nearest double to 1.005 is slightly less than it, so plain rounding to two decimals
        // would print 1.00; the expected 1.01 follows the price as written.
        QTest::addRow("%s, half a paisa held a hair below", kind) << k << "1.005" << "1.01";
        QTest::addRow("%s, part of a paisa", kind) << k << "0.3333" << "0.33";
        // SQLite reads a literal this large as infinity, which the box is to show as a zero price.
        QTest::addRow("%s, an infinity", kind) << k << "9e999" << "0.00";
        // Rounds to zero, and the text must carry no minus sign.
        QTest::addRow("%s, below half a paisa under 0", kind) << k << "-0.004" << "0.00";
    }
}

// The product's price goes into the box as the money text shows it, and
// the strict amount reader takes the box's text back as the same amount.
void SaleDialogsTest::defaultPriceReadsBack()
{
    QFETCH(QString, kind);
    QFETCH(QString, price);
    QFETCH(QString, shown);
    const QString table = kind == QLatin1String("gst") ? QStringLiteral("product_master")
                                                       : QStringLiteral("product_master_nongst");
    // The price goes into the statement as text instead of being bound, so that SQLite itself
    // turns literals such as 9e999 into the stored value.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO %1 (id, product_code, product_name, status, business_type, "
                                      "sale_price) VALUES (1, 'C1', 'Ghee', 'Active', 'Grocery / Retail', %2)")
                           .arg(table, price)));
    const SaleDialog sale = openDialog(kind);
    QCOMPARE(sale.requestedProduct(), 1);
    QCOMPARE(sale.requestedRate(), shown);
    // No expected price equals -1, so a reader that reported success without storing an amount
    // would fail the last comparison.
    double typed = -1;
    const bool read = readAmount(sale.requestedRate(), &typed);
    // The reader must take a text exactly when it is worth more than 0 paise: "1234.50" is read,
    // while "0.00", as shown for the infinity, is refused and leaves no amount to compare.
    QCOMPARE(read, toPaise(shown.toDouble()) > 0);
    if (read)
        QCOMPARE(toPaise(typed), toPaise(shown.toDouble()));
}

void SaleDialogsTest::widthsAsMeasured_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("measured"); // 1 measured, 0 not, -1 either way
    QTest::addColumn<QString>("style");
    // 156 letters and blanks, meant to exceed the column in either style. It sorts after the
    // "Entry" names, so it stands at the end of the list, away from the first rows.
    const QString longName = QStringLiteral("Shree Ganesh Provision Stores and General Merchants ").repeated(3);
    const QString wide = QString(40, QLatin1Char('W'));
    // Letters here join and carry vowel signs, so the drawn width cannot be had by adding up
    // single characters; the repeated forms test this at greater lengths.
    const QString devanagari = QStringLiteral("\u0936\u094d\u0930\u0940 \u0917\u0923\u0947\u0936 "
                                              "\u0915\u093f\u0930\u093e\u0928\u093e");
    // Popups drawn as menus (Fusion) or as lists whose rows are measured
    // one by one (Windows).
    for (const QString style : {QStringLiteral("Fusion"), QStringLiteral("Windows")}) {
        for (const QString kind : {QStringLiteral("gst"), QStringLiteral("memo")}) {
            // Style and kind go into the row name, since the same seven cases are added for each
            // of the four combinations.
            const QByteArray k = (style + QLatin1Char(' ') + kind).toLatin1();
            QTest::newRow(k + ": short names") << kind << "Asha" << "Tea" << 0 << style;
            QTest::newRow(k + ": a long customer") << kind << longName << "Tea" << 1 << style;
            QTest::newRow(k + ": a long product") << kind << "Asha" << longName << 1 << style;
            QTest::newRow(k + ": wide letters") << kind << wide << wide.left(30) << -1 << style;
            QTest::newRow(k + ": many wide letters") << kind << wide.repeated(3) << "Tea" << 1 << style;
            QTest::newRow(k + ": Devanagari") << kind << devanagari << devanagari.repeated(2) << -1 << style;
            QTest::newRow(k + ": long Devanagari") << kind << devanagari.repeated(6) << "Tea" << 1 << style;
            QTest::newRow(k + ": a tab") << kind << "Asha\tTraders" << "Tea\t\t\t\t\t\t\t\t" << -1 << style;
        }
    }
}

// Among many short entries one of the names given: the dialog, at its own
// size and at its minimum, lays out every widget where it does when Qt
// measures every entry of both pickers, and their popups look as when Qt
// measures each row of their lists; the measuring is left out where no
// entry could be wider than the pickers' column at the minimum.
void SaleDialogsTest::widthsAsMeasured()
{
    QFETCH(QString, kind);
    QFETCH(QString, customer);
    QFETCH(QString, product);
    QFETCH(int, measured);
    QFETCH(QString, style);
    // The name is kept and not the style object, because QApplication deletes the old style when a
    // new one is set.
    const QString before = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(style));
    // A failed check returns from the slot at once, and the guard restores the style even then. It
    // is declared before the dialogs, so they are destroyed first, while the style they were shown
    // in is still set.
    const auto restore = qScopeGuard([before] { QApplication::setStyle(QStyleFactory::create(before)); });
    const QString products = kind == QLatin1String("gst") ? QStringLiteral("product_master")
                                                          : QStringLiteral("product_master_nongst");
    QVERIFY(m_db->exec("BEGIN"));
    for (int i = 1; i <= 300; ++i) {
        // Entry 150 carries the name under test in both tables; the other 299 are short and alike,
        // so whatever widens a picker comes from that one entry.
        const QString name = i == 150 ? QString() : QStringLiteral("Entry %1").arg(i);
        QVERIFY(m_db->exec("INSERT INTO customers (id, name) VALUES (?, ?)", {i, i == 150 ? customer : name}));
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO %1 (id, product_code, product_name, status, business_type) "
                                          "VALUES (?, ?, ?, 'Active', 'Grocery / Retail')")
                               .arg(products),
                           {i, QStringLiteral("C%1").arg(i), i == 150 ? product : name}));
    }
    QVERIFY(m_db->exec("COMMIT"));

    // Two dialogs over the same rows: "chosen" keeps what the dialog decided for itself, "whole"
    // is made to measure everything and serves as the reference.
    SaleDialog chosen = makeDialog(kind);
    SaleDialog whole = makeDialog(kind);
    QList<QComboBox *> pickers;
    for (const char *name : {"cmbCustomer", "cmbProduct"}) {
        auto *picker = chosen.dialog->findChild<QComboBox *>(QLatin1String(name));
        QVERIFY(picker);
        pickers << picker;
        auto *measured = whole.dialog->findChild<QComboBox *>(QLatin1String(name));
        // Must be set before the first show, as that is when this policy works out the width from
        // the contents.
        measured->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
        // With uniform sizes on, a list view takes one row's size for all of them; turning it off
        // makes the reference measure each row.
        qobject_cast<QListView *>(measured->view())->setUniformItemSizes(false);
    }
    // The decision can be read from the policies before showing. It counts as left out only when
    // neither picker is set to measure, so one long name in either is enough to make this false.
    const bool leftOut = pickers.at(0)->sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow
        && pickers.at(1)->sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow;
    chosen.dialog->show();
    whole.dialog->show();
    QCOMPARE(placesOf(chosen.dialog.get()), placesOf(whole.dialog.get()));
    // At the minimum size the column is narrowest, so an entry wider than it would show here even
    // if the dialog's own size had room for it.
    for (const SaleDialog *sale : {&chosen, &whole})
        sale->dialog->resize(sale->dialog->minimumSize());
    QCOMPARE(placesOf(chosen.dialog.get()), placesOf(whole.dialog.get()));
    for (const char *name : {"cmbCustomer", "cmbProduct"}) {
        const PopupLook shown = popupLook(chosen.dialog->findChild<QComboBox *>(QLatin1String(name)));
        const PopupLook measuredLook = popupLook(whole.dialog->findChild<QComboBox *>(QLatin1String(name)));
        // Compared before the pictures, because a difference in the ranges is reported as readable
        // text, while the pictures can only be said to differ.
        QCOMPARE(shown.ranges, measuredLook.ranges);
        QVERIFY(shown.pictures == measuredLook.pictures);
    }
    // Rows marked -1 have widths that hang on the fonts at hand, so for them the layout must agree
    // but either decision is accepted.
    if (measured >= 0)
        QCOMPARE(!leftOut, bool(measured));
    // The column the entries were held to is the pickers' width at the
    // minimum, less the scroll bar's while it is hidden.
    auto *scroll = chosen.dialog->findChild<QScrollArea *>();
    QVERIFY(scroll);
    if (leftOut) {
        const int least = formFieldLeastWidth(chosen.dialog.get(), scroll,
                                              scroll->widget()->findChild<QFormLayout *>());
        const QScrollBar *bar = scroll->verticalScrollBar();
        // A visible bar has already taken its width from the column. While it is hidden the
        // pickers have that room as well, so they should be wider than the least width by the
        // bar's preferred width.
        const int hidden = bar->isVisible() ? 0 : bar->sizeHint().width();
        QCOMPARE(pickers.at(0)->width(), least + hidden);
    }
}

void SaleDialogsTest::pickersFontedBeforeTheirLists_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("GST sale") << "gst";
    QTest::newRow("memo") << "memo";
}

// A picker given its font lays out every entry of its popup list again, and
// its list holds every customer or product of the book: the pickers have
// the sheet's font before the dialog shows, which then sends them none.
void SaleDialogsTest::pickersFontedBeforeTheirLists()
{
    QFETCH(QString, kind);
    const QString products = kind == QLatin1String("gst") ? QStringLiteral("product_master")
                                                          : QStringLiteral("product_master_nongst");
    QVERIFY(m_db->exec("BEGIN"));
    for (int i = 1; i <= 300; ++i) {
        QVERIFY(m_db->exec("INSERT INTO customers (id, name) VALUES (?, ?)", {i, QStringLiteral("Entry %1").arg(i)}));
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO %1 (id, product_code, product_name, status, business_type) "
                                          "VALUES (?, ?, ?, 'Active', 'Grocery / Retail')")
                               .arg(products),
                           {i, QStringLiteral("C%1").arg(i), QStringLiteral("Entry %1").arg(i)}));
    }
    QVERIFY(m_db->exec("COMMIT"));

    SaleDialog sale = makeDialog(kind);
    // Declared after the dialog and so destroyed before it; Qt drops an event filter that no
    // longer exists, so the pickers are not left with a dangling one.
    FontChanges changes;
    for (const char *name : {"cmbCustomer", "cmbProduct"}) {
        auto *picker = sale.dialog->findChild<QComboBox *>(QLatin1String(name));
        QVERIFY(picker);
        // The list is already full at this point, so a font change from here on would lay out all
        // 300 entries again.
        QCOMPARE(picker->count(), 300);
        QCOMPARE(picker->font().pixelSize(), 12); // the sheet's
        // Installed once the font is known to be right, so only changes sent from now on are
        // counted.
        picker->installEventFilter(&changes);
    }
    sale.dialog->show();
    // Gives posted events time to arrive, so that a font change sent late is counted too.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(changes.count, 0);
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(SaleDialogsTest)
#include "tst_saledialogs.moc"
