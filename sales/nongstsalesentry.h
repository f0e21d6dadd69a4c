#ifndef NONGSTSALESENTRY_H
#define NONGSTSALESENTRY_H

#include "sales/salescart.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

// Non-GST cash memos: each Save in the memo dialog posts one memo of one
// line; the page lists the memos saved since its screen was last cleared.
class NonGstSalesEntry : public QWidget
{
    Q_OBJECT

public:
    explicit NonGstSalesEntry(QWidget *parent = nullptr);
    ~NonGstSalesEntry() override;

    QString memoNumber() const { return currentMemoNo; }
    QString company() const { return companyName; }
    QString business() const { return businessType; }

public slots:
    void openNewMemoDialog();
    void on_btnSubmit_clicked();
    void removeCartItem();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void setupTable();
    void ensureSchema();
    void loadCompanyContext();
    void generateMemoNumber();
    void updateProfileLabels();
    void recalculateTotal();
    void updateTotalBadgeStyle();
    void appendMemoRow(const MemoCartLine &line);

    // The memos saved on this screen as typed lines; the table only shows them.
    QList<MemoCartLine> m_cart;

    QString currentMemoNo;
    QString companyName;
    QString businessType;

    QLabel *pageSubtitle = nullptr;
    QLabel *profileText = nullptr;
    QLabel *profileBusiness = nullptr;
    QPushButton *btnNewMemoTop = nullptr;
    QTableWidget *tableCart = nullptr;
    QLabel *txtGrand = nullptr;
    QPushButton *btnSubmit = nullptr;
};

#endif // NONGSTSALESENTRY_H
