/*
 * Checks two width helpers against Qt's own measuring. For each pair of a font and a list of
 * texts, widestEntry must name an entry as wide as the widest bounding rectangle found by
 * measuring them all. For settleWidthBeforeAdding, two windows fill their combos alike from their
 * show events, one calling the helper first, and then the entries, size hints, sizes and opened
 * lists of both must agree. No expected width is written down as a figure; it comes from the fonts
 * at hand.
 */
#include "core/pickerwidth.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Both ends are included and numbers are padded to three digits, so 1 to 300 gives "001" to "300".
// The texts then have the same length and differ only in their digits.
QStringList numbered(const QString &pattern, int from, int to)
{
    QStringList texts;
    for (int i = from; i <= to; ++i)
        texts.append(pattern.arg(i, 3, 10, QLatin1Char('0')));
    return texts;
}

// Starts at -1, so an empty list gives -1, the same answer widestEntry gives for it, while a list
// of empty texts gives their measured width instead.
int widestMeasured(const QFontMetrics &fm, const QStringList &texts)
{
    int widest = -1;
    for (const QString &text : texts)
        widest = std::max(widest, fm.boundingRect(text).width());
    return widest;
}

// Joins each entry's text and data into one string, so a single comparison of two lists covers
// both.
QStringList entries(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i) + QLatin1Char('|') + combo->itemData(i).toString());
    return texts;
}

// A window that fills its combo when first shown, before its layout
// measures the combo.
class ShowFilled : public QWidget
{
public:
    ShowFilled()
        : combo(new QComboBox(this))
    {
        (new QVBoxLayout(this))->addWidget(combo);
    }

    QComboBox *combo;
    // Set by the test before show(); an empty function means the window shows without filling
    // anything.
    std::function<void()> fill;

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        // The function is taken out of fill before it runs, so a second show event, even one
        // raised while filling, cannot add the entries twice.
        if (fill)
            std::exchange(fill, nullptr)();
    }
};

} // namespace

// The widest of a combo's entries as Qt measures them for its width, found
// without measuring every entry, and a shown combo given that width before
// its entries arrive.
class PickerWidthTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls each test once for every row that its namesake ending in _data adds.
    void widestAsMeasured_data();
    void widestAsMeasured();
    void settledAsMeasured_data();
    void settledAsMeasured();
};

void PickerWidthTest::widestAsMeasured_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QStringList>("texts");
    struct Case
    {
        const char *name;
        QStringList texts;
    };
    // The four-digit entry goes in at index 150 of 300 three-digit ones, so the widest is neither
    // first nor last and a sample of the ends would miss it.
    QStringList numberedWithWider = numbered(QStringLiteral("Supplier %1 Distributors"), 1, 300);
    numberedWithWider.insert(150, QStringLiteral("Supplier 1000 Distributors"));
    const Case cases[] = {
        {"no entries", {}},
        {"widest in the middle", {"Anil", "Shree Ganesh Wholesale Traders", "Mumbai Mart", "Hawker"}},
        {"numbered alike", numbered(QStringLiteral("Supplier %1 Distributors"), 1, 300)},
        {"numbered, one with a digit more", numberedWithWider},
        // A digit at either end is measured: its ink is the entry's end.
        {"digits at the ends, narrow first", {"Shop 11", "Shop 10", "Shop 01", "Shop 00", "1 Traders", "0 Traders"}},
        {"digits at the ends, wide first", {"Shop 00", "Shop 01", "Shop 10", "Shop 11", "0 Traders", "1 Traders"}},
        {"digits beside letters a font kerns", {"T1T", "T0T", "V4A", "V0A", "L7Y", "L0Y", "r1.", "r0.", "'1'", "'0'"}},
        {"digits beside spaces and marks", {"A 1 1 A", "A 0 0 A", "A-1-A", "A-0-A", "(12)x", "(00)x", "A\t1A", "A 9 A"}},
        // Inside an entry too, a digit's ink may be an end of the entry's.
        {"a digit between spaces", {" 1 ", " 7 "}},
        {"two digits between spaces", {" 32 ", " 00 "}},
        {"a digit between a letter and a space", {"A 1 ", "A 7 "}},
        {"narrow and wide letters", {QString(40, QLatin1Char('i')), QString(30, QLatin1Char('W')), "Anil"}},
        {"accented and shaped", {"Anil", QStringLiteral("Ñàñdéñ Ŵholesale Ŵàrehouse"), QStringLiteral("श्री गणेश होलसेल ट्रेडर्स 12")}},
        {"empty and blank texts", {"", " ", "  "}},
    };
    // Sizes are in pixels, so they do not vary with the screen's resolution. The spacing is an
    // absolute number of pixels added between letters; 0.0 adds none.
    const auto font = [](const QString &family, int pixels, bool bold, bool italic, qreal spacing) {
        QFont f(family);
        f.setPixelSize(pixels);
        f.setBold(bold);
        f.setItalic(italic);
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        return f;
    };
    const std::pair<const char *, QFont> fonts[] = {
        {"sans", font(QStringLiteral("DejaVu Sans"), 13, false, false, 0.0)},
        {"serif", font(QStringLiteral("DejaVu Serif"), 13, false, false, 0.0)},
        {"mono", font(QStringLiteral("DejaVu Sans Mono"), 13, false, false, 0.0)},
        {"small bold sans", font(QStringLiteral("DejaVu Sans"), 8, true, false, 0.0)},
        {"serif italic", font(QStringLiteral("DejaVu Serif"), 13, false, true, 0.0)},
        {"sans oblique", font(QStringLiteral("DejaVu Sans"), 13, false, true, 0.0)},
        {"sans spaced", font(QStringLiteral("DejaVu Sans"), 13, false, false, 1.5)},
    };
    // Every font meets every list: 7 fonts by 14 lists make 98 rows, named like "sans, no
    // entries".
    for (const auto &[fontName, f] : fonts) {
        for (const Case &c : cases) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(fontName), QLatin1String(c.name))))
                << f << c.texts;
        }
    }
}

