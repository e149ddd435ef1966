#ifndef SHEETPRINTER_H
#define SHEETPRINTER_H

#include "errorbox.h"
#include "infobox.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QString>
#include <QVector>

#include <memory>

class Game;
class Penalty;
class Person;
class QFile;
class Referee;
class Settings;
class Team;
class TeamMember;

// Draws the official A4 game sheet of the open game into a PDF file: the
// user's copy, opened in the desktop's PDF application, or the copy that is
// uploaded to the federation. Positions are painter units of the printer in
// screen-resolution mode, from the top-left corner inside the margins; every
// computed position is truncated toward zero, and centring counts a fixed
// width per character instead of measuring a font, so the sheet looks the
// same whatever face stands in for its font. A text wider than its cell is
// drawn smaller inside it.
class SheetPrinter
{
public:
    SheetPrinter();
    SheetPrinter(const SheetPrinter&) = delete;
    SheetPrinter& operator=(const SheetPrinter&) = delete;

    // Writes pdf/<season>/<game number>[L].pdf and opens it, or says where it
    // was written when the desktop can't; nothing for a null game or one
    // without a handler.
    void printSheet(Game* game);
    // Writes pdf/<season>/<game number><yyyyMMddhhmmsszzz>.pdf and hands back
    // an unopened file on it, owned by the caller; null for a null game, one
    // without a handler, or when no whole PDF could be written.
    QFile* makeUploadPdf(Game* game);

private:
    // Everything of the game file that the sheet shows, read before drawing
    // starts; a failed read leaves the empty value.
    void readGameFile(Game* game);
    // A4, PDF, the sheet's margins, in screen-resolution mode.
    void preparePrinter();
    static QString folderOf(const Game* game);
    // Draws every page into the file; false unless the file holds a whole PDF.
    bool writeSheet(Game* game, const QString& fileName);
    static bool isWholePdf(const QString& fileName);
    static int pageCount(const Game* game);

    // The penalties that go on the sheet: the federation never sees the
    // local-only ones (the companion Major of a Match Penalty).
    static QVector<Penalty*> sheetPenalties(const Team* team);

    void drawSheetPage(Game* game, bool newPage);
    void drawSheetContent(Game* game);
    void drawImage(const QString& path, const QRectF& place);
    // cellRight: where the text's cell ends; a wider text is drawn smaller.
    void drawText(float x, float y, const QString& text, float cellRight = -1);

    // Header and bottom band.
    void drawHeader(Game* game);
    void drawOfficials(Game* game);
    void drawPeriodTable(const Team* team, const Settings* settings, float offset);
    void drawCentred(float x, float y, const QString& text);
    void drawRole(float x, float& y, const Person* person, const QString& label, float labelX, float cellRight);
    template <typename T>
    void drawRolePair(float x, float& y, const QMap<int, T*>& persons, const QString& label, float labelX,
                      float cellRight);
    void drawPerson(float x, float y, const Person* person, float cellRight);
    void drawNameLicense(float x, float y, const QString& name, int license, float cellRight);

    // Team block.
    void drawTeamFrame(float offset);
    void drawTeam(const Team* team, float offset);
    static QString numberText(const TeamMember* member);
    static QString timeText(float seconds);
    static QString numberOrRoleText(const TeamMember* member, const QMap<int, QString>* roles);
    static QString roleText(const QMap<int, QString>* roles, int type);

    QPen thinPen;
    QPen mediumPen;
    QPen thickPen;
    QFont headerFont;
    QFont numberFont;
    QFont titleFont;
    QFont textFont;
    QFont labelFont;
    QFont footerFont;
    QString footerDate;
    // Rebuilt after a write that failed: the PDF engine keeps the error of a
    // full disk and would write nothing into every later file.
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    ErrorBox errorBox;
    InfoBox infoBox;
    int pageIndex = 0;

    // Read of the game file before each run.
    QMap<QString, QString> header;
    bool offlineGame = false;
    int spectators = 0;
    // Loaded once, so that every page of a file shares one copy of each.
    QHash<QString, QImage> pictures;
};

#endif // SHEETPRINTER_H
