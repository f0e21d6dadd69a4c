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
};

namespace {

constexpr int kExtraRole = Qt::UserRole + 1;

// A picker's entries with ties in case, a non-ASCII name and an entry
// without data, put in both as items and as plain values.
struct TwinCombos
{
    QWidget window;
    QComboBox *items = new QComboBox(&window);
    QComboBox *values = new QComboBox(&window);

    TwinCombos()
    {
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
        auto *model = new ComboListModel(nullptr, kExtraRole);
        for (const auto &entry : entries) {
            const QString &text = entry.text;
            QStandardItem *item = comboItem(text, entry.data);
            if (entry.extra.isValid())
                item->setData(entry.extra, kExtraRole);
            list << item;
            model->append(text, entry.data, entry.extra);
        }
        replaceComboItems(items, list);
        replaceComboItems(values, model);
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(items);
        layout->addWidget(values);
    }
};

} // namespace


void PageWidgetsTest::headerHasTitlesThenBadge()
{
    QWidget page;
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
    QVERIFY(!header.subtitle);
    QVERIFY(!header.badge);
    QCOMPARE(header.titles->count(), 1);
    QCOMPARE(header.row->count(), 2);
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
    QCOMPARE(card.layout->count(), 2);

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

    CardLook bordered;
    bordered.border = QStringLiteral("#e5eaf2");
    bordered.radius = 16;
    QTest::newRow("cards with a border")
        << PageStyle().cards({QStringLiteral("pageHeader"), QStringLiteral("filterCard")}, bordered).sheet()
        << QStringLiteral("QFrame#pageHeader, QFrame#filterCard { background:#ffffff; "
                          "border:1px solid #e5eaf2; border-radius:16px; }\n");

    CardLook plain;
    plain.background = QStringLiteral("#f8fafc");
    QTest::newRow("card without a border")
        << PageStyle().cards({QStringLiteral("summaryCard")}, plain).sheet()
        << QStringLiteral("QFrame#summaryCard { background:#f8fafc; border:none; border-radius:12px; }\n");

    TextLook title{22, 800, QStringLiteral("#102a43")};
    QTest::newRow("label, every part")
        << PageStyle().labels({QStringLiteral("pageTitle")}, title).sheet()
        << QStringLiteral("QLabel#pageTitle { font-size:22px; font-weight:800; color:#102a43; }\n");

    TextLook muted;
    muted.color = QStringLiteral("#667085");
    QTest::newRow("label, colour only")
        << PageStyle().labels({QStringLiteral("pageSubtitle"), QStringLiteral("tableSubtitle")}, muted).sheet()
        << QStringLiteral("QLabel#pageSubtitle, QLabel#tableSubtitle { color:#667085; }\n");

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
    QCOMPARE(sheet, expected);
}

void PageWidgetsTest::styleKeepsRuleOrder()
{
    // A later rule of the page's own must still win over the shared ones.
    PageStyle style;
    style.cards({QStringLiteral("tableCard")}, CardLook{})
        .rule(QStringLiteral("QFrame#tableCard"), QStringLiteral("border-radius:0px;"));
    const QStringList lines = style.sheet().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).contains(QStringLiteral("border-radius:12px")));
    QCOMPARE(lines.at(1), QStringLiteral("QFrame#tableCard { border-radius:0px; }"));

    // The sheet is one Qt accepts: a card dressed by it paints its background.
    QWidget page;
    page.setStyleSheet(PageStyle().cards({QStringLiteral("card")},
                                         CardLook{QStringLiteral("#123456"), QString(), 4})
                           .sheet());
    auto *card = namedCard(QStringLiteral("card"), &page);
    card->setAutoFillBackground(true);
    page.resize(100, 100);
    card->setGeometry(0, 0, 50, 50);
    const QImage image = card->grab().toImage();
    QCOMPARE(image.pixelColor(25, 25), QColor(QStringLiteral("#123456")));
}

