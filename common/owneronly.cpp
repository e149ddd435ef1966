#include "owneronly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool OwnerOnly::makePath(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(path).isDir())
        return true;
#ifdef Q_OS_UNIX
    const QString parent = QFileInfo(path).path();
    if (parent != path && !makePath(parent))
        return false;
    const QByteArray name = QFile::encodeName(path);
    // Made with the owner's bits only, so it is never open to others, then
    // set to exactly those: a umask may have taken some away.
    if (::mkdir(name.constData(), S_IRWXU) != 0)
        return errno == EEXIST && QFileInfo(path).isDir();
    ::chmod(name.constData(), S_IRWXU);
    return true;
#else
    return QDir().mkpath(path);
#endif
}

bool OwnerOnly::createFile(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno == EEXIST;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
    return true;
#else
    QFile file(path);
    if (file.exists())
        return true;
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
#endif
}
