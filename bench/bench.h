#ifndef ORVIQ_BENCH_H
#define ORVIQ_BENCH_H

#include <QString>

#include <functional>

// A benchmark case: fills its own database (already open as the default
// connection, core tables created) and reports what it timed.
struct BenchCase
{
    QString name;
    std::function<void()> run;
};

// Registers a case at start-up; each case gets a fresh database file.
struct BenchRegistrar
{
    BenchRegistrar(const QString &name, std::function<void()> run);
};

// Prints one timing line: "<case>: <what> <ms> ms".
void reportTiming(const QString &what, qint64 milliseconds);

#endif // ORVIQ_BENCH_H
