#ifndef STAFFPHOTO_H
#define STAFFPHOTO_H

#include <QByteArray>
#include <QHash>
#include <QPixmap>
#include <QString>

// The longer side of a stored staff photo at most: the largest place a photo
// is shown is the 250-pixel preview of the registration page.
constexpr int kStaffPhotoMaxSide = 256;

enum class StaffPhotoResult { Ok, Unreadable, NotEncoded };

// Reads an image file (upright as the camera meant it) and gives it back as
// PNG bytes, scaled smoothly with its aspect kept so that its longer side is
// at most kStaffPhotoMaxSide; a smaller image keeps its size. *png is
// changed only on success.
StaffPhotoResult prepareStaffPhoto(const QString &path, QByteArray *png);

// Thumbnails of stored photos by staff id, each photo decoded once while the
// cache lives: a member's thumbnail is kept while the stored bytes are the
// very same, so a later visit decodes only photos that changed. Null when the
// bytes are empty or not an image.
class QTableWidget;

// The rows of a table its viewport shows now (first > last when none):
// pages decode the photos of these rows only, and more as the user scrolls.
void visibleTableRows(const QTableWidget *table, int *first, int *last);

class StaffPhotoCache
{
public:
    explicit StaffPhotoCache(int side) : m_side(side) {}

    QPixmap thumbnail(int staffId, const QByteArray &bytes);
    void clear() { m_entries.clear(); }
    int decodedCount() const { return m_decoded; }

private:
    struct Entry
    {
        QByteArray bytes;
        QPixmap pixmap;
    };
    int m_side;
    int m_decoded = 0;
    QHash<int, Entry> m_entries;
};

#endif // STAFFPHOTO_H
