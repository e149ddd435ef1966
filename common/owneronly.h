#ifndef OWNERONLY_H
#define OWNERONLY_H

#include <QString>
#include <QStringList>

// Folders and files that the program makes hold names, birth dates, licences
// and photos, on a computer that several people log in to: a folder it
// creates is 0700 and a file it creates 0600, whatever the umask. What exists
// already keeps its mode until tighten is asked for it.
class OwnerOnly
{
public:
    // The folder and everything below it that others may reach (what an
    // earlier version made): folders become 0700, files 0600. Links are
    // neither followed nor changed. Each path changed, with its old mode
    // ("/w/logs/a.log (was 0644)").
    static QStringList tighten(const QString& folder);
    // Makes the folder and every missing folder above it; true when it is
    // there afterwards.
    static bool makePath(const QString& folder);
    // Creates the file, empty, unless it exists; true when it is there
    // afterwards. Writers that open it then keep its mode.
    static bool createFile(const QString& path);
};

#endif // OWNERONLY_H
