/*
 * Creates folders and files closed to group and others, and narrows the modes of those that exist.
 * On Unix, makePath climbs to the nearest existing folder and makes the missing ones on the way
 * back down, createFile makes an empty file in one exclusive open, and tighten walks a tree and
 * returns what it changed. Elsewhere modes are left alone: the first two just create, and tighten
 * returns an empty list.
 */
#include "owneronly.h"

#include <QDir>
#include <QDirIterator>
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
    // Parents come first, since mkdir makes one level. The recursion ends at an existing folder,
    // or at the root, which is its own parent.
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
    // O_EXCL makes the test and the creation one step, so a path that exists is never opened or
    // emptied here; EEXIST counts as success.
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

QStringList OwnerOnly::tighten(const QString& folder)
{
    QStringList changed;
#ifdef Q_OS_UNIX
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList paths{root};
    QDirIterator below(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    // The whole list is gathered before the first chmod, so the walk doesn't run over a tree whose
    // modes are changing.
    while (below.hasNext())
        paths << below.next();
    for (const QString& path : paths) {
        const QByteArray name = QFile::encodeName(path);
        struct stat found;
        // lstat describes a link itself, which the type test below then skips; entries of other
        // owners are passed over.
        if (::lstat(name.constData(), &found) != 0 || found.st_uid != ::geteuid())
            continue;
        const bool isFolder = S_ISDIR(found.st_mode);
        if (!isFolder && !S_ISREG(found.st_mode))
            continue;
        // For example, 0644 has bits for group and others and becomes 0600, while 0400 has none
        // and is left.
        const mode_t mode = found.st_mode & 07777;
        // Only what others may reach: a file its owner made read-only stays so.
        if ((mode & (S_IRWXG | S_IRWXO | S_ISUID | S_ISGID | S_ISVTX)) == 0)
            continue;
        if (::chmod(name.constData(), isFolder ? S_IRWXU : S_IRUSR | S_IWUSR) == 0)
            changed << path + QStringLiteral(" (was %1)").arg(mode, 4, 8, QLatin1Char('0'));
    }
#else
    Q_UNUSED(folder)
#endif
    return changed;
}
