#ifndef AGINGREPORT_H
#define AGINGREPORT_H

// How each customer's due splits by the age of its unpaid credit sales, read
// from the books without widgets. Receipts settle the oldest credit sales
// first (never a later sale; a receipt's leftover is dropped); the four
// amounts are then scaled so that they add up to the stored balance.

#include <QDate>
#include <QList>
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

// Each customer's oldest credit sale not wholly settled, what is unpaid of
// it, and each sale still unpaid with the sum so far, kept by the file so
// the aging reads one sum for the sales more than 90 days old and only the
// later sales. The file's own triggers drop a customer's rows as what the
// walk reads of its sales or receipts changes; the aging walks that
// customer again and keeps the result. Made once on a book of many years
// (start-up, and when receipts gain their customer); a part found missing,
// or kept in an older build's form, makes all of it anew (triggers of an
// older build alone are made anew, keeping what they kept); without it the
// aging walks every history, as before.
// With it whole, start-up also walks the customers with a due whose kept
// settlement a change dropped since the last aging (a sale or receipt dated
// back, a book changed by another program) and keeps the result, so the
// aging's first show reads kept figures only; elsewhere they are left to
// the aging. Customers whose walk has no kept form stay to the aging.
enum class DroppedCustomers { LeftToTheAging, WalkedNow };
void ensureKeptOpenCredit(DroppedCustomers dropped = DroppedCustomers::LeftToTheAging);

#endif // AGINGREPORT_H
