/*
 * Checks the shared builders of headers, cards, buttons and style sheets, and the combo list model
 * used in place of standard items. The builder tests fill a spec, build on a bare page and look at
 * the names, layout positions and sizes that result. The combo tests hold the same entries as
 * items, as plain values and as a source read in pages, treat all three alike and take the combo
 * with items as the reference. A source in memory logs what is asked of it, which shows when the
 * model reads. Each test makes its own widgets, so none relies on another.
 */
#include "core/combolistmodel.h"
#include "core/pagewidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItem>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

class PageWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void headerHasTitlesThenBadge();
    void headerWithoutSubtitleOrBadge();
    void sectionCardTitles();
    void styleRules_data();
    void styleRules();
    void styleKeepsRuleOrder();
    void captionsKeepTheirWidth();
    void spareColumnKeepsItsCaption();
    void buttonsKeepTheirText();
    void comboListAnswersAsItems();
    void comboListSteppedAsItems_data();
    void comboListSteppedAsItems();
    void comboListReadsPagesAsAsked();
    void comboListPutsInAndTakesOut_data();
    void comboListPutsInAndTakesOut();
    void comboTextsFollowTheList();
};

namespace {

// One past the role of an entry's data, so the extra value has a slot of its own and neither
// overwrites the other.
constexpr int kExtraRole = Qt::UserRole + 1;

// A list's entries in memory, read as a source; keeps each read asked for.
class MemorySource : public ComboListSource
{
public:
    struct Read
    {
        int first;
        int limit;
        bool onward; // from the entry before, given
    };

    // The entries are kept by value, but the log belongs to the caller and must outlive the
    // source. Without a log the reads are simply not noted.
    explicit MemorySource(QList<ComboEntry> entries, QList<Read> *reads = nullptr)
        : m_entries(std::move(entries))
        , m_reads(reads)
    {
    }

    // Counting is not logged, so a test can demand an empty log right after the source was handed
    // over.
    bool count(int *entries, QString *) override
    {
        *entries = int(m_entries.size());
        return true;
    }

    bool read(int first, int limit, const QVariant &after, QList<ComboEntry> *out, QString *) override
    {
        // Noted before the check below, so a read that is refused still counts as one asked for.
        if (m_reads)
            m_reads->append({first, limit, after.isValid()});
        // Read on from the entry before must be from the right one.
        if (after.isValid() && (first < 1 || after != m_entries.at(first - 1).key))
            return false;
        *out = m_entries.mid(first, limit);
        // mid stops at the end of the list, so a limit that reaches too far gives a shorter page:
        // of 300 entries, 128 asked for from 256 would give 44.
        return true;
    }

private:
    QList<ComboEntry> m_entries;
    QList<Read> *m_reads;
};

// A picker's entries with ties in case, a non-ASCII name and an entry
// without data, put in as items, as plain values, and as plain values with
// all but the placeholder read from a source.
struct TwinCombos
{
    // Stands before the combos because their initialisers take its address. As their parent it
    // also deletes them, so the pointers need no clean-up.
    QWidget window;
    QComboBox *items = new QComboBox(&window);
    QComboBox *values = new QComboBox(&window);
    QComboBox *paged = new QComboBox(&window);

    TwinCombos()
    {
        // The order matters to the tests, which address entries by row: 1 and 2 differ only in
        // case, 3 is renamed later, 4 starts with an accented capital and 5 has no data.
        const struct
        {
            QString text;
            QVariant data;
            QVariant extra;
        } entries[] = {{QStringLiteral("-- Select Product --"), 0, QVariant()},
                       {QStringLiteral("Basmati Rice"), 11, QStringLiteral("Inclusive")},
                       {QStringLiteral("basmati rice"), 12, QStringLiteral("Exclusive")},
                       {QStringLiteral("Soap"), 13, QVariant()},
                       {QStringLiteral("\u00c9clair Toffee"), 14, QStringLiteral("Exclusive")},
                       {QStringLiteral("Sugar"), QVariant(), QVariant()},
                       {QStringLiteral("Salt"), 16, QStringLiteral("Inclusive")}};
        QList<QStandardItem *> list;
        // The role given here is the one the items use for their extra value below, so both kinds
        // of list can be asked for it in the same way.
        auto *model = new ComboListModel(nullptr, kExtraRole);
        auto *pagedModel = new ComboListModel(nullptr, kExtraRole);
        QList<ComboEntry> sourced;
        for (const auto &entry : entries) {
            const QString &text = entry.text;
            QStandardItem *item = comboItem(text, entry.data);
            // An entry without an extra value leaves the role unset, and the item then answers
            // with an invalid value, which the plain lists have to match.
            if (entry.extra.isValid())
                item->setData(entry.extra, kExtraRole);
            list << item;
            model->append(text, entry.data, entry.extra);
            // Only the first entry goes in directly; the other six go to the source, so its entry
            // 0 is row 1 of the combo. The text serves as the key too, which works because no two
            // texts are equal when case counts.
            if (pagedModel->rowCount() == 0)
                pagedModel->append(text, entry.data, entry.extra);
            else
                sourced.append({text, entry.data, entry.extra, text});
        }
        QString error;
        // The source moves into the model with its unique_ptr, so it can no longer be reached from
        // here.
        pagedModel->appendSource(std::make_unique<MemorySource>(sourced), &error);
        // All three lists go in through the same function, so a difference seen later comes from
        // the models and not from how they were set.
        replaceComboItems(items, list);
        replaceComboItems(values, model);
        replaceComboItems(paged, pagedModel);
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(items);
        layout->addWidget(values);
        layout->addWidget(paged);
    }
};

} // namespace


