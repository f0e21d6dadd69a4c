/*
 * Checks the small text helpers around an invoice: amounts in words, phone numbers and links for
 * WhatsApp, HTML escaping and the search for a table's column. Most are plain functions from input
 * to text and are tested by rows of input and expected result. The chat tests put a
 * RecordingDesktop in place of the real one, which notes the address and decides whether opening
 * succeeds. Only the column search needs a database, and it creates its own.
 */
#include "sales/amountinwords.h"
#include "documents/htmlescape.h"
#include "documents/whatsapp.h"
#include "core/schema.h"
#include "support/testsupport.h"

#include <QtTest>

// There is no init or cleanup: tests that need a database or a desktop keep one as a local object,
// which ends with the test.
class InvoiceHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void amountInWordsCases_data();
    void amountInWordsCases();
    void rupeesInWordsRounding_data();
    void rupeesInWordsRounding();

    void whatsAppNumberCases_data();
    void whatsAppNumberCases();
    void chatLinkIsEncodedExactly();
    void chatReportsWhetherTheBrowserOpened();

    void htmlEscapeCases();
    void firstExistingColumnCases();
};

// Numbers are grouped the Indian way: hundreds, then thousands, lakhs (1,00,000) and crores
// (1,00,00,000). Groups of zero are left out, so 1,00,00,001 is just "One Crore One".
void InvoiceHelpersTest::amountInWordsCases_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("words");
    QTest::newRow("0") << qint64(0) << "Zero";
    QTest::newRow("1") << qint64(1) << "One";
    QTest::newRow("19") << qint64(19) << "Nineteen";
    QTest::newRow("20") << qint64(20) << "Twenty";
    QTest::newRow("21") << qint64(21) << "Twenty One";
    QTest::newRow("100") << qint64(100) << "One Hundred";
    QTest::newRow("110") << qint64(110) << "One Hundred Ten";
    QTest::newRow("1,005") << qint64(1005) << "One Thousand Five";
    QTest::newRow("1,00,000") << qint64(100000) << "One Lakh";
    QTest::newRow("1,05,000") << qint64(105000) << "One Lakh Five Thousand";
    QTest::newRow("1,00,00,001") << qint64(10000001) << "One Crore One";
    // Fills each group to its limit: 99 crore, 99 lakh, 99 thousand, 999.
    QTest::newRow("99,99,99,999") << qint64(999999999)
                                  << "Ninety Nine Crore Ninety Nine Lakh Ninety Nine Thousand "
                                     "Nine Hundred Ninety Nine";
    // The largest signed 32-bit number. Its crore part is 214, so crores need words for hundreds
    // as well.
    QTest::newRow("32-bit edge") << qint64(2147483647)
                                 << "Two Hundred Fourteen Crore Seventy Four Lakh Eighty Three "
                                    "Thousand Six Hundred Forty Seven";
    // Beyond 32 bits: a sale the page accepts can reach about 1.28e17.
    QTest::newRow("past 32 bits") << qint64(5000000000) << "Five Hundred Crore";
    // The crore part is put into words by the same rules: 1.28e17 is 12,80,00,00,000 crore, and
    // that count is itself 1280 crore, hence the word twice.
    QTest::newRow("crores of crores") << Q_INT64_C(128000000000000000)
                                      << "One Thousand Two Hundred Eighty Crore Crore";
    // A negative number has no words, and the result is empty, not "Zero".
    QTest::newRow("negative") << qint64(-5) << "";
}

void InvoiceHelpersTest::amountInWordsCases()
{
    QFETCH(qint64, n);
    QFETCH(QString, words);
    QCOMPARE(amountInWords(n), words);
}

// The amount is rounded to whole rupees before it is put into words, with a half going up; paise
// are not spoken.
void InvoiceHelpersTest::rupeesInWordsRounding_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("words");
    QTest::newRow("half rounds up") << 1180.50 << "One Thousand One Hundred Eighty One Rupees Only";
    QTest::newRow("below half") << 1180.49 << "One Thousand One Hundred Eighty Rupees Only";
    // Rounds down to nothing, which still has a word.
    QTest::newRow("0.40") << 0.40 << "Zero Rupees Only";
    // The half lifts 789.50 to 790, so rounding has to come before the number is cut into groups.
    QTest::newRow("12,34,56,789.50") << 123456789.50
                                     << "Twelve Crore Thirty Four Lakh Fifty Six Thousand Seven "
                                        "Hundred Ninety Rupees Only";
    QTest::newRow("largest bill") << 1.28e17 << "One Thousand Two Hundred Eighty Crore Crore Rupees Only";
    // Far beyond what a qint64 can hold, about 9.2e18. The number part stays empty, and only the
    // ending is left.
    QTest::newRow("no bill is this large") << 1e30 << "Rupees Only";
}

