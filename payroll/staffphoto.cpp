#include "staffphoto.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

StaffPhotoResult prepareStaffPhoto(const QString &path, QByteArray *png)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return StaffPhotoResult::Unreadable;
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
    if (it != m_entries.constEnd() && it->size == bytes.size())
        return it->pixmap;

    Entry entry;
    entry.size = bytes.size();
    QImage image;
    ++m_decoded;
    if (image.loadFromData(bytes))
        entry.pixmap = QPixmap::fromImage(
            image.scaled(m_side, m_side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_entries.insert(staffId, entry);
    return entry.pixmap;
}