void PageWidgetsTest::headerHasTitlesThenBadge()
{
    QWidget page;
    // The card, title and subtitle names are left unset, so the lookups further down also pin the
    // default names pageHeader, pageTitle and pageSubtitle.
    PageHeaderSpec wanted;
    wanted.title = QStringLiteral("Purchase Entry");
    wanted.subtitle = QStringLiteral("Record supplier purchases");
    wanted.badgeName = QStringLiteral("purchaseBadge");
    wanted.badgeText = QStringLiteral("PURCHASE \u2022 STOCK IN");
    wanted.margins = QMargins(22, 18, 22, 18);
    wanted.minimumHeight = 82;
    wanted.titleSpacing = 3;
    const PageHeader header = buildPageHeader(&page, wanted);

    QCOMPARE(header.card->objectName(), QStringLiteral("pageHeader"));
    QCOMPARE(header.card->parentWidget(), &page);
    QCOMPARE(header.card->minimumHeight(), 82);
    QCOMPARE(header.row->contentsMargins(), QMargins(22, 18, 22, 18));
    QCOMPARE(header.titles->spacing(), 3);

    // The page's sheet and its tests find the labels by name.
    auto *title = page.findChild<QLabel *>(QStringLiteral("pageTitle"));
    auto *subtitle = page.findChild<QLabel *>(QStringLiteral("pageSubtitle"));
    auto *badge = page.findChild<QLabel *>(QStringLiteral("purchaseBadge"));
    // Checked before the texts are read, since findChild gives null for a name that is not there.
    QVERIFY(title && subtitle && badge);
    QCOMPARE(title, header.title);
    QCOMPARE(subtitle->text(), QStringLiteral("Record supplier purchases"));
    QCOMPARE(badge->text(), QStringLiteral("PURCHASE \u2022 STOCK IN"));

    // Titles on the left, a stretch, the badge on the right; a page may add
    // its own button after the badge.
    QCOMPARE(header.row->count(), 3);
    QCOMPARE(header.row->itemAt(0)->layout(), header.titles);
    QVERIFY(header.row->itemAt(1)->spacerItem());
    QCOMPARE(header.row->itemAt(2)->widget(), badge);
    QCOMPARE(header.titles->itemAt(0)->widget(), title);
    QCOMPARE(header.titles->itemAt(1)->widget(), subtitle);
}

void PageWidgetsTest::headerWithoutSubtitleOrBadge()
{
    QWidget page;
    PageHeaderSpec wanted;
    wanted.cardName = QStringLiteral("headerCard");
    wanted.titleName = QStringLiteral("lblTitle");
    wanted.title = QStringLiteral("Company Profile");
    const PageHeader header = buildPageHeader(&page, wanted);

    QCOMPARE(header.card->objectName(), QStringLiteral("headerCard"));
    QCOMPARE(header.title->objectName(), QStringLiteral("lblTitle"));
    // A text left empty gives no widget at all, not an empty label: the pointers stay null, and a
    // page must test them before use.
    QVERIFY(!header.subtitle);
    QVERIFY(!header.badge);
    QCOMPARE(header.titles->count(), 1);
    // One fewer than the header with a badge: only the badge is gone.
    QCOMPARE(header.row->count(), 2);
    // Counts the labels of the whole page, so one made but never put in the layout would be found
    // too.
    QCOMPARE(page.findChildren<QLabel *>().size(), 1);
}

