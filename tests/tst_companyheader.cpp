/*
 * Checks how the company header is read back from the company_profile table: what stands in when
 * there is no usable record, how stored texts are trimmed and which form the GSTIN takes. The load
 * functions take no database argument, so a test only has to bring the database into the wanted
 * state, mostly through saveRow(), and then call them. loadCompanyHeader() is held against
 * loadCompanyDetails(), loadCompanyValue() and the plain GSTIN form, because the same row comes
 * back differently from each.
 */
#include "app/companyprofilesave.h"
#include "documents/companyheader.h"
#include "support/testsupport.h"

#include <QtTest>

class CompanyHeaderTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before, and cleanup() after, each test function and each data row, so a
    // state such as the closed connection never reaches the next row.
    void init();
    void cleanup();

    void fallbacksWithoutARecord_data();
    void fallbacksWithoutARecord();
    void storedTextsAreTrimmed();
    void gstinForms_data();
    void gstinForms();
    void olderTableWithoutLaterColumns();
    void oneValueByColumnName();
    void changesShowAtTheNextCall();

private:
    bool saveRow(const QVariantList &values);
    // Owned here; null outside the span between init() and cleanup().
    TestDatabase *m_db = nullptr;
};

void CompanyHeaderTest::init()
{
    m_db = new TestDatabase;
}

void CompanyHeaderTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

