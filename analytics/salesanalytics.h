/*
 * Declares a page whose private slot computeMovementAnalysis refreshes the cards, the status and
 * the list in one go; the other private methods build the page or write one part of that result.
 */
#ifndef SALESANALYTICS_H
#define SALESANALYTICS_H

#include <QWidget>

#include "core/statuschip.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class FigureTableModel;

// Fast-moving products against dead stock: counts, the capital blocked in
// unsold stock, the best seller and the products of the chosen view.
class SalesAnalytics : public QWidget
{
    Q_OBJECT

public:
    explicit SalesAnalytics(QWidget *parent = nullptr);
    ~SalesAnalytics() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void computeMovementAnalysis();

private:
    void buildUi();
    void setupTable();
    // blocked is in paise, the other numbers are product counts.
    void showSummary(int total, int fast, int dead, qint64 blocked, const QString &top);
    void setStatus(const QString &text, StatusChip chip);
    void setViewLooks(bool fastView);
    void showShown(bool fastView, int shown);

    QComboBox *cmbVelocityFilter = nullptr;
    QPushButton *btnAnalyze = nullptr;
    QLabel *lblTotalProducts = nullptr;
    QLabel *lblFastMoving = nullptr;
    QLabel *lblDeadStock = nullptr;
    QLabel *lblBlockedCapital = nullptr;
    QLabel *lblTopProduct = nullptr;
    QLabel *lblFilterInfo = nullptr;
    QLabel *lblStatus = nullptr;
    QTableView *tableAnalytics = nullptr;
    // Child of the page, null until setupTable; the table view only refers to it.
    FigureTableModel *m_model = nullptr;
};

#endif // SALESANALYTICS_H
