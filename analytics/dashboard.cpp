/*
 * Builds the business dashboard page and fills it with figures from readDashboardFigures(). The
 * constructor lays out the whole page once with zero placeholders. Each show and each press of
 * Refresh then runs refreshDashboardData(), which rewrites the text of existing labels and creates
 * no widgets. Labels are reached either through member pointers set during building or through
 * object names looked up inside a card, so those names tie the building code, the refresh code and
 * the style sheets together. The four large cards also shrink their amount to fit, on every new
 * text, colour or width.
 */
#include "dashboard.h"

#include "analytics/dashboardfigures.h"
#include "books/money.h"
#include "core/clock.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Both chip sheets select on the object name dashboardStatus, which buildUi() gives the chip. A
// different name there would leave the chip unstyled.
const QString kOnlineChip = QStringLiteral(
    "QLabel#dashboardStatus { background:#ecfdf5; color:#047857; border:1px solid #a7f3d0; "
    "border-radius:18px; padding:7px 13px; font-family:'Segoe UI'; font-size:11px; font-weight:600;}");
const QString kOfflineChip = QStringLiteral(
    "QLabel#dashboardStatus { background:#fef2f2; color:#b91c1c; border:1px solid #fecaca; "
    "border-radius:18px; padding:7px 13px; font-family:'Segoe UI'; font-size:11px; font-weight:600;}");

// Set once on the page and inherited by its children, which are matched by object name. A widget's
// own sheet wins over this one where both set the same property, which is how the net figures and
// card amounts get their changing colours.
const QString kPageStyle = QStringLiteral(
    "QWidget#Dashboard { background:#f5f7fb; color:#0f172a; font-family:'Segoe UI'; }"
    "QFrame#dashboardHeader, QFrame#dashboardPanel, QFrame#dashboardActivity { background:#ffffff; "
    "border:1px solid #e2e8f0; border-radius:14px; }"
    "QLabel#dashboardTitle { background:transparent; color:#0f172a; font-size:23px; font-weight:700; }"
    "QLabel#dashboardSubtitle { background:transparent; color:#64748b; font-size:11px; }"
    "QPushButton#dashboardRefresh { background:#2563eb; color:#ffffff; border:none; border-radius:9px; "
    "padding:8px 15px; min-width:86px; min-height:36px; font-size:12px; font-weight:700; }"
    "QPushButton#dashboardRefresh:hover { background:#1d4ed8; }"
    "QPushButton#dashboardRefresh:pressed { background:#1e40af; }"
    "QLabel#panelTitle { background:transparent; color:#0f172a; font-size:14px; font-weight:700; }"
    "QLabel#panelSubtitle { background:transparent; color:#64748b; font-size:10px; }"
    "QLabel#miniTitle { background:transparent; color:#64748b; font-size:9px; font-weight:700; }"
    "QLabel#miniValue { background:transparent; color:#0f172a; font-size:14px; font-weight:700; }"
    "QFrame#miniMetric, QFrame#activityItem { background:#f8fafc; border:1px solid #e2e8f0; border-radius:10px; }"
    "QLabel#activityTitle { background:transparent; color:#475569; font-size:9px; font-weight:700; }"
    "QLabel#activityValue { background:transparent; color:#1e293b; font-size:10px; font-weight:600; }"
    "QScrollArea#dashboardScrollArea { background:transparent; border:none; }"
    "QScrollBar:vertical { background:#eef2f7; width:8px; margin:2px; border-radius:4px; }"
    "QScrollBar::handle:vertical { background:#cbd5e1; min-height:35px; border-radius:4px; }"
    "QScrollBar::handle:vertical:hover { background:#94a3b8; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height:0px; }");

// Only the colour is kept for the card amounts, because fitCardAmount() writes the rest of their
// sheet together with the size it has chosen.
const QString kCardValueProfit = QStringLiteral("#0f172a");
const QString kCardValueLoss = QStringLiteral("#b91c1c");
// A card's amount at full size, and the smallest it is set at on a narrow card.
constexpr int kCardAmountPixels = 18;
constexpr int kSmallestCardAmountPixels = 11;
// Key of the dynamic property that holds an amount's colour on its label. setCardAmountColour()
// writes it and fitCardAmount() reads it back, so a refit after a resize keeps the red or dark
// colour without knowing the net figure.
const char kAmountColour[] = "amountColour";
// These four are complete sheets that replace the label's own sheet. They also override the page's
// size for the same label: 15px against 14px for miniValue here, and 12px against 10px for
// activityValue below.
const QString kFinanceNetProfit =
    QStringLiteral("background:transparent;color:#0f172a;font-size:15px;font-weight:700;");
