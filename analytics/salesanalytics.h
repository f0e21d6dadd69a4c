#ifndef SALESANALYTICS_H
#define SALESANALYTICS_H

#include <QWidget>

class SalesAnalytics : public QWidget
{
    Q_OBJECT

public:
    explicit SalesAnalytics(QWidget *parent = nullptr);
    ~SalesAnalytics() override;
};

#endif // SALESANALYTICS_H
