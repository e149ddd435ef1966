/*
 * Prints game sheets to PDF and checks the result from the outside, through the text and pixels
 * that the poppler command line tools read back. Each test gets a fresh game in init, changes it,
 * calls render and then compares the words kept from one page with positions given in sheet units.
 * Geometry turns those units into points for text and into pixels for lines, so both checks share
 * one coordinate system. Other tests cover file names, opened files, failed writes and the queued
 * upload. The clock is fixed before the first test, because file names and the footer contain the
 * time.
 */
#include "clocksource.h"
#include "databaseexception.h"
#include "expect.h"
#include "logger.h"
#include "modalanswerer.h"
#include "sheetprintgame.h"
#include "sheetprinter.h"
#include "testfolder.h"
#include "urlrecorder.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Coordinates are in points from the page's top-left corner, as pdftotext reports them. Most
// checks use just x and y; the far corner serves textsInsideCells, which needs the whole box.
struct Word {
    QString text;
    double x;
    double y;
    double right = 0;
    double bottom = 0;
};

// Runs a tool to its end and returns what it wrote to standard output. A tool that can't start,
// takes longer than 30 seconds or exits with a code other than 0 gives a null string, so callers
// see a failure as missing output and not as an error.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A failed pdfinfo call or output without a Pages line leaves the capture empty, and toInt makes 0
// of it. No test expects 0 pages, so such a failure still shows up in the comparison.
int pageCount(const QString& pdf)
{
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

QString unescape(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // The ampersand has to come last. Text that really reads "&lt;" arrives as "&amp;lt;"; with
    // the ampersand replaced first it would become "&lt;" and then wrongly "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // The font's ligatures ("ffi") back to their letters.
    return text.normalized(QString::NormalizationForm_KC);
}

// The words of one page with the top-left corner of each, in points.
QVector<Word> wordsOf(const QString& pdf, int page)
{
    // Passing the same number as first and last page limits the output to that page, and the final
    // "-" sends it to standard output, where run collects it.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page),
                                                            QStringLiteral("-l"), QString::number(page),
                                                            QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The text group may exclude "<" because the tool escapes that character inside a word. Groups
    // 1 to 4 are the box, group 5 is the text that still has to go through unescape.
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QVector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({unescape(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

// Where the sheet's units land: its printer's resolution and the corner
// inside the margins (left 20 mm, top 7 mm of an A4 page).
struct Geometry {
    // Units equal device pixels of a printer at screen resolution, counted from the printable
    // area's corner. The constructor sets up a printer of its own just to ask for these values, so
    // its margins, page size and resolution mode have to match the ones the sheet is printed with;
    // otherwise every expected position shifts.
    double resolution = 0;
    QPointF origin;

    Geometry()
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setPageMargins(QMarginsF(20, 7, 17, 10), QPageLayout::Millimeter);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        resolution = printer.resolution();
        origin = printer.pageRect(QPrinter::DevicePixel).topLeft();
    }
    // A point is 1/72 inch, so the pixel position is scaled by 72 over the resolution. At a
    // resolution of 96, for example, 100 pixels are 75 points.
    double ptX(double unit) const { return (origin.x() + unit) * 72.0 / resolution; }
    double ptY(double unit) const { return (origin.y() + unit) * 72.0 / resolution; }
    // Pixel positions need no scaling, because frame renders the page at the printer's own
    // resolution. The fraction is cut off, which the 2 pixel tolerance in checkRun absorbs.
    int pxX(double unit) const { return int(origin.x() + unit); }
    int pxY(double unit) const { return int(origin.y() + unit); }
};

}

// Holds the state that the test functions share. init and cleanup replace the folder and the game
// around each function, while the geometry and the printer live as long as the test object. The
// text helpers look at the words of the last page read, so a test has to fill them through render
// or wordsOf first.
class SheetPrinterTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    Geometry geometry;
    std::unique_ptr<SheetPrintGame> sheet;
    // One printer serves all test functions on purpose or not, so anything a run left behind in it
    // would reach the next one; failedWrite and closedGameFile check directly that it can be used
    // again.
    SheetPrinter printer;
    QString pdf;
    QVector<Word> words;

    // Needs a living sheet, since the season comes from its handler, and follows the current
    // directory. The result ends in a slash; failedWrite cuts that off when it needs the folder's
    // own name.
    QString seasonFolder() const { return QDir::currentPath() + "/pdf/" + sheet->fixture->handler->season + "/"; }

    // Writes the upload copy and keeps its words of the given page.
    bool render(int page = 1)
    {
        // The caller owns the returned QFile, and deleting the object leaves the file on disk,
        // which is why pdf can still be handed to the tools after this method returns.
        std::unique_ptr<QFile> file(printer.makeUploadPdf(sheet->game));
        if (!file)
            return false;
        pdf = file->fileName();
        words = wordsOf(pdf, page);
        // A page without a single word counts as a failure too, so a pdftotext call that went
        // wrong is not mistaken for an empty sheet.
        return !words.isEmpty();
    }

    // The words of the text, the first with its top-left corner at the unit
    // position (within 1.5 pt), each next the nearest to the right on its line.
    QString findText(const QString& text, double x, double y) const
    {
        // The text must hold at least one word, because the first part is read without a check.
        // Splitting at blanks matches how pdftotext delivers the page, word by word.
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // An empty result means success; otherwise the string says what was found instead, so
        // tests can pass it straight on as the failure message.
        double left = geometry.ptX(x);
        const double top = geometry.ptY(y);
        const Word* found = nullptr;
        for (const Word& w : words) {
            if (w.text == parts.first() && qAbs(w.x - left) <= 1.5 && qAbs(w.y - top) <= 1.5)
                found = &w;
        }
        if (!found) {
            // Nothing matched, so words within 30 points sideways and 4 points up or down are
            // listed. A text that merely moved a little then shows its real position in the
            // message.
            QString near;
            for (const Word& w : words) {
                if (qAbs(w.y - top) <= 4 && qAbs(w.x - left) <= 30)
                    near += QStringLiteral(" '%1'@(%2,%3)").arg(w.text).arg(w.x).arg(w.y);
            }
            return QStringLiteral("'%1' not at %2,%3 (pt %4,%5); near:%6")
                .arg(parts.first()).arg(x).arg(y).arg(left).arg(top).arg(near);
        }
        left = found->x;
        // The search always takes the closest word to the right and then compares it, so an extra
        // word in between fails. "Venue: Date:" for example only matches when no venue is printed
        // between the two. Words after the last part are not looked at.
        for (int i = 1; i < parts.size(); ++i) {
            const Word* next = nullptr;
            for (const Word& w : words) {
                // The line is judged by the first word's top edge, within 1 point. The 0.1 added
                // to the left edge keeps the current word from being found as its own successor.
                if (qAbs(w.y - found->y) <= 1.0 && w.x > left + 0.1 && (!next || w.x < next->x))
                    next = &w;
            }
            if (!next || next->text != parts.at(i))
                return QStringLiteral("'%1' is followed by '%2', not '%3'")
                    .arg(text, next ? next->text : QString(), parts.at(i));
            left = next->x;
        }
        return QString();
    }

    // Counts whole words that match exactly, on the page last read. It catches a text that is
    // printed a second time elsewhere, which a check by position can't notice.
    int countWord(const QString& text) const
    {
        int n = 0;
        for (const Word& w : words)
            n += w.text == text ? 1 : 0;
        return n;
    }

    // Tells whether a cell is filled at all, whatever its text. Only a word's top-left corner
    // counts, so a text that starts more than 1.5 points away goes unseen.
    bool anyWordAt(double x, double y) const
    {
        for (const Word& w : words) {
            if (qAbs(w.x - geometry.ptX(x)) <= 1.5 && qAbs(w.y - geometry.ptY(y)) <= 1.5)
                return true;
        }
        return false;
    }

    // The form for conditions and for texts that must be absent. A false result also covers a
    // first word in the right place that is followed by the wrong one.
    bool wordNear(const QString& text, double x, double y) const { return findText(text, x, y).isEmpty(); }

    // Ends are in sheet units, and the first end is never right of or below the second. checkRun
    // and textsInsideCells both depend on that order, and on one pair of coordinates being equal,
    // which tells a vertical line from a horizontal one.
    struct Run {
        int x1, y1, x2, y2;
    };

    // The lines of a page as dark runs: a rectangle by corners has its right
    // and bottom edge one unit further; lines that meet end to end make one run.
    static QVector<Run> frameRuns()
    {
        // Lines are listed by what can be seen, not by how they might be drawn. Two lines that
        // touch end to end have to be one entry here, because checkRun follows the dark pixels
        // through the joint and would find a run that is too long.
        QVector<Run> runs = {
            // header box and its number compartment (its foot is team A's top)
            {132, 0, 663, 0}, {132, 0, 132, 64}, {585, 0, 585, 64},
            // both outer edges, from the header (right) or team A (left) down to the band's foot
            {663, 0, 663, 1068}, {0, 64, 0, 1068},
            // bottom band
            {0, 954, 663, 954}, {0, 1068, 663, 1068}, {224, 954, 224, 1068}, {437, 954, 437, 1068},
            {291, 954, 291, 1048}, {411, 954, 411, 1048}, {224, 978, 437, 978}, {224, 1013, 437, 1013},
            {224, 1048, 437, 1048}, {271, 995, 437, 995}, {271, 978, 271, 1048},
            // the penalties' B row runs on into the officials' row line
            {271, 1030, 663, 1030}, {0, 1030, 224, 1030}};
        // These five lines together with the ones at 291 and 411 part the period columns; they end
        // at 1048, above the spectators' row.
        for (int x : {310, 331, 351, 372, 392})
            runs.append({x, 954, x, 1048});
        // y 1068 lies on the band's foot
        for (int y : {973, 992, 1011, 1049}) {
            // The rows are split in two because the middle block between 224 and 437 has row lines
            // at other heights.
            runs.append({0, y, 224, y});
            runs.append({437, y, 663, y});
        }
        // Both team blocks have the same layout, with team B 445 units lower. Team A's foot at 509
        // is also team B's top, so that line is in the list twice and simply gets checked twice.
        for (int Y : {0, 445}) {
            runs.append({0, Y + 64, 663, Y + 64});
            runs.append({0, Y + 84, 663, Y + 84});
            runs.append({0, Y + 100, 663, Y + 100});
            runs.append({0, Y + 445, 663, Y + 445});
            runs.append({0, Y + 509, 663, Y + 509});
            for (int x : {252, 427})
                runs.append({x, Y + 64, x, Y + 445});
            // 21 lines part the 22 rows of a team. The spacing is 15.5 units and the sum is cut to
            // a whole number, so the first lines of team A lie at 117, 133, 148 and 164.
            for (int k = 0; k <= 20; ++k) {
                const int y = int(Y + 117.5 + 15.5 * k);
                runs.append({0, y, 663, y});
            }
            for (int x : {23, 47, 199, 286, 309, 355, 377, 400, 465, 491, 538, 577, 619})
                runs.append({x, Y + 84, x, Y + 445});
            runs.append({518, Y + 445, 518, Y + 509});
            runs.append({518, Y + 463, 663, Y + 463});
            // The line at 567 starts at the block's top because it also closes the time-out cell;
            // the other three begin below that row, at 463.
            for (int x : {567, 597, 615, 646})
                runs.append({x, x == 567 ? Y + 445 : Y + 463, x, Y + 509});
            runs.append({567, Y + 478, 663, Y + 478});
            runs.append({567, Y + 493, 663, Y + 493});
        }
        return runs;
    }

    // Empty when a dark run within 2 px of the line's row (or column) starts
    // and ends within 2 px of its ends.
    QString checkRun(const QImage& image, const Run& line) const
    {
        const bool horizontal = line.y1 == line.y2;
        // Along the line there is a start and an end, across it one position. Naming them this way
        // lets the same search handle both directions.
        const int from = horizontal ? geometry.pxX(line.x1) : geometry.pxY(line.y1);
        const int to = horizontal ? geometry.pxX(line.x2) : geometry.pxY(line.y2);
        const int across = horizontal ? geometry.pxY(line.y1) : geometry.pxX(line.x1);
        // Positions outside the image count as light, so the loops that follow a line stop at the
        // page's edge.
        auto dark = [&](int along, int at) {
            const QPoint p = horizontal ? QPoint(along, at) : QPoint(at, along);
            return image.valid(p) && qGray(image.pixel(p)) < 128;
        };
        QString seen;
        // Starts in the middle of the expected line and walks both ways while the pixels stay
        // dark. A gap makes the run too short and a line that runs on makes it too long; both
        // fail. Five neighbouring rows or columns are tried to allow for pen width and rounding.
        for (int at = across - 2; at <= across + 2; ++at) {
            const int mid = (from + to) / 2;
            if (!dark(mid, at))
                continue;
            int a = mid;
            int b = mid;
            while (dark(a - 1, at))
                --a;
            while (dark(b + 1, at))
                ++b;
            if (qAbs(a - from) <= 2 && qAbs(b - to) <= 2)
                return QString();
            // Each dark run that didn't fit is kept for the message; nothing after "seen" means
            // that the middle was light in all five positions.
            seen += QStringLiteral(" %1..%2 at %3").arg(a).arg(b).arg(at);
        }
        return QStringLiteral("line (%1,%2)-(%3,%4): expected %5..%6 at %7, seen%8")
            .arg(line.x1).arg(line.y1).arg(line.x2).arg(line.y2).arg(from).arg(to).arg(across).arg(seen);
    }

private slots:
    void initTestCase()
    {
        Logger::instance();
        // The milliseconds matter as well: the upload name is the game number followed by this
        // time, so game 1234 gives 1234 20241005 193000 123 without the blanks.
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(19, 30, 0, 123)));
        // run returns a null string for a non-zero exit code too, so the file check lets the tests
        // go on when the version call fails although the tool is in its usual place.
        QVERIFY2(!run(QStringLiteral("pdftotext"), {QStringLiteral("-v")}).isNull() || QFile::exists("/usr/bin/pdftotext"),
                 "poppler-utils are needed (scripts/deps)");
    }

    void cleanupTestCase() { ClockSource::setFixedNow(QDateTime()); }

    void init()
    {
        // The folder and its settings come first, so that they are in place when the game is
        // built.
        folder = std::make_unique<TestFolder>();
        folder->writeInstallSettings(QStringLiteral("[codes]\naccessDisplacement=23\n"));
        sheet = std::make_unique<SheetPrintGame>(1234, false, true);
        // The times carry seconds that the sheet must drop: the header tests expect 19:32 and
        // 21:47.
        sheet->fixture->exec(QStringLiteral("UPDATE v2_cal SET GameStart='19:32:10', GameEnd='21:47:05', "
                                            "spectators=345"));
    }

    void cleanup()
    {
        // The game goes before the folder, the reverse of the order in init. Clearing the words
        // keeps a test that never renders from passing on the page of the one before.
        sheet.reset();
        words.clear();
        folder.reset();
    }

    // Every line of the frame as the dark run it leaves at the printer's
    // resolution, on page 1 and on page 2.
    void frame()
    {
        // 23 penalties are one more than a page holds, which forces the second page that this test
        // looks at.
        sheet->player(true, Person::Forward, 9, "Nine", "Nino");
        for (int i = 0; i < 23; ++i)
            sheet->penalty(true, 10 * i, 9, 120, "X");
        QVERIFY(render());
        QCOMPARE(pageCount(pdf), 2);
        const QString base = QDir::current().filePath(QStringLiteral("frame"));
        // Rendering at the printer's resolution makes one pixel one sheet unit. Smoothing of
        // vector graphics is off, since grey edges would blur where a line starts and ends. The
        // result is not checked here because a failed call shows up as a missing image below.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(geometry.resolution),
                                         QStringLiteral("-gray"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                         pdf, base});
        for (int page = 1; page <= 2; ++page) {
            // pdftoppm appends the page number to the base name. With fewer than ten pages it has
            // one digit, so the files are frame-1.pgm and frame-2.pgm.
            const QImage image(base + QStringLiteral("-%1.pgm").arg(page));
            QVERIFY2(!image.isNull(), "pdftoppm gave no page");
            for (const Run& line : frameRuns()) {
                const QString problem = checkRun(image, line);
                QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(page) + problem));
            }
        }
    }

    void header_data()
    {
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("numberX");
        // The start of the number depends on its length: with the "L" it is wider and begins 4
        // units further left.
        QTest::newRow("downloaded") << true << "1234" << 605;
        QTest::newRow("local game") << false << "1234L" << 601;
    }

    void header()
    {
        QFETCH(bool, downloaded);
        QFETCH(QString, number);
        QFETCH(int, numberX);
        // The game object exists already at this point, so the record is changed underneath it.
        // The expected "1234L" therefore needs the flag to be read when the sheet is drawn.
        if (!downloaded)
            sheet->fixture->exec(QStringLiteral("UPDATE v2_cal SET downloaded=0"));
        QVERIFY(render());
        const QVector<std::tuple<QString, double, double>> texts = {
            {"Venue: Testtown", 150, 12}, {"Date: 2024-10-05", 320, 12}, {"Start: 19:32", 475, 12},
            {"Division: NLA (3x20)", 150, 35}, {"Time: 19:30", 320, 35}, {"End: 21:47", 475, 35},
            {"Game", 607, 4}, {"Number", 602, 15}, {number, numberX, 35}};
        for (const auto& [text, x, y] : texts)
            QVERIFY2(findText(text, x, y).isEmpty(), qPrintable(findText(text, x, y)));
        // The upload copy never carries the "L".
        QCOMPARE(pdf, seasonFolder() + QStringLiteral("123420241005193000123.pdf"));
        // This line lies below the frame, whose foot is at 1068, and shows the fixed clock's time
        // without seconds.
        QVERIFY(findText("Gamesheet generated with the Tavlon application on 2024-10-05 - 19:30", 0, 1070).isEmpty());
    }

    // Every role label, with or without a person, and the persons by role.
    void officials_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("nobody") << false;
        QTest::newRow("every place") << true;
    }

    void officials()
    {
        QFETCH(bool, full);
        if (full)
            sheet->full(0, 0);
        QVERIFY(render());
        // Longer labels start further left, so each has its own x. The second supervisor has no
        // person in either data row, and that place must stay blank even on a full sheet.
        const QVector<std::tuple<QString, double, double, QString>> roles = {
            {"Referee:", 14, 957, "Rita Ref (300051)"},        {"Referee:", 14, 976, "Rolf Ref (300052)"},
            {"Linesman:", 7, 995, "Lou Line (300031)"},        {"Linesman:", 7, 1014, "Lea Line (300032)"},
            {"Supervisor:", 3, 1033, "Sam Visor (300020)"},    {"Supervisor:", 3, 1052, ""},
            {"Official Scorer:", 447, 957, "Sue Scorer (300012)"}, {"Timekeeper:", 457, 976, "Tim Keeper (300011)"},
            {"Pen. Timekeeper:", 440, 995, "Pia Penalty (300013)"}, {"Pen. Timekeeper:", 440, 1014, "Paul Penalty (300014)"},
            {"Goal Judge:", 458, 1033, "Jo Judge (300041)"},   {"Goal Judge:", 458, 1052, "Jay Judge (300042)"}};
        for (const auto& [label, x, y, person] : roles) {
            QVERIFY2(wordNear(label, x, y), qPrintable(findText(label, x, y)));
            // Labels left of 224 belong to the left block, where names start at 47; in the right
            // block they start at 502.
            const double personX = x < 224 ? 47 : 502;
            if (full && !person.isEmpty())
                QVERIFY2(wordNear(person, personX, y), qPrintable(findText(person, personX, y)));
            else
                QVERIFY2(!anyWordAt(personX, y), qPrintable(label));
        }
        // The loop above proves that each label is in its place; the counts add that there is no
        // third one anywhere on the page.
        QCOMPARE(countWord(QStringLiteral("Referee:")), 2);
        QCOMPARE(countWord(QStringLiteral("Linesman:")), 2);
        QCOMPARE(countWord(QStringLiteral("Supervisor:")), 2);
        for (const auto& [text, x, y] : QVector<std::tuple<QString, double, double>>{
                 {"Per period", 227, 960}, {"Goals", 227, 989}, {"A", 277, 980}, {"B", 277, 998},
                 {"Penalties", 227, 1025}, {"A", 277, 1016}, {"B", 277, 1034}, {"Spectators: 345", 227, 1053}})
            QVERIFY2(findText(text, x, y).isEmpty(), qPrintable(findText(text, x, y)));
    }

    void periodHeads_data()
    {
        QTest::addColumn<int>("periods");
        // Holds the x of each period's number in order, followed by those of OT, PS and TOT, so a
        // row has three more entries than periods.
        QTest::addColumn<QVector<int>>("heads");
        // With three periods the fourth column stays blank and OT keeps the place it has with
        // four.
        QTest::newRow("three") << 3 << QVector<int>{298, 318, 339, 375, 395, 414};
        QTest::newRow("four") << 4 << QVector<int>{298, 318, 339, 359, 375, 395, 414};
        QTest::newRow("five") << 5 << QVector<int>{298, 318, 339, 359, 380, 395, 416, 434};
    }

    void periodHeads()
    {
        QFETCH(int, periods);
        QFETCH(QVector<int>, heads);
        // The setting is changed after the game was built and before render, so the heads have to
        // follow the value at the time of drawing.
        sheet->game->settings->periods = periods;
        QVERIFY(render());
        for (int p = 1; p <= periods; ++p)
            QVERIFY2(wordNear(QString::number(p), heads.at(p - 1), 960), qPrintable(findText(QString::number(p), heads.at(p - 1), 960)));
        const QStringList ends = {QStringLiteral("OT"), QStringLiteral("PS"), QStringLiteral("TOT")};
        // The closing heads come right after the periods in the list: with four periods OT is
        // entry 4, which is 375.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(wordNear(ends.at(i), heads.at(periods + i), 960), qPrintable(findText(ends.at(i), heads.at(periods + i), 960)));
        if (periods == 3)
            QVERIFY(!wordNear(QStringLiteral("4"), 359, 960));
    }

    // Goals and penalty minutes per period: cells centred by their length,
    // overtime and shots only when the league plays them, the total always.
    void periodCells_data()
    {
        QTest::addColumn<bool>("extra");
        QTest::newRow("regular time only") << false;
        QTest::newRow("overtime and shots") << true;
    }

    void periodCells()
    {
        QFETCH(bool, extra);
        Settings* settings = sheet->game->settings;
        settings->overtime = extra;
        settings->overtimeLength = 300;
        settings->penaltyShots = extra;
        for (bool teamB : {false, true})
            sheet->roster(teamB);
        // Periods last 1200 seconds here, so 100 and 1100 fall into the first and 2500 into the
        // third. That gives the goals 2, 0, 1 and a total of 3.
        sheet->goal(false, 100, 11);
        sheet->goal(false, 1100, 12);
        sheet->goal(false, 2500, 13);
        // The first period gets 120 + 600 = 720 seconds, printed as 12, and the second 150
        // seconds, printed as 2.5. The total is 14.5, so misconduct minutes count in full.
        sheet->penalty(false, 200, 3, 120, "HOOK");
        sheet->penalty(false, 300, 4, 600, "MISC", Penalty::Misconduct);
        sheet->penalty(false, 1300, 5, 150, "TRIP");
        // Everything of team B happens after the 3600 seconds of regular time: one goal and one
        // penalty in overtime, and one goal marked as a penalty shot.
        sheet->goal(true, 3700, 14);
        sheet->goal(true, 3900, 15, 0, 0, "PS");
        sheet->penalty(true, 3650, 6, 120, "SLAS");
        QVERIFY(render());

        // team A: goals row 981.5, penalties 1017.5; team B 17.5 lower
        const QVector<std::tuple<QString, double, double>> cells = {
            {"2", 299, 981}, {"0", 319, 981}, {"1", 339, 981}, {"3", 423, 981},
            {"12", 297, 1017}, {"2.5", 314, 1017}, {"0", 339, 1017}, {"14.5", 416, 1017},
            {"0", 299, 999}, {"0", 299, 1035}};
        for (const auto& [text, x, y] : cells)
            QVERIFY2(findText(text, x, y).isEmpty(), qPrintable(findText(text, x, y)));
        if (extra) {
            for (const auto& [text, x, y] : QVector<std::tuple<QString, double, double>>{
                     {"0", 381, 981}, {"0", 401, 981}, {"0", 381, 1017}, {"0", 401, 1017},
                     {"1", 381, 999}, {"1", 401, 999}, {"2", 423, 999}, {"2", 381, 1035}, {"0", 401, 1035},
                     {"2", 423, 1035}})
                QVERIFY2(findText(text, x, y).isEmpty(), qPrintable(findText(text, x, y)));
        } else {
            // Without overtime and shots these columns must be blank, not 0. Team B's goals and
            // penalty are then missing from the totals as well, which is why both are expected to
            // be 0.
            for (double y : {981, 999, 1017, 1035})
                for (double x : {381, 401})
                    QVERIFY2(!wordNear(QStringLiteral("0"), x, y), qPrintable(QStringLiteral("cell %1,%2").arg(x).arg(y)));
            QVERIFY(wordNear(QStringLiteral("0"), 423, 999));
            QVERIFY(wordNear(QStringLiteral("0"), 423, 1035));
        }
    }

    // A goal at the very end of a period counts in that period, with shots
    // allowed too; only the shoot-out's goal stays out of the periods.
    void goalAtPeriodEnd()
    {
        sheet->game->settings->penaltyShots = true;
        sheet->roster(false);
        // 1200 and 2400 are exactly the ends of periods one and two and have to count there, not
        // in the next one. The goal at 3600 would fit the third period by its time; only its "PS"
        // sends it to the shots column, so the third shows 0 and the total 3.
        sheet->goal(false, 1200, 11);
        sheet->goal(false, 2400, 12);
        sheet->goal(false, 3600, 13, 0, 0, "PS");
        QVERIFY(render());
        for (const auto& [text, x, y] : QVector<std::tuple<QString, double, double>>{
                 {"1", 299, 981}, {"1", 319, 981}, {"0", 339, 981}, {"1", 401, 981}, {"3", 423, 981}})
            QVERIFY2(findText(text, x, y).isEmpty(), qPrintable(findText(text, x, y)));
    }

    void teamBlock()
    {
        for (bool teamB : {false, true})
            sheet->roster(teamB);
        Team* team = sheet->game->teamA;
        TeamMember* coach = sheet->official(false, Person::Coach, 190000, "Coach", "Carl");
        sheet->official(false, 4, 190004, "Helper", "Hans");
        // The fraction is cut off and not rounded: 75.9 seconds must read 01:15.
        sheet->goal(false, 75.9f, 11, 3, 12);
        // Minutes run on past the hour, so 6000 seconds are printed as 100:00.
        sheet->goal(false, 6000, 12, 0, 0, "PP1");
        // The three penalties differ in what is known about them. One has both times, one has
        // started but not ended and leaves its End cell blank, and the penalty shot shows dashes
        // for duration, start and end.
        Penalty* ended = sheet->penalty(false, 130, 3, 120, "HOOK");
        ended->timeIn = 130;
        ended->timeOut = 250;
        Penalty* running = sheet->penalty(false, 400, 4, 90, "TRIP");
        running->timeIn = 410;
        sheet->penalty(false, 500, 5, 0, "PSHT", Penalty::PenaltyShot);
        // Given to the coach and not to a player, so the number column has to show the code CO.
        sheet->penalty(false, 600, coach, 120, "BENCH");
        // Only the first time-out has a place on the sheet. The second is at 2500 seconds, the
        // same time as a goalie change below, which the count of "41:40" makes use of.
        team->addTimeOut(sheet->game->settings, new TimeOut(1500));
        team->addTimeOut(sheet->game->settings, new TimeOut(2500));
        Player* first = team->getPlayer(SheetPrintGame::licence(false, 1));
        Player* second = team->getPlayer(SheetPrintGame::licence(false, 2));
        // Each entry is the time, the goalie going in and the one going out. There are seven
        // changes for six places, filled row by row from left to right, so the one at 3300 seconds
        // must not appear.
        const QVector<std::tuple<float, Player*, Player*>> changes = {
            {0, first, nullptr},    {600, nullptr, first}, {700, second, nullptr}, {1300, first, second},
            {2000, second, first}, {2500, first, second}, {3300, second, first}};
        for (const auto& [time, in, out] : changes)
            team->addGoalieChange(new GoalieChange(time, in, out));
        QVERIFY(render());

        QVector<std::tuple<QString, double, double>> texts = {
            {"TEAM A: Home (101)", 3, 67}, {"Goals", 320, 67}, {"Penalties", 513, 67},
            {"TEAM B: Visitors (102)", 3, 512}, {"Goals", 320, 512}, {"Penalties", 513, 512},
            // goals
            {"EQ", 255, 103}, {"1", 288, 103}, {"01:15", 311, 103}, {"11", 357, 103}, {"3", 379, 103},
            {"12", 402, 103}, {"PP1", 255, 118}, {"2", 288, 118}, {"100:00", 311, 118}, {"12", 357, 118},
            // penalties: ended, running, penalty shot, bench
            {"02:10", 430, 103}, {"3", 467, 103}, {"2", 493, 103}, {"HOOK", 540, 103}, {"02:10", 579, 103},
            {"04:10", 621, 103}, {"06:40", 430, 118}, {"4", 467, 118}, {"1.5", 493, 118}, {"06:50", 579, 118},
            {"08:20", 430, 134}, {"-", 493, 134}, {"PSHT", 540, 134}, {"-", 579, 134}, {"-", 621, 134},
            {"10:00", 430, 149}, {"CO", 467, 149}, {"2", 493, 149}, {"BENCH", 540, 149},
            // coach and team officials
            {"Coach:", 33, 447}, {"Team officials:", 3, 462}, {"(CO)", 67, 447}, {"Carl Coach (190000)", 89, 447},
            {"(AC)", 67, 462}, {"Hans Helper (190004)", 89, 462}, {"(GC)", 67, 478}, {"(TM)", 67, 493},
            {"(PH)", 293, 447}, {"(MA)", 293, 462}, {"(EQ)", 293, 478}, {"()", 293, 493},
            {"Time-out", 521, 447}, {"25:00", 570, 447}, {"Goalies", 529, 463},
            // goalie changes: time and the goalie going in
            {"00:00 1", 570, 463}, {"11:40 2", 570, 479}, {"21:40 1", 618, 479}, {"33:20 2", 570, 494},
            {"41:40 1", 618, 494}};
        const QVector<std::pair<double, QString>> heads = {
            {3, "Pos"},   {25, "Nr"},   {49, "Name"},      {201, "Lic"},     {255, "Sit"},   {288, "G"},
            {311, "Time"}, {357, "G"},  {379, "A"},        {402, "A"},       {430, "Time"},  {467, "Nr"},
            {493, "Duration"}, {540, "Penalty"}, {579, "Start"}, {621, "End"}};
        // Column heads and rosters are the same for both teams apart from the offset of 445, so
        // they are added here by calculation.
        for (double Y : {0, 445}) {
            for (const auto& [x, head] : heads)
                texts.append({head, x, Y + 87});
            const bool teamB = Y > 0;
            for (int n = 1; n <= 22; ++n) {
                // Follows the same 15.5 unit steps as the frame: rows one to four of team A start
                // at 103, 118, 134 and 149.
                const double y = int(Y + 103 + 15.5 * (n - 1));
                // Numbers 1 and 2 are goalies, 3 to 10 defenders and the rest forwards, which is
                // what the roster helper is expected to build. Number 11 also carries the
                // captain's mark.
                const QString code = n <= 2 ? "G" : n <= 10 ? "D" : "F";
                const QString name = (teamB ? "Visitor" : "Homer") + QString::number(n) + " Player"
                                     + (n == 11 ? " (C)" : "");
                texts.append({code, 3, y});
                texts.append({QString::number(n), 25, y});
                texts.append({name, 49, y});
                texts.append({QString::number(SheetPrintGame::licence(teamB, n)), 201, y});
            }
        }
        for (const auto& [text, x, y] : texts)
            QVERIFY2(findText(text, x, y).isEmpty(), qPrintable(findText(text, x, y)));

        // Nothing in the End cell of the running penalty, nothing after the
        // time of the change that only takes the goalie out, no second
        // time-out, no seventh change.
        QVERIFY(!wordNear(QStringLiteral("-"), 621, 118));
        for (const Word& w : words) {
            // 600 lies between the Start and End columns, so any word further right in this row
            // would be in the running penalty's End cell.
            QVERIFY2(!(qAbs(w.y - geometry.ptY(118)) <= 1.5 && w.x > geometry.ptX(600)), qPrintable(w.text));
            // The time "10:00" starts at 618; a goalie's number behind it would begin right of
            // 630.
            QVERIFY2(!(qAbs(w.y - geometry.ptY(463)) <= 1.5 && w.x > geometry.ptX(630)), qPrintable(w.text));
        }
        QVERIFY(wordNear(QStringLiteral("10:00"), 618, 463));
        // One occurrence is the goalie change at 2500 seconds. A printed second time-out would
        // make it two.
        QCOMPARE(countWord(QStringLiteral("41:40")), 1);
        QCOMPARE(countWord(QStringLiteral("55:00")), 0);
    }

    // Names are printed as they are, never read as markup.
    void markupInNames()
    {
        // If the name were read as markup, the tags would vanish from the page and the words would
        // no longer match. The comparison works on the plain characters because unescape has
        // already undone what pdftotext does to them.
        sheet->game->teamA->name = QStringLiteral("Home <b>Stars</b> & Co");
        sheet->player(false, Person::Forward, 9, "<i>nine</i>", "Nino");
        QVERIFY(render());
        QVERIFY2(findText("TEAM A: Home <b>Stars</b> & Co (101)", 3, 67).isEmpty(),
                 qPrintable(findText("TEAM A: Home <b>Stars</b> & Co (101)", 3, 67)));
        QVERIFY2(findText("<i>nine</i> Nino", 49, 103).isEmpty(), qPrintable(findText("<i>nine</i> Nino", 49, 103)));
    }

    // Each page holds 22 goals and 22 penalties of each team; everything
    // else is drawn again on every page.
    void pages_data()
    {
        QTest::addColumn<int>("goalsA");
        QTest::addColumn<int>("penaltiesB");
        QTest::addColumn<int>("pages");
        QTest::newRow("nothing yet") << 0 << 0 << 1;
        QTest::newRow("22 and 22") << 22 << 22 << 1;
        QTest::newRow("23rd penalty") << 22 << 23 << 2;
        QTest::newRow("23rd goal") << 23 << 0 << 2;
        // 45 goals fill two pages of 22 and leave one for the third, while the other counts test
        // the step from 22 to 23. The longer of the two lists decides the number of pages.
        QTest::newRow("45 goals") << 45 << 0 << 3;
    }

    void pages()
    {
        QFETCH(int, goalsA);
        QFETCH(int, penaltiesB);
        QFETCH(int, pages);
        for (bool teamB : {false, true})
            sheet->roster(teamB);
        sheet->official(false, Person::Coach, 190000, "Coach", "Carl");
        sheet->game->teamA->addTimeOut(sheet->game->settings, new TimeOut(1500));
        sheet->game->teamA->addGoalieChange(
            new GoalieChange(0, sheet->game->teamA->getPlayer(SheetPrintGame::licence(false, 1)), nullptr));
        for (int i = 0; i < goalsA; ++i)
            sheet->goal(false, 60 * i, 11);
        // The added second makes the times recognisable: the 23rd penalty has index 22 and so the
        // time 1321 seconds, which is 22:01.
        for (int i = 0; i < penaltiesB; ++i)
            sheet->penalty(true, 60 * i + 1, 3, 120, "HOOK");
        QVERIFY(render());
        QCOMPARE(pageCount(pdf), pages);
        // The rest compares the second page, which these data rows don't have.
        if (pages == 1)
            return;
        // Replaces the words of page one that render left behind; all the helpers now look at page
        // two.
        words = wordsOf(pdf, 2);
        for (const auto& [text, x, y] : QVector<std::tuple<QString, double, double>>{
                 {"Venue: Testtown", 150, 12}, {"1234", 605, 35}, {"TEAM A: Home (101)", 3, 67},
                 {"Homer1 Player", 49, 103}, {"Visitor22 Player", 49, int(548 + 15.5 * 21)},
                 {"Carl Coach (190000)", 89, 447}, {"25:00", 570, 447}, {"00:00 1", 570, 463},
                 {"Referee:", 14, 957}, {"Spectators: 345", 227, 1053}, {"TOT", 414, 960}})
            QVERIFY2(findText(text, x, y).isEmpty(), qPrintable(findText(text, x, y)));
        if (goalsA > 22) {
            QVERIFY2(wordNear(QStringLiteral("23"), 288, 103), qPrintable(findText("23", 288, 103)));
            // The second row of page two is filled with 45 goals and blank with 23, where goal 23
            // stands alone.
            QCOMPARE(anyWordAt(288, 118), goalsA > 23);
        } else {
            // A page without goals left must show empty rows and neither repeat the first ones nor
            // go on counting.
            QVERIFY(!wordNear(QStringLiteral("1"), 288, 103));
            QVERIFY(!wordNear(QStringLiteral("23"), 288, 103));
        }
        if (penaltiesB > 22) {
            // the 23rd penalty alone in team B's rows: 22 minutes and 1 second
            QVERIFY2(findText("22:01 3 2 HOOK", 430, 548).isEmpty(), qPrintable(findText("22:01 3 2 HOOK", 430, 548)));
            QVERIFY(!wordNear(QStringLiteral("HOOK"), 540, 563));
        }
        // Team A has no penalties in any data row, so team B's must not show up in its block.
        QVERIFY(!wordNear(QStringLiteral("HOOK"), 540, 103));
    }

    // Local-only penalties (a Match Penalty's companion Major) are not on the
    // sheet: not as a row, not in the minutes, not in the page count.
    void localOnlyPenalties()
    {
        sheet->roster(false);
        // 21 of these and the match penalty fill the page exactly. The companion would be number
        // 23, so if it counted there would be a second page.
        for (int i = 0; i < 21; ++i)
            sheet->penalty(false, 1300 + i, 3, 120, "HOOK");
        sheet->penalty(false, 300, 5, 1500, "MAPN", Penalty::MatchPenalty);
        Penalty* companion = sheet->penalty(false, 300, 5, 300, "MAJ", Penalty::Major);
        companion->noSync = true;
        QVERIFY(render());
        QCOMPARE(pageCount(pdf), 1);
        // The match penalty has the earliest time but was added last, and it is expected in the
        // last row, at 428.
        const double row22 = int(103 + 15.5 * 21);
        QVERIFY2(findText("05:00 5 25 MAPN", 430, row22).isEmpty(), qPrintable(findText("05:00 5 25 MAPN", 430, row22)));
        QCOMPARE(countWord(QStringLiteral("MAJ")), 0);
        // 1500 seconds are 25 minutes; the companion would raise that to 30. The second period has
        // 21 times 2 minutes, which is 42, and the total is 67.
        QVERIFY2(wordNear(QStringLiteral("25"), 297, 1017), qPrintable(findText("25", 297, 1017)));
        QVERIFY2(wordNear(QStringLiteral("42"), 317, 1017), qPrintable(findText("42", 317, 1017)));
        QVERIFY2(wordNear(QStringLiteral("67"), 421, 1017), qPrintable(findText("67", 421, 1017)));
    }

    // The user's copy is named after the game and opened; the upload copy
    // carries the time stamp and is never opened.
    void printSheet_data()
    {
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<QString>("name");
        QTest::newRow("downloaded") << true << "1234.pdf";
        QTest::newRow("local game") << false << "1234L.pdf";
    }

    void printSheet()
    {
        QFETCH(bool, downloaded);
        QFETCH(QString, name);
        if (!downloaded)
            sheet->fixture->exec(QStringLiteral("UPDATE v2_cal SET downloaded=0"));
        // No folder exists yet, so the run has to create both the pdf folder and the season's
        // folder in it.
        QVERIFY(!QFileInfo::exists(QStringLiteral("pdf")));
        UrlRecorder opened;
        printer.printSheet(sheet->game);
        const QString file = seasonFolder() + name;
        // Comparing the whole list checks the path and also that the file was opened just once.
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(file)});
        QCOMPARE(pageCount(file), 1);
        std::unique_ptr<QFile> upload(printer.makeUploadPdf(sheet->game));
        QVERIFY(upload);
        QCOMPARE(upload->fileName(), seasonFolder() + QStringLiteral("123420241005193000123.pdf"));
        // The object only names the finished file. Callers that want the content open it
        // themselves, as the upload test does.
        QVERIFY(!upload->isOpen());
        QCOMPARE(pageCount(upload->fileName()), 1);
        // Still the one entry from printSheet, so making the upload copy opened nothing.
        QCOMPARE(opened.urls.size(), 1);
    }

    // A run that can't write a whole PDF shows its entry point's message,
    // opens nothing and hands back nothing; the next run works again.
    void failedWrite_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("fullDevice");
        QTest::newRow("print, a file in place of the season folder") << false << false;
        QTest::newRow("upload, a file in place of the season folder") << true << false;
        QTest::newRow("print, full device") << false << true;
        QTest::newRow("upload, full device") << true << true;
    }

    void failedWrite()
    {
        QFETCH(bool, upload);
        QFETCH(bool, fullDevice);
        const QString season = seasonFolder();
        // The name has to be known before the run so that the failure can be set up there. For the
        // upload this works only because the clock is fixed.
        const QString name = season + (upload ? QStringLiteral("123420241005193000123.pdf") : QStringLiteral("1234.pdf"));
        if (fullDevice) {
            QVERIFY(QDir().mkpath(season));
            // Linux lets /dev/full be opened but refuses every write for lack of space. This tests
            // a failure while writing, whereas a file in place of the folder stops the run before
            // it can create the PDF.
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), name));
        } else {
            QVERIFY(QDir().mkpath(QStringLiteral("pdf")));
            QFile blocker(season.chopped(1));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        UrlRecorder opened;
        ModalAnswerer answer;
        // The expected box is set up before the call, because a modal box would otherwise hold the
        // test until somebody answers it.
        answer.expect(QStringLiteral("ErrorBox"))
            .titled(QStringLiteral("Error"))
            .containing(upload ? QStringLiteral("The gamesheet can't be generated.\nContact your system administrator!")
                               : QStringLiteral("Gamesheet can't be generated.\nMake sure the previous generated "
                                                "pdf(s) is(are) closed and try again!"))
            .press(QMessageBox::Ok);
        if (upload)
            QVERIFY(!printer.makeUploadPdf(sheet->game));
        else
            printer.printSheet(sheet->game);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(opened.urls.isEmpty());
        // Both checks are needed: a link to a device is not a regular file, so isFile alone would
        // not notice that it was left behind.
        if (upload)
            QVERIFY(!QFileInfo(name).isFile() && !QFileInfo(name).isSymLink());

        // Nothing of the failed run stays with the printer.
        if (fullDevice)
            QFile::remove(name);
        else
            QVERIFY(QFile::remove(season.chopped(1)));
        std::unique_ptr<QFile> file(printer.makeUploadPdf(sheet->game));
        QVERIFY(file);
        QCOMPARE(pageCount(file->fileName()), 1);
    }

    // The upload refuses a file that is gone, can't be read or is empty, and
    // queues nothing.
    void unreadableUpload_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::newRow("removed") << "";
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("empty") << "empty";
    }

    void unreadableUpload()
    {
        QFETCH(QString, replacement);
        // The old game is destroyed first. Assigning alone would build the new one while the old
        // one still exists.
        sheet.reset();
        sheet = std::make_unique<SheetPrintGame>(1234, true, true);
        std::unique_ptr<QFile> file(printer.makeUploadPdf(sheet->game));
        QVERIFY(file);
        // remove deletes the file on disk but the object keeps its name, so the two replacements
        // can be put in the same place.
        QVERIFY(file->remove());
        if (replacement == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(file->fileName()));
        // Opening for writing creates the file again, and closing it without a write leaves it
        // with 0 bytes. In the other cases the close below finds nothing open and does nothing.
        if (replacement == QLatin1String("empty"))
            QVERIFY(file->open(QIODevice::WriteOnly));
        file->close();
        // Counted just before the upload, so that entries queued earlier don't disturb the
        // comparison.
        const int before = sheet->fixture->queued().size();
        const auto e = expectThrow<DatabaseException>(
            [&] { sheet->fixture->handler->uploadSheetPdf(sheet->game, file.get()); });
        QCOMPARE(e.message, QStringLiteral("The game sheet couldn't be read for the upload!"));
        QCOMPARE(sheet->fixture->queued().size(), before);
    }

    // The upload of a whole sheet queues its bytes.
    void upload()
    {
        sheet.reset();
        sheet = std::make_unique<SheetPrintGame>(1234, true, true);
        sheet->full();
        std::unique_ptr<QFile> file(printer.makeUploadPdf(sheet->game));
        QVERIFY(file);
        QVERIFY(file->open(QIODevice::ReadOnly));
        const QByteArray bytes = file->readAll();
        // Closed again, so the upload gets the file in the same state in which makeUploadPdf hands
        // it out.
        file->close();
        sheet->fixture->handler->uploadSheetPdf(sheet->game, file.get());
        const QList<WaitingQuery*> queued = sheet->fixture->settingsHandler->loadWaitingQueries();
        QVERIFY(!queued.isEmpty());
        const WaitingQuery* last = queued.last();
        // Everything needed is copied out of the last entry before the list is deleted. The checks
        // come after that, because a failing QVERIFY leaves the function at once and would skip
        // the deletion.
        const bool isUpload = last->query.startsWith(QStringLiteral("UPDATE v2_cal SET `Tavlon`=:tavlonPdf"));
        const QByteArray sent = last->values.value(QStringLiteral(":tavlonPdf")).toByteArray();
        const int scorer = last->values.value(QStringLiteral(":lic")).toInt();
        qDeleteAll(queued);
        QVERIFY(isUpload);
        QCOMPARE(sent, bytes);
        // 300012 is the licence of the official scorer on the full sheet, so the upload is booked
        // under that person.
        QCOMPARE(scorer, 300012);
    }

    // The game file can't be read: the sheet is drawn with the empty values,
    // and the printer works again for the next run.
    void closedGameFile()
    {
        sheet->full(1, 1);
        // From here on only what is held in memory can be drawn. The roster and the period
        // settings stay, while venue, date and division come out blank.
        sheet->fixture->file->close();
        std::unique_ptr<QFile> file(printer.makeUploadPdf(sheet->game));
        QVERIFY(file);
        words = wordsOf(file->fileName(), 1);
        QVERIFY2(findText("Venue: Date:", 150, 12).isEmpty(), qPrintable(findText("Venue: Date:", 150, 12)));
        QVERIFY2(findText("Division: (3x20)", 150, 35).isEmpty(), qPrintable(findText("Division: (3x20)", 150, 35)));
        QVERIFY(wordNear(QStringLiteral("Homer1 Player"), 49, 103));

        // With the file open again the same printer has to show the real values, so nothing of the
        // blank run may stick to it.
        sheet->fixture->file->open();
        UrlRecorder opened;
        printer.printSheet(sheet->game);
        QCOMPARE(opened.urls.size(), 1);
        words = wordsOf(opened.urls.first().toLocalFile(), 1);
        QVERIFY2(findText("Venue: Testtown", 150, 12).isEmpty(), qPrintable(findText("Venue: Testtown", 150, 12)));
        QVERIFY(wordNear(QStringLiteral("Spectators: 345"), 227, 1053));
    }

    // No game, or one without its handler: nothing is written, shown or opened.
    void noGame()
    {
        UrlRecorder opened;
        ModalAnswerer answer;
        printer.printSheet(nullptr);
        QVERIFY(!printer.makeUploadPdf(nullptr));
        // The pointer is kept and put back after the calls, so that cleanup finds the game as init
        // built it.
        GameHandler* handler = sheet->game->handler;
        sheet->game->handler = nullptr;
        printer.printSheet(sheet->game);
        QVERIFY(!printer.makeUploadPdf(sheet->game));
        sheet->game->handler = handler;
        QVERIFY(opened.urls.isEmpty());
        QVERIFY(!QFileInfo::exists(QStringLiteral("pdf")));
        // Zero boxes are expected: without a game the printer stays silent and doesn't show its
        // error message.
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
    }

    // On the fullest sheet, with the widest names the fields take, every
    // word lies inside the cell its lines make (the page frame where none)
    // and no two words meet.
    void textsInsideCells()
    {
        sheet->full();
        for (bool teamB : {false, true}) {
            Team* team = sheet->team(teamB);
            // W is among the widest letters, so 25 of them test the team's title against its cell
            // better than an ordinary name does.
            team->name = QString(25, QLatin1Char('W'));
            Player* first = team->getPlayer(SheetPrintGame::licence(teamB, 1));
            Player* second = team->getPlayer(SheetPrintGame::licence(teamB, 2));
            first->number = 88;
            second->number = 99;
            // The two goalies take turns at 649, 1239, 1829, 2419 and 3009 seconds, all with
            // two-digit minutes and, thanks to the new numbers, two-digit players.
            for (int i = 1; i < 6; ++i)
                team->addGoalieChange(new GoalieChange(590 * i + 59, i % 2 ? second : first, i % 2 ? first : second));
        }
        QVERIFY(render());
        const QVector<Run> runs = frameRuns();
        // The reverse of ptX and ptY: points become pixels, and taking off the origin gives sheet
        // units that compare directly with the frame's lines.
        const double toUnit = geometry.resolution / 72.0;
        QStringList problems;
        for (const Word& w : words) {
            const QRectF box(QPointF(w.x * toUnit - geometry.origin.x(), w.y * toUnit - geometry.origin.y()),
                             QPointF(w.right * toUnit - geometry.origin.x(), w.bottom * toUnit - geometry.origin.y()));
            const QPointF mid = box.center();
            // The page inside its margins, unless lines close the cell.
            double left = -geometry.origin.x();
            double right = 663 + 1;
            double top = -geometry.origin.y();
            // An A4 page is 297 mm high; divided by 25.4 that is inches, times the resolution
            // pixels, counted from the sheet's origin.
            double bottom = 297 / 25.4 * geometry.resolution - geometry.origin.y();
            // Narrows the cell down from the page to the nearest line on each side. A line only
            // counts when it passes the word's middle, so lines of other rows and columns have no
            // effect.
            for (const Run& line : runs) {
                if (line.x1 == line.x2 && mid.y() >= line.y1 && mid.y() <= line.y2) {
                    if (line.x1 <= mid.x())
                        left = qMax(left, double(line.x1));
                    else
                        right = qMin(right, double(line.x1));
                } else if (line.y1 == line.y2 && mid.x() >= line.x1 && mid.x() <= line.x2) {
                    if (line.y1 <= mid.y())
                        top = qMax(top, double(line.y1));
                    else
                        bottom = qMin(bottom, double(line.y1));
                }
            }
            // A line is drawn on its unit and half a pen wide either side.
            if (box.left() < left || box.right() > right || box.top() < top - 1 || box.bottom() > bottom + 1)
                problems << QStringLiteral("'%1' (%2,%3)-(%4,%5) leaves its cell (%6,%7)-(%8,%9)")
                                .arg(w.text).arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom())
                                .arg(left).arg(top).arg(right).arg(bottom);
        }
        for (int i = 0; i < words.size(); ++i) {
            for (int j = i + 1; j < words.size(); ++j) {
                const Word& a = words.at(i);
                const Word& b = words.at(j);
                // The overlap of two boxes in each direction, negative when they are apart. Two
                // words 10 points high may share 5 points of height, but with 6 they count as
                // meeting if they also overlap sideways by more than 0.3 points.
                const double across = qMin(a.right, b.right) - qMax(a.x, b.x);
                const double down = qMin(a.bottom, b.bottom) - qMax(a.y, b.y);
                // Two lines of a cell may share the room of their accents.
                if (across > 0.3 && down > 0.5 * qMin(a.bottom - a.y, b.bottom - b.y))
                    problems << QStringLiteral("'%1' meets '%2'").arg(a.text, b.text);
            }
        }
        // Every problem is written out first, since the check that follows ends the test and
        // reports just their number.
        for (const QString& line : problems)
            qWarning("%s", qPrintable(line));
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 texts out of place").arg(problems.size())));
    }

    // Page 1 of a full sheet for a reviewer.
    void screenshot()
    {
        sheet->full();
        QVERIFY(render());
        // The variable picks the target folder; without it the images go to a folder below the
        // current directory.
        QString shots = qEnvironmentVariable("TAVLON_SCREENSHOTS");
        if (shots.isEmpty())
            shots = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
        QVERIFY(QDir().mkpath(shots));
        const QString base = QDir(shots).filePath(QStringLiteral("sheetprinter-page1"));
        // The singlefile option leaves the page number out of the name, so the result is exactly
        // the base name with .png added.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
        QVERIFY(!QImage(base + QStringLiteral(".png")).isNull());
    }
};

// Creates the application object before the test object. That order matters because the Geometry
// member sets up a QPrinter while the test object is being constructed.
QTEST_MAIN(SheetPrinterTest)
#include "tst_sheetprinter.moc"
