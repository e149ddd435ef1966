/*
 * Registers the object's record slot, by its name, with QDesktopServices for three schemes and
 * removes it in the destructor; addresses gather in urls.
 */
#include "urlrecorder.h"

#include <QDesktopServices>

namespace {
const char* const schemes[] = {"http", "https", "file"};
}

UrlRecorder::UrlRecorder()
{
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "record");
}

UrlRecorder::~UrlRecorder()
{
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void UrlRecorder::record(const QUrl& url)
{
    urls.append(url);
}
