/*
 * Draws a game as an A4 PDF with one printer and one painter that serve run after run. Both entry
 * points read the header data through the game's handler, build a file name and hand over to
 * writeSheet, which draws pages until the longest list of goals or shown penalties is used up.
 * Each page repeats the frame, header, rosters and bottom band; pageIndex picks the goals and
 * penalties. The drawing methods take header, offlineGame, spectators, footerDate and pageIndex
 * from the object, so these must be set before the first page. Team A's block starts at height 0,
 * team B's at 445.
 */
#include "sheetprinter.h"

#include "clocksource.h"
#include "exceptions.h"
#include "game.h"
#include "gamehandler.h"
#include "goal.h"
#include "goaliechange.h"
#include "official.h"
#include "owneronly.h"
#include "penalty.h"
#include "player.h"
#include "referee.h"
#include "settings.h"
#include "team.h"
#include "teammember.h"
#include "timeout.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStaticText>
#include <QUrl>

#include <cmath>

namespace {
// Tied to the 22 rows that drawTeamFrame rules; changing one without the other puts texts off the
// lines or outside the block.
const int rowsPerPage = 22;
// What a text keeps clear of the line that ends its cell.
const float lineGap = 2;

const QString printFailed = QStringLiteral(
    "Gamesheet can't be generated.\nMake sure the previous generated pdf(s) is(are) closed and try again!\n\n"
    "If the problem persists make sure you have enough rights on the system.\n"
    "If you don't contact your system administrator!");
const QString uploadFailed = QStringLiteral("The gamesheet can't be generated.\nContact your system administrator!");

QPen blackPen(qreal width)
{
    return QPen(QBrush(Qt::black), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QFont sheetFont(int pointSize, int weight)
{
    return QFont(QStringLiteral("Segoe UI"), pointSize, weight, false);
}

// Up to six significant digits without trailing zeros: 1200 seconds give 20, 90 seconds give 1.5.
QString minutesText(float seconds)
{
    return QString::number(seconds / 60.0f, 'g', 6);
}

int trunc(float value)
{
    return int(value);
}
}

SheetPrinter::SheetPrinter()
    : thinPen(blackPen(0.5)),
      mediumPen(blackPen(0.75)),
      thickPen(blackPen(1.5)),
      headerFont(sheetFont(8, QFont::Light)),
      numberFont(sheetFont(11, QFont::Bold)),
      titleFont(sheetFont(9, QFont::DemiBold)),
      textFont(sheetFont(7, QFont::Light)),
      labelFont(sheetFont(6, QFont::Light)),
      footerFont(sheetFont(5, QFont::Light))
{
    preparePrinter();
}

// Replaces the printer with a new one, both at construction and after a run that left no whole
// PDF. It must not run while the painter is active, since it destroys the device being drawn on.
void SheetPrinter::preparePrinter()
{
    printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    // The sheet's coordinates count from the corner these margins leave, in units of the screen
    // resolution set above, so changing either one shifts or scales the whole drawing.
    printer->setPageMargins(QMarginsF(20, 7, 17, 10), QPageLayout::Millimeter);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
}

// ---------------------------------------------------------------- entry points

void SheetPrinter::printSheet(Game* game)
{
    if (!game || !game->handler)
        return;
    // Has to come before the file name, which depends on offlineGame.
    readGameFile(game);
    // Game 123 gives 123.pdf, or 123L.pdf when offline, so printing a game again writes to the
    // same file.
    const QString fileName = folderOf(game) + QString::number(game->gameNumber)
                             + (offlineGame ? QStringLiteral("L") : QString()) + QStringLiteral(".pdf");
    if (!writeSheet(game, fileName)) {
        errorBox.exec(printFailed);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
        infoBox.exec(QStringLiteral("Game sheet"),
                     QStringLiteral("No program could open the game sheet. It was written to:\n")
                         + QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()),
                     QMessageBox::Ok, QMessageBox::Ok);
}

// Returns an unopened file object that the caller must delete, or null when there is no game or
// handler or the PDF could not be written. Deleting the object leaves the file on disk.
QFile* SheetPrinter::makeUploadPdf(Game* game)
{
    if (!game || !game->handler)
        return nullptr;
    readGameFile(game);
    // The time down to the millisecond keeps this copy apart from the printed sheet and from
    // copies made at other moments.
    const QString fileName = folderOf(game) + QString::number(game->gameNumber)
                             + ClockSource::now().toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QStringLiteral(".pdf");
    if (!writeSheet(game, fileName)) {
        // A broken copy is nobody's to remove but ours.
        QFile::remove(fileName);
        errorBox.exec(uploadFailed);
        return nullptr;
    }
    return new QFile(fileName);
}

void SheetPrinter::readGameFile(Game* game)
{
    GameHandler* handler = game->handler;
    // The printer object outlives a game, so old values go first: a read that fails then shows as
    // empty or 0 and not as the previous game's data.
    header.clear();
    offlineGame = false;
    spectators = 0;
    // Each read on its own: one that fails leaves the others.
    try {
        header = handler->loadHeaderInfo();
    } catch (const Exceptions&) {
    }
    try {
        offlineGame = handler->isOfflineGame();
    } catch (const Exceptions&) {
    }
    try {
        spectators = handler->loadSpectators();
    } catch (const Exceptions&) {
    }
}

// Needs a game with a handler, which both callers check. The path starts at the working directory,
// not at the program's own folder, and ends in a slash so that a file name can be appended.
QString SheetPrinter::folderOf(const Game* game)
{
    const QString folder = QDir::currentPath() + QStringLiteral("/pdf/") + game->handler->season + QLatin1Char('/');
    // A folder that can't be made shows as the painter failing to begin.
    OwnerOnly::makePath(folder);
    return folder;
}

// Returns true only when the finished file passes isWholePdf. Exceptions from drawing are passed
// on after the painter has been ended, because a painter that is still active cannot begin again.
bool SheetPrinter::writeSheet(Game* game, const QString& fileName)
{
    printer->setOutputFileName(fileName);
    // The printer writes into the file as it finds it, so a new sheet is the
    // owner's alone and a sheet printed again keeps its mode.
    OwnerOnly::createFile(fileName);
    if (!painter.begin(printer.get()))
        return false;
    try {
        painter.setRenderHint(QPainter::Antialiasing);
        // Taken once per run, so that all pages carry the same time in their footer.
        footerDate = ClockSource::now().toString(QStringLiteral("yyyy-MM-dd - hh:mm"));
        pageIndex = 0;
        // Beginning the painter already opens the first page, so only later pages ask the printer
        // for a new one.
        drawSheetPage(game, false);
        const int pages = pageCount(game);
        // drawSheetPage raises pageIndex, which ends this loop: with 23 goals there are 2 pages,
        // and one is drawn here.
        while (pageIndex < pages)
            drawSheetPage(game, true);
    } catch (...) {
        // The printer is used again by the next run.
        painter.end();
        throw;
    }
    // A full disk lets begin and end both succeed on an empty file.
    if (painter.end() && isWholePdf(fileName))
        return true;
    preparePrinter();
    return false;
}

// Looks only at the two ends of the file, the PDF header and the end marker; what lies between is
// not checked.
bool SheetPrinter::isWholePdf(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // The size test also keeps the seek to size - 16 from going below zero.
    if (size < 16 || !file.read(5).startsWith("%PDF-"))
        return false;
    if (!file.seek(size - 16))
        return false;
    // Trimming drops a line break after the marker, which would otherwise make endsWith fail.
    return file.read(16).trimmed().endsWith("%%EOF");
}

// Counts the pages needed by the longest list of either team, rounding up: 22 entries give 1 page,
// 23 give (23 + 21) / 22 = 2. Empty lists or absent teams still give one page.
int SheetPrinter::pageCount(const Game* game)
{
    int longest = 0;
    for (const Team* team : {game->teamA, game->teamB}) {
        if (!team)
            continue;
        longest = qMax(longest, team->goals.size());
        longest = qMax(longest, sheetPenalties(team).size());
    }
    return qMax(1, (longest + rowsPerPage - 1) / rowsPerPage);
}

// Decides which penalties the sheet shows. The page count, the penalty rows and the period sums
// all go through here, so that they agree with each other. The pointers in the result still belong
// to the team.
QVector<Penalty*> SheetPrinter::sheetPenalties(const Team* team)
{
    QVector<Penalty*> shown;
    for (Penalty* penalty : team->penalties) {
        if (!penalty->noSync)
            shown.append(penalty);
    }
    return shown;
}

// ---------------------------------------------------------------- page frame

void SheetPrinter::drawSheetPage(Game* game, bool newPage)
{
    if (newPage)
        printer->newPage();
    // Without settings the pictures of template 0 are asked for. They are drawn before anything
    // else, so that lines and texts lie on top of them.
    const QString templateNumber = QString::number(game->settings ? game->settings->templateNumber : 0);
    drawImage(QStringLiteral(":/Images/watermark-") + templateNumber + QStringLiteral(".jpg"),
              QRectF(120, 274, 450, 450));
    drawImage(QStringLiteral(":/Images/Tavlon-") + templateNumber + QStringLiteral(".jpg"), QRectF(0, -3, 128, 64));

    painter.setPen(thickPen);
    painter.drawRect(QRect(QPoint(132, 0), QPoint(662, 63)));
    painter.drawLine(585, 0, 585, 64);
    painter.drawRect(QRect(QPoint(0, 954), QPoint(662, 1067)));
    for (int x : {224, 437})
        painter.drawLine(x, 954, x, 1068);
    for (int x : {291, 411})
        painter.drawLine(x, 954, x, 1048);
    for (int y : {978, 1013, 1048})
        painter.drawLine(224, y, 437, y);

    painter.setPen(thinPen);
    for (int y : {995, 1030})
        painter.drawLine(271, y, 437, y);
    painter.drawLine(271, 978, 271, 1048);
    // Lines at 310, 331, 351, 372 and 392 after cutting. Together with those at 291, 411 and 437
    // they make four period columns, then OT, PS and TOT.
    for (int k = 0; k < 5; ++k) {
        const int x = trunc(310.5f + 20.5f * k);
        painter.drawLine(x, 954, x, 1048);
    }
    // Six rows of 19 units on each side, the same step by which drawRole moves down; the two must
    // change together.
    for (int k = 0; k < 6; ++k) {
        const int y = 973 + 19 * k;
        painter.drawLine(0, y, 224, y);
        painter.drawLine(437, y, 663, y);
    }

    drawTeamFrame(0);
    drawTeamFrame(445);
    drawSheetContent(game);
    // Raised last, because drawTeam has just used it to pick this page's goals and penalties.
    ++pageIndex;
}

void SheetPrinter::drawSheetContent(Game* game)
{
    drawHeader(game);
    // A missing team leaves its block framed but empty.
    if (game->teamA)
        drawTeam(game->teamA, 0);
    if (game->teamB)
        drawTeam(game->teamB, 445);
    drawOfficials(game);
}

void SheetPrinter::drawImage(const QString& path, const QRectF& place)
{
    auto found = pictures.find(path);
    // A picture that can't be loaded is kept as a null image too, so it is tried once and then
    // left out of each page.
    if (found == pictures.end())
        found = pictures.insert(path, QImage(path));
    const QImage& image = found.value();
    if (!image.isNull())
        painter.drawImage(place, image);
}

// Places the text by its top left corner, cut to whole units. cellRight is the x of the line that
// closes the cell; a negative value turns fitting off. A text at 25 in a cell ending at 47 has 47
// - 2 - 25 = 20 units of room.
void SheetPrinter::drawText(float x, float y, const QString& text, float cellRight)
{
    // Names come from the federation: never read as markup.
    QStaticText staticText(text);
    staticText.setTextFormat(Qt::PlainText);
    const QPointF place(trunc(x), trunc(y));
    // A text wider than its cell is drawn smaller rather than over the
    // next one; the room ends short of the cell's line.
    const qreal room = cellRight - lineGap - place.x();
    const QFont font = painter.font();
    // Measured against the printer, since its resolution decides how wide a font of a given point
    // size comes out.
    const qreal width = QFontMetricsF(font, printer.get()).horizontalAdvance(text);
    // Without any room there is no size to scale to, so such a text is drawn as it is.
    if (cellRight < 0 || width <= room || room <= 0) {
        painter.drawStaticText(place, staticText);
        return;
    }
    QFont smaller = font;
    // A first guess in proportion: 40 units of text at 7 points with room for 20 go down to 3.5.
    // Glyph widths don't follow the size exactly, so the loop below takes off 5 percent at a time
    // until the text fits or the size is down to 1 point.
    smaller.setPointSizeF(font.pointSizeF() * room / width);
    while (smaller.pointSizeF() > 1 && QFontMetricsF(smaller, printer.get()).horizontalAdvance(text) > room)
        smaller.setPointSizeF(smaller.pointSizeF() * 0.95);
    painter.setFont(smaller);
    painter.drawStaticText(place, staticText);
    // Callers set a font once for many texts, so one narrow cell must not shrink those that
    // follow.
    painter.setFont(font);
}

// ---------------------------------------------------------------- header and bottom band

void SheetPrinter::drawHeader(Game* game)
{
    painter.setFont(headerFont);
    // One text serves two cells: its first ten characters are the date, and five characters from
    // index 11 are the time. A missing or short value gives empty text, as value, left and mid
    // accept both.
    const QString date = header.value(QStringLiteral("Date"));
    QString division = header.value(QStringLiteral("Division"));
    // Three periods of 1200 seconds add " (3x20)" to the division.
    if (game->settings)
        division += QStringLiteral(" (") + QString::number(game->settings->periods) + QLatin1Char('x')
                    + minutesText(game->settings->periodLength) + QLatin1Char(')');
    drawText(150, 12, QStringLiteral("Venue: ") + header.value(QStringLiteral("Location")), 320);
    drawText(320, 12, QStringLiteral("Date: ") + date.left(10), 475);
    drawText(475, 12, QStringLiteral("Start: ") + header.value(QStringLiteral("Start")).left(5), 585);
    drawText(150, 35, QStringLiteral("Division: ") + division, 320);
    drawText(320, 35, QStringLiteral("Time: ") + date.mid(11, 5), 475);
    drawText(475, 35, QStringLiteral("End: ") + header.value(QStringLiteral("End")).left(5), 585);
    drawText(607, 4, QStringLiteral("Game"), 663);
    drawText(602, 15, QStringLiteral("Number"), 663);

    painter.setFont(numberFont);
    const QString number = QString::number(game->gameNumber) + (offlineGame ? QStringLiteral("L") : QString());
    // Centres the number in its box by taking 7 units per character: 123 starts at (67.5 - 21) / 2
    // + 585.5 = 608.75, which is cut to 608.
    drawText((67.5f - 7.0f * number.size()) * 0.5f + 585.5f, 35, number, 663);
}

void SheetPrinter::drawOfficials(Game* game)
{
    // Passed by reference and moved one row down by each drawRole, so the order of the calls is
    // the order of the rows. A pair takes two rows even when nobody is in it. The right column
    // starts again from the top.
    float y = 957;
    drawRolePair(47, y, game->referees, QStringLiteral("Referee: "), 14, 224);
    drawRolePair(47, y, game->linesmen, QStringLiteral("Linesman: "), 7.5, 224);
    drawRolePair(47, y, game->supervisors, QStringLiteral("Supervisor: "), 3, 224);

    y = 957;
    drawRole(502, y, game->officialScorer, QStringLiteral("Official Scorer: "), 447, 663);
    drawRole(502, y, game->timekeeper, QStringLiteral("Timekeeper: "), 457, 663);
    // The second penalty timekeeper's row stays empty unless there are two.
    const QString penaltyLabel = QStringLiteral("Pen. Timekeeper: ");
    const QMap<int, Official*>& timekeepers = game->penaltyTimekeepers;
    drawRole(502, y, timekeepers.isEmpty() ? nullptr : timekeepers.first(), penaltyLabel, 440, 663);
    drawRole(502, y, timekeepers.size() == 2 ? timekeepers.last() : nullptr, penaltyLabel, 440, 663);
    drawRolePair(502, y, game->goalJudges, QStringLiteral("Goal Judge: "), 458, 663);

    const int periods = game->settings ? game->settings->periods : 0;
    for (int p = 1; p <= periods; ++p)
        drawText(298 + 20.5f * (p - 1), 960, QString::number(p));
    // Keeps the OT, PS and TOT heads over their ruled columns for up to four periods: with three
    // as with four, end is 380 and the heads start at 375, 395.5 and 414.
    const float end = 298 + 20.5f * qMax(periods, 4);
    drawText(end - 5, 960, QStringLiteral("OT"));
    drawText(end - 5 + 20.5f, 960, QStringLiteral("PS"));
    drawText(end - 5 + 20.5f + 18.5f, 960, QStringLiteral("TOT"));

    drawText(227, 960, QStringLiteral("Per period"), 291);
    drawText(227, 989, QStringLiteral("Goals"), 271);
    drawText(277, 980, QStringLiteral("A"));
    drawText(277, 998, QStringLiteral("B"));
    drawText(227, 1025, QStringLiteral("Penalties"), 271);
    drawText(277, 1016, QStringLiteral("A"));
    drawText(277, 1034, QStringLiteral("B"));
    drawText(227, 1053, QStringLiteral("Spectators: ") + QString::number(spectators), 437);

    painter.setFont(labelFont);
    // The number of periods and the overtime and penalty shot flags come from the settings;
    // without them the table keeps its heads but gets no figures.
    if (game->settings) {
        if (game->teamA)
            drawPeriodTable(game->teamA, game->settings, 0);
        if (game->teamB)
            drawPeriodTable(game->teamB, game->settings, 17.5);
    }

    painter.setFont(footerFont);
    drawText(0, 1070, QStringLiteral("Gamesheet generated with the Tavlon application on ") + footerDate);
}

// Fills one team's goal row and penalty row with the figures per period and their totals. The
// offset puts team B's rows 17.5 units below team A's.
void SheetPrinter::drawPeriodTable(const Team* team, const Settings* settings, float offset)
{
    // The model's sums, taken over the penalties that the sheet shows.
    Team shown(team->name, team->clubNumber, team->visiting);
    shown.penalties = sheetPenalties(team);
    // The lent penalties still belong to the real team, while a Team owns what it holds. Locals
    // are destroyed in reverse order, so this guard, declared after shown, empties the list before
    // shown goes, also when an exception leaves the method.
    struct Lend {
        Team& team;
        ~Lend() { team.penalties.clear(); }
    } lend{shown};

    const float goalsRow = 981.5f + offset;
    const float penaltiesRow = 1017.5f + offset;
    float x = 292;
    int goals = 0;
    float minutes = 0;
    for (int p = 1; p <= settings->periods; ++p) {
        const int g = team->goalsInPeriod(settings, p);
        const float m = shown.penaltyTimeInPeriod(settings, p) / 60.0f;
        goals += g;
        minutes += m;
        drawCentred(x, goalsRow, QString::number(g));
        drawCentred(x, penaltiesRow, QString::number(m, 'g', 6));
        x += 20;
    }
    // The overtime column keeps its place with fewer than four periods.
    for (int p = settings->periods; p < 4; ++p)
        x += 20;
    // With three periods x is 352 after the first loop, 372 after the second and 374 here, just as
    // with four.
    x += 2;
    if (settings->overtime) {
        // Overtime and penalty shots each add at most one goal to the total, since the team only
        // tells whether there is one.
        const int g = team->hasOvertimeGoal(settings) ? 1 : 0;
        const float m = shown.penaltyTimeInOvertime(settings) / 60.0f;
        goals += g;
        minutes += m;
        drawCentred(x, goalsRow, QString::number(g));
        drawCentred(x, penaltiesRow, QString::number(m, 'g', 6));
    }
    // Moves on even without overtime, so that the next figures keep their columns.
    x += 20;
    if (settings->penaltyShots) {
        const int g = team->hasPenaltyShotGoal(settings) ? 1 : 0;
        goals += g;
        drawCentred(x, goalsRow, QString::number(g));
        drawCentred(x, penaltiesRow, QStringLiteral("0"));
    }
    x += 22;
    drawCentred(x, goalsRow, QString::number(goals));
    drawCentred(x, penaltiesRow, QString::number(minutes, 'g', 6));
}

// Centres by estimate, taking 5 units per character in a column of 20.5: a text of two characters
// starts 5.25 to the right of x. Five or more characters start to the left of it.
void SheetPrinter::drawCentred(float x, float y, const QString& text)
{
    drawText((20.5f - 5.0f * text.size()) * 0.5f + x, y, text);
}

// Draws one labelled row and moves y to the next. Without a person the label stands alone, but the
// row is still used up.
void SheetPrinter::drawRole(float x, float& y, const Person* person, const QString& label, float labelX,
                            float cellRight)
{
    painter.setFont(labelFont);
    // The label's closing blank may reach the name, which starts at x.
    drawText(labelX, y, label, x + lineGap);
    painter.setFont(textFont);
    drawPerson(x, y, person, cellRight);
    y += 19;
}

// The map is sorted by key, so the lowest key gets the first row. The second row is filled only
// for exactly two entries: with one, last would repeat the first person, and with three or more it
// stays empty.
template <typename T>
void SheetPrinter::drawRolePair(float x, float& y, const QMap<int, T*>& persons, const QString& label, float labelX,
                                float cellRight)
{
    drawRole(x, y, persons.isEmpty() ? nullptr : persons.first(), label, labelX, cellRight);
    drawRole(x, y, persons.size() == 2 ? persons.last() : nullptr, label, labelX, cellRight);
}

void SheetPrinter::drawPerson(float x, float y, const Person* person, float cellRight)
{
    if (person)
        drawNameLicense(x, y, person->firstName + QLatin1Char(' ') + person->lastName, person->licenseNumber,
                        cellRight);
}

void SheetPrinter::drawNameLicense(float x, float y, const QString& name, int license, float cellRight)
{
    drawText(x, y, name + QStringLiteral(" (") + QString::number(license) + QLatin1Char(')'), cellRight);
}

// ---------------------------------------------------------------- team block

void SheetPrinter::drawTeamFrame(float offset)
{
    const int Y = trunc(offset);
    painter.setPen(thickPen);
    painter.drawRect(QRect(QPoint(0, Y + 64), QPoint(662, Y + 508)));
    painter.drawLine(0, Y + 100, 663, Y + 100);
    for (int x : {252, 427})
        painter.drawLine(x, Y + 64, x, Y + 445);
    painter.drawLine(0, Y + 445, 663, Y + 445);
    painter.drawLine(518, Y + 445, 518, Y + 509);
    painter.drawLine(518, Y + 463, 663, Y + 463);

    painter.setPen(thinPen);
    painter.drawLine(0, Y + 84, 663, Y + 84);
    // Draws 21 lines, which with the thick ones at 100 and 445 make 22 rows. The step of 15.5 is
    // the one by which drawTeam moves its texts.
    for (float y = offset + 117.5f; y < offset + 435; y += 15.5f)
        painter.drawLine(0, trunc(y), 663, trunc(y));
    // These lines, those at 252 and 427 and the right edge at 663 are the column ends listed in
    // drawTeam; a moved line has to be moved there as well.
    for (int x : {23, 47, 199, 286, 309, 355, 377, 400, 465, 491, 538, 577, 619})
        painter.drawLine(x, Y + 84, x, Y + 445);
    painter.drawLine(567, Y + 445, 567, Y + 509);

    painter.setPen(mediumPen);
    painter.drawLine(615, Y + 463, 615, Y + 509);

    painter.setPen(thinPen);
    // Split each half of the goalie box into a time cell and a number cell, at the same x values
    // that drawTeam uses for its split.
    for (int x : {597, 646})
        painter.drawLine(x, Y + 463, x, Y + 509);
    for (float y : {478.3f, 493.95f})
        painter.drawLine(567, trunc(offset + y), 663, trunc(offset + y));
}

void SheetPrinter::drawTeam(const Team* team, float Y)
{
    const QMap<int, QString>* roles = team->teamCodes;
    const QString letter = team->visiting ? QStringLiteral("B") : QStringLiteral("A");

    painter.setFont(titleFont);
    drawText(3, Y + 67,
             QStringLiteral("TEAM ") + letter + QStringLiteral(": ") + team->name + QStringLiteral(" (")
                 + QString::number(team->clubNumber) + QLatin1Char(')'),
             252);
    drawText(320, Y + 67, QStringLiteral("Goals"), 427);
    drawText(513, Y + 67, QStringLiteral("Penalties"), 663);

    painter.setFont(textFont);
    // Each head and each column's texts end at the next column's line.
    static const QVector<float> columnEnds = {23, 47, 199, 252, 286, 309, 355, 377, 400, 427, 465, 491, 538, 577, 619, 663};
    // Finds the first column end beyond x, so the list has to stay in rising order: 25 gives 47
    // and 255 gives 286. Past the last end it falls back to the sheet's right edge.
    const auto cellEnd = [](float x) {
        for (float end : columnEnds) {
            if (end > x)
                return end;
        }
        return 663.0f;
    };
    static const QVector<QPair<float, QString>> heads = {
        {3, QStringLiteral("Pos")},       {25, QStringLiteral("Nr")},        {49, QStringLiteral("Name")},
        {201, QStringLiteral("Lic")},     {255, QStringLiteral("Sit")},      {288, QStringLiteral("G")},
        {311, QStringLiteral("Time")},    {357, QStringLiteral("G")},        {379, QStringLiteral("A")},
        {402, QStringLiteral("A")},       {430, QStringLiteral("Time")},     {467, QStringLiteral("Nr")},
        {493, QStringLiteral("Duration")}, {540, QStringLiteral("Penalty")}, {579, QStringLiteral("Start")},
        {621, QStringLiteral("End")}};
    for (const auto& head : heads)
        drawText(head.first, Y + 87, head.second, cellEnd(head.first));

    float y = Y + 103;
    // The whole roster is drawn on each page, in the order of members.
    for (const Player* player : team->members) {
        drawText(3, y, roleText(roles, player->type), 23);
        drawText(25, y, QString::number(player->number), 47);
        drawText(49, y, player->toString(), 199);
        drawText(201, y, QString::number(player->licenseNumber), 252);
        y += 15.5f;
    }

    // Page index 1 starts at entry 22, so of 30 goals it shows entries 22 to 29, numbered 23 to
    // 30. A team whose list is shorter gets empty rows there.
    const int first = pageIndex * rowsPerPage;
    y = Y + 103;
    for (int i = first; i < team->goals.size() && i < first + rowsPerPage; ++i) {
        const Goal* goal = team->goals.at(i);
        drawText(255, y, goal->situation, 286);
        drawText(288, y, QString::number(i + 1), 309);
        drawText(311, y, timeText(goal->time), 355);
        drawText(357, y, numberText(goal->scorer), 377);
        drawText(379, y, numberText(goal->assist), 400);
        drawText(402, y, numberText(goal->secondAssist), 427);
        y += 15.5f;
    }

    const QVector<Penalty*> penalties = sheetPenalties(team);
    y = Y + 103;
    for (int i = first; i < penalties.size() && i < first + rowsPerPage; ++i) {
        const Penalty* penalty = penalties.at(i);
        // A penalty shot has a dash in place of its duration, start and end; its own time, player
        // and code are printed as for other penalties.
        const bool shot = penalty->type == Penalty::PenaltyShot;
        drawText(430, y, timeText(penalty->time), 465);
        drawText(467, y, numberOrRoleText(penalty->player, roles), 491);
        drawText(493, y, shot ? QStringLiteral("-") : minutesText(penalty->duration), 538);
        drawText(540, y, penalty->codeId, 577);
        drawText(579, y, shot ? QStringLiteral("-") : timeText(penalty->timeIn), 619);
        drawText(621, y, shot ? QStringLiteral("-") : timeText(penalty->timeOut), 663);
        y += 15.5f;
    }

    drawText(33, Y + 447, QStringLiteral("Coach:"), 67);
    drawText(3, Y + 447 + 15.65f, QStringLiteral("Team officials:"), 67);
    for (int r = 0; r < 4; ++r) {
        const float rowY = Y + 447 + 15.5f * r;
        // The coach is held apart from the places, so row 0 takes the coach and rows 1 to 3 take
        // places 0 to 2, while the right column takes 3 to 6. Beyond the end of the vector value
        // gives null, and the name stays blank.
        const TeamMember* left = r == 0 ? team->coach : team->officialPlaces.value(r - 1);
        drawText(67, rowY, QLatin1Char('(') + roleText(roles, Person::Coach + r) + QLatin1Char(')'), 89);
        drawPerson(89, rowY, left, 293);
        drawText(293, rowY, QLatin1Char('(') + roleText(roles, 7 + r) + QLatin1Char(')'), 315);
        drawPerson(315, rowY, team->officialPlaces.value(3 + r), 518);
    }

    drawText(521, Y + 447, QStringLiteral("Time-out"), 567);
    // The sheet has one cell for this, so only the first time-out is printed.
    if (!team->timeOuts.isEmpty())
        drawText(570, Y + 447, timeText(team->timeOuts.first()->time), 663);

    drawText(529, Y + 463.5f, QStringLiteral("Goalies"), 567);
    const float goalieRows[] = {463.5f, 479, 494.5f};
    // Fills three rows of two, left before right: change 3 goes into the right half of the second
    // row, at 479. Changes after the sixth are not printed.
    for (int i = 0; i < team->goalieChanges.size() && i < 6; ++i) {
        const GoalieChange* change = team->goalieChanges.at(i);
        // The time and the goalie going in, each in its own cell.
        const float x = i % 2 == 0 ? 570 : 618;
        const float split = i % 2 == 0 ? 597 : 646;
        drawText(x, Y + goalieRows[i / 2], timeText(change->time), split);
        drawText(split + 2, Y + goalieRows[i / 2], numberText(change->goalieIn), i % 2 == 0 ? 615 : 663);
    }
}

// Null gives empty text, so a goal without assists leaves those cells blank.
QString SheetPrinter::numberText(const TeamMember* member)
{
    return member ? QString::number(member->number) : QString();
}

// A negative time prints as nothing. Minutes are not turned into hours: 3725 seconds give 62:05.
QString SheetPrinter::timeText(float seconds)
{
    if (seconds < 0)
        return QString();
    const int t = trunc(seconds);
    return QStringLiteral("%1:%2").arg(t / 60, 2, 10, QLatin1Char('0')).arg(t % 60, 2, 10, QLatin1Char('0'));
}

// The member must not be null. One without a shirt number, such as a team official, is shown by
// the role text of its type.
QString SheetPrinter::numberOrRoleText(const TeamMember* member, const QMap<int, QString>* roles)
{
    if (member->number > 0)
        return QString::number(member->number);
    return roleText(roles, member->type);
}

// A missing map and a type that is not in it both give empty text.
QString SheetPrinter::roleText(const QMap<int, QString>* roles, int type)
{
    return roles ? roles->value(type) : QString();
}
