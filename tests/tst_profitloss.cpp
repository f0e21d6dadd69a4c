/*
 * Tests the profit and loss account at three levels: the figures read from the books, the page
 * that shows them, and the printed, PDF and Excel statements made from that page. A test writes
 * its sales, purchases, stock and expenses into a new database, then calls readProfitLoss() or
 * opens the page and compares texts, colours and files. Prompts and printing are scripted, so a
 * test queues an answer before the click and reads afterwards what was asked. The books are filled
 * before showPage(), because later writes show up on the page after a click on refresh.
 */
#include "books/companyprofilestore.h"
#include "core/clock.h"
#include "finance/financialstatements.h"
#include "finance/profitloss.h"
#include "finance/profitlossdocument.h"
#include "documents/companyheader.h"
#include "documents/sheetcells.h"
#include "statementsfixture.h"
#include "support/testsupport.h"

#include "books/money.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>

#include <memory>

using namespace StatementsFixture;

// Qt Test calls init() before and cleanup() after each data row, not once per slot. A slot ending
// in _data runs first and supplies the rows for the slot of the same name without that ending.
class ProfitLossTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void figures_data();
    void figures();
    void missingTablesCountNothing();
    void closedConnection();

    void page_data();
    void page();
    void refreshNeverAddsRows();
    void pageWithoutDatabase();
    void companyCard_data();
    void companyCard();
    void statementFallsBackOnTheCard();
    void statementRowsAndSignature();
    void pdfWritten_data();
    void pdfWritten();
    void pdfToAnUnwritablePlaceFails();
    void excelAndPrint();

private:
    // Finds a widget by type and object name anywhere below the page. It needs showPage() first,
    // and callers use the result at once, so the name must match a widget that the page really
    // has.
    template<typename T> T *w(const char *name) const
    {
        return m_page->findChild<T *>(QLatin1String(name));
    }
    QString text(const char *name) const { return w<QLabel>(name)->text(); }
    QStringList column(int c) const;
    void showPage();
    void saveProfile(const QVariantList &values);
    void click(const char *button) { QTest::mouseClick(w<QPushButton>(button), Qt::LeftButton); }

    // Declared in the order of creation. Members are destroyed in reverse, so even without
    // cleanup() the page would go before the printing, the prompts and the database.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<ScriptedPrinting> m_printing;
    std::unique_ptr<ProfitLoss> m_page;
};

// Gives each data row its own database and scripts, so no row sees what another one saved. The
// company profile table is not made here, because companyCard() needs a book without it.
void ProfitLossTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    ensureGstProductTable();
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_printing = std::make_unique<ScriptedPrinting>();
}

// The page goes first, while the scripts and the database it was opened with still exist. The
// clock is put back last, as showPage() fixed it for the whole process.
void ProfitLossTest::cleanup()
{
    m_page.reset();
    m_printing.reset();
    m_prompts.reset();
    m_db.reset();
    Clock::reset();
}

QStringList ProfitLossTest::column(int c) const
{
    auto *table = w<QTableWidget>("tableWidget");
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("<none>"));
    return out;
}

