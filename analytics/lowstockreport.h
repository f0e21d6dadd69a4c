#ifndef LOWSTOCKREPORT_H
#define LOWSTOCKREPORT_H

#include <QWidget>

class QPushButton;
class QSpinBox;
class QTableView;
class LowStockModel;

// GST and non-GST products whose stock is below the threshold the user sets.
// The main window does not place this page.
class LowStockReport : public QWidget
{
    Q_OBJECT

public:
    explicit LowStockReport(QWidget *parent = nullptr);
    ~LowStockReport() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void scanLowStockItems();

private:
    void buildUi();
    void setupTable();

    QSpinBox *spinThreshold = nullptr;
    QPushButton *btnRefresh = nullptr;
    QTableView *tableLowStock = nullptr;
    LowStockModel *m_model = nullptr;
};

#endif // LOWSTOCKREPORT_H
