// Time to draw the upload copy of a full game sheet (every person, 22 or 44
// goals and penalties per team), beside a bare QPrinter page with the same
// grid and the same number of texts; and the upload until its statement is
// durable in the queue, beside a raw durable insert of the same bytes into the
// same settings file.
#include "benchstats.h"
#include "gamehandler.h"
#include "logger.h"
#include "sheetprintgame.h"
#include "sheetprinter.h"
#include "testfolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStaticText>
#include <QTextStream>

#include <memory>

namespace {

// Samples behind each median and p90, for the drawing, the upload and the raw insert alike.
constexpr int rounds = 30;

// What the sheet draws on one page of a full game: lines and texts.
constexpr int linesPerPage = 30 + 2 * 48;

// Estimates the texts of one page from the game's data, so that the bare page carries a comparable
// load. Goals and penalties are counts per team on that page, not for the whole game.
int textsPerPage(const Game* game, int goalsOnPage, int penaltiesOnPage)
{
    // The part both teams share. It comes to 48 + 5 * periods, so 63 texts for a game of three
    // periods.
    int texts = 9 + 12 + 11 + game->settings->periods + 3 + 8 + 2 * 2 * (game->settings->periods + 1) + 1;
    // Each team adds four texts per member and six per goal or penalty. With 22 of each that is
    // 304 + 4 * members, plus one per goalie change up to six.
    for (const Team* team : {game->teamA, game->teamB})
        texts += 3 + 16 + 4 * team->members.size() + 6 * goalsOnPage + 6 * penaltiesOnPage + 2 + 16 + 2 + 1
                 + qMin(6, team->goalieChanges.size());
    return texts;
}

// The same number of lines and texts on a printer set up as the sheet's.
void barePage(const QString& fileName, int pages, int texts)
{
    // Format, page size, margins and file name are set before the painter opens the printer, since
    // they can't be relied on to change once painting has begun.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageMargins(QMarginsF(20, 7, 17, 10), QPageLayout::Millimeter);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(fileName);
    QPainter painter(&printer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QBrush(Qt::black), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setFont(QFont(QStringLiteral("Segoe UI"), 7, QFont::Light));
    for (int page = 0; page < pages; ++page) {
        // A new page is started only between pages, so the PDF has exactly the requested number
        // and no blank one at the end.
        if (page > 0)
            printer.newPage();
        // Even steps draw horizontal lines and odd steps vertical ones: 126 lines make 63 of each,
        // at y = 64 to 1056 and x = 5 to 625.
        for (int i = 0; i < linesPerPage; ++i) {
            if (i % 2 == 0)
                painter.drawLine(0, 64 + 8 * i, 663, 64 + 8 * i);
            else
                painter.drawLine(5 * i, 64, 5 * i, 1068);
        }
        // Eleven texts to a row, wrapping to the top after 64 rows. Text 25 falls in column 3 of
        // row 2, at (183, 98), and reads "10:25". Each QStaticText is new, so no layout is reused
        // from an earlier text.
        for (int i = 0; i < texts; ++i)
            painter.drawStaticText(QPointF(3 + 60 * (i % 11), 67 + 15.5 * (i / 11 % 64)),
                                   QStaticText(QStringLiteral("10:%1").arg(i % 60, 2, 10, QLatin1Char('0'))));
    }
    // Ending the painter completes the PDF, which keeps the writing of the file inside the
    // measured time.
    painter.end();
}

struct Figures {
    double median;
    double p90;
};

// Times every call on its own, in milliseconds. Whatever the callable sets up or removes is part
// of the sample.
template <typename F>
Figures measure(F run)
{
    QVector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        samples.append(t.nsecsElapsed() / 1e6);
    }
    return {BenchStats::median(samples), BenchStats::percentile(samples, 0.9)};
}

}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestFolder folder;
    folder.writeInstallSettings(QStringLiteral("[codes]\naccessDisplacement=23\n"));
    Logger::instance();
    QTextStream out(stdout);
    // Constructed once and outside the timed runs, so its own set-up is in none of the figures.
    SheetPrinter printer;

    for (int perTeam : {22, 44}) {
        SheetPrintGame sheet(1234, true, true);
        sheet.full(perTeam, perTeam);
        const int pages = perTeam / 22;
        const QString label = pages == 1 ? QStringLiteral("one_page") : QStringLiteral("two_pages");
        qint64 bytes = 0;
        const Figures drawn = measure([&] {
            // The unique_ptr frees only the QFile object; the file on disk has to be removed
            // explicitly. A null result is reported as -1 bytes.
            std::unique_ptr<QFile> file(printer.makeUploadPdf(sheet.game));
            bytes = file ? file->size() : -1;
            if (file)
                file->remove();
        });
        // Stays at 22 for both cases because the count is per page: 44 per team over two pages is
        // again 22 on each.
        const int texts = textsPerPage(sheet.game, 22, 22);
        const QString bare = folder.filePath(QStringLiteral("bare.pdf"));
        const Figures raw = measure([&] { barePage(bare, pages, texts); });
        out << "sheet_" << label << "_median_ms: " << drawn.median << "\n";
        out << "sheet_" << label << "_p90_ms: " << drawn.p90 << "\n";
        out << "sheet_" << label << "_bytes: " << bytes << "\n";
        out << "bare_" << label << "_median_ms: " << raw.median << "\n";
        out << "bare_" << label << "_p90_ms: " << raw.p90 << "\n";
        out << "bare_" << label << "_bytes: " << QFile(bare).size() << "\n";
        out << "bare_" << label << "_texts_per_page: " << texts << "\n";
        out << "sheet_" << label << "_ratio_median: " << drawn.median / raw.median << "\n";
    }

    // The upload: the sheet drawn, read and queued, until the queue tables
    // hold it; beside the same bytes written straight into the same file.
    SheetPrintGame sheet(1234, true, true);
    sheet.full();
    QByteArray pdf;
    QVector<double> whole;
    QVector<double> queueing;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QFile> file(printer.makeUploadPdf(sheet.game));
        // Splits the round at the finished drawing, so that the time from here on can be reported
        // alone as the queueing part.
        const qint64 drawn = t.nsecsElapsed();
        sheet.fixture->handler->uploadSheetPdf(sheet.game, file.get());
        whole.append(t.nsecsElapsed() / 1e6);
        queueing.append((t.nsecsElapsed() - drawn) / 1e6);
        // The bytes for the raw insert are taken once, after both times of the round are recorded,
        // so reading them back distorts neither.
        if (pdf.isEmpty() && file->open(QIODevice::ReadOnly)) {
            pdf = file->readAll();
            file->close();
        }
        file->remove();
    }
    Figures inserted{};
    {
        // The connection and its queries live in this block so that they are gone before
        // removeDatabase below, which requires that nothing uses the connection any more.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(sheet.fixture->settingsFile->getDatabaseName());
        raw.open();
        QSqlQuery pragma(raw);
        // In WAL mode, synchronous=FULL makes SQLite sync the log at every commit, so each insert
        // below is durable when exec returns. The synchronous setting holds for this connection
        // only.
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        pragma.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS raw_pdf (id INTEGER PRIMARY KEY, pdf BLOB)"));
        // Releases the last statement so that it doesn't stay active on the connection during the
        // timed inserts.
        pragma.finish();
        inserted = measure([&] {
            QSqlQuery insert(raw);
            insert.prepare(QStringLiteral("INSERT INTO raw_pdf (pdf) VALUES (:pdf)"));
            // Marked as binary so that the driver stores the bytes as a blob.
            insert.bindValue(QStringLiteral(":pdf"), pdf, QSql::In | QSql::Binary);
            insert.exec();
        });
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    out << "upload_to_queue_median_ms: " << BenchStats::median(whole) << "\n";
    out << "upload_to_queue_p90_ms: " << BenchStats::percentile(whole, 0.9) << "\n";
    out << "upload_queueing_only_median_ms: " << BenchStats::median(queueing) << "\n";
    out << "raw_durable_insert_median_ms: " << inserted.median << "\n";
    out << "raw_durable_insert_p90_ms: " << inserted.p90 << "\n";
    out << "upload_bytes: " << pdf.size() << "\n";
    out.flush();
    return 0;
}