// The clock is fixed before the page is built, so that any time it takes is the same on each run;
// statementRowsAndSignature() finds it as 15/02/2026 05:05 PM.
void ProfitLossTest::showPage()
{
    Clock::setNow(QDateTime(QDate(2026, 2, 15), QTime(17, 5)));
    m_page = std::make_unique<ProfitLoss>();
    m_page->show();
    // A failed check here marks the test as failed but leaves this helper only; the calling test
    // carries on with its next line.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

// Takes exactly eight values in the order of the column list after id: name, owner, GSTIN, phone,
// email, address, business type, tax system. The id is fixed at 1.
void ProfitLossTest::saveProfile(const QVariantList &values)
{
    QVERIFY(ensureCompanyProfileTable());
    QVERIFY(m_db->exec("INSERT OR REPLACE INTO company_profile (id, company_name, owner_name, gstin, phone, "
                       "email, address, business_type, tax_system) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)",
                       values));
}

// Each book is a list of steps on the database; the figures are what the
// account shows.
using Book = std::function<void(const TestDatabase &)>;
// Lets a Book be stored in a QVariant, which addColumn<Book>() and QFETCH rely on.
Q_DECLARE_METATYPE(Book)

void ProfitLossTest::figures_data()
{
    // In paise.
    QTest::addColumn<Book>("book");
    // Expected amounts are qint64, so the rows below write them with LL. Qt Test checks the type
    // of each value against its column, and a plain 0 would be an int.
    QTest::addColumn<qint64>("sales");
    QTest::addColumn<qint64>("purchases");
    QTest::addColumn<qint64>("stock");
    QTest::addColumn<qint64>("expenses");
    QTest::addColumn<qint64>("gross");
    QTest::addColumn<qint64>("net");

    // No entries at all is still a good read: figures() requires ok to be true along with the
    // zeros.
    QTest::newRow("empty book") << Book([](const TestDatabase &) {}) << 0LL << 0LL << 0LL << 0LL << 0LL << 0LL;
    // Sales are 5000 + 2500 = 7500, the credit sale counting in full. Stock is 10 x 20 = 200 and
    // expenses are 400 + 100 = 500, from the voucher and the logbook together. Gross is 7500 + 200
    // - 3000 = 4700, net 4700 - 500 = 4200.
    QTest::newRow("profit") << Book([](const TestDatabase &db) {
        sale(db, "INV-2025-0001", 5000);
        sale(db, "INV-2025-0002", 2500, "Credit (Udhaar)", "2017-01-01");
        purchase(db, "M001", 3000);
        product(db, "Soap", 10, 20.0);
        voucher(db, "Rent", 400);
        logbook(db, "Office Expense (Outward)", "Tea", 100);
    }) << 750000LL << 300000LL << 20000LL << 50000LL << 470000LL << 420000LL;
    // Stock softens the loss: 1000 + 200 - 1500 = -300. With no expenses the net figure equals the
    // gross one.
    QTest::newRow("gross loss") << Book([](const TestDatabase &db) {
        sale(db, "INV-2025-0001", 1000);
        purchase(db, "M001", 1500);
        product(db, "Soap", 10, 20.0);
    }) << 100000LL << 150000LL << 20000LL << 0LL << -30000LL << -30000LL;
    // Gross is 1000 - 600 = 400, and the rent of 500 turns it into a net of -100.
    QTest::newRow("net loss after a gross profit") << Book([](const TestDatabase &db) {
        sale(db, "INV-2025-0001", 1000);
        purchase(db, "M001", 600);
        voucher(db, "Rent", 500);
    }) << 100000LL << 60000LL << 0LL << 50000LL << 40000LL << -10000LL;
    // Each amount is read to the paisa, so a residue of a tenth of a paisa
    // leaves no loss.
    QTest::newRow("residue of -0.001 is no loss") << Book([](const TestDatabase &db) {
        sale(db, "INV-2025-0001", 100.0);
        // 100.001 is read as 10000 paise, equal to the sale, so gross is exactly 0 instead of a
        // tiny negative number.
        purchase(db, "M001", 100.001);
    }) << 10000LL << 10000LL << 0LL << 0LL << 0LL << 0LL;
    // Of the sales only the 100 on the INV number counts, not the 900 on the MEMO number. The 700
    // paid to a supplier and the 300 received stay out of the expenses, but the voucher of 50
    // counts although its first value is NULL: 100 - 50 = 50.
    QTest::newRow("memos, supplier payments and receipts never count") << Book([](const TestDatabase &db) {
        sale(db, "MEMO-2025-0001", 900);
        sale(db, "INV-2025-0002", 100);
        logbook(db, "Payment to Supplier (Outward)", "Ravi Traders", 700);
        logbook(db, "Receipt from Customer (Inward)", "Asha", 300);
        voucher(db, QVariant(), 50, "Bank / UPI / Corporate Card", "2019-02-02", "Anything");
    }) << 10000LL << 0LL << 0LL << 5000LL << 10000LL << 5000LL;
    // Only 2.5 x 40 = 100 is left. Had the negative stock counted, its -200 would have pulled the
    // value down to -100.
    QTest::newRow("stock of 0 or less and a NULL price drop out") << Book([](const TestDatabase &db) {
        product(db, "Zero", 0, 50.0);
        product(db, "Negative", -4, 50.0);
        product(db, "No price", 8, QVariant());
        product(db, "Counted", 2.5, 40.0);
    }) << 0LL << 0LL << 10000LL << 0LL << 10000LL << 10000LL;
    // Each product's value rounded to the paisa, then added: 3 x 0.335 is
    // 1.005, shown as 1.01, twice.
    QTest::newRow("stock valued product by product") << Book([](const TestDatabase &db) {
        // Rounding each value gives 1.01 + 1.01 = 2.02, or 202 paise. Adding first would give
        // 2.01, so this row tells the two orders apart.
        product(db, "Clove", 3, 0.335);
        product(db, "Mace", 3, 0.335);
    }) << 0LL << 0LL << 202LL << 0LL << 202LL << 202LL;
}

// Runs the row's book on the new database and compares what readProfitLoss() makes of it, with no
// page involved.
void ProfitLossTest::figures()
{
    QFETCH(Book, book);
    QFETCH(qint64, sales);
    QFETCH(qint64, purchases);
    QFETCH(qint64, stock);
    QFETCH(qint64, expenses);
    QFETCH(qint64, gross);
    QFETCH(qint64, net);
    book(*m_db);
    const ProfitLossFigures f = readProfitLoss();
    QVERIFY(f.ok);
    QCOMPARE(f.salesPaise, sales);
    QCOMPARE(f.purchasesPaise, purchases);
    QCOMPARE(f.closingStockPaise, stock);
    QCOMPARE(f.expensesPaise(), expenses);
    QCOMPARE(f.grossPaise(), gross);
    QCOMPARE(f.netPaise(), net);
    // The trading base is sales plus closing stock, before purchases are taken off: 100000 + 20000
    // = 120000 for the gross loss row.
    QCOMPARE(f.tradingBasePaise(), sales + stock);
}

// A missing expense table adds nothing and does not spoil the read: the sale of 800 comes through
// whole as a net of 80000 paise.
void ProfitLossTest::missingTablesCountNothing()
{
    // A book where the logbook and the voucher pages were never opened.
    sale(*m_db, "INV-2025-0001", 800);
    // These two checks guard the premise. If the fixture began to create the tables, the rest
    // would still pass without testing a missing one.
    QVERIFY(!m_db->db().tables().contains("business_payments_out"));
    QVERIFY(!m_db->db().tables().contains("office_expenditures"));
    const ProfitLossFigures f = readProfitLoss();
    QVERIFY(f.ok);
    QCOMPARE(f.expensesPaise(), 0LL);
    QCOMPARE(f.netPaise(), 80000LL);
}

// Unlike a missing table, a closed connection must turn ok to false, so that a caller can tell "no
// entries" from "could not read".
void ProfitLossTest::closedConnection()
{
    m_db->close();
    QVERIFY(!readProfitLoss().ok);
}

// The lists follow the table's eleven rows. Rows 0 and 6 are headings and rows 5 and 9 are blank,
// all four with an empty amount; row 4 carries the gross result and row 10 the net one.
void ProfitLossTest::page_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QStringList>("cards"); // trading, gross, net, pill
    QTest::addColumn<bool>("grossRed");
    QTest::addColumn<bool>("netRed");

    const QString z = QStringLiteral("\u20B9 0.00");
    QTest::newRow("empty book")
        << Book([](const TestDatabase &) {})
        << QStringList{"TRADING ACCOUNT (GST)", "Sales Accounts (GST Revenue)", "Closing Stock (GST Asset Valuation)",
                       "Less: Purchase Accounts (COGS)", "GROSS PROFIT", "", "PROFIT & LOSS ACCOUNT",
                       "Gross Profit b/d", "Less: Indirect / Office Expenses", "", "NET PROFIT"}
        << QStringList{"", z, z, z, z, "", "", z, z, "", z}
        << QStringList{z, z, z, QStringLiteral("\u25CF  PROFIT")} << false << false;
    // The result rows and the cards name a loss in words and show 300.00 without a sign. "Gross
    // Profit b/d" keeps its label whatever the result, so there the sign stays: -300.00. The
    // trading card is 1000 + 200 = 1,200.00.
    QTest::newRow("gross loss")
        << Book([](const TestDatabase &db) {
               sale(db, "INV-2025-0001", 1000);
               purchase(db, "M001", 1500);
               product(db, "Soap", 10, 20.0);
           })
        << QStringList{"TRADING ACCOUNT (GST)", "Sales Accounts (GST Revenue)", "Closing Stock (GST Asset Valuation)",
                       "Less: Purchase Accounts (COGS)", "GROSS LOSS", "", "PROFIT & LOSS ACCOUNT",
                       "Gross Profit b/d", "Less: Indirect / Office Expenses", "", "NET LOSS"}
        << QStringList{"", "\u20B9 1,000.00", "\u20B9 200.00", "\u20B9 1,500.00", "\u20B9 300.00", "", "",
                       "\u20B9 -300.00", z, "", "\u20B9 300.00"}
        << QStringList{"\u20B9 1,200.00", "\u20B9 300.00", "\u20B9 300.00", QStringLiteral("\u25CF  LOSS")} << true
        << true;
    // A result of exactly zero is labelled and coloured as a profit, and the purchase of 100.001
    // is shown as 100.00.
    QTest::newRow("residue of -0.001 is a profit")
        << Book([](const TestDatabase &db) {
               sale(db, "INV-2025-0001", 100.0);
               purchase(db, "M001", 100.001);
           })
        << QStringList{"TRADING ACCOUNT (GST)", "Sales Accounts (GST Revenue)", "Closing Stock (GST Asset Valuation)",
                       "Less: Purchase Accounts (COGS)", "GROSS PROFIT", "", "PROFIT & LOSS ACCOUNT",
                       "Gross Profit b/d", "Less: Indirect / Office Expenses", "", "NET PROFIT"}
        << QStringList{"", "\u20B9 100.00", z, "\u20B9 100.00", z, "", "", z, z, "", z}
        << QStringList{"\u20B9 100.00", z, z, QStringLiteral("\u25CF  PROFIT")} << false << false;
}

