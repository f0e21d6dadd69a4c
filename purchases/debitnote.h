#ifndef DEBITNOTE_H
#define DEBITNOTE_H

#include <QWidget>

class DebitNote : public QWidget
{
    Q_OBJECT

public:
    explicit DebitNote(QWidget *parent = nullptr);
    ~DebitNote() override;
};

#endif // DEBITNOTE_H
