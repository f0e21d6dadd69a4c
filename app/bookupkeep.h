#ifndef BOOKUPKEEP_H
#define BOOKUPKEEP_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QMainWindow;
class QThread;

// What start-up leaves to the time after the window is shown, so the window
// comes at once however large the books: the kept parts brought to their
// declarations (one transaction: all of it or nothing), each kept figure
// compared with its rows and the whole file's integrity checked, both on a
// connection of their own. Progress shows in the window's status bar; a step
// that fails tells the user once, and the pages go on reading the rows.
class BookUpkeep : public QObject
{
    Q_OBJECT

public:
    BookUpkeep(QMainWindow *window, const QString &databasePath, QObject *parent = nullptr);
    ~BookUpkeep() override;

    // Steps the start-up left undone before the window (one line each, with
    // its reason), told once with the upkeep's own failures: with the first
    // message the upkeep shows, or in a box of their own.
    void setEarlierFailures(const QStringList &failures) { m_earlier = failures; }

    // Begins once the event loop turns.
    void start();
    bool isFinished() const { return m_finished; }

    // The free bytes beside the books; a test may stand in for the disk.
    static void setFreeBytesForTest(qint64 bytes);

    // Compares the figure with its rows on a connection of its own, after
    // those already asked for, without a word in the status bar once the
    // start-up's upkeep is done.
    void recheck(const QString &name);

signals:
    void finished();

private:
    void prepare();
    void checkNextFigure();
    void figureCompared(const QString &name, int agreement, qint64 version);
    void checkSettlements();
    void checkIntegrity();
    void integrityChecked(const QStringList &problems);
    void showProgress(const QString &text);
    void finish();
    void tell(const QString &title, const QString &text);

    QPointer<QMainWindow> m_window;
    QString m_path;
    QStringList m_earlier;
    QStringList m_toCheck;
    qsizetype m_checked = 0;
    QThread *m_comparing = nullptr;
    QThread *m_integrity = nullptr;
    QThread *m_settlements = nullptr;
    bool m_finished = false;
    bool m_rechecking = false;
};

#endif // BOOKUPKEEP_H