void ProfitLossTest::page()
{
    QFETCH(Book, book);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, cards);
    QFETCH(bool, grossRed);
    QFETCH(bool, netRed);
    // The book is written before the page opens, so this checks the first display, without a click
    // on refresh.
    book(*m_db);
    showPage();
    QCOMPARE(column(0), labels);
    QCOMPARE(column(1), amounts);
    QCOMPARE((QStringList{text("lblTradingValue"), text("lblGrossValue"), text("lblNetValue"), text("lblStatusPill")}),
             cards);
    QCOMPARE(w<QLabel>("lblGrossValue")->styleSheet().contains("#dc2626"), grossRed);
    QCOMPARE(w<QLabel>("lblNetValue")->styleSheet().contains("#dc2626"), netRed);
    // The pill has a red of its own but follows the net result, like the net card. The gross card
    // depends on the gross result instead.
    QCOMPARE(w<QLabel>("lblStatusPill")->styleSheet().contains("#b91c1c"), netRed);
    auto *table = w<QTableWidget>("tableWidget");
    // Rows 10 and 4 are the net and gross result rows. A row added above them in the table shifts
    // these indexes.
    QCOMPARE(table->item(10, 0)->foreground().color(), QColor(netRed ? "#dc2626" : "#0f766e"));
    QCOMPARE(table->item(4, 0)->foreground().color(), QColor(grossRed ? "#dc2626" : "#1e3a8a"));
    QCOMPARE(text("lblPeriodValue"), QStringLiteral("All recorded transactions \u2022 Live database calculation"));
}

