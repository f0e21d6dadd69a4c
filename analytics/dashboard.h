/*
 * Declares the dashboard page, a widget that builds its layout once and then only updates the
 * labels it holds pointers to. Showing the page or calling its public slot starts a refresh. The
 * child widgets are owned by Qt's parent tree, so the raw pointers here must not be deleted by
 * hand.
 */
#ifndef DASHBOARD_H
#define DASHBOARD_H

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The business at a glance: sales, purchases, expenses, net result, party and
// product counts and stock value, read afresh on every show and refresh.
class Dashboard : public QWidget
{
    Q_OBJECT

public:
    explicit Dashboard(QWidget *parent = nullptr);
    ~Dashboard() override;

public slots:
    // Can be called at any time after construction. If the database is offline, the old figures
    // stay and just the status chip changes.
    void refreshDashboardData();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void setDatabaseStatus(bool online, const QString &text);
    // Returns null when the card is null or holds no value label.
    static QLabel *findValueLabel(QWidget *card);
    static void setCardAccent(QWidget *card, const QString &color);
    void applyNetFigureStyle(double net);
    QFrame *createMetricCard(const QString &title, const QString &value, const QString &subtitle,
                             const QString &icon, const QString &accent, const QString &soft);
    // Writes the new value label to *valueLabel unless that pointer is null.
    QFrame *createSnapshotMetric(const QString &title, const QString &value, const QString &accent,
                                 QLabel **valueLabel);
    QFrame *createActivityItem(const QString &title, const QString &value, const QString &icon,
                               const QString &accent);

    QVBoxLayout *dashboardRootLayout = nullptr;
    QLabel *headerTitleLabel = nullptr;
    QLabel *headerSubtitleLabel = nullptr;
    QLabel *statusChipLabel = nullptr;
    QPushButton *refreshButton = nullptr;
    // The large cards keep no label pointers; their amounts are looked up by object name.
    QFrame *salesCard = nullptr;
    QFrame *purchaseCard = nullptr;
    QFrame *expensesCard = nullptr;
    QFrame *netProfitCard = nullptr;
    QFrame *customersMetric = nullptr;
    QFrame *suppliersMetric = nullptr;
    QFrame *productsMetric = nullptr;
    QFrame *stockValueMetric = nullptr;
    QLabel *customersValueLabel = nullptr;
    QLabel *suppliersValueLabel = nullptr;
    QLabel *productsValueLabel = nullptr;
    QLabel *stockValueLabel = nullptr;
    QFrame *financialSummaryPanel = nullptr;
    // Set in buildUi() and written on each online refresh.
    QLabel *financeSalesLabel = nullptr;
    QLabel *financePurchaseLabel = nullptr;
    QLabel *financeExpensesLabel = nullptr;
    QLabel *financeNetLabel = nullptr;
    QFrame *activityPanel = nullptr;
    QLabel *activityRevenueLabel = nullptr;
    QLabel *activityPurchaseLabel = nullptr;
    QLabel *activityExpensesLabel = nullptr;
    QLabel *activityNetLabel = nullptr;
    QLabel *updatedBadgeLabel = nullptr;
};

#endif // DASHBOARD_H
