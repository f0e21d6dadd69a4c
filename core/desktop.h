#ifndef DESKTOP_H
#define DESKTOP_H

#include <QUrl>

// The browser and the default file viewer, reached only through here so that
// tests can see what would have been opened.
namespace Desktop {

class Handler
{
public:
    virtual ~Handler() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

void setHandler(Handler *handler);

// Opens a web link in the browser or a local file (file URL) in its viewer.
// False when nothing could be opened.
bool openUrl(const QUrl &url);
bool openFile(const QString &filePath);

} // namespace Desktop

#endif // DESKTOP_H