// Two clicks on refresh must rebuild the table in place. If rows were appended, column(0) would
// grow with each click, while the sales card would still read 1000 + 500 = 1,500.00.
void ProfitLossTest::refreshNeverAddsRows()
{
    sale(*m_db, "INV-2025-0001", 1000);
    showPage();
    const QStringList before = column(0);
    sale(*m_db, "INV-2025-0002", 500);
    click("btnRefresh");
    click("btnRefresh");
    QCOMPARE(column(0), before);
    QCOMPARE(text("lblSalesValue"), QStringLiteral("\u20B9 1,500.00"));
}

// The page opens on a working database and loses it afterwards, so the refresh has to remove rows
// that are already on show.
void ProfitLossTest::pageWithoutDatabase()
{
    showPage();
    m_db->close();
    click("btnRefresh");
    QCOMPARE(w<QTableWidget>("tableWidget")->rowCount(), 0);
    QCOMPARE(text("lblStatusPill"), QStringLiteral("\u25CF  DATABASE ERROR"));
    // With no rows, each output stops at a warning. The indexes into seen follow the order of the
    // clicks, which also means that the failed refresh raised no prompt of its own.
    click("btnPrint");
    click("btnPdf");
    click("btnExcel");
    QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 3);
    QCOMPARE(m_prompts->seen.at(0).text, QStringLiteral("There is no Profit & Loss data to print."));
    QCOMPARE(m_prompts->seen.at(1).title, QStringLiteral("Export PDF"));
    QCOMPARE(m_prompts->seen.at(2).title, QStringLiteral("Export Excel"));
    // The check for data comes before the print dialog, so printing was never asked for.
    QCOMPARE(m_printing->asked.size(), 0);
}

