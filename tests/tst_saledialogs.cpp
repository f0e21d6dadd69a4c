#include "masters/pickersources.h"
#include "masters/producttables.h"
#include "sales/newgstsaledialog.h"
#include "sales/newmemodialog.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

struct Party
{
    int id = 0;
    QString name;
};

// The customers as the dialogs listed them before, read whole.
QList<Party> wholeCustomerList()
{
    QList<Party> out;
    QSqlQuery q(QSqlDatabase::database());
    if (!q.exec(QStringLiteral("SELECT id, name FROM customers ORDER BY name ASC")))
        return out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

// One of the two new-sale dialogs, with the customer its request names.
struct SaleDialog
{
    std::unique_ptr<QDialog> dialog;
    std::function<int()> requestedCustomer;
};

SaleDialog openDialog(const QString &kind)
{
    SaleDialog out;
    const QString type = QStringLiteral("Grocery / Retail");
    if (kind == QLatin1String("gst")) {
        auto *dialog = new NewGstSaleDialog(QStringLiteral("INV-1"), QStringLiteral("Shop"), type);
        out.requestedCustomer = [dialog] { return dialog->request().customerId; };
        out.dialog.reset(dialog);
    } else {
        auto *dialog = new NewMemoDialog(QStringLiteral("MEMO-1"), QStringLiteral("Shop"), type);
        out.requestedCustomer = [dialog] { return dialog->request().customerId; };
        out.dialog.reset(dialog);
    }
    out.dialog->show();
    return out;
}

} // namespace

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

private:
    TestDatabase *m_db = nullptr;
};

void SaleDialogsTest::init()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->exec("CREATE TABLE company_profile (id INTEGER PRIMARY KEY, company_name TEXT, "
                       "business_type TEXT)"));
    QVERIFY(m_db->exec("INSERT INTO company_profile VALUES (1, 'Sharma Traders', 'Grocery / Retail')"));
    QVERIFY(ensureGstProductTable());
    QVERIFY(ensureNonGstProductTable());
    ensurePickerSources(); // as start-up makes them
}

void SaleDialogsTest::cleanup()
{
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
    QVERIFY(m_db->exec("BEGIN"));
    const QList<QVariantList> rows = {
        {5, "basmati rice"}, {2, "Basmati Rice"}, {9, "Basmati Rice"}, {3, " Zebra Soap"},
        {16, "zebra soap"},  {4, "Apple\t"},      {6, ""},              {7, "   "},
        {8, none},           {19, none},          {0, "Zero"},          {-1, "Below"},
        {17, 42},            {11, QStringLiteral("\u00c9clair")},       {12, QStringLiteral("\u00e9clair")},
    };
    for (const QVariantList &r : rows)
        QVERIFY(m_db->exec("INSERT INTO customers (id, name, phone) VALUES (?, ?, '98')", {r[0], r[1]}));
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
    for (int row = 0; row < expected.size(); ++row)
        QCOMPARE(picker->itemText(row), expected.at(row).name);
    for (int row : {1, 200, int(expected.size()) - 1}) {
        picker->setCurrentIndex(row);
        QCOMPARE(sale.requestedCustomer(), expected.at(row).id);
    }
    QCOMPARE(picker->findText(QStringLiteral("zebra soap")),
             int(std::find_if(expected.cbegin(), expected.cend(),
                              [](const Party &p) { return p.name == QLatin1String("zebra soap"); })
                 - expected.cbegin()));
}

void SaleDialogsTest::noCustomers_data()
{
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
    QCOMPARE(picker->currentIndex(), -1);
    QCOMPARE(sale.requestedCustomer(), 0);
}

QTEST_MAIN(SaleDialogsTest)
#include "tst_saledialogs.moc"
