#ifndef OUTSTANDINGREPORT_H
#define OUTSTANDINGREPORT_H

#include <QWidget>

class OutstandingReport : public QWidget
{
    Q_OBJECT

public:
    explicit OutstandingReport(QWidget *parent = nullptr);
    ~OutstandingReport() override;
};

#endif // OUTSTANDINGREPORT_H
