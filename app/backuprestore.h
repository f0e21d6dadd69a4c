#ifndef BACKUPRESTORE_H
#define BACKUPRESTORE_H

#include <QWidget>

class BackupRestore : public QWidget
{
    Q_OBJECT

public:
    explicit BackupRestore(QWidget *parent = nullptr);
    ~BackupRestore() override;
};

#endif // BACKUPRESTORE_H