const QString kFinanceNetLoss =
    QStringLiteral("background:transparent;color:#b91c1c;font-size:15px;font-weight:700;");
const QString kActivityNetProfit =
    QStringLiteral("background:transparent;color:#047857;font-size:12px;font-weight:700;");
const QString kActivityNetLoss =
    QStringLiteral("background:transparent;color:#b91c1c;font-size:12px;font-weight:700;");

// Skips a label that has not been built, so refreshDashboardData() needs no check of its own for
// each one.
void setText(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

// "₹" and the amount joined by a blank no line breaks at.
QString rupeesOnOneLine(double amount)
{
    // Depends on formatCurrency() writing the rupee sign followed by an ordinary space. If that
    // pair is not in the text, replace() finds nothing and the amount comes back unchanged, free
    // to break wherever it holds a blank.
    return formatCurrency(amount).replace(QStringLiteral("\u20B9 "), QStringLiteral("\u20B9\u00A0"));
}

// A card's amount on one line: at full size where the card is wide enough,
// else set smaller until it fits.
void fitCardAmount(QLabel *label)
{
    // The contents rectangle leaves out the label's frame and margins, so the text is measured
    // against the room it can really use.
    const int width = label->contentsRect().width();
    QFont font = label->font();
    int pixels = kCardAmountPixels;
    // Tries 18, 17 and so on down to 12 and stops at the first size whose text fits. If 16 is too
    // wide and 15 fits, pixels stays at 15. If not even 12 fits, the loop ends with 11, which is
    // used without being measured, so a very long amount can still be cut off.
    for (; pixels > kSmallestCardAmountPixels; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(label->text()) <= width)
            break;
    }
    // The sheet is rebuilt whole on every fit, so the colour has to be put back along with the
    // size. With the loss colour and a size of 15 it reads
    // "background:transparent;color:#b91c1c;font-size:15px;font-weight:700;".
    const QString sheet = QStringLiteral("background:transparent;color:%1;font-size:%2px;font-weight:700;")
                              .arg(label->property(kAmountColour).toString())
                              .arg(pixels);
    // Setting a style sheet makes Qt work out the widget's style again, even for identical text.
    // The comparison spares that work during a resize drag, when most steps end at the same size.
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

// Fits a card's amount again whenever the card changes width.
class CardAmountFit : public QObject
{
public:
    // The label becomes the parent, so the filter is deleted with it and nobody has to keep a
    // pointer to it.
    explicit CardAmountFit(QLabel *label)
        : QObject(label)
    {
        label->installEventFilter(this);
    }

    // Sees events for the one label it was installed on, which is what makes the cast to QLabel
    // valid. Installing it on another kind of widget would break that.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fitCardAmount(static_cast<QLabel *>(watched));
        // The base class returns false, so the label goes on to handle the event itself, resize
        // included.
        return QObject::eventFilter(watched, event);
    }
};

// Setting new text does not change the label's width, since the card ignores the text's own width,
// and so no resize event follows. The fit must therefore be asked for here, or a longer amount
// would keep the size chosen for the shorter one.
void showCardAmount(QLabel *label, const QString &text)
{
    if (!label)
        return;
    label->setText(text);
    fitCardAmount(label);
}

// Stores the colour first and then refits, because the refit is what writes the colour into the
// style sheet.
void setCardAmountColour(QLabel *label, const QString &colour)
{
    if (!label)
        return;
    label->setProperty(kAmountColour, colour);
    fitCardAmount(label);
}

// Returns a bar with no parent and no fixed size. The caller sets its dimensions and adds it to a
// layout, which hands ownership to the widget that layout belongs to.
QFrame *accentBar(const QString &accent)
{
    auto *bar = new QFrame;
    bar->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;").arg(accent));
    return bar;
}

} // namespace

// Builds the page but reads no data: the figures stay at their placeholders until the first show
// event.
Dashboard::Dashboard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Dashboard"));
    resize(1100, 700);
    setMinimumSize(700, 500);
    setWindowTitle(tr("Orvi-Q Business Dashboard"));
    QMetaObject::connectSlotsByName(this);
    buildUi();
}

