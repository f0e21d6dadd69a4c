#ifndef AGINGREPORT_H
#define AGINGREPORT_H

// How each customer's due splits by the age of its unpaid credit sales, read
// from the books without widgets. Receipts settle the oldest credit sales
// first (never a later sale; a receipt's leftover is dropped); the four
// amounts are then scaled so that they add up to the stored balance.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

enum AgingBucket { Aging0To30, Aging31To60, Aging61To90, AgingOver90, AgingBucketCount };

// The bucket of a sale so many days old (a date after today is 0 days old).
AgingBucket agingBucketOf(int days);

struct AgingCustomer
{
    int id = 0;
    QString name;         // trimmed; "Unnamed Customer" when empty
    double balance = 0.0; // customers.opening_balance
    double buckets[AgingBucketCount] = {0.0, 0.0, 0.0, 0.0};
};

struct AgingReport
{
    enum Status { Loaded, NotConnected, QueryFailed };
    Status status = NotConnected;
    QList<AgingCustomer> customers; // highest balance first, then by name
    double total = 0.0;
    double warning = 0.0;  // 31 - 60 and 61 - 90 days
    double critical = 0.0; // 90+ days
    QString priorityName = QStringLiteral("None");
    double priorityAmount = 0.0; // the largest 90+ amount
};

// Every customer whose balance is above 0.000001, aged on the day given.
// The walks it makes for customers the file keeps no settlement of are kept.
AgingReport loadAgingReport(const QDate &today);

// The book keeps what the aging's walks made of each customer (the kept
// figure named openCreditFigureName()), so the aging reads one sum for the
// sales more than 90 days old and only the later sales; until the figure is
// ready the aging walks every history. Start-up walks the customers with a
// due whose settlement a change dropped since the last aging (every
// customer when the figure was just made) and keeps the result, so the
// aging's first show reads kept figures only. Customers whose walk has no
// kept form stay to the aging.
void keepSettlementsOfDueCustomers();

// The customers whose kept settlement is not what a walk of their rows
// keeps, read on db (a connection of its own, in one read): a change by
// another program that leaves the kept rows holding together. Customers
// with receipts left to the next aging are among them.
QList<int> customersKeptUnlikeTheirWalks(const QSqlDatabase &db);
// Forgets those customers' settlements; the next aging walks them. False
// when that could not be written.
bool forgetKeptSettlements(const QList<int> &customers);

#endif // AGINGREPORT_H
