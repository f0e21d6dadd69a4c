#include "latin1literals.h"

#include <QTextStream>

// Run by the build over the source tree: any Latin-1 literal holding more
// than ASCII stops the build, named as file:line.
int main(int argc, char *argv[])
{
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: orviq_latin1check <source root>\n";
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    QStringList found;
    int files = 0;
    QString error;
    if (!Latin1Literals::scanTree(root, &found, &files, &error)) {
        err << error << '\n';
        return 2;
    }
    if (files == 0) {
        err << root << ": no sources found\n";
        return 2;
    }
    for (const QString &place : found)
        err << root << '/' << place
            << ": error: a Latin-1 literal holds more than ASCII; use QStringLiteral or u\"\"\n";
    return found.isEmpty() ? 0 : 1;
}