void PageWidgetsTest::sectionCardTitles()
{
    QWidget page;
    SectionCardSpec wanted;
    wanted.cardName = QStringLiteral("filterCard");
    wanted.title = QStringLiteral("Report Filters");
    wanted.subtitle = QStringLiteral("Select date range and supplier.");
    wanted.margins = QMargins(16, 14, 16, 16);
    wanted.spacing = 8;
    const SectionCard card = buildSectionCard(&page, wanted);

    QCOMPARE(card.card->objectName(), QStringLiteral("filterCard"));
    QCOMPARE(card.layout->contentsMargins(), QMargins(16, 14, 16, 16));
    QCOMPARE(card.layout->spacing(), 8);
    QCOMPARE(card.title->objectName(), QStringLiteral("sectionTitle"));
    QCOMPARE(card.subtitle->objectName(), QStringLiteral("sectionSubtitle"));
    // Without a title row the two labels are items of the card's own layout; the card with a row
    // below has a single item there.
    QCOMPARE(card.layout->count(), 2);

    // With neither text given the card comes back with an empty layout, and whatever the page adds
    // first stands at the top.
    SectionCardSpec bare;
    bare.cardName = QStringLiteral("tableCard");
    const SectionCard plain = buildSectionCard(&page, bare);
    QVERIFY(!plain.title);
    QVERIFY(!plain.subtitle);
    QVERIFY(!plain.titleRow);
    QCOMPARE(plain.layout->count(), 0);

    // A table card's head: titles at the left of a row the page can extend.
    SectionCardSpec head;
    head.cardName = QStringLiteral("registerCard");
    head.title = QStringLiteral("Purchase Register");
    head.subtitle = QStringLiteral("Bill-wise purchase and GST breakup");
    head.titleRow = true;
    const SectionCard withRow = buildSectionCard(&page, head);
    QVERIFY(withRow.titleRow);
    QCOMPARE(withRow.layout->count(), 1);
    QCOMPARE(withRow.layout->itemAt(0)->layout(), withRow.titleRow);
    // The column of titles and a stretch, so a widget the page adds to the end of the row is
    // pushed to the right edge.
    QCOMPARE(withRow.titleRow->count(), 2);
    QLayout *titles = withRow.titleRow->itemAt(0)->layout();
    QVERIFY(titles);
    QCOMPARE(titles->itemAt(0)->widget(), withRow.title);
    QCOMPARE(titles->itemAt(1)->widget(), withRow.subtitle);
    QVERIFY(withRow.titleRow->itemAt(1)->spacerItem());
}

void PageWidgetsTest::styleRules_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("expected");

    // Only the colour of the border is given; the rule supplies the "1px solid" in front of it.
    CardLook bordered;
    bordered.border = QStringLiteral("#e5eaf2");
    bordered.radius = 16;
    QTest::newRow("cards with a border")
        << PageStyle().cards({QStringLiteral("pageHeader"), QStringLiteral("filterCard")}, bordered).sheet()
        << QStringLiteral("QFrame#pageHeader, QFrame#filterCard { background:#ffffff; "
                          "border:1px solid #e5eaf2; border-radius:16px; }\n");

    // The defaults show here: no border colour gives "border:none", and an unset radius gives
    // 12px.
    CardLook plain;
    plain.background = QStringLiteral("#f8fafc");
    QTest::newRow("card without a border")
        << PageStyle().cards({QStringLiteral("summaryCard")}, plain).sheet()
        << QStringLiteral("QFrame#summaryCard { background:#f8fafc; border:none; border-radius:12px; }\n");

    // Filled by position: size, weight, colour. The rule writes them in the same order.
    TextLook title{22, 800, QStringLiteral("#102a43")};
    QTest::newRow("label, every part")
        << PageStyle().labels({QStringLiteral("pageTitle")}, title).sheet()
        << QStringLiteral("QLabel#pageTitle { font-size:22px; font-weight:800; color:#102a43; }\n");

    // Size and weight are left unset and drop out of the rule, so the label keeps what it gets
    // from elsewhere.
    TextLook muted;
    muted.color = QStringLiteral("#667085");
    QTest::newRow("label, colour only")
        << PageStyle().labels({QStringLiteral("pageSubtitle"), QStringLiteral("tableSubtitle")}, muted).sheet()
        << QStringLiteral("QLabel#pageSubtitle, QLabel#tableSubtitle { color:#667085; }\n");

    // Hover and disabled looks come as rules of their own after the plain one. The text colour is
    // left unset and falls back to white.
    ButtonLook print;
    print.background = QStringLiteral("#0f766e");
    print.hoverBackground = QStringLiteral("#0b5f59");
    print.radius = 9;
    print.padding = QStringLiteral("8px 16px");
    print.weight = 700;
    print.disabledBackground = QStringLiteral("#cbd5e1");
    print.disabledColor = QStringLiteral("#64748b");
    QTest::newRow("button with hover and disabled")
        << PageStyle().button(QStringLiteral("btnPrintReport"), print).sheet()
        << QStringLiteral("QPushButton#btnPrintReport { background:#0f766e; color:#ffffff; border:none; "
                          "border-radius:9px; padding:8px 16px; font-weight:700; }\n"
                          "QPushButton#btnPrintReport:hover { background:#0b5f59; }\n"
                          "QPushButton#btnPrintReport:disabled { background:#cbd5e1; color:#64748b; }\n");

    // Without a hover or disabled look only one rule is written, and unset padding and weight are
    // missing from it. The border is given here as a whole value, unlike a card's, which takes a
    // colour alone.
    ButtonLook outline;
    outline.background = QStringLiteral("#ffffff");
    outline.color = QStringLiteral("#175cd3");
    outline.border = QStringLiteral("1px solid #175cd3");
    QTest::newRow("outlined button, no hover")
        << PageStyle().button(QStringLiteral("btnExport"), outline).sheet()
        << QStringLiteral("QPushButton#btnExport { background:#ffffff; color:#175cd3; "
                          "border:1px solid #175cd3; border-radius:8px; }\n");
}