void InvoiceHelpersTest::rupeesInWordsRounding()
{
    QFETCH(double, amount);
    QFETCH(QString, words);
    QCOMPARE(rupeesInWords(amount), words);
}

// Signs and blanks are dropped first. Fewer than ten digits give an empty result, exactly ten get
// 91 in front, and longer numbers are taken to carry their country code already.
void InvoiceHelpersTest::whatsAppNumberCases_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("number");
    // An int, because the column is declared as one and the enum value would not match its type.
    const int reg = WhatsAppDropLeadingZero;
    QTest::newRow("ten digits") << "98765 43210" << reg << "919876543210";
    // Eleven digits lose the leading 0, and the ten that remain get 91.
    QTest::newRow("leading 0 in the register") << "09876543210" << reg << "919876543210";
    // Without the option the 0 stays. That makes eleven digits, so no 91 is added either.
    QTest::newRow("leading 0 kept elsewhere") << "09876543210" << int(WhatsAppPlainDigits)
                                              << "09876543210";
    // Twelve digits once the signs are gone, so 91 is not added a second time.
    QTest::newRow("+91 and dashes") << "+91-98765-43210" << reg << "919876543210";
    // Just one 0 is removed, not all leading ones. The thirteen digits left are more than ten and
    // stay as they are.
    QTest::newRow("0091 loses one 0") << "0091 9876543210" << reg << "0919876543210";
    QTest::newRow("brackets") << "(987) 654-3210" << reg << "919876543210";
    QTest::newRow("five digits") << "12345" << reg << "";
    QTest::newRow("empty") << "" << reg << "";
    // Ten digits as typed, but nine without the 0: the length is judged after the 0 is dropped.
    QTest::newRow("0 and nine digits") << "0987654321" << reg << "";
    QTest::newRow("nine digits elsewhere") << "987654321" << int(WhatsAppPlainDigits) << "";
    // A link with Devanagari or Arabic-Indic digits cannot be read: each
    // decimal digit of any script is written as its ASCII digit.
    QTest::newRow("Devanagari digits as ASCII")
        << QString::fromUtf8("\u096F\u096EA\u096A\u096B\u0966-\u0967\u0968\u0969\u096A\u096B")
        << int(WhatsAppAnyDecimalDigit) << "919845012345";
    QTest::newRow("Arabic-Indic digits as ASCII")
        << QString::fromUtf8("\u0669\u0668\u0667\u0666\u0665\u0664\u0663\u0662\u0661\u0660")
        << int(WhatsAppAnyDecimalDigit) << "919876543210";
    // Eleven digits from two scripts. This option changes digits to ASCII but does not drop a
    // leading 0.
    QTest::newRow("mixed scripts keep the leading 0")
        << QString::fromUtf8("\u0966") + "98450 \u0967\u0968345"
        << int(WhatsAppAnyDecimalDigit) << "09845012345";
    // Mathematical bold digits lie outside the basic plane (two UTF-16 units).
    QTest::newRow("digits beyond the basic plane")
        << QString::fromUtf8("\U0001D7D7\U0001D7D6") + "45012345" << int(WhatsAppAnyDecimalDigit)
        << "919845012345";
    // Three converted digits and five ASCII ones make eight, still too few.
    QTest::newRow("other scripts too short") << QString::fromUtf8("\u096F\u096E\u096A") + "50123"
                                             << int(WhatsAppAnyDecimalDigit) << "";
    // Without the any-digit option the three foreign digits are not counted, and five are left.
    QTest::newRow("other scripts dropped") << QString::fromUtf8("\u0669\u0668\u0667") + "98765"
                                           << reg << "";
}

void InvoiceHelpersTest::whatsAppNumberCases()
{
    QFETCH(QString, phone);
    QFETCH(int, options);
    QFETCH(QString, number);
    QCOMPARE(whatsAppNumber(phone, options), number);
}

