#ifndef TRANSACTION_H
#define TRANSACTION_H

#include <QSqlDatabase>
#include <QString>

#include <functional>

// A transaction on one connection, rolled back when it goes out of scope
// without a successful commit, so no early return leaves half a posting.
class DbTransaction
{
public:
    // Immediate takes the write lock when it begins, so that what is read
    // inside (the next document number, a month already paid) stays true
    // until the commit: another writer waits at its own begin instead of
    // reading the same.
    enum Begin { Deferred, Immediate };

    // logContext starts the warning logged when a rollback fails.
    explicit DbTransaction(QSqlDatabase db,
                           const QString &logContext = QStringLiteral("Transaction"));
    DbTransaction(QSqlDatabase db, Begin begin,
                  const QString &logContext = QStringLiteral("Transaction"));
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    bool begun() const { return m_begun; }
    QString beginError() const { return m_beginError; }
    // False when the transaction is not open. On a failed commit the
    // transaction is rolled back and errorText holds the connection's
    // error text from the commit.
    bool commit(QString *errorText = nullptr);
    void rollback();

    // Called on the connection after a transaction of this guard ends,
    // committed or rolled back: the keeper of the book's log writes it back
    // (a refused save gives its log room back).
    static void setAfterEnd(const std::function<void(QSqlDatabase db, bool committed)> &call);

private:
    QSqlDatabase m_db;
    QString m_logContext;
    bool m_begun = false;
    bool m_open = false;
    QString m_beginError;
};

#endif // TRANSACTION_H