void PageWidgetsTest::styleRules()
{
    QFETCH(QString, sheet);
    QFETCH(QString, expected);
    // The whole text is compared, so order, spacing and the line end after each rule are part of
    // what is fixed.
    QCOMPARE(sheet, expected);
}

void PageWidgetsTest::styleKeepsRuleOrder()
{
    // A later rule of the page's own must still win over the shared ones.
    PageStyle style;
    // Both rules have the same selector, and between equal selectors the later one wins in a style
    // sheet. The sheet must therefore keep the order of the calls and not merge or sort them.
    style.cards({QStringLiteral("tableCard")}, CardLook{})
        .rule(QStringLiteral("QFrame#tableCard"), QStringLiteral("border-radius:0px;"));
    // Each rule ends in a line break, so two rules split into three pieces, the last one empty;
    // skipping it leaves the two.
    const QStringList lines = style.sheet().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).contains(QStringLiteral("border-radius:12px")));
    QCOMPARE(lines.at(1), QStringLiteral("QFrame#tableCard { border-radius:0px; }"));

    // The sheet is one Qt accepts: a card dressed by it paints its background.
    QWidget page;
    // The look is filled by position: background, no border, a radius of 4.
    page.setStyleSheet(PageStyle().cards({QStringLiteral("card")},
                                         CardLook{QStringLiteral("#123456"), QString(), 4})
                           .sheet());
    auto *card = namedCard(QStringLiteral("card"), &page);
    card->setAutoFillBackground(true);
    page.resize(100, 100);
    card->setGeometry(0, 0, 50, 50);
    // grab paints the card into a pixmap without the page being shown, so no window has to appear
    // for this check.
    const QImage image = card->grab().toImage();
    // The middle of a card of 50 by 50, well away from the corners that the radius rounds off.
    QCOMPARE(image.pixelColor(25, 25), QColor(QStringLiteral("#123456")));
}

