#ifndef CUSTOMERPAGE_H
#define CUSTOMERPAGE_H

#include <QPoint>
#include <QWidget>

namespace Ui {
class CustomerPage;
}
class PartyListModel;
struct PartyListCards;

// The statement of the customer list's first page without a search.
QString customerListQuery();

// The customer register: list with live search, summary cards, add dialog.
class CustomerPage : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerPage(QWidget *parent = nullptr);
    ~CustomerPage() override;

signals:
    void customerSelected(int customerId);

public slots:
    void loadCustomersData();
    void openAddCustomerDialog();
    void filterCustomers(const QString &text);
    void refreshCustomers();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setupTable();
    // Reads the list and its cards, at least as far as the scroll value.
    void loadCustomers(int scrolledTo);
    void refreshSummaryCards(const PartyListCards &cards);

    Ui::CustomerPage *ui;
    PartyListModel *m_model = nullptr;
    QPoint m_hiddenAt; // where the list was scrolled when the page was left
};

#endif // CUSTOMERPAGE_H
