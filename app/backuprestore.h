#ifndef BACKUPRESTORE_H
#define BACKUPRESTORE_H

#include <QWidget>

class QLabel;
class QPushButton;

// Backup, restore and delete-all of the database file, with a status card
// of the active file.
class BackupRestore : public QWidget
{
    Q_OBJECT

public:
    explicit BackupRestore(QWidget *parent = nullptr);
    ~BackupRestore() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btnBackup_clicked();
    void on_btnRestore_clicked();
    void on_btnDeleteAll_clicked();

private:
    void buildForm();
    void applyPageStyle();
    void refreshDatabaseStatus();

    QLabel *m_statusIcon = nullptr;
    QLabel *m_statusTitle = nullptr;
    QLabel *m_statusText = nullptr;
    QLabel *m_dbPathLabel = nullptr;
    QPushButton *m_btnBackup = nullptr;
    QPushButton *m_btnRestore = nullptr;
    QPushButton *m_btnDeleteAll = nullptr;
};

#endif // BACKUPRESTORE_H
