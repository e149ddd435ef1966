#ifndef GAMEWINDOW_H
#define GAMEWINDOW_H

#include "codes.h"
#include "modalanswerer.h"
#include "tavlon.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <functional>

// What the tests of a game in the main window share: the seeded game opened
// through File > Open with its access code, and looks into local files.
class GameWindow
{
public:
    static constexpr int gameNr = 1234;
    static QDateTime gameTime() { return QDateTime(QDate(2024, 10, 5), QTime(19, 30)); }

    static QAction* action(Tavlon* window, const char* name)
    {
        auto* found = window->findChild<QAction*>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }

    // File > Open of the seeded game, synchronised, with its access code.
    // False, with the answerer's report, when the window has no game then.
    static bool open(Tavlon* window, QString* report)
    {
        ModalAnswerer answer;
        answer.expect("NewGame")
            .fill("gameNr", QString::number(gameNr))
            .fill("accessCode", accessCodeFromTime(gameNr, gameTime()))
            .press("Create");
        action(window, "actionOpen")->trigger();
        const bool answered = answer.verify();
        if (report)
            *report = answered ? QStringLiteral("no game was opened") : answer.report();
        return answered && window->game;
    }

    // Game > Start, confirmed, with goalies 1 and 30. False, with the
    // answerer's report, when the game has not started then.
    static bool start(Tavlon* window, QString* report)
    {
        ModalAnswerer answer;
        answer.expect("QuestionBox").press(QMessageBox::Yes);
        answer.expect("StartingGoalies").pick("teamA", "1").pick("teamB", "30").press("Ok");
        action(window, "actionStart")->trigger();
        const bool answered = answer.verify();
        if (report)
            *report = answered ? QStringLiteral("the game did not start") : answer.report();
        return answered && window->game && window->game->started;
    }

    // Runs a statement on a local file through a connection of its own, so
    // that the program's connections see nothing of it; reader gets the
    // query when it ran. False when it did not.
    static bool onFile(const QString& path, const QString& sql, const std::function<void(QSqlQuery&)>& reader = {})
    {
        bool done = false;
        {
            QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
            probe.setDatabaseName(path);
            if (probe.open()) {
                QSqlQuery query(probe);
                done = query.exec(sql);
                if (!done)
                    qWarning("%s", qPrintable(query.lastError().text()));
                else if (reader)
                    reader(query);
                query.finish();
            }
            probe.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        return done;
    }

    // The first value of a statement on a local file; invalid for none.
    static QVariant fileValue(const QString& path, const QString& sql)
    {
        QVariant value;
        onFile(path, sql, [&](QSqlQuery& query) {
            if (query.next())
                value = query.value(0);
        });
        return value;
    }

    // The changes marked in a game file that the queue of the settings file
    // beside it doesn't hold. The queue is read first: a replayed change
    // loses its mark before its row in the queue.
    static int unqueuedMarks(const QString& gamePath)
    {
        const QFileInfo game(gamePath);
        QSet<qint64> queued;
        onFile(game.absoluteDir().absoluteFilePath(QStringLiteral("../settings.sqlite")),
               QStringLiteral("SELECT `file`, `mark` FROM `waiting_marks`"), [&](QSqlQuery& query) {
                   while (query.next()) {
                       if (QFileInfo(query.value(0).toString()).canonicalFilePath() == game.canonicalFilePath())
                           queued.insert(query.value(1).toLongLong());
                   }
               });
        int count = 0;
        onFile(gamePath, QStringLiteral("SELECT `id` FROM `outbox`"), [&](QSqlQuery& query) {
            while (query.next())
                count += queued.contains(query.value(0).toLongLong()) ? 0 : 1;
        });
        return count;
    }
};

#endif // GAMEWINDOW_H
