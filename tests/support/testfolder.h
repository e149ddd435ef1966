#ifndef TESTFOLDER_H
#define TESTFOLDER_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh working folder and user-settings path for one test case: games/,
// logs/, pdf/ and tavlon.ini of the code under test land in it, and QSettings
// (the preferences) read and write under its config/ folder. Everything goes
// when the object goes; the previous working folder comes back.
//
//     void init()    { folder.reset(new TestFolder); }
//     void cleanup() { folder.reset(); }
//     ...
//     folder->writeInstallSettings("[web]\nsite=http://127.0.0.1\n");
//
// The log of the run stays in the folder where its first line was written.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    QString path() const;
    QString filePath(const QString& name) const;
    QString configPath() const;

    // Writes tavlon.ini here and points InstallSettings at it.
    void writeInstallSettings(const QString& iniText) const;

private:
    QTemporaryDir dir;
    QString previousFolder;
    QByteArray previousConfigHome;
    QString previousIni;
};

#endif // TESTFOLDER_H
