#ifndef CREDITNOTE_H
#define CREDITNOTE_H

#include <QWidget>

class CreditNote : public QWidget
{
    Q_OBJECT

public:
    explicit CreditNote(QWidget *parent = nullptr);
    ~CreditNote() override;
};

#endif // CREDITNOTE_H