Dashboard::~Dashboard() = default;

// Qt also sends a show event when a minimised window is restored, so the figures are read again
// then, not just when the page is opened.
void Dashboard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshDashboardData();
}

// Changes the chip's text and colours together. It does nothing before buildUi() has made the
// chip.
void Dashboard::setDatabaseStatus(bool online, const QString &text)
{
    if (!statusChipLabel)
        return;
    statusChipLabel->setText(QStringLiteral("\u25CF  ") + text);
    statusChipLabel->setStyleSheet(online ? kOnlineChip : kOfflineChip);
}

// Finds the amount inside a card by object name, searching nested children. cardValue, the name
// used by createMetricCard(), is tried first, then miniValue, used by the smaller metrics. The
// result can be null, and showCardAmount() and setCardAmountColour() both accept that.
QLabel *Dashboard::findValueLabel(QWidget *card)
{
    if (!card)
        return nullptr;
    if (auto *value = card->findChild<QLabel *>(QStringLiteral("cardValue")))
        return value;
    return card->findChild<QLabel *>(QStringLiteral("miniValue"));
}

// Works on cards from createMetricCard(), which names its bar cardAccent. The bars in the smaller
// metrics carry no name, so for those this does nothing. The sheet replaces the bar's old one, so
// the corner radius is repeated here.
void Dashboard::setCardAccent(QWidget *card, const QString &color)
{
    if (!card)
        return;
    if (auto *bar = card->findChild<QFrame *>(QStringLiteral("cardAccent")))
        bar->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;").arg(color));
}

// Recolours the net result in the three places it appears: the card with its accent bar, the
// summary and the activity item. Both outcomes are set each time, so a loss that turns into a
// profit loses its red again.
void Dashboard::applyNetFigureStyle(double net)
{
    // Rounded to paise first: a net within half a paisa of zero is no loss.
    const bool loss = isNetLoss(net);
    setCardAccent(netProfitCard, loss ? QStringLiteral("#dc2626") : QStringLiteral("#2563eb"));
    setCardAmountColour(findValueLabel(netProfitCard), loss ? kCardValueLoss : kCardValueProfit);
    if (financeNetLabel)
        financeNetLabel->setStyleSheet(loss ? kFinanceNetLoss : kFinanceNetProfit);
    if (activityNetLabel)
        activityNetLabel->setStyleSheet(loss ? kActivityNetLoss : kActivityNetProfit);
}

// Reads all figures in one go and then writes them to the labels. The read is a direct call, so
// the page does not respond until the queries return.
void Dashboard::refreshDashboardData()
{
    const DashboardFigures f = readDashboardFigures();
    // When offline only the chip changes. The amounts and the "Updated" time from the last online
    // read stay on screen, so a dropped connection does not look like a business with zero sales.
    if (!f.online) {
        setDatabaseStatus(false, QStringLiteral("Database Offline"));
        return;
    }
    setDatabaseStatus(true, QStringLiteral("Live Database"));

    // The cards go through showCardAmount() so that each new amount is fitted to its card. The
    // plain labels further down use setText(), which leaves their font size alone.
    showCardAmount(findValueLabel(salesCard), formatCurrency(f.sales));
    showCardAmount(findValueLabel(purchaseCard), formatCurrency(f.purchases));
    showCardAmount(findValueLabel(expensesCard), formatCurrency(f.expenses));
    showCardAmount(findValueLabel(netProfitCard), formatCurrency(f.net));
    // Comes from the same f.net as the text above. It refits the card's amount once more, as the
    // colour and the size share one style sheet.
    applyNetFigureStyle(f.net);

    setText(customersValueLabel, formatCount(f.customers));
    setText(suppliersValueLabel, formatCount(f.suppliers));
    setText(productsValueLabel, formatCount(f.products));
    setText(stockValueLabel, formatCurrency(f.stockValue));

    setText(financeSalesLabel, formatCurrency(f.sales));
    setText(financePurchaseLabel, formatCurrency(f.purchases));
    setText(financeExpensesLabel, formatCurrency(f.expenses));
    setText(financeNetLabel, formatCurrency(f.net));

    // These wrap after their caption, never inside the amount.
    setText(activityRevenueLabel, QStringLiteral("Revenue generated: %1").arg(rupeesOnOneLine(f.sales)));
    setText(activityPurchaseLabel, QStringLiteral("Purchase cost: %1").arg(rupeesOnOneLine(f.purchases)));
    setText(activityExpensesLabel, QStringLiteral("Operating cost: %1").arg(rupeesOnOneLine(f.expenses)));
    // A loss is shown as a positive amount after the words "Net loss": a net of -1250 is passed on
    // as 1250. The test is the one applyNetFigureStyle() uses, so the wording and the colour
    // cannot disagree.
    setText(activityNetLabel, isNetLoss(f.net)
                                  ? QStringLiteral("Net loss: %1").arg(rupeesOnOneLine(-f.net))
                                  : QStringLiteral("Net profit: %1").arg(rupeesOnOneLine(f.net)));

    // Reached only after an online read, so the badge shows when figures were last loaded, not
    // when a refresh was last tried. With AP in the format the hours run on a 12-hour clock: 15:05
    // shows as 03:05 with the afternoon marker.
    setText(updatedBadgeLabel, QStringLiteral("Updated  \u2022  %1")
                                   .arg(Clock::now().toString(QStringLiteral("dd MMM yyyy, hh:mm AP"))));
    // Replaces the introductory sentence that buildUi() puts in the header, which is therefore
    // seen only until the first online read.
    setText(headerSubtitleLabel,
            QStringLiteral("Live overview  \u2022  %1 customers  \u2022  %2 suppliers  \u2022  %3 products")
                .arg(formatCount(f.customers), formatCount(f.suppliers), formatCount(f.products)));
}

