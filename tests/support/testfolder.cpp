/*
 * Moves the working folder, XDG_CONFIG_HOME, the QSettings user paths and the InstallSettings path
 * into a temporary directory, and puts the earlier values back on destruction. This state belongs
 * to the whole process, so two objects may overlap only if they end in reverse order.
 * writeInstallSettings closes the file before the reload, so the text is on disk by then.
 */
#include "testfolder.h"

#include "installsettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>

TestFolder::TestFolder()
    : previousFolder(QDir::currentPath())
    , previousConfigHome(qgetenv("XDG_CONFIG_HOME"))
    , previousIni(InstallSettings::path())
{
    QDir(dir.path()).mkpath(QStringLiteral("config"));
    QDir::setCurrent(dir.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configPath()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configPath());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configPath());
    InstallSettings::setPath(filePath(QStringLiteral("tavlon.ini")));
}

TestFolder::~TestFolder()
{
    // Runs before the member dir is destroyed, so the process has left the temporary directory
    // when that is removed.
    QDir::setCurrent(previousFolder);
    qputenv("XDG_CONFIG_HOME", previousConfigHome);
    const QString home = QFile::decodeName(previousConfigHome);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home);
    InstallSettings::setPath(previousIni);
}

QString TestFolder::path() const
{
    return dir.path();
}

QString TestFolder::filePath(const QString& name) const
{
    return QDir(dir.path()).absoluteFilePath(name);
}

QString TestFolder::configPath() const
{
    return filePath(QStringLiteral("config"));
}

void TestFolder::writeInstallSettings(const QString& iniText) const
{
    QFile file(filePath(QStringLiteral("tavlon.ini")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(iniText.toUtf8());
    file.close();
    InstallSettings::setPath(file.fileName());
    InstallSettings::reload();
}