// A fixed width chosen for one look must not cut the caption once the page
// and the theme make the header bold and padded, nor after a later restyle;
// a stretching column is left to its table.
void PageWidgetsTest::captionsKeepTheirWidth()
{
    // No rows, so nothing but the captions can ask for width.
    QTableWidget table(0, 3);
    table.setHorizontalHeaderLabels({QStringLiteral("STAFF ID"), QStringLiteral("CURRENT STATE"),
                                     QStringLiteral("STAFF NAME")});
    QHeaderView *header = table.horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    // Set before keepCaptionsWhole is called, as a page would do with widths picked by hand; both
    // are meant to be too small for their captions.
    table.setColumnWidth(0, 30);
    table.setColumnWidth(1, 40);
    keepCaptionsWhole(header);
    keepCaptionsWhole(header); // a second call adds nothing
    // The helper object hangs on the header under this name, so a second one from the second call
    // would be counted here.
    QCOMPARE(header->findChildren<QObject *>(QStringLiteral("captionWidths")).size(), 1);

    // The sheet comes after keepCaptionsWhole, so widths worked out once at the time of the call
    // would not be enough.
    table.setStyleSheet(QStringLiteral("QHeaderView::section { padding: 10px 8px; font-size: 11px; font-weight: 800; }"));
    table.resize(600, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Column 2 is left out, as its width follows from the room the other two leave.
    for (int c : {0, 1})
        QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(QString::number(c)));
    const int before = header->sectionSize(1);

    // The side padding grows from 8 to 20 pixels, 24 more in all, and the font from 11 to 15, so
    // the caption needs clearly more room.
    table.setStyleSheet(QStringLiteral("QHeaderView::section { padding: 10px 20px; font-size: 15px; font-weight: 800; }"));
    // Makes sure the new look really asks for more than the old width; otherwise the next check
    // could pass with nothing having grown.
    QVERIFY(header->sectionSizeHint(1) > before);
    // Equal and not merely wide enough: the column grows just as far as its caption needs.
    QCOMPARE(header->sectionSize(1), header->sectionSizeHint(1));
    QVERIFY(header->sectionSize(0) >= header->sectionSizeHint(0));
}

// The column that takes what a long name leaves keeps its caption whole; the
// table scrolls sideways instead, and a wider table gives it the spare width.
void PageWidgetsTest::spareColumnKeepsItsCaption()
{
    QTableWidget table(1, 2);
    table.setHorizontalHeaderLabels({QStringLiteral("Customer Name"), QStringLiteral("Items Sold (Qty)")});
    table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("Shree Jagannath Kirana and General Provision Store")));
    QHeaderView *header = table.horizontalHeader();
    // Column 0 follows its long name, so its width is fixed by the content and column 1 has to
    // live with what is left.
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    keepSpareWidthColumn(&table, 1, 0);
    // The table gets 40 pixels more than the caption of column 1 needs, far too little for the
    // name beside it.
    table.resize(header->sectionSizeHint(1) + 40, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Waits for the crowded state the test is about: what column 0 leaves is less than the caption
    // needs. The widths settle in the event loop, so a single look could come too early.
    QTRY_VERIFY(header->sectionSize(0) > table.viewport()->width() - header->sectionSizeHint(1));
    QCOMPARE(header->sectionSize(1), header->sectionSizeHint(1));

    // With 600 pixels beyond column 0 there is room to spare. The sum uses the viewport, as the
    // frame and the row header take their share of the table's width.
    table.resize(header->sectionSize(0) + 600, 200);
    QTRY_COMPARE(header->sectionSize(1), table.viewport()->width() - header->sectionSize(0));
}

// In a crowded row a button keeps the least width the page asks for and never
// gets narrower than its text, also after its text grows.
void PageWidgetsTest::buttonsKeepTheirText()
{
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    layout->addWidget(new QLabel(QStringLiteral("Select month and year to generate the report"), &row));
    // The size is the least the page asks for, not a fixed one: a text that needs more makes the
    // button wider.
    QPushButton *generate = namedButton(QStringLiteral("btnGenerate"), QStringLiteral("Generate Report"), &row,
                                        QSize(130, 38));
    QPushButton *exporter = namedButton(QStringLiteral("btnExport"), QStringLiteral("Export CSV"), &row,
                                        QSize(110, 38));
    QPushButton *go = namedButton(QStringLiteral("btnGo"), QStringLiteral("Go"), &row, QSize(90, 38));
    layout->addWidget(generate);
    layout->addWidget(exporter);
    layout->addWidget(go);
    // Longer than the text the button was made with, so a least width worked out only once in
    // namedButton would be too small now.
    exporter->setText(QStringLiteral("Export PDF / Excel"));
    row.setStyleSheet(QStringLiteral("QPushButton { padding: 8px 16px; font-size: 13px; font-weight: 700; }"));
    // The widths asked for the three buttons alone make 330, so 300 leaves no slack even before
    // the label.
    row.resize(300, 60);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    for (QPushButton *button : {generate, exporter}) {
        QApplication::processEvents();
        // The 32 is the side padding of the sheet, 16 pixels on each side, which the text's own
        // width does not include.
        QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()) + 32,
                 qPrintable(button->text() + QStringLiteral(" at ") + QString::number(button->width())));
    }
    // The short text needs less than the 90 asked for, so the button stays at that width and takes
    // nothing from the others.
    QCOMPARE(go->width(), 90);
    QCOMPARE(go->height(), 38);
}