void PickerWidthTest::widestAsMeasured()
{
    QFETCH(QFont, font);
    QFETCH(QStringList, texts);
    QComboBox combo;
    combo.setFont(font);
    const int widest = widestEntry(&combo, texts);
    if (texts.isEmpty()) {
        QCOMPARE(widest, -1);
        return;
    }
    // The index is checked before texts.at() uses it, since at() must not be given an index
    // outside the list.
    QVERIFY(widest >= 0 && widest < texts.size());
    const QFontMetrics fm = combo.fontMetrics();
    // Widths are compared, not indexes: entries may tie for the widest, and any of the tied ones
    // is a right answer.
    QCOMPARE(fm.boundingRect(texts.at(widest)).width(), widestMeasured(fm, texts));
}

void PickerWidthTest::settledAsMeasured_data()
{
    QTest::addColumn<QString>("before"); // what the combo holds at its first show
    QTest::addColumn<QStringList>("texts");
    // The longer text sits at index 20, with numbered entries on both sides of it.
    QStringList numberedWithWider = numbered(QStringLiteral("Supplier %1 Distributors"), 1, 40);
    numberedWithWider.insert(20, QStringLiteral("Supplier 20 Distributors and General Merchants"));
    const std::pair<const char *, QStringList> lists[] = {
        {"no entries", {}},
        {"numbered", numbered(QStringLiteral("Supplier %1 Distributors"), 1, 40)},
        {"numbered, a wider one inside", numberedWithWider},
        {"all narrower than the first entry", {"Anil", "Hawker", "Om"}},
    };
    // Three starting states by four lists make 12 rows; the state is passed on as its name, which
    // the test compares as text.
    for (const char *before : {"nothing", "a placeholder", "a first entry"}) {
        for (const auto &[name, texts] : lists)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(before), QLatin1String(name))))
                << QString::fromLatin1(before) << texts;
    }
}

void PickerWidthTest::settledAsMeasured()
{
    QFETCH(QString, before);
    QFETCH(QStringList, texts);
    // Two windows filling the same combo at their first show, as pages do:
    // one settles it first, the other leaves Qt to measure every entry.
    ShowFilled settledWindow;
    ShowFilled plainWindow;
    // The counters start at -1, so a fill that never ran fails the check for 0 changes.
    int changes = -1;
    int countAfter = -1;
    int countBefore = -1;
    for (ShowFilled *window : {&settledWindow, &plainWindow}) {
        QComboBox *combo = window->combo;
        // The row "nothing" matches neither branch and leaves the combo empty until its window is
        // shown.
        if (before == QLatin1String("a placeholder"))
            combo->setPlaceholderText(QStringLiteral("Select supplier"));
        else if (before == QLatin1String("a first entry"))
            combo->addItem(QStringLiteral("All Suppliers"), -1);
        // combo and settle are captured by value because they belong to one pass of the loop,
        // while the texts and counters outlive it and are shared.
        window->fill = [&, combo, settle = window == &settledWindow] {
            if (settle) {
                // The spy starts after any first entry was added, so it counts only index changes
                // the helper causes.
                const QSignalSpy changed(combo, &QComboBox::currentIndexChanged);
                countBefore = combo->count();
                settleWidthBeforeAdding(combo, texts);
                changes = int(changed.count());
                countAfter = combo->count();
            }
            for (qsizetype i = 0; i < texts.size(); ++i)
                combo->addItem(texts.at(i), int(i));
        };
        // Showing the window delivers the show event, which runs fill.
        window->show();
    }
    // Lets pending layout work finish before sizes are compared.
    QCoreApplication::processEvents();
    // The helper must leave no trace in the entries: no change of the current index is signalled
    // and the count is as it was before the call.
    QCOMPARE(changes, 0);
    QCOMPARE(countAfter, countBefore);
    QComboBox *settled = settledWindow.combo;
    QComboBox *plain = plainWindow.combo;
    QCOMPARE(entries(settled), entries(plain));
    QCOMPARE(settled->currentIndex(), plain->currentIndex());
    QCOMPARE(settled->currentText(), plain->currentText());
    QCOMPARE(settled->sizeHint(), plain->sizeHint());
    QCOMPARE(settled->minimumSizeHint(), plain->minimumSizeHint());
    QCOMPARE(settledWindow.minimumSizeHint(), plainWindow.minimumSizeHint());
    QCOMPARE(settled->size(), plain->size());
    // And the list the combo opens.
    QImage lists[2];
    // Slot 0 holds the settled combo's figures and slot 1 the plain one's: the test combo == plain
    // serves as the index.
    QSize popups[2];
    for (QComboBox *combo : {settled, plain}) {
        combo->showPopup();
        QCoreApplication::processEvents();
        // The view sits inside the popup, so its window is the popup itself.
        popups[combo == plain] = combo->view()->window()->size();
        lists[combo == plain] = combo->view()->grab().toImage();
        combo->hidePopup();
    }
    QCOMPARE(popups[0], popups[1]);
    // The opened lists are compared pixel by pixel, which also catches a difference in elision or
    // scroll bars at equal sizes.
    QCOMPARE(lists[0], lists[1]);
}

QTEST_MAIN(PickerWidthTest)
#include "tst_pickerwidth.moc"