void ProfitLossTest::companyCard_data()
{
    QTest::addColumn<int>("setup"); // 0 no table, 1 no row, 2 a row
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QStringList>("card"); // name, meta, address, phone, email, gstin, business
    // The dash stands on the card wherever a value is empty.
    const QString d = QStringLiteral("\u2014");
    QTest::newRow("no table") << 0 << QVariantList{}
                              << QStringList{"Company Profile", "Profile not configured.", "", d, d, d, d};
    QTest::newRow("no saved profile") << 1 << QVariantList{}
                                      << QStringList{"Company Profile", "Profile details not found.", "", d, d, d, d};
    // The name loses its outer spaces, and the line break in the address becomes a comma and a
    // space. The GSTIN stays in small letters, as stored.
    QTest::newRow("everything")
        << 2
        << QVariantList{" Sharma Stores ", "Ravi", "27abcde1234f1z5", "98200", "a@b.in", "Shop 4\nMain Road",
                        "Grocery", "GST"}
        << QStringList{"Sharma Stores",
                       "Owner: Ravi  \u2022  Business: Grocery  \u2022  Tax: GST  \u2022  GSTIN: 27abcde1234f1z5",
                       "Address: Shop 4, Main Road", "98200", "a@b.in", "27abcde1234f1z5", "Grocery"};
    // NULL and an empty text count alike. The meta line drops empty items together with their
    // separators, and an empty name gives way to a fixed default.
    QTest::newRow("empty name, owner and GSTIN")
        << 2 << QVariantList{"", "", QVariant(), "", "", "", "Grocery", "GST"}
        << QStringList{"Orvi-Q Business", "Business: Grocery  \u2022  Tax: GST", "Address: " + d, d, d, d,
                       "Grocery"};
    // A saved row with nothing in it is not the same as no row: the meta line has one text for
    // this case and another for a profile that was not found.
    QTest::newRow("nothing but a row") << 2 << QVariantList{"", "", "", "", "", "", "", ""}
                                       << QStringList{"Orvi-Q Business", "Company profile", "Address: " + d, d, d, d, d};
}

void ProfitLossTest::companyCard()
{
    QFETCH(int, setup);
    QFETCH(QVariantList, row);
    QFETCH(QStringList, card);
    // The setups build on each other: 0 leaves the table out, 1 creates it empty, and 2 also saves
    // the row.
    if (setup >= 1)
        QVERIFY(ensureCompanyProfileTable());
    if (setup == 2)
        saveProfile(row);
    showPage();
    QStringList labels{text("profileCompanyName"), text("profileMeta"), text("profileAddress")};
    // The values are reached through their captions' grid.
    const QList<QLabel *> values = m_page->findChildren<QLabel *>(QStringLiteral("profileValue"));
    // The four value labels share one object name, so the test relies on the order in which
    // findChildren() returns them: phone, email, GSTIN, business. The count is checked first, to
    // report a missing label clearly.
    QCOMPARE(values.size(), 4);
    for (QLabel *v : values)
        labels << v->text();
    QCOMPARE(labels, card);
}