// Builds one large card: an accent bar on the left, then the title and icon in a row, the amount
// under them and the subtitle at the bottom. The card has no parent until buildUi() adds it to the
// grid. No pointer to the amount is handed out; later calls find it through findValueLabel().
QFrame *Dashboard::createMetricCard(const QString &title, const QString &value, const QString &subtitle,
                                    const QString &icon, const QString &accent, const QString &soft)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("metricCard"));
    card->setMinimumHeight(104);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->setStyleSheet(QStringLiteral(
        "QFrame#metricCard { background:#ffffff; border:1px solid #e2e8f0; border-radius:15px;}"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 13, 14, 13);
    row->setSpacing(11);

    QFrame *bar = accentBar(accent);
    // setCardAccent() looks the bar up by this name to turn it red or blue. Only the width is
    // fixed, so the bar grows with the card's height.
    bar->setObjectName(QStringLiteral("cardAccent"));
    bar->setFixedWidth(4);
    row->addWidget(bar);

    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    auto *titleLabel = new QLabel(title);
    titleLabel->setStyleSheet(
        QStringLiteral("background:transparent;color:#64748b;font-size:10px;font-weight:700;"));
    auto *valueLabel = new QLabel(value);
    // findValueLabel() searches for this name. Without it, refreshes would silently skip the card.
    valueLabel->setObjectName(QStringLiteral("cardValue"));
    // The card's width sets the amount's size, never the other way round.
    valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Needed because the label has no final width yet: the first useful fit happens when the
    // layout gives it one and a resize event arrives.
    new CardAmountFit(valueLabel);
    // Every card needs a colour stored before its amount is refitted, because fitCardAmount()
    // would otherwise write a sheet with an empty colour. Just the net card has it changed later.
    setCardAmountColour(valueLabel, kCardValueProfit);
    auto *subtitleLabel = new QLabel(subtitle);
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setStyleSheet(QStringLiteral("background:transparent;color:#94a3b8;font-size:9px;"));
    auto *iconLabel = new QLabel(icon);
    iconLabel->setFixedSize(42, 42);
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setStyleSheet(
        QStringLiteral("background:%1;color:%2;border-radius:11px;font-size:17px;font-weight:700;")
            .arg(soft, accent));
    // The icon sits beside the title, so an amount in crores has the card's
    // whole width and four cards still fit a laptop screen.
    auto *head = new QHBoxLayout;
    head->setSpacing(11);
    head->addWidget(titleLabel, 1, Qt::AlignTop);
    head->addWidget(iconLabel, 0, Qt::AlignTop);
    text->addLayout(head);
    text->addWidget(valueLabel);
    // Takes up any spare height, keeping the amount close to the title and the subtitle at the
    // bottom edge when the card is taller than its content.
    text->addStretch();
    text->addWidget(subtitleLabel);
    row->addLayout(text, 1);
    return card;
}