// A fixed width chosen for one look must not cut the caption once the page
// and the theme make the header bold and padded, nor after a later restyle;
// a stretching column is left to its table.
void PageWidgetsTest::captionsKeepTheirWidth()
{
    QTableWidget table(0, 3);
    table.setHorizontalHeaderLabels({QStringLiteral("STAFF ID"), QStringLiteral("CURRENT STATE"),
                                     QStringLiteral("STAFF NAME")});
    QHeaderView *header = table.horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    table.setColumnWidth(0, 30);
    table.setColumnWidth(1, 40);
    keepCaptionsWhole(header);
    keepCaptionsWhole(header); // a second call adds nothing
    QCOMPARE(header->findChildren<QObject *>(QStringLiteral("captionWidths")).size(), 1);

    table.setStyleSheet(QStringLiteral("QHeaderView::section { padding: 10px 8px; font-size: 11px; font-weight: 800; }"));
    table.resize(600, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    for (int c : {0, 1})
        QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(QString::number(c)));
    const int before = header->sectionSize(1);

    table.setStyleSheet(QStringLiteral("QHeaderView::section { padding: 10px 20px; font-size: 15px; font-weight: 800; }"));
    QVERIFY(header->sectionSizeHint(1) > before);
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
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    keepSpareWidthColumn(&table, 1, 0);
    table.resize(header->sectionSizeHint(1) + 40, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QTRY_VERIFY(header->sectionSize(0) > table.viewport()->width() - header->sectionSizeHint(1));
    QCOMPARE(header->sectionSize(1), header->sectionSizeHint(1));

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
    QPushButton *generate = namedButton(QStringLiteral("btnGenerate"), QStringLiteral("Generate Report"), &row,
                                        QSize(130, 38));
    QPushButton *exporter = namedButton(QStringLiteral("btnExport"), QStringLiteral("Export CSV"), &row,
                                        QSize(110, 38));
    QPushButton *go = namedButton(QStringLiteral("btnGo"), QStringLiteral("Go"), &row, QSize(90, 38));
    layout->addWidget(generate);
    layout->addWidget(exporter);
    layout->addWidget(go);
    exporter->setText(QStringLiteral("Export PDF / Excel"));
    row.setStyleSheet(QStringLiteral("QPushButton { padding: 8px 16px; font-size: 13px; font-weight: 700; }"));
    row.resize(300, 60);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    for (QPushButton *button : {generate, exporter}) {
        QApplication::processEvents();
        QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()) + 32,
                 qPrintable(button->text() + QStringLiteral(" at ") + QString::number(button->width())));
    }
    QCOMPARE(go->width(), 90);
    QCOMPARE(go->height(), 38);
}

// A list of plain values reads to the combo as its items did: every role,
// the flags, the lookups by text, and a text or tooltip set afterwards.
void PageWidgetsTest::comboListAnswersAsItems()
{
    TwinCombos twins;
    QCOMPARE(twins.values->count(), twins.items->count());
    QCOMPARE(twins.values->currentIndex(), 0);
    const int roles[] = {Qt::DisplayRole, Qt::EditRole, Qt::UserRole, kExtraRole, Qt::ToolTipRole,
                         Qt::DecorationRole, Qt::FontRole, Qt::AccessibleDescriptionRole};
    const auto same = [&twins, &roles] {
        for (int row = 0; row < twins.items->count(); ++row) {
            const QModelIndex item = twins.items->model()->index(row, 0);
            const QModelIndex value = twins.values->model()->index(row, 0);
            QCOMPARE(value.flags(), item.flags());
            for (int role : roles)
                QCOMPARE(value.data(role), item.data(role));
        }
    };
    same();
    for (const QString &text : {QStringLiteral("basmati rice"), QStringLiteral("BASMATI RICE"),
                                QStringLiteral("\u00e9clair toffee"), QStringLiteral("Sa"), QStringLiteral("Tea")}) {
        for (Qt::MatchFlags flags : {Qt::MatchFlags(Qt::MatchExactly | Qt::MatchCaseSensitive),
                                     Qt::MatchFlags(Qt::MatchFixedString), Qt::MatchFlags(Qt::MatchStartsWith),
                                     Qt::MatchFlags(Qt::MatchContains)})
            QCOMPARE(twins.values->findText(text, flags), twins.items->findText(text, flags));
        QCOMPARE(twins.values->findData(14), twins.items->findData(14));
    }

    for (QComboBox *combo : {twins.items, twins.values}) {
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
    for (QComboBox *combo : {twins.items, twins.values}) {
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
    QCOMPARE(twins.values->currentIndex(), twins.items->currentIndex());
    QCOMPARE(twins.values->currentText(), twins.items->currentText());
    QCOMPARE(twins.values->currentData(), twins.items->currentData());

    twins.items->clear();
    twins.values->clear();
    QCOMPARE(twins.values->count(), 0);
    QCOMPARE(twins.values->currentIndex(), twins.items->currentIndex());
}

QTEST_MAIN(PageWidgetsTest)
#include "tst_pagewidgets.moc"