// Takes exactly nine values in the order of the column list, the id first. The tables are ensured
// beforehand, and REPLACE makes a second call with the same id overwrite the row instead of
// failing on the key.
bool CompanyHeaderTest::saveRow(const QVariantList &values)
{
    ensureCompanyProfileTables();
    return m_db->exec(QStringLiteral("INSERT OR REPLACE INTO company_profile (id, company_name, "
                                     "owner_name, gstin, phone, email, address, business_type, "
                                     "tax_system) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      values);
}

void CompanyHeaderTest::fallbacksWithoutARecord_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("status");
    // This state has no branch in the test: a new TestDatabase has no company_profile table yet.
    QTest::newRow("no table") << "no table" << int(CompanyDetails::Status::NoTable);
    QTest::newRow("empty table") << "empty" << int(CompanyDetails::Status::NotFound);
    QTest::newRow("row under another id") << "other id" << int(CompanyDetails::Status::NotFound);
    QTest::newRow("connection closed") << "closed" << int(CompanyDetails::Status::NoDatabase);
}

void CompanyHeaderTest::fallbacksWithoutARecord()
{
    QFETCH(QString, state);
    QFETCH(int, status);
    if (state == QLatin1String("empty"))
        ensureCompanyProfileTables();
    // The row has a name and a GSTIN, yet under id 2 it must not be picked up, since the profile
    // is the row with id 1.
    if (state == QLatin1String("other id"))
        QVERIFY(saveRow({2, "Other Co", "", "27ABCDE1234F1Z5", "", "", "", "", ""}));
    // Passing false fetches the connection without opening it; it stays registered and is merely
    // closed.
    if (state == QLatin1String("closed"))
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();

    // Capturing starts after the setup, so only lines logged by the loading itself count.
    LogCapture log;
    const CompanyHeader header = loadCompanyHeader();
    QCOMPARE(header.companyName, QStringLiteral("Orvi-Q"));
    QCOMPARE(header.gstin, QStringLiteral("URD"));
    QVERIFY(header.ownerName.isEmpty());
    QVERIFY(header.phone.isEmpty());
    QVERIFY(header.email.isEmpty());
    QVERIFY(header.address.isEmpty());
    QCOMPARE(int(loadCompanyDetails().status), status);
    // Silent: no log line and no box.
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
}

void CompanyHeaderTest::storedTextsAreTrimmed()
{
    // Only the outer blanks go: the line break inside the address has to survive.
    QVERIFY(saveRow({1, "  Sharma & Sons  ", " Ravi ", " 27abcde1234f1z5 ", " 98765 ",
                     " a@b.in ", "  Shop 4\nMain Road  ", " Trading ", " GST "}));
    const CompanyHeader header = loadCompanyHeader();
    QCOMPARE(header.companyName, QStringLiteral("Sharma & Sons"));
    QCOMPARE(header.ownerName, QStringLiteral("Ravi"));
    QCOMPARE(header.gstin, QStringLiteral("27ABCDE1234F1Z5"));
    QCOMPARE(header.phone, QStringLiteral("98765"));
    QCOMPARE(header.email, QStringLiteral("a@b.in"));
    QCOMPARE(header.address, QStringLiteral("Shop 4\nMain Road"));

    const CompanyDetails details = loadCompanyDetails();
    QVERIFY(details.loaded());
    QCOMPARE(details.gstin, QStringLiteral("27abcde1234f1z5")); // as stored, trimmed
    QCOMPARE(details.businessType, QStringLiteral("Trading"));
    QCOMPARE(details.taxSystem, QStringLiteral("GST"));
}

void CompanyHeaderTest::gstinForms_data()
{
    // Name and GSTIN are QVariant because a QVariant() is bound as SQL NULL, which a row must be
    // able to tell apart from an empty string.
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("gstin");
    QTest::addColumn<QString>("headerName");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("plain");
    QTest::newRow("lower case with blanks around")
        << QVariant("Co") << QVariant("  27abcde1234f1z5 ") << "Co" << "27ABCDE1234F1Z5"
        << "27ABCDE1234F1Z5";
    // Upper-casing gives "27-AB CD" for display; the plain form also drops the hyphen and the
    // blank, giving "27ABCD".
    QTest::newRow("inner blanks and hyphens stay in display form")
        << QVariant("Co") << QVariant("27-ab cd") << "Co" << "27-AB CD" << "27ABCD";
    // Without a GSTIN the display form says "URD", while the plain form stays empty.
    QTest::newRow("blanks only") << QVariant("Co") << QVariant("   ") << "Co" << "URD" << "";
    QTest::newRow("NULL") << QVariant("Co") << QVariant() << "Co" << "URD" << "";
    QTest::newRow("blank name") << QVariant("   ") << QVariant("") << "Orvi-Q" << "URD" << "";
    QTest::newRow("NULL name") << QVariant() << QVariant("") << "Orvi-Q" << "URD" << "";
}

void CompanyHeaderTest::gstinForms()
{
    QFETCH(QVariant, name);
    QFETCH(QVariant, gstin);
    QFETCH(QString, headerName);
    QFETCH(QString, display);
    QFETCH(QString, plain);
    QVERIFY(saveRow({1, name, "Owner", gstin, QVariant(), "", "", "", ""}));
    const CompanyHeader header = loadCompanyHeader();
    QCOMPARE(header.companyName, headerName);
    QCOMPARE(header.gstin, display);
    QVERIFY(header.phone.isEmpty()); // NULL reads empty

    const CompanyHeader plainHeader = loadCompanyHeaderWithPlainGstin();
    QCOMPARE(plainHeader.companyName, headerName);
    QCOMPARE(plainHeader.gstin, plain);
    QVERIFY(plainHeader.ownerName.isEmpty()); // this form has no owner
}

void CompanyHeaderTest::olderTableWithoutLaterColumns()
{
    // Built by hand, because saveRow() would call ensureCompanyProfileTables() first. The loaders
    // must cope with the missing business_type and tax_system themselves, without logging.
    QVERIFY(m_db->exec("CREATE TABLE company_profile (id INTEGER PRIMARY KEY, company_name TEXT, "
                       "owner_name TEXT, gstin TEXT, phone TEXT, email TEXT, address TEXT)"));
    QVERIFY(m_db->exec("INSERT INTO company_profile VALUES (1, 'Old Co', '', '27abc', '', '', '')"));
    LogCapture log;
    const CompanyHeader header = loadCompanyHeader();
    QCOMPARE(header.companyName, QStringLiteral("Old Co"));
    QCOMPARE(header.gstin, QStringLiteral("27ABC"));
    QVERIFY(loadCompanyDetails().businessType.isEmpty());
    QVERIFY(log.lines.isEmpty());
}

void CompanyHeaderTest::oneValueByColumnName()
{
    QVERIFY(saveRow({1, "Co", " Owner ", " 27abc ", "99", "e@x", "Addr", "Retailer", "GST"}));
    QCOMPARE(loadCompanyValue("owner_name"), QStringLiteral("Owner"));
    // Trimmed but still in lower case, unlike the header's GSTIN.
    QCOMPARE(loadCompanyValue("gstin"), QStringLiteral("27abc"));
    QCOMPARE(loadCompanyValue("business_type"), QStringLiteral("Retailer"));
    QCOMPARE(loadCompanyValue("tax_system"), QStringLiteral("GST"));
    // Any other name is no field: nothing reaches SQL.
    QVERIFY(loadCompanyValue("currency_symbol").isEmpty());
    QVERIFY(loadCompanyValue("company_name FROM company_profile; --").isEmpty());
    // Names are matched with regard to case, although SQLite itself would accept this spelling.
    QVERIFY(loadCompanyValue("Company_Name").isEmpty());
}

void CompanyHeaderTest::changesShowAtTheNextCall()
{
    QVERIFY(saveRow({1, "First", "", "", "", "", "", "", ""}));
    QCOMPARE(loadCompanyHeader().companyName, QStringLiteral("First"));
    // The change bypasses the load functions, so a header remembered from the first call would
    // still say "First".
    QVERIFY(m_db->exec("UPDATE company_profile SET company_name = 'Second' WHERE id = 1"));
    QCOMPARE(loadCompanyHeader().companyName, QStringLiteral("Second"));
}

QTEST_MAIN(CompanyHeaderTest)
#include "tst_companyheader.moc"
