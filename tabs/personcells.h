#ifndef PERSONCELLS_H
#define PERSONCELLS_H

#include <QIcon>
#include <QList>
#include <QStringList>
#include <QVector>

class Person;
class TableWidget;

// The cells every table of licensed persons shares: the headers, the licence
// with its photo mark, and a row swap that keeps the icon columns as icons.
class PersonCells
{
public:
    // Entry 0 without photo, entry 1 with photo.
    static QList<QIcon> photoIcons();
    // A picture that can't be decoded counts as no photo.
    static bool hasPhoto(const Person* person);

    // Headers with their widths; the named columns' headers left-aligned.
    static void setColumns(TableWidget* table, const QStringList& headers, const QVector<int>& widths,
                           const QVector<int>& leftHeaders);
    // Column 1 the licence, column 2 the photo mark.
    static void writeLicense(TableWidget* table, int row, const Person* person, const QList<QIcon>& icons);
    // Exchanges the cells of two rows; the icon columns move as icons.
    static void swapCells(TableWidget* table, int rowA, int rowB, const QVector<int>& iconColumns);
};

#endif // PERSONCELLS_H
