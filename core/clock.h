#ifndef CLOCK_H
#define CLOCK_H

#include <QDate>
#include <QDateTime>

// Today's date and the current time; tests may fix them.
namespace Clock {

QDate today();
QDateTime now();

void setNow(const QDateTime &fixed);
void reset();

} // namespace Clock

#endif // CLOCK_H