// A list of plain values reads to the combo as its items did: every role,
// the flags, the lookups by text, and a text or tooltip set afterwards.
void PageWidgetsTest::comboListAnswersAsItems()
{
    TwinCombos twins;
    // Beyond the roles the entries fill there are some nobody sets, such as the font: there the
    // plain lists must give an invalid value just as an item does.
    const int roles[] = {Qt::DisplayRole, Qt::EditRole, Qt::UserRole, kExtraRole, Qt::ToolTipRole,
                         Qt::DecorationRole, Qt::FontRole, Qt::AccessibleDescriptionRole};
    for (QComboBox *values : {twins.values, twins.paged}) {
        // Counts come first, as the comparison below walks the rows of the items and would miss
        // extra ones in the other lists.
        QCOMPARE(values->count(), twins.items->count());
        QCOMPARE(values->currentIndex(), 0);
    }
    // Run once on the fresh lists and again after the edits. A failed QCOMPARE leaves only the
    // lambda, so the test goes on but is still marked as failed.
    const auto same = [&twins, &roles] {
        for (QComboBox *values : {twins.values, twins.paged}) {
            for (int row = 0; row < twins.items->count(); ++row) {
                const QModelIndex item = twins.items->model()->index(row, 0);
                const QModelIndex value = values->model()->index(row, 0);
                QCOMPARE(value.flags(), item.flags());
                for (int role : roles)
                    QCOMPARE(value.data(role), item.data(role));
            }
            // Past the end as before it.
            QCOMPARE(values->itemText(values->count()), twins.items->itemText(twins.items->count()));
            QCOMPARE(values->itemData(-1), twins.items->itemData(-1));
        }
    };
    same();
    // The texts part the kinds of search: "basmati rice" is row 2 when case counts but row 1 when
    // it does not, "Sa" is found only as a part of "Salt", and "Tea" is not found at all, giving
    // -1. The accented one needs case folding beyond ASCII.
    for (const QString &text : {QStringLiteral("basmati rice"), QStringLiteral("BASMATI RICE"),
                                QStringLiteral("\u00e9clair toffee"), QStringLiteral("Sa"), QStringLiteral("Tea")}) {
        for (QComboBox *values : {twins.values, twins.paged}) {
            for (Qt::MatchFlags flags : {Qt::MatchFlags(Qt::MatchExactly | Qt::MatchCaseSensitive),
                                         Qt::MatchFlags(Qt::MatchFixedString), Qt::MatchFlags(Qt::MatchStartsWith),
                                         Qt::MatchFlags(Qt::MatchContains)})
                QCOMPARE(values->findText(text, flags), twins.items->findText(text, flags));
            QCOMPARE(values->findData(14), twins.items->findData(14));
        }
    }

    // The same edits go to all three. In the paged list these rows come from the source, so a
    // change must stick to an entry that was read in. The tooltip is a role an entry has no member
    // for, and the invalid values take data away, on row 5 where there was no extra value to begin
    // with.
    for (QComboBox *combo : {twins.items, twins.values, twins.paged}) {
        combo->setItemText(3, QStringLiteral("Bath Soap"));
        combo->setItemData(3, QStringLiteral("Good for skin"), Qt::ToolTipRole);
        combo->setItemData(5, QVariant(), kExtraRole);
        combo->setItemData(4, QVariant(), Qt::UserRole);
    }
    same();
}

// Stepping and typing through a list without a line edit lands on the same
// entries, and clearing it empties it.
void PageWidgetsTest::comboListSteppedAsItems_data()
{
    // Keys are parted by spaces: v is down, ^ up, E end, H home and P page down; anything else is
    // typed as it stands. No row names a result, because the combo with items supplies it.
    QTest::addColumn<QString>("keys");
    QTest::newRow("down twice") << QStringLiteral("v v");
    QTest::newRow("end, then up") << QStringLiteral("E ^");
    QTest::newRow("end, then home") << QStringLiteral("E H");
    QTest::newRow("page down") << QStringLiteral("P");
    QTest::newRow("typed: s, then s again") << QStringLiteral("s s");
    QTest::newRow("typed: ba, a tie in case") << QStringLiteral("b a");
    QTest::newRow("typed: e, the accented name") << QStringLiteral("e");
    QTest::newRow("typed: x, nothing") << QStringLiteral("x");
}

