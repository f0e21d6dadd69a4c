#include "staffphoto.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTableWidget>

StaffPhotoResult prepareStaffPhoto(const QString &path, QByteArray *png)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A phone camera's photo (8000 x 6000 and more) is read already scaled:
    // decoded whole it would pass the image reader's allocation limit. The
    // size is the stored one; the camera's orientation turns it afterwards.
    const QSize stored = reader.size();
    if (stored.isValid() && (stored.width() > kStaffPhotoMaxSide || stored.height() > kStaffPhotoMaxSide))
        reader.setScaledSize(stored.scaled(kStaffPhotoMaxSide, kStaffPhotoMaxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return StaffPhotoResult::Unreadable;
    // A format that cannot tell its size before reading comes whole.
    if (image.width() > kStaffPhotoMaxSide || image.height() > kStaffPhotoMaxSide)
        image = image.scaled(kStaffPhotoMaxSide, kStaffPhotoMaxSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty())
        return StaffPhotoResult::NotEncoded;
    *png = bytes;
    return StaffPhotoResult::Ok;
}

QPixmap StaffPhotoCache::thumbnail(int staffId, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QPixmap();
    auto it = m_entries.constFind(staffId);
    if (it != m_entries.constEnd() && it->bytes == bytes)
        return it->pixmap;

    Entry entry;
    entry.bytes = bytes;
    QImage image;
    ++m_decoded;
    if (image.loadFromData(bytes))
        entry.pixmap = QPixmap::fromImage(
            image.scaled(m_side, m_side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_entries.insert(staffId, entry);
    return entry.pixmap;
}

void visibleTableRows(const QTableWidget *table, int *first, int *last)
{
    *first = 0;
    *last = -1;
    if (table->rowCount() == 0)
        return;
    const int top = table->rowAt(0);
    const int bottom = table->rowAt(table->viewport()->height() - 1);
    *first = top < 0 ? 0 : top;
    *last = bottom < 0 ? table->rowCount() - 1 : bottom;
}
