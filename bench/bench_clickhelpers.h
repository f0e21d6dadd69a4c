#ifndef BENCH_CLICKHELPERS_H
#define BENCH_CLICKHELPERS_H

#include <QAbstractButton>
#include <QWidget>

#include <functional>

// A refresh step that clicks the page's button of that object name.
inline std::function<void(QWidget *)> clickButton(const char *objectName)
{
    return [objectName](QWidget *page) {
        if (auto *b = page->findChild<QAbstractButton *>(QLatin1String(objectName)))
            b->click();
    };
}

#endif // BENCH_CLICKHELPERS_H
