#ifndef INVOICELIST_H
#define INVOICELIST_H

#include <QWidget>

class InvoiceList : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceList(QWidget *parent = nullptr);
    ~InvoiceList() override;
};

#endif // INVOICELIST_H
