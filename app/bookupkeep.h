#ifndef BOOKUPKEEP_H
#define BOOKUPKEEP_H

#include "bookfile/bookmend.h"
#include "bookfile/savedvouchers.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QMainWindow;
class QThread;

// What start-up leaves to the time after the window is shown: the steps it
// could not do, told once, and the whole file's check on a connection of
// its own, which no save waits for and a close stops at once. An index
// found to disagree with its table is made again in place; other damage outside
// the rows is mended by making the books again from their rows, after which
// the program is started again; damage to the rows is told with the
// vouchers saved since the start, which a restore of the last backup would
// lose, and the window closes.
class BookUpkeep : public QObject
{
    Q_OBJECT

public:
    BookUpkeep(QMainWindow *window, const QString &databasePath, QObject *parent = nullptr);
    ~BookUpkeep() override;

    // Steps the start-up left undone (one line each, with its reason).
    void setEarlierFailures(const QStringList &failures) { m_earlier = failures; }
    // The voucher tables' last rows as start-up found them.
    void setSavedSince(const VoucherMarks &marks) { m_saved = marks; }
    // Whether the file is checked: only a book with its write-ahead log lets
    // every save go on while the whole file is read.
    void setFileChecked(bool checked) { m_fileChecked = checked; }

    // Begins once the event loop turns.
    void start();

    // Tests widen the moment between the check taking its connection and
    // its statement starting, where a close may come.
    static void setCheckPauseForTest(int ms);
    bool isFinished() const { return m_finished; }

signals:
    void finished();

private:
    void tellEarlierFailures();
    void checkIntegrity();
    void integrityChecked(const QStringList &problems);
    bool mendIndexes(const QStringList &problems);
    bool mendFromRows(const QStringList &problems);
    void showProgress(const QString &text);
    void waitForCheck();
    void stopCheck();
    void finish();

    QPointer<QMainWindow> m_window;
    QString m_path;
    QStringList m_earlier;
    VoucherMarks m_saved;
    QThread *m_integrity = nullptr;
    std::shared_ptr<class CheckStop> m_check;
    bool m_fileChecked = true;
    bool m_mendTried = false;
    BookMend m_mend;
    bool m_finished = false;
};

#endif // BOOKUPKEEP_H