// The message travels as a query value, so its ampersand must become %26 or the text would end at
// "R". Line breaks become %0A and the rupee sign its three UTF-8 bytes, while hyphen, dot, tilde
// and underscore stay as they are.
void InvoiceHelpersTest::chatLinkIsEncodedExactly()
{
    RecordingDesktop desktop;
    QVERIFY(openWhatsAppChat(QStringLiteral("919876543210"),
                             QString::fromUtf8("Dear R&K Stores,\n\nPlease find your invoice "
                                               "INV-2026-0001.\n\u20B9 100 ~ok_")));
    QCOMPARE(desktop.opened.size(), 1);
    // Compared in fully encoded form, since a more readable form of the URL could hide a character
    // that was not encoded.
    QCOMPARE(desktop.opened.first().toString(QUrl::FullyEncoded),
             whatsAppChatAddress()
                 + QStringLiteral("/919876543210?text=Dear%20R%26K%20Stores%2C%0A%0APlease%20find"
                                  "%20your%20invoice%20INV-2026-0001.%0A%E2%82%B9%20100%20~ok_"));
    QCOMPARE(desktop.opened.first().host(), QStringLiteral("wa.me"));
    QCOMPARE(desktop.opened.first().scheme(), QStringLiteral("https"));
}

// The result is that of the desktop's attempt to open the link, so a caller can tell the user when
// it failed. One recorded address shows that the attempt was made, and made once.
void InvoiceHelpersTest::chatReportsWhetherTheBrowserOpened()
{
    RecordingDesktop desktop;
    desktop.succeed = false;
    QVERIFY(!openWhatsAppChat(QStringLiteral("919876543210"), QStringLiteral("Hi")));
    QCOMPARE(desktop.opened.size(), 1);
}

void InvoiceHelpersTest::htmlEscapeCases()
{
    // The single quote is left alone, so escaped text belongs in element content or in
    // double-quoted attributes, not in single-quoted ones.
    QCOMPARE(htmlEscape(QStringLiteral("R&K <Stores> \"Best\" O'Neil")),
             QStringLiteral("R&amp;K &lt;Stores&gt; &quot;Best&quot; O'Neil"));
    // Text that is already escaped is escaped again, so each value must pass through exactly once.
    QCOMPARE(htmlEscape(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));
    QCOMPARE(htmlEscape(QString()), QString());
}

// By default the order of the caller's list decides, and names are compared without regard to
// case. An empty result means that none of the names was found.
void InvoiceHelpersTest::firstExistingColumnCases()
{
    TestDatabase db;
    QCOMPARE(firstExistingColumn(QStringLiteral("customers"),
                                 {QStringLiteral("opening_bal"), QStringLiteral("OPENING_BALANCE"),
                                  QStringLiteral("phone")}),
             QStringLiteral("OPENING_BALANCE"));
    // A column the table does not have gives an empty string, which callers can test for.
    QCOMPARE(firstExistingColumn(QStringLiteral("customers"), {QStringLiteral("email")}), QString());
    // Table order: the column defined first wins, spelled as the table has it.
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE items_x (Quantity REAL, qty REAL)")));
    // Here "qty" heads the list, but "Quantity" comes first in the table and wins, in the table's
    // spelling and not the caller's.
    QCOMPARE(firstExistingColumn(QStringLiteral("items_x"), {QStringLiteral("qty"), QStringLiteral("quantity")},
                                 ColumnOrder::Table),
             QStringLiteral("Quantity"));
    // The same list without the table order gives "qty", the caller's first choice.
    QCOMPARE(firstExistingColumn(QStringLiteral("items_x"), {QStringLiteral("qty"), QStringLiteral("quantity")}),
             QStringLiteral("qty"));
    QCOMPARE(firstExistingColumn(QStringLiteral("items_x"), {QStringLiteral("sold")}, ColumnOrder::Table),
             QString());
    // A missing table gives the same empty result as a missing column.
    QCOMPARE(firstExistingColumn(QStringLiteral("no_such_table"), {QStringLiteral("id")}),
             QString());
    // Comes last, as the checks above need the connection. A closed database also gives an empty
    // result, so callers cannot tell it from a missing column by this value alone.
    db.close();
    QCOMPARE(firstExistingColumn(QStringLiteral("customers"), {QStringLiteral("id")}), QString());
}

QTEST_MAIN(InvoiceHelpersTest)
#include "tst_invoicehelpers.moc"
