/*
 * Owns one picture, held either as undecoded bytes or as a decoded pixmap.
 */
#include "photo.h"

#include <QPixmap>

Photo::~Photo()
{
    delete decoded;
}

void Photo::setBytes(const QByteArray& bytes)
{
    delete decoded;
    decoded = nullptr;
    this->bytes = bytes;
    pending = true;
}

void Photo::setPixmap(QPixmap* pixmap)
{
    // While bytes are pending, decoded is null; without the pending test, setting null would
    // return here and keep them.
    if (!pending && pixmap == decoded)
        return;
    bytes.clear();
    pending = false;
    delete decoded;
    decoded = pixmap;
}

QPixmap* Photo::pixmap() const
{
    if (pending) {
        decoded = new QPixmap;
        decoded->loadFromData(bytes);
        pending = false;
    }
    return decoded;
}