// Builds a small metric and hands its value label back through valueLabel, which may be null if
// the caller does not need it. The label belongs to the metric, so the pointer is good only as
// long as the metric lives.
QFrame *Dashboard::createSnapshotMetric(const QString &title, const QString &value, const QString &accent,
                                        QLabel **valueLabel)
{
    auto *metric = new QFrame;
    metric->setObjectName(QStringLiteral("miniMetric"));
    metric->setMinimumHeight(58);
    metric->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(metric);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    QFrame *bar = accentBar(accent);
    bar->setFixedSize(5, 48);
    row->addWidget(bar);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("miniTitle"));
    auto *value_ = new QLabel(value);
    value_->setObjectName(QStringLiteral("miniValue"));
    value_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text->addWidget(titleLabel);
    text->addWidget(value_);
    row->addLayout(text, 1);
    if (valueLabel)
        *valueLabel = value_;
    return metric;
}

// Builds one activity item as a child of activityPanel, which buildUi() creates beforehand. The
// value wraps, so the item can grow taller on a narrow page.
QFrame *Dashboard::createActivityItem(const QString &title, const QString &value, const QString &icon,
                                      const QString &accent)
{
    auto *item = new QFrame(activityPanel);
    item->setObjectName(QStringLiteral("activityItem"));
    item->setMinimumHeight(70);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(11, 9, 11, 9);
    row->setSpacing(9);

    // Picks the pale icon background that goes with the accent. The comparison is on the exact
    // text, so "#E11D48" in capitals would not match. Any accent not listed gets pale blue, which
    // is how the profit item with "#2563eb" is coloured.
    QString soft = QStringLiteral("#eff6ff");
    if (accent == QLatin1String("#0d9488"))
        soft = QStringLiteral("#f0fdfa");
    else if (accent == QLatin1String("#e11d48"))
        soft = QStringLiteral("#fff1f2");
    else if (accent == QLatin1String("#d97706"))
        soft = QStringLiteral("#fffbeb");
    auto *iconLabel = new QLabel(icon);
    iconLabel->setFixedSize(36, 36);
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setStyleSheet(
        QStringLiteral("background:%1;color:%2;border-radius:9px;font-size:15px;font-weight:700;")
            .arg(soft, accent));
    row->addWidget(iconLabel);

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("activityTitle"));
    auto *valueLabel = new QLabel(value);
    // buildUi() finds the label by this name to set the activity member pointers.
    valueLabel->setObjectName(QStringLiteral("activityValue"));
    valueLabel->setWordWrap(true);
    text->addWidget(titleLabel);
    text->addWidget(valueLabel);
    row->addLayout(text, 1);
    return item;
}

