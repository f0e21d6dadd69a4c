#ifndef GSTR1REPORT_H
#define GSTR1REPORT_H

#include <QWidget>

class GSTR1Report : public QWidget
{
    Q_OBJECT

public:
    explicit GSTR1Report(QWidget *parent = nullptr);
    ~GSTR1Report() override;
};

#endif // GSTR1REPORT_H
