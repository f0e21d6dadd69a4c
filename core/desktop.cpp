/*
 * Opens links and files through one replaceable handler, or through QDesktopServices while none is
 * set; the handler is not owned here.
 */
#include "desktop.h"

#include <QDesktopServices>

namespace Desktop {

namespace {
Handler *g_handler = nullptr;
}

void setHandler(Handler *handler) { g_handler = handler; }

bool openUrl(const QUrl &url)
{
    if (g_handler)
        return g_handler->openUrl(url);
    return QDesktopServices::openUrl(url);
}

bool openFile(const QString &filePath)
{
    return openUrl(QUrl::fromLocalFile(filePath));
}

} // namespace Desktop
