#include "backuprestore.h"

#include "app/placeholderpage.h"

BackupRestore::BackupRestore(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Backup & Restore"));
}

BackupRestore::~BackupRestore() = default;
