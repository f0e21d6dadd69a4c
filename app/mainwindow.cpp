/*
 * Builds the main window: a banner, a sidebar tree and a stack that holds the pages. The pages are
 * added to the stack in registry order, and each page row of the sidebar stores a stack index, so
 * a click leads from tree item to index to page. Section headings store a marker string in the
 * same data slot and just open or close. The page lookup by type searches the stack, so pages have
 * to be built before signals are connected. A click is also checked against the state of the
 * database before the page changes.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "app/backuprestore.h"
#include "app/pageregistry.h"
#include "app/themeengine.h"
#include "app/themepage.h"
#include "customers/customerreport.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "masters/customerpage.h"
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// A value, not a role number: headings keep this text under Qt::UserRole, where page rows keep
// their integer index.
const QString kSectionRole = QStringLiteral("section");
// Used twice in the constructor, for the early window sheet and for the full theme, so both steps
// start from the same look.
const QString kStartTheme = QStringLiteral("light");
const QString kStartAccent = QStringLiteral("#2563eb");

// Widens the sidebar as far as its longest entry needs at its depth, so no
// entry is cut short; room for the scroll bar is kept whether it shows or
// not, so opening a section never moves the page.
class SidebarWidth : public QObject
{
public:
    // The tree is the parent, so Qt deletes this helper together with it and m_tree does not
    // outlive its target.
    explicit SidebarWidth(QTreeWidget *tree)
        : QObject(tree)
        , m_tree(tree)
    {
        tree->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Widening the tree resizes the viewport again and brings another call here; by then the
        // shortfall is gone, so the loop ends. The event itself is passed on untouched.
        if (event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        // The view beside the scroll bar, shown or not.
        const int room = m_tree->contentsRect().width() - m_tree->verticalScrollBar()->sizeHint().width();
        // With 276 pixels of room and 300 needed, the shortfall is 24 and a tree 292 wide becomes
        // 316. A zero or negative shortfall changes nothing, so the sidebar never shrinks here.
        // setFixedWidth replaces both the minimum and the maximum width.
        const int shortfall = neededWidth() - room;
        if (shortfall > 0)
            m_tree->setFixedWidth(m_tree->width() + shortfall);
    }

    int neededWidth() const
    {
        QStyleOptionViewItem base;
        base.initFrom(m_tree);
        base.widget = m_tree;
        const int icon = m_tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_tree);
        base.decorationSize = m_tree->iconSize().isValid() ? m_tree->iconSize() : QSize(icon, icon);
        int needed = 0;
        // The iterator also visits children of closed sections, so the width already suits them
        // before they are opened.
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
            // The root decoration takes one indentation step itself. With an indentation of 20, a
            // top-level row starts at 20 pixels and a child of a section at 40.
            int level = m_tree->rootIsDecorated() ? 1 : 0;
            for (const QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
                ++level;
            const QSize item = m_tree->itemDelegate()->sizeHint(base, m_tree->indexFromItem(*it));
            needed = std::max(needed, level * m_tree->indentation() + item.width());
        }
        return needed;
    }

    QTreeWidget *m_tree;
};
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Orvi-Q"));
    setMinimumSize(1100, 700);

    const QIcon icon(QStringLiteral(":/new/prefix1/logo.ico"));
    if (!icon.isNull()) {
        setWindowIcon(icon);
        QApplication::setWindowIcon(icon);
    }

    setupBanner();

    // This is Qt's own name for the default connection; looking it up also opens the connection if
    // it is registered but closed.
    m_db = QSqlDatabase::database(QStringLiteral("qt_sql_default_connection"));

    QTreeWidget *tree = ui->sidebarTree;
    tree->setMinimumWidth(292);
    tree->setMaximumWidth(292);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setIndentation(20);
    tree->setUniformRowHeights(true);
    tree->setAnimated(true);
    // onSidebarItemClicked does the opening and closing; the view's own double-click toggle would
    // interfere with it.
    tree->setExpandsOnDoubleClick(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    new SidebarWidth(tree);

    m_stack = new QStackedWidget(ui->contentArea);
    // A widget accepts one layout at a time, so the one from the form has to go before the new one
    // can be installed. Deleting null is harmless.
    delete ui->contentArea->layout();
    auto *contentLayout = new QVBoxLayout(ui->contentArea);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(m_stack);

    // The window's sheet of the start-up theme is in place before the pages
    // are built: set afterwards, it would restyle every widget of every page.
    setStyleSheet(mainWindowRules(themeColors(kStartTheme, kStartAccent)));
    buildPages();
    buildSidebar();

    connect(tree, &QTreeWidget::itemClicked, this, &MainWindow::onSidebarItemClicked);
    // page() finds widgets in the stack, so these connections must come after buildPages();
    // earlier it would return null.
    connect(page<ThemePage>(), &ThemePage::themeChanged, this, &MainWindow::applyApplicationTheme);
    auto *customerReport = page<CustomerReport>();
    connect(page<CustomerPage>(), &CustomerPage::customerSelected, customerReport,
            [customerReport](int customerId) { customerReport->selectCustomerById(customerId); });

    applyApplicationTheme(kStartTheme, kStartAccent);

    m_stack->setCurrentIndex(0);
    // Setting the current item does not emit itemClicked, so the stack index is set separately
    // above.
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
}

MainWindow::~MainWindow()
{
    // Frees just the struct of pointers; the widgets are children of the window and go with it.
    delete ui;
}

void MainWindow::setupBanner()
{
    QFrame *panel = ui->brandPanel;
    if (!panel)
        return;

    // Looked up by object name, so a repeated call reuses the label instead of stacking a second
    // one on top.
    auto *banner = panel->findChild<QLabel *>(QStringLiteral("orviQBannerLabel"));
    if (!banner) {
        banner = new QLabel(panel);
        banner->setObjectName(QStringLiteral("orviQBannerLabel"));
        banner->setAlignment(Qt::AlignCenter);
        banner->setAttribute(Qt::WA_TransparentForMouseEvents);
        banner->setScaledContents(false);
        banner->setStyleSheet(QStringLiteral("background:transparent;border:none;padding:0;margin:0;"));
    }

    const QPixmap image(QStringLiteral(":/new/prefix1/banner.png"));
    if (!image.isNull()) {
        // The image is fitted inside 270 by 76 with its proportions kept: one of 1080 by 152
        // becomes 270 by 38.
        banner->setPixmap(image.scaled(270, 76, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        banner->setToolTip(QStringLiteral("Orvi-Q"));
    } else {
        banner->clear();
        banner->setText(QStringLiteral("ORVI-Q"));
        banner->setStyleSheet(QStringLiteral(
            "background:transparent;border:none;color:#172033;font-size:20px;font-weight:800;"));
    }
    banner->setGeometry(8, 3, 276, 76);
    banner->show();
    banner->raise();

    if (ui->brandTitle) {
        ui->brandTitle->clear();
        ui->brandTitle->hide();
    }
    if (ui->brandSubtitle) {
        ui->brandSubtitle->clear();
        ui->brandSubtitle->hide();
    }
}

// Returns the first page in the stack that is a Page or derives from it, or null when there is
// none.
template <typename Page>
Page *MainWindow::page() const
{
    for (int i = 0; i < m_stack->count(); ++i) {
        if (auto *found = qobject_cast<Page *>(m_stack->widget(i)))
            return found;
    }
    return nullptr;
}

void MainWindow::buildPages()
{
    // Built inside the stack: a page moved in afterwards would have the
    // style, palette and font of every widget in it worked out again.
    for (const PageRow &row : pageRegistry())
        m_stack->addWidget(row.make(m_stack));
}

void MainWindow::buildSidebar()
{
    QTreeWidget *tree = ui->sidebarTree;
    tree->clear();

    QString section;
    QTreeWidgetItem *header = nullptr;
    for (const auto &[index, row] : sidebarRows()) {
        if (row.section.isEmpty()) {
            createTopLevelPageItem(row.text, index);
        } else {
            // A heading covers a run of neighbouring rows. Sections A, A, B, A give three
            // headings, with A appearing twice, so rows of one section must stand together. A row
            // without a section ends the run as well.
            if (!header || row.section != section)
                header = createSectionItem(row.section);
            createChildPageItem(header, row.text, index);
        }
        section = row.section;
        if (section.isEmpty())
            header = nullptr;
    }

    tree->collapseAll();
}

QTreeWidgetItem *MainWindow::createSectionItem(const QString &text)
{
    // The folder icon stays when no known section has this title.
    QStyle::StandardPixmap pixmap = QStyle::SP_DirIcon;
    for (const SidebarSection &known : sidebarSections()) {
        if (known.title == text)
            pixmap = known.icon;
    }

    auto *item = new QTreeWidgetItem(ui->sidebarTree);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, kSectionRole);
    item->setFlags(item->flags() | Qt::ItemIsEnabled);
    QFont font = item->font(0);
    font.setWeight(QFont::Bold);
    font.setPointSize(9);
    item->setFont(0, font);
    item->setForeground(0, QColor(QStringLiteral("#64748b")));
    item->setIcon(0, style()->standardIcon(pixmap));
    return item;
}

QTreeWidgetItem *MainWindow::createTopLevelPageItem(const QString &text, int index)
{
    auto *item = new QTreeWidgetItem(ui->sidebarTree);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, index);
    item->setToolTip(0, text);
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirHomeIcon));
    return item;
}

QTreeWidgetItem *MainWindow::createChildPageItem(QTreeWidgetItem *section, const QString &text, int index)
{
    auto *item = new QTreeWidgetItem(section);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, index);
    item->setToolTip(0, text);
    item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    return item;
}

void MainWindow::onSidebarItemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    if (!item)
        return;

    const QVariant data = item->data(0, Qt::UserRole);
    if (data.toString() == kSectionRole) {
        item->setExpanded(!item->isExpanded());
        return;
    }

    bool ok = false;
    // The heading marker was handled above. Data that is missing, not a number or outside the
    // stack ends the click without any change.
    const int index = data.toInt(&ok);
    if (!data.isValid() || !ok || index < 0 || index >= m_stack->count())
        return;
    // Restore and Delete All leave the books closed until the restart; any
    // other page would show their absence as missing data.
    if (!databaseAvailable() && m_stack->widget(index) != page<BackupRestore>()) {
        // The click has already moved the highlight, so it is put back on the row of the page
        // still showing. The backup page is exempt and stays reachable while the database is
        // closed.
        selectItemOfPage(m_stack->currentIndex());
        Prompts::critical(this, QStringLiteral("Database Not Available"),
                          QStringLiteral("Database connection is not available.\n\nRestore or "
                                         "Delete All closed the database. Please close and "
                                         "restart Orvi-Q before using the software."));
        return;
    }
    m_stack->setCurrentIndex(index);
    ui->sidebarTree->setCurrentItem(item);
}

void MainWindow::selectItemOfPage(int index)
{
    QTreeWidgetItemIterator it(ui->sidebarTree);
    for (; *it; ++it) {
        const QVariant data = (*it)->data(0, Qt::UserRole);
        // The marker test is needed because toInt() on the heading text gives 0, which would make
        // a heading match page 0. If no row has the index, the selection stays as it is.
        if (data.toString() != kSectionRole && data.toInt() == index) {
            ui->sidebarTree->setCurrentItem(*it);
            return;
        }
    }
}

// Serves both the start-up call and the theme page's signal, so a later change takes the same path
// as the first theme.
void MainWindow::applyApplicationTheme(const QString &themeName, const QString &accentColor)
{
    applyApplicationThemeTo(this, ui->sidebarTree, ui->sidebarFrame, m_stack, themeName, accentColor);
}
