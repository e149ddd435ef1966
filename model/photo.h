#ifndef PHOTO_H
#define PHOTO_H

#include <QByteArray>

class QPixmap;

// A person's picture. Bytes read from a file are kept as they are and
// decoded on first use, so loading a game with photos costs no decoding.
// Reads like a pointer to the picture: null when there is none.
class Photo
{
public:
    Photo() = default;
    Photo(const Photo&) = delete;
    Photo& operator=(const Photo&) = delete;
    ~Photo();

    // Keeps the bytes; undecodable bytes give an empty picture when used.
    void setBytes(const QByteArray& bytes);
    // Takes ownership of the picture, which may be null; handing back the
    // picture already held keeps it.
    void setPixmap(QPixmap* pixmap);

    // The picture, decoded now if it hasn't been; null when there is none.
    QPixmap* pixmap() const;
    // Whether bytes wait to be decoded.
    bool isPending() const { return pending; }

    operator QPixmap*() const { return pixmap(); }
    QPixmap* operator->() const { return pixmap(); }
    QPixmap& operator*() const { return *pixmap(); }

private:
    QByteArray bytes;
    mutable QPixmap* decoded = nullptr;
    mutable bool pending = false;
};

#endif // PHOTO_H
