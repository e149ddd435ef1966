#ifndef INSTALLSETTINGS_H
#define INSTALLSETTINGS_H

#include <QMap>
#include <QString>
#include <QVariant>

// The settings of this installation, read from one INI file: the federation's
// connection, the web addresses, the clubs whose officials may unlock and the
// constants of the code routines. Secrets among them are never logged or shown.
// The file is tavlon.ini in the working directory unless TAVLON_INI or
// setPath names another.
class InstallSettings
{
public:
    static void setPath(const QString& path);
    static QString path();

    // Reads the file again (tests that rewrite it).
    static void reload();

    static bool contains(const QString& key);
    static QString text(const QString& key, const QString& fallback = QString());
    static int number(const QString& key, int fallback);

    // Seconds that a statement of the program's windows waits for the
    // federation's answer (federation/readtimeout, 30 unless set; at least 1).
    static int federationReadTimeout();
    // Seconds that the replay keeps its connection and thread after the queue
    // has emptied (federation/replayidle, 60 unless set; 0 closes at once).
    static int replayIdleSeconds();

    // A constant of the code routines; throws SettingsException when the file
    // does not hold it as a whole number.
    static qint64 codeConstant(const QString& name);

private:
    static QMap<QString, QVariant> values();
};

#endif // INSTALLSETTINGS_H
