#ifndef PAGESESSION_H
#define PAGESESSION_H

// What a page test sets up around each test function (or the whole case),
// and the small readers those tests share.

#include "core/clock.h"
#include "testsupport.h"

#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QObject>
#include <QString>

// A fresh book, scripted boxes and printing, and the clock fixed at now; the
// real clock again at the end.
struct PageSession
{
    explicit PageSession(const QDateTime &now) { Clock::setNow(now); }
    ~PageSession() { Clock::reset(); }
    PageSession(const PageSession &) = delete;
    PageSession &operator=(const PageSession &) = delete;

    TestDatabase db;
    ScriptedPrompts prompts;
    ScriptedPrinting printing;
};

// The child of root with that object name; a missing one is named in the log
// (the test then fails on the null it gets).
template<typename T>
T *findNamed(const QObject *root, const char *name)
{
    T *found = root ? root->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!found)
        qWarning() << "missing widget" << name;
    return found;
}

// A written file's bytes; empty when it cannot be read.
inline QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#endif // PAGESESSION_H
