#ifndef AGINGREPORT_H
#define AGINGREPORT_H

// How each customer's due splits by the age of its unpaid credit sales, read
// from the rows without widgets. Every amount is read into paise by the one
// rule (books/money.h storedPaise). Receipts settle the oldest credit sales
// first (never a later sale; a receipt's leftover is dropped); the four
// amounts are then scaled to whole paise that add up to the stored balance.

#include <QDate>
#include <QList>
#include <QString>

enum AgingBucket { Aging0To30, Aging31To60, Aging61To90, AgingOver90, AgingBucketCount };

// The bucket of a sale so many days old (a date after today is 0 days old).
AgingBucket agingBucketOf(int days);

// Amounts in paise.
struct AgingCustomer
{
    int id = 0;
    QString name;      // trimmed; "Unnamed Customer" when empty
    qint64 balance = 0; // customers.opening_balance
    qint64 buckets[AgingBucketCount] = {0, 0, 0, 0};
};

struct AgingReport
{
    enum Status { Loaded, NotConnected, QueryFailed };
    Status status = NotConnected;
    QList<AgingCustomer> customers; // highest balance first, then by name
    // Sums of the customers' amounts as listed, in paise.
    qint64 total = 0;
    qint64 warning = 0;  // 31 - 60 and 61 - 90 days
    qint64 critical = 0; // 90+ days
    QString priorityName = QStringLiteral("None");
    qint64 priorityAmount = 0; // the largest 90+ amount
};

// Every customer whose balance is above 0 paise, aged on the day given.
AgingReport loadAgingReport(const QDate &today);

#endif // AGINGREPORT_H
