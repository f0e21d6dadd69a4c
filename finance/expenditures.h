#ifndef EXPENDITURES_H
#define EXPENDITURES_H

#include <QWidget>

class Expenditures : public QWidget
{
    Q_OBJECT

public:
    explicit Expenditures(QWidget *parent = nullptr);
    ~Expenditures() override;
};

#endif // EXPENDITURES_H