void PageWidgetsTest::comboListSteppedAsItems()
{
    QFETCH(QString, keys);
    TwinCombos twins;
    twins.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&twins.window));
    for (QComboBox *combo : {twins.items, twins.values, twins.paged}) {
        // A combo gets all its keys before the next one starts, so letters typed in a row reach it
        // as one search.
        for (const QString &key : keys.split(QLatin1Char(' '))) {
            if (key == QLatin1String("v"))
                QTest::keyClick(combo, Qt::Key_Down);
            else if (key == QLatin1String("^"))
                QTest::keyClick(combo, Qt::Key_Up);
            else if (key == QLatin1String("E"))
                QTest::keyClick(combo, Qt::Key_End);
            else if (key == QLatin1String("H"))
                QTest::keyClick(combo, Qt::Key_Home);
            else if (key == QLatin1String("P"))
                QTest::keyClick(combo, Qt::Key_PageDown);
            else
                QTest::keyClicks(combo, key);
        }
    }
    for (QComboBox *values : {twins.values, twins.paged}) {
        // The index alone would not show a list that stands on the right row but answers with
        // another entry's text or data.
        QCOMPARE(values->currentIndex(), twins.items->currentIndex());
        QCOMPARE(values->currentText(), twins.items->currentText());
        QCOMPARE(values->currentData(), twins.items->currentData());
    }

    // Cleared after the stepping, so the lists are emptied while an entry other than the first may
    // be current.
    for (QComboBox *combo : {twins.items, twins.values, twins.paged})
        combo->clear();
    for (QComboBox *values : {twins.values, twins.paged}) {
        QCOMPARE(values->count(), 0);
        // Compared with the combo of items and not with a written number, so it holds whatever
        // that one does when emptied.
        QCOMPARE(values->currentIndex(), twins.items->currentIndex());
    }
}

namespace {

// Entries "Item 0000" ... with their number as data; the key is the text.
QList<ComboEntry> numberedEntries(int count)
{
    QList<ComboEntry> entries;
    for (int i = 0; i < count; ++i) {
        // Padded to four digits, 7 becomes "Item 0007", so up to 10000 entries sort as text in the
        // order of their numbers and no two keys are equal.
        const QString text = QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0'));
        entries.append({text, i, QVariant(), text});
    }
    return entries;
}

QStringList texts(const QAbstractItemModel *model)
{
    QStringList out;
    // Asks for the text of each row, so on a paged model this reads whatever pages are still
    // missing.
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data().toString();
    return out;
}

} // namespace

// A long list is counted when given to the picker; a page of it is read
// when one of its rows is first asked for, and only once. A page after one
// already read goes on from that one's last entry.
void PageWidgetsTest::comboListReadsPagesAsAsked()
{
    using Read = MemorySource::Read;
    QList<Read> reads;
    QComboBox combo;
    auto *model = new ComboListModel(nullptr);
    // Takes row 0, so every row after it is one ahead of the source: row n shows entry n - 1.
    model->append(QStringLiteral("-- Select Product --"), 0);
    QString error;
    QVERIFY(model->appendSource(std::make_unique<MemorySource>(numberedEntries(300), &reads), &error));
    replaceComboItems(&combo, model);
    QCOMPARE(combo.count(), 301);
    QCOMPARE(combo.currentText(), QStringLiteral("-- Select Product --"));
    // The count came from count() and the current text from the placeholder, so neither needed a
    // page.
    QVERIFY(reads.isEmpty());

    QCOMPARE(combo.itemText(300), QStringLiteral("Item 0299"));
    QCOMPARE(combo.itemData(300), QVariant(299));
    QCOMPARE(reads.size(), 1);
    // Row 300 is entry 299. Pages are 128 long and start at 0, 128 and 256, so it lies in the
    // third, which has only 300 - 256 = 44 entries.
    QCOMPARE(reads.at(0).first, 256);
    QCOMPARE(reads.at(0).limit, 44);
    // The page before this one has not been read, so there is no last entry to go on from and the
    // read goes by position.
    QVERIFY(!reads.at(0).onward);

    // Rows 1 and 128 are entries 0 and 127, the two ends of the first page, so one read serves
    // both.
    QCOMPARE(combo.itemText(1), QStringLiteral("Item 0000"));
    QCOMPARE(combo.itemText(128), QStringLiteral("Item 0127"));
    QCOMPARE(reads.size(), 2);
    QCOMPARE(reads.at(1).first, 0);
    QCOMPARE(reads.at(1).limit, 128);
    // Row 129 is entry 128, the first of the second page. The first page is there by now, so its
    // last key, "Item 0127", goes along with the read, and the source refuses it if it is the
    // wrong one.
    QCOMPARE(combo.itemText(129), QStringLiteral("Item 0128"));
    QCOMPARE(reads.size(), 3);
    QCOMPARE(reads.at(2).first, 128);
    QVERIFY(reads.at(2).onward);

    QStringList expected{QStringLiteral("-- Select Product --")};
    for (const ComboEntry &entry : numberedEntries(300))
        expected << entry.text;
    // All three pages are in memory by now, so neither this walk nor the search after it may add a
    // read, which the last check confirms.
    QCOMPARE(texts(model), expected);
    QCOMPARE(combo.findText(QStringLiteral("Item 0200")), 201);
    QCOMPARE(reads.size(), 3);
}