void ProfitLossTest::statementFallsBackOnTheCard()
{
    // No saved profile: the owner line carries the card's text.
    QVERIFY(ensureCompanyProfileTable());
    showPage();
    // Filled by hand from the labels on the page. profitLossCompany() then gets the stored details
    // and this sheet, and falls back on the card's texts where nothing is stored.
    ProfitLossSheet sheet;
    sheet.cardName = text("profileCompanyName");
    sheet.cardMeta = text("profileMeta");
    sheet.cardAddress = text("profileAddress");
    const ProfitLossCompany none = profitLossCompany(loadCompanyDetails(), sheet);
    QCOMPARE(none.name, QStringLiteral("Company Profile"));
    QCOMPARE(none.owner, QStringLiteral("Profile details not found."));
    const QString html = profitLossHtml(sheet, none, QDateTime(QDate(2026, 2, 15), QTime(17, 5)));
    QVERIFY(html.contains("<div class='meta'>Owner: Profile details not found.</div>"));
    // Empty blocks are left out of the statement altogether, tags included.
    QVERIFY(!html.contains("<div class='address'>"));
    QVERIFY(!html.contains("<div class='contact'>"));

    // An empty name takes the card's "Orvi-Q Business", in the block and the signature.
    saveProfile({"", "", "", "", "", "Line 1\nLine 2", "Grocery", "GST"});
    // The old page is removed before the next one is built; assigning a new page over it would
    // build first and delete afterwards. The new page then reads the profile just saved.
    m_page.reset();
    showPage();
    sheet.cardName = text("profileCompanyName");
    sheet.cardMeta = text("profileMeta");
    sheet.cardAddress = text("profileAddress");
    // The card's dash means "no value". It must not reach the statement as a GSTIN, which the last
    // check of this test confirms.
    sheet.cardGstin = QStringLiteral("\u2014");
    sheet.cardBusiness = QStringLiteral("Grocery");
    const ProfitLossCompany unnamed = profitLossCompany(loadCompanyDetails(), sheet);
    const QString html2 = profitLossHtml(sheet, unnamed, QDateTime());
    QVERIFY(html2.contains("<div class='company'>Orvi-Q Business</div>"));
    QVERIFY(html2.contains("For <b>Orvi-Q Business</b>"));
    // The owner is the card's whole meta line, then the business and tax items.
    QVERIFY(html2.contains("<div class='meta'>Owner: Business: Grocery  \u2022  Tax: GST &nbsp; \u2022 &nbsp; "
                           "Business: Grocery &nbsp; \u2022 &nbsp; Tax: GST</div>"));
    QVERIFY(html2.contains("<div class='address'>Line 1\nLine 2</div>")); // stored text unchanged
    QVERIFY(!html2.contains("GSTIN:"));
}

void ProfitLossTest::statementRowsAndSignature()
{
    // The name holds characters with a meaning in HTML. They must arrive escaped in both the
    // heading and the signature, or "<Sons>" would be taken for a tag.
    saveProfile({"Mehta & <Sons>", "Ravi", "27ABCDE1234F1Z5", "98200", "", "", "Grocery", "GST"});
    sale(*m_db, "INV-2025-0001", 1000);
    purchase(*m_db, "M001", 1500);
    showPage();
    click("btnPrint");
    QCOMPARE(m_printing->printed.size(), 1);
    // The job is what the page handed over for printing, so paper, margins and HTML can be checked
    // without a printer.
    const Printing::Job job = m_printing->printed.first();
    QCOMPARE(job.dialogTitle, QStringLiteral("Print Profit & Loss Statement"));
    QCOMPARE(job.pageSize, QPageSize::A4);
    QCOMPARE(job.orientation, QPageLayout::Portrait);
    QCOMPARE(job.unit, QPageLayout::Point);
    QCOMPARE(job.margins, QMarginsF(10, 10, 10, 10));
    QVERIFY(job.pageSizeFromPaintRect);
    const QString &html = job.html;
    QVERIFY(html.contains("<div class='company'>Mehta &amp; &lt;Sons&gt;</div>"));
    QVERIFY(html.contains("<div class='contact'>Phone: 98200 &nbsp; | &nbsp; GSTIN: 27ABCDE1234F1Z5</div>"));
    QVERIFY(html.contains("<tr class='headerRow'><td>TRADING ACCOUNT (GST)</td>"));
    // The cell's number attribute is taken from kSheetNumber instead of being written out, so the
    // expected text follows that constant.
    const QString amount = QStringLiteral("<td class='amount'") + kSheetNumber + QLatin1Char('>');
    QVERIFY(html.contains("<tr class='lossRow'><td>GROSS LOSS</td>" + amount + "\u20B9 500.00</td></tr>"));
    // 1000 - 1500 gives a loss of 500: unsigned in the row marked as a loss, signed in this plain
    // row.
    QVERIFY(html.contains("<tr><td>Gross Profit b/d</td>" + amount + "\u20B9 -500.00</td></tr>"));
    QVERIFY(html.contains("<tr class='blankRow'><td colspan='2'></td></tr>"));
    QVERIFY(html.contains("<tr class='lossRow'><td>NET LOSS</td>"));
    QVERIFY(html.contains("<div class='summaryValue status'>\u25CF  LOSS</div>"));
    QVERIFY(html.contains("Prepared / Generated<br><b>15/02/2026 05:05 PM</b>"));
    QVERIFY(html.contains("For <b>Mehta &amp; &lt;Sons&gt;</b><br><br>Authorized Signatory"));
    QVERIFY(html.contains("@page{size:A4 portrait;margin:0;}"));
}

