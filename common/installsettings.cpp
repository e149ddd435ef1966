/*
 * Reads the INI file once into a map and answers lookups from it until setPath or reload clears
 * the loaded flag; the next lookup then reads the file again. The typed getters go through text
 * and so through values, and one mutex guards the path, the flag and the map.
 */
#include "installsettings.h"

#include "errorcodes.h"
#include "settingsexception.h"

#include <QDir>
#include <QMutex>
#include <QSettings>

namespace {
QMutex settingsMutex;
QString chosenPath;
bool loaded = false;
QMap<QString, QVariant> cache;
}

void InstallSettings::setPath(const QString& path)
{
    QMutexLocker lock(&settingsMutex);
    chosenPath = path;
    loaded = false;
}

QString InstallSettings::path()
{
    QMutexLocker lock(&settingsMutex);
    // A path given to setPath wins over the environment; setting an empty one gives the choice
    // back to it.
    if (!chosenPath.isEmpty())
        return chosenPath;
    const QString fromEnvironment = qEnvironmentVariable("TAVLON_INI");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::current().absoluteFilePath(QStringLiteral("tavlon.ini"));
}

void InstallSettings::reload()
{
    QMutexLocker lock(&settingsMutex);
    loaded = false;
}

QMap<QString, QVariant> InstallSettings::values()
{
    // Asked for before locking: path takes the same mutex, which is not recursive, so calling it
    // under the lock would deadlock.
    const QString file = path();
    QMutexLocker lock(&settingsMutex);
    if (!loaded) {
        cache.clear();
        QSettings ini(file, QSettings::IniFormat);
        for (const QString& key : ini.allKeys())
            cache.insert(key, ini.value(key));
        // Set even if the file was missing or empty: lookups then give their fallbacks until
        // setPath or reload.
        loaded = true;
    }
    return cache;
}

bool InstallSettings::contains(const QString& key)
{
    return values().contains(key);
}

QString InstallSettings::text(const QString& key, const QString& fallback)
{
    const QMap<QString, QVariant> all = values();
    const auto it = all.constFind(key);
    if (it == all.constEnd())
        return fallback;
    // A value with commas reads as a list.
    if (it->type() == QVariant::StringList)
        return it->toStringList().join(QLatin1Char(','));
    return it->toString();
}

int InstallSettings::number(const QString& key, int fallback)
{
    bool ok = false;
    // A missing key reads as empty text, which fails to parse just as "30s" does, so both give the
    // fallback.
    const int value = text(key).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

int InstallSettings::federationReadTimeout()
{
    return qMax(1, number(QStringLiteral("federation/readtimeout"), 30));
}

int InstallSettings::replayIdleSeconds()
{
    return qMax(0, number(QStringLiteral("federation/replayidle"), 60));
}

qint64 InstallSettings::codeConstant(const QString& name)
{
    bool ok = false;
    const QString raw = text(QStringLiteral("codes/") + name).trimmed();
    qint64 value = raw.toLongLong(&ok, ErrorCode::General);
    if (!ok)
        throw SettingsException(QStringLiteral("The code settings of this installation are missing or invalid (")
                                    + name + QStringLiteral(")! Please contact the system administrator."),
                                ErrorCode::General);
    return value;
}