// Runs once, from the constructor, and builds the page from top to bottom inside a scroll area. It
// also sets the member pointers that refreshes write through. Widgets made without a parent get
// one when their layout or the scroll area takes them in.
void Dashboard::buildUi()
{
    setStyleSheet(kPageStyle);
    const QString zero = formatCurrency(0);

    dashboardRootLayout = new QVBoxLayout(this);
    dashboardRootLayout->setContentsMargins(18, 15, 18, 15);
    dashboardRootLayout->setSpacing(0);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("dashboardScrollArea"));
    // Makes the content follow the width of the view. With the horizontal bar switched off, a
    // narrower window squeezes the cards instead of scrolling sideways, and that in turn triggers
    // the fitting of their amounts.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dashboardContent"));
    // The selector limits the transparent background to this one widget. A bare rule would be
    // inherited by everything inside it.
    content->setStyleSheet(QStringLiteral("QWidget#dashboardContent { background:transparent; }"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 2, 2);
    column->setSpacing(10);
    scroll->setWidget(content);
    dashboardRootLayout->addWidget(scroll, 1);

    // Header
    auto *header = new QFrame;
    header->setObjectName(QStringLiteral("dashboardHeader"));
    header->setMinimumHeight(76);
    header->setMaximumHeight(86);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 10, 16, 10);
    headerRow->setSpacing(10);
    auto *icon = new QLabel(QStringLiteral("\u20B9"));
    icon->setFixedSize(46, 46);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral(
        "background:#eff6ff;color:#2563eb;border-radius:12px;font-size:21px;font-weight:700;"));
    headerRow->addWidget(icon);
    auto *titleBlock = new QVBoxLayout;
    titleBlock->setContentsMargins(0, 0, 0, 0);
    titleBlock->setSpacing(1);
    headerTitleLabel = new QLabel(QStringLiteral("Business Dashboard"));
    headerTitleLabel->setObjectName(QStringLiteral("dashboardTitle"));
    headerTitleLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    headerSubtitleLabel = new QLabel(QStringLiteral(
        "Real-time overview of sales, purchases, expenses, profitability and master data."));
    headerSubtitleLabel->setObjectName(QStringLiteral("dashboardSubtitle"));
    headerSubtitleLabel->setWordWrap(true);
    headerSubtitleLabel->setMinimumHeight(18);
    titleBlock->addWidget(headerTitleLabel);
    titleBlock->addWidget(headerSubtitleLabel);
    // The title block takes the spare width, which pushes the chip and the button to the right
    // edge.
    headerRow->addLayout(titleBlock, 1);
    statusChipLabel = new QLabel;
    statusChipLabel->setObjectName(QStringLiteral("dashboardStatus"));
    statusChipLabel->setAlignment(Qt::AlignCenter);
    statusChipLabel->setMinimumSize(112, 34);
    // Placeholder until the first refresh sets the real state. The call must come after
    // statusChipLabel is assigned, since setDatabaseStatus() returns at once when it is null.
    setDatabaseStatus(true, QStringLiteral("Checking database"));
    headerRow->addWidget(statusChipLabel);
    refreshButton = new QPushButton(QStringLiteral("\u21BB  Refresh"));
    refreshButton->setObjectName(QStringLiteral("dashboardRefresh"));
    refreshButton->setCursor(Qt::PointingHandCursor);
    connect(refreshButton, &QPushButton::clicked, this, &Dashboard::refreshDashboardData);
    headerRow->addWidget(refreshButton);
    column->addWidget(header, 0);

    // Metric cards
    auto *cards = new QGridLayout;
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setHorizontalSpacing(10);
    cards->setVerticalSpacing(10);
    salesCard = createMetricCard(QStringLiteral("TOTAL SALES"), zero, QStringLiteral("All recorded sales invoices"),
                                 QStringLiteral("\u2197"), QStringLiteral("#0d9488"), QStringLiteral("#f0fdfa"));
    purchaseCard = createMetricCard(QStringLiteral("TOTAL PURCHASE"), zero,
                                    QStringLiteral("All recorded purchase bills"), QStringLiteral("\u2199"),
                                    QStringLiteral("#e11d48"), QStringLiteral("#fff1f2"));
    expensesCard = createMetricCard(QStringLiteral("TOTAL EXPENSES"), zero,
                                    QStringLiteral("Office and operating expenses"), QStringLiteral("\u20B9"),
                                    QStringLiteral("#d97706"), QStringLiteral("#fffbeb"));
    netProfitCard = createMetricCard(QStringLiteral("NET PROFIT"), zero,
                                     QStringLiteral("Sales - Purchase - Expenses"), QStringLiteral("\u2713"),
                                     QStringLiteral("#2563eb"), QStringLiteral("#eff6ff"));
    QFrame *const metricCards[] = {salesCard, purchaseCard, expensesCard, netProfitCard};
    // Equal stretch lets the four cards share the row evenly. It works together with the ignored
    // width of the amounts: a long figure in one card cannot widen its column at the others'
    // expense.
    for (int i = 0; i < 4; ++i) {
        cards->addWidget(metricCards[i], 0, i);
        cards->setColumnStretch(i, 1);
    }
    column->addLayout(cards, 0);

    // Business Master Snapshot
    auto *snapshot = new QFrame;
    snapshot->setObjectName(QStringLiteral("dashboardPanel"));
    snapshot->setMinimumHeight(118);
    snapshot->setMaximumHeight(138);
    auto *snapshotColumn = new QVBoxLayout(snapshot);
    snapshotColumn->setContentsMargins(14, 11, 14, 12);
    snapshotColumn->setSpacing(6);
    auto *snapshotTitle = new QLabel(QStringLiteral("Business Master Snapshot"));
    snapshotTitle->setObjectName(QStringLiteral("panelTitle"));
    auto *snapshotSubtitle = new QLabel(QStringLiteral("Current records available in your Orvi-Q database"));
    snapshotSubtitle->setObjectName(QStringLiteral("panelSubtitle"));
    snapshotColumn->addWidget(snapshotTitle);
    snapshotColumn->addWidget(snapshotSubtitle);
    auto *snapshotRow = new QHBoxLayout;
    snapshotRow->setContentsMargins(0, 0, 0, 0);
    snapshotRow->setSpacing(8);
    customersMetric = createSnapshotMetric(QStringLiteral("CUSTOMERS"), QStringLiteral("0"),
                                           QStringLiteral("#2563eb"), &customersValueLabel);
    suppliersMetric = createSnapshotMetric(QStringLiteral("SUPPLIERS"), QStringLiteral("0"),
                                           QStringLiteral("#7c3aed"), &suppliersValueLabel);
    productsMetric = createSnapshotMetric(QStringLiteral("PRODUCTS"), QStringLiteral("0"),
                                          QStringLiteral("#0d9488"), &productsValueLabel);
    stockValueMetric = createSnapshotMetric(QStringLiteral("STOCK VALUE"), zero, QStringLiteral("#d97706"),
                                            &stockValueLabel);
    // Each metric has the same stretch, so the four are given equal shares of the spare width.
    for (QFrame *metric : {customersMetric, suppliersMetric, productsMetric, stockValueMetric})
        snapshotRow->addWidget(metric, 1);
    snapshotColumn->addLayout(snapshotRow, 1);
    column->addWidget(snapshot, 0);

    // Financial Summary
    financialSummaryPanel = new QFrame;
    financialSummaryPanel->setObjectName(QStringLiteral("dashboardPanel"));
    financialSummaryPanel->setMinimumHeight(92);
    financialSummaryPanel->setMaximumHeight(112);
    auto *summaryColumn = new QVBoxLayout(financialSummaryPanel);
    summaryColumn->setContentsMargins(14, 11, 14, 12);
    summaryColumn->setSpacing(6);
    auto *summaryHeader = new QHBoxLayout;
    summaryHeader->setContentsMargins(0, 0, 0, 0);
    summaryHeader->setSpacing(8);
    auto *summaryText = new QVBoxLayout;
    summaryText->setContentsMargins(0, 0, 0, 0);
    summaryText->setSpacing(1);
    auto *summaryTitle = new QLabel(QStringLiteral("Financial Summary"));
    summaryTitle->setObjectName(QStringLiteral("panelTitle"));
    auto *summarySubtitle = new QLabel(QStringLiteral("Quick comparison of your major financial components"));
    summarySubtitle->setObjectName(QStringLiteral("panelSubtitle"));
    summaryText->addWidget(summaryTitle);
    summaryText->addWidget(summarySubtitle);
    summaryHeader->addLayout(summaryText, 1);
    // Stays empty until the first online read fills in the time.
    updatedBadgeLabel = new QLabel;
    updatedBadgeLabel->setAlignment(Qt::AlignCenter);
    updatedBadgeLabel->setMinimumHeight(28);
    updatedBadgeLabel->setStyleSheet(QStringLiteral(
        "background:#f8fafc;border:1px solid #e2e8f0;border-radius:7px;padding:4px 8px;color:#64748b;font-size:9px;"));
    summaryHeader->addWidget(updatedBadgeLabel);
    summaryColumn->addLayout(summaryHeader);
    auto *summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(8);
    // Builds one summary metric, adds it to summaryRow and stores its value label in the given
    // member. Unlike createSnapshotMetric(), it writes through label without a check, so the
    // pointer must not be null. It captures local variables by reference, so it must not be kept
    // beyond buildUi().
    auto addSummaryMetric = [&](const QString &title, QLabel **label, const QString &accent) {
        auto *metric = new QFrame(financialSummaryPanel);
        metric->setObjectName(QStringLiteral("miniMetric"));
        metric->setMinimumHeight(44);
        auto *row = new QHBoxLayout(metric);
        row->setContentsMargins(9, 6, 9, 6);
        row->setSpacing(7);
        QFrame *bar = accentBar(accent);
        bar->setFixedSize(4, 29);
        row->addWidget(bar);
        auto *text = new QVBoxLayout;
        text->setContentsMargins(0, 0, 0, 0);
        text->setSpacing(0);
        auto *titleLabel = new QLabel(title);
        titleLabel->setObjectName(QStringLiteral("miniTitle"));
        auto *valueLabel = new QLabel(zero);
        valueLabel->setObjectName(QStringLiteral("miniValue"));
        valueLabel->setMinimumHeight(18);
        text->addWidget(titleLabel);
        text->addWidget(valueLabel);
        row->addLayout(text, 1);
        summaryRow->addWidget(metric, 1);
        *label = valueLabel;
    };
    addSummaryMetric(QStringLiteral("Sales"), &financeSalesLabel, QStringLiteral("#0d9488"));
    addSummaryMetric(QStringLiteral("Purchase"), &financePurchaseLabel, QStringLiteral("#e11d48"));
    addSummaryMetric(QStringLiteral("Expenses"), &financeExpensesLabel, QStringLiteral("#d97706"));
    addSummaryMetric(QStringLiteral("Net Profit"), &financeNetLabel, QStringLiteral("#2563eb"));
    summaryColumn->addLayout(summaryRow, 1);
    column->addWidget(financialSummaryPanel, 0);

    // Business Activity Overview
    activityPanel = new QFrame;
    activityPanel->setObjectName(QStringLiteral("dashboardActivity"));
    // No ceiling: its items grow as their amounts wrap.
    activityPanel->setMinimumHeight(94);
    activityPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *activityColumn = new QVBoxLayout(activityPanel);
    activityColumn->setContentsMargins(14, 11, 14, 12);
    activityColumn->setSpacing(6);
    auto *activityTitle = new QLabel(QStringLiteral("Business Activity Overview"));
    activityTitle->setObjectName(QStringLiteral("panelTitle"));
    auto *activitySubtitle = new QLabel(QStringLiteral("A simple live view of the current financial position"));
    activitySubtitle->setObjectName(QStringLiteral("panelSubtitle"));
    activityColumn->addWidget(activityTitle);
    activityColumn->addWidget(activitySubtitle);
    auto *activityGrid = new QGridLayout;
    activityGrid->setContentsMargins(0, 0, 0, 0);
    activityGrid->setHorizontalSpacing(8);
    activityGrid->setVerticalSpacing(8);
    // The order here sets both the columns and the indexes used further down to pick out the
    // labels. Moving an item means changing those lookups too, or revenue would be written under
    // another title.
    QFrame *items[] = {
        createActivityItem(QStringLiteral("Sales Contribution"),
                           QStringLiteral("Revenue generated: ") + rupeesOnOneLine(0),
                           QStringLiteral("\u2197"), QStringLiteral("#0d9488")),
        createActivityItem(QStringLiteral("Purchase Outflow"), QStringLiteral("Purchase cost: ") + rupeesOnOneLine(0),
                           QStringLiteral("\u2199"), QStringLiteral("#e11d48")),
        createActivityItem(QStringLiteral("Operating Expenses"),
                           QStringLiteral("Operating cost: ") + rupeesOnOneLine(0),
                           QStringLiteral("\u20B9"), QStringLiteral("#d97706")),
        createActivityItem(QStringLiteral("Profit / Loss Position"), QStringLiteral("Net profit: ") + rupeesOnOneLine(0),
                           QStringLiteral("\u2713"), QStringLiteral("#2563eb")),
    };
    for (int i = 0; i < 4; ++i) {
        activityGrid->addWidget(items[i], 0, i);
        activityGrid->setColumnStretch(i, 1);
    }
    // createActivityItem() returns only the frame, so the labels are fetched from it by name.
    // These pointers are what refreshDashboardData() and applyNetFigureStyle() write to.
    activityRevenueLabel = items[0]->findChild<QLabel *>(QStringLiteral("activityValue"));
    activityPurchaseLabel = items[1]->findChild<QLabel *>(QStringLiteral("activityValue"));
    activityExpensesLabel = items[2]->findChild<QLabel *>(QStringLiteral("activityValue"));
    activityNetLabel = items[3]->findChild<QLabel *>(QStringLiteral("activityValue"));
    activityColumn->addLayout(activityGrid, 1);
    column->addWidget(activityPanel, 0);

    column->addSpacing(2);
}
