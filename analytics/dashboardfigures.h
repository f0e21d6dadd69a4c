#ifndef DASHBOARDFIGURES_H
#define DASHBOARDFIGURES_H

#include "books/money.h" // isNetLoss

#include <QString>

// The business at a glance, read afresh from the database on every refresh.
// Each amount is the paise of its rows read by the one rule of stored
// amounts, in rupees; the net is the paise of the three sums.
struct DashboardFigures
{
    bool online = false;
    double sales = 0;
    double purchases = 0;
    double expenses = 0;
    double net = 0;
    int customers = 0;
    int suppliers = 0;
    int products = 0;
    double stockValue = 0;
};

// Reads every figure over all time. A missing table or a failing statement
// counts 0; a closed connection gives online = false and nothing else.
DashboardFigures readDashboardFigures();

// A count with Indian digit grouping: 123456 reads 1,23,456.
QString formatCount(qint64 count);

#endif // DASHBOARDFIGURES_H