// The name gets .pdf unless it already ends so, in capitals or not. Another ending is kept, so
// statement.txt becomes statement.txt.pdf.
void ProfitLossTest::pdfWritten_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "statement" << "statement.pdf";
    QTest::newRow("capitals") << "STATEMENT.PDF" << "STATEMENT.PDF";
    QTest::newRow("other ending") << "statement.txt" << "statement.txt.pdf";
}

void ProfitLossTest::pdfWritten()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    sale(*m_db, "INV-2025-0001", 1000);
    showPage();
    // The path is queued before the click, because the export asks for it while the click is being
    // handled.
    m_prompts->paths << m_db->dir() + QLatin1Char('/') + chosen;
    click("btnPdf");
    // The first prompt is the save dialog, whose directory field holds the suggested file name.
    // The last one is the message shown after writing.
    QCOMPARE(m_prompts->seen.first().title, QStringLiteral("Export Profit & Loss PDF"));
    QCOMPARE(m_prompts->seen.first().directory, QStringLiteral("Profit_Loss_Statement.pdf"));
    QFile file(m_db->dir() + QLatin1Char('/') + written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file starts with these four characters, so this proves more than that a file of that
    // name exists.
    QVERIFY(file.readAll().startsWith("%PDF"));
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QStringLiteral("PDF Export Complete"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("Profit & Loss Statement exported successfully as an A4 PDF."));
}

void ProfitLossTest::pdfToAnUnwritablePlaceFails()
{
    // The book is empty here, yet the export goes ahead: an empty book still fills the table with
    // zero amounts, unlike the lost database in pageWithoutDatabase().
    showPage();
    // The folder does not exist, so the file cannot be created. The failure must end in an error
    // prompt, without a message of success.
    m_prompts->paths << m_db->dir() + QStringLiteral("/no such folder/statement.pdf");
    click("btnPdf");
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->count(Prompts::Kind::Information), 0);
    QVERIFY(!QFile::exists(m_db->dir() + QStringLiteral("/no such folder/statement.pdf")));

    m_prompts->paths << m_db->dir() + QStringLiteral("/no such folder/statement.xls");
    click("btnExcel");
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Excel Export Error"));
    QVERIFY(m_prompts->last().text.startsWith("Could not create the Excel file.\n\n"));
    QCOMPARE(m_prompts->count(Prompts::Kind::Information), 0);

    // A cancelled dialog says nothing.
    m_prompts->clear();
    // No path is queued for this click. The single prompt counted below is the file dialog itself,
    // so no message came after it.
    click("btnPdf");
    QCOMPARE(m_prompts->seen.size(), 1);
}

void ProfitLossTest::excelAndPrint()
{
    sale(*m_db, "INV-2025-0001", 1000);
    showPage();
    // Given without an ending, so that the export has to add .xls itself.
    const QString path = m_db->dir() + QStringLiteral("/pl");
    m_prompts->paths << path;
    click("btnExcel");
    QFile file(path + QStringLiteral(".xls"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("<html>")); // no byte-order mark
    // The head is a text cell, the amount stays a number.
    QVERIFY(QString::fromUtf8(bytes).contains(
        "<td style='mso-number-format:\"\\@\"' sdnum='1033;0;@'>Sales Accounts (GST Revenue)</td>"
        "<td class='amount'>\u20B9 1,000.00</td>"));
    QCOMPARE(m_prompts->last().title, QStringLiteral("Excel Export Complete"));

    // The print dialog is now refused: the request is counted in asked, but nothing reaches
    // printed.
    m_printing->accept = false;
    click("btnPrint");
    QCOMPARE(m_printing->asked.size(), 1);
    QCOMPARE(m_printing->printed.size(), 0);
}

// Supplies main() with an application object and runs the slots. The .moc file has to be included
// after the class, because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(ProfitLossTest)
#include "tst_profitloss.moc"
