/*
 * A main window that shows one page at a time from a stack and lets the user choose it in a
 * sidebar tree; the page indexes passed to its helpers are stack positions.
 */
#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QSqlDatabase>

class QStackedWidget;
class QTreeWidgetItem;


QT_BEGIN_NAMESPACE
namespace Ui {
class MainWindow;
}
QT_END_NAMESPACE

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

private slots:
    void onSidebarItemClicked(QTreeWidgetItem *item, int column);
    void applyApplicationTheme(const QString &themeName, const QString &accentColor);

private:
    void setupBanner();
    void buildPages();
    void buildSidebar();
    template <typename Page>
    Page *page() const;
    QTreeWidgetItem *createSectionItem(const QString &text);
    QTreeWidgetItem *createTopLevelPageItem(const QString &text, int index);
    QTreeWidgetItem *createChildPageItem(QTreeWidgetItem *section, const QString &text, int index);
    // Marks the sidebar item of the page at that index as current.
    void selectItemOfPage(int index);

    Ui::MainWindow *ui;
    QStackedWidget *m_stack = nullptr;
    // A handle, not the connection itself: copies share one connection, so closing it through one
    // closes it for the others.
    QSqlDatabase m_db;
};

#endif // MAINWINDOW_H