// Putting in or taking out rows among a source's entries reads them all
// first; emptying the list reads none.
void PageWidgetsTest::comboListPutsInAndTakesOut_data()
{
    // The columns are the change, the page reads it may cause, the first few texts afterwards and
    // the full count. 300 entries in pages of 128 take 3 reads; the count starts at 301 with the
    // placeholder, giving 300 or 302.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("count");
    QTest::newRow("cleared") << "clear" << 0 << QStringList() << 0;
    QTest::newRow("one taken out") << "remove" << 3 << QStringList({"-- Pick --", "Item 0000", "Item 0002"})
                                   << 300;
    QTest::newRow("one put in") << "insert" << 3
                                << QStringList({"-- Pick --", "New", "Item 0000", "Item 0001"}) << 302;
}

void PageWidgetsTest::comboListPutsInAndTakesOut()
{
    QFETCH(QString, change);
    QFETCH(int, reads);
    QFETCH(QStringList, after);
    QFETCH(int, count);
    QList<MemorySource::Read> done;
    QComboBox combo;
    auto *model = new ComboListModel(nullptr);
    model->append(QStringLiteral("-- Pick --"), 0);
    QString error;
    QVERIFY(model->appendSource(std::make_unique<MemorySource>(numberedEntries(300), &done), &error));
    replaceComboItems(&combo, model);
    // Row 2 is "Item 0001", from inside the source's entries, while row 1 is the seam between the
    // placeholder and the first of them.
    if (change == QLatin1String("clear"))
        combo.clear();
    else if (change == QLatin1String("remove"))
        combo.removeItem(2);
    else
        combo.insertItem(1, QStringLiteral("New"), 7);
    // Checked before texts() walks the list, as that walk would itself read missing pages and hide
    // what the change caused.
    QCOMPARE(int(done.size()), reads);
    const QStringList all = texts(model);
    QCOMPARE(all.size(), count);
    QCOMPARE(all.mid(0, after.size()), after);
    // An emptied list has no last entry to ask for. In the others the last row has moved by one,
    // and its text and data must have moved together.
    if (!after.isEmpty()) {
        QCOMPARE(all.constLast(), QStringLiteral("Item 0299"));
        QCOMPARE(combo.itemData(combo.count() - 1), QVariant(299));
    }
    if (change == QLatin1String("insert"))
        QCOMPARE(combo.itemData(1), QVariant(7));
    // Nothing more is asked of the source.
    QCOMPARE(int(done.size()), reads);
}

// A completer's texts are the list's after its placeholder, also once an
// entry is renamed or the list is emptied.
void PageWidgetsTest::comboTextsFollowTheList()
{
    TwinCombos twins;
    // The 1 is the number of rows left out at the front, so row r here is row r + 1 of the combo.
    auto *names = new ComboTextsModel(twins.paged->model(), 1);
    QCOMPARE(texts(names), QStringList({"Basmati Rice", "basmati rice", "Soap", "\u00c9clair Toffee",
                                        "Sugar", "Salt"}));
    QSignalSpy changed(names, &QAbstractItemModel::dataChanged);
    twins.paged->setItemText(3, QStringLiteral("Bath Soap"));
    // Row 3 of the combo is row 2 here. One change must give one signal, which tells a completer
    // to take up the new text.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(names->index(2, 0).data().toString(), QStringLiteral("Bath Soap"));
    QCOMPARE(names->index(2, 0).data(Qt::EditRole).toString(), QStringLiteral("Bath Soap"));
    // Only the texts are passed on; an entry's data has to be asked of the combo itself.
    QVERIFY(!names->index(2, 0).data(Qt::UserRole).isValid());
    twins.paged->clear();
    // The emptied list has fewer rows than are left out, so the count must stop at 0 and not come
    // out as -1.
    QCOMPARE(names->rowCount(), 0);
}

QTEST_MAIN(PageWidgetsTest)
#include "tst_pagewidgets.moc"
