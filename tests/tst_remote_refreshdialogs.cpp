/*
 * Works the refresh dialogs as a user would: a click on a tab's refresh button, or exec() on a
 * dialog built in the test, opens the dialog, and a ModalAnswerer prepared beforehand answers it
 * and the error boxes in the scripted order. The results are read from the game's lists, the table
 * rows, the selection and the buttons. Tests call download() themselves, so they can first change
 * the calendar row or switch to a server of their own. Failures come from real causes, such as a
 * stopped server or recorded goals, or from ScriptedReferees, which interferes just before the
 * download. Then cleanup() returns to the shared server and restores the calendar row.
 */
#include "databaseexception.h"
#include "downloadfixture.h"
#include "federationserver.h"
#include "gameofficialtab.h"
#include "gameofficialtablewidget.h"
#include "gameexception.h"
#include "loadexception.h"
#include "logger.h"
#include "modalanswerer.h"
#include "playertab.h"
#include "playertablewidget.h"
#include "refereetab.h"
#include "refereetablewidget.h"
#include "player.h"
#include "referee.h"
#include "refreshplayers.h"
#include "refreshreferees.h"
#include "screenshot.h"
#include "signature.h"
#include "signaturestab.h"
#include "signaturestablewidget.h"
#include "teamofficialtab.h"
#include "teamofficialtablewidget.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>

// The refresh dialogs of the person tabs against the federation of the
// tests: game 1234 downloaded, its lists reloaded through the dialogs.
namespace {
const int gameNr = 1234;
// Follows the message when trying again may help: a lost connection or code 44. Other failures
// show the text for the admin without it.
const QString hint = QStringLiteral("\nPlease make sure you have a working internet connection and try again.");

// A referee reload whose download does what the test says, then the real one.
class ScriptedReferees : public RefreshReferees
{
public:
    ScriptedReferees(Game* game, GameHandler* handler, std::function<void(int)> before)
        : RefreshReferees(QStringLiteral("Are you sure you want to refresh the list of referees?"), game, handler),
          before(std::move(before))
    {
    }

    // Counts before calling the test's function, so a run that throws is counted too. A throw
    // skips the real download and reaches the base class as if the download itself had failed.
    void download() override
    {
        before(++calls);
        RefreshReferees::download();
    }

    std::function<void(int)> before;
    int calls = 0;
};

// Joins the licence column in row order, so a comparison checks the order of the rows as well as
// their content. Each row needs an item in column 1.
QString licences(const QTableWidget* table)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << table->item(r, 1)->text();
    return texts.join(QLatin1Char(','));
}
}

class RemoteRefreshDialogsTest : public QObject
{
    Q_OBJECT

    DownloadFixture* f = nullptr;

    // Pass false to keep the downloaded goal and penalty, which make the handler refuse a new
    // player list.
    void download(bool withoutEvents = true)
    {
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
        f = new DownloadFixture(gameNr);
        QCOMPARE(f->download(), QString());
        f->load();
        if (!withoutEvents)
            return;
        // The downloaded goal and penalty name players of either side.
        while (!f->game->teamA->goals.isEmpty())
            f->game->teamA->removeGoal(f->game->teamA->goals.first());
        while (!f->game->teamB->penalties.isEmpty())
            f->game->teamB->removePenalty(f->game->teamB->penalties.first());
    }

    // Takes the SET part of an UPDATE. The columns used must be among those saved in dialogs_saved
    // and written back by cleanup(), or the change stays for the tests that follow.
    static bool federation(const QString& change)
    {
        return FederationServer::sharedRootExec(QStringLiteral("UPDATE v2_cal SET %1 WHERE nr=1234").arg(change));
    }

    // A player tab filled as the main window fills it, the last row selected.
    std::unique_ptr<PlayerTab> playerTab()
    {
        auto tab = std::make_unique<PlayerTab>(f->game, f->game->teamA);
        for (Player* p : f->game->teamA->players)
            tab->table->addRow(p);
        tab->setEditable(true);
        // Emitting the signal selects the row without a mouse. Taking the last row matters: it is
        // index 3 of four, which no longer exists once a reload brings a shorter list.
        emit tab->table->cellClicked(tab->table->rowCount() - 1, 0);
        return tab;
    }

    // After a reload the selected person may have been replaced, so the index, the buttons that
    // act on the selection and getSelected() must all be reset together.
    static void expectClearedSelection(Tab* tab)
    {
        QCOMPARE(tab->selectedRow, -1);
        QVERIFY(!tab->editButton->isEnabled());
        QVERIFY(!tab->deleteButton->isEnabled());
        QVERIFY(!tab->passportButton->isEnabled());
        QVERIFY(!tab->getSelected());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(FederationServer::setUpShared(), "the federation fixture is not running");
        // Copies the columns the tests rewrite, once and before the first change, as the source
        // for the join in cleanup().
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS dialogs_saved AS SELECT nr, TeamHome, TeamVisit, RefereeA, RefereeB, "
            "LinesmanA, SupervisorA, OfficialScorer, TimeKeeper, PenaltyOfficialA FROM v2_cal WHERE nr=1234")));
    }

    void cleanup()
    {
        delete f;
        f = nullptr;
        // Tests with a server of their own have called use() on it; the next download has to go to
        // the shared one again, also when such a test ended early on a failed check.
        FederationServer::useShared();
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral(
            "UPDATE v2_cal AS c JOIN dialogs_saved AS s ON s.nr=c.nr SET c.TeamHome=s.TeamHome, "
            "c.TeamVisit=s.TeamVisit, c.RefereeA=s.RefereeA, c.RefereeB=s.RefereeB, c.LinesmanA=s.LinesmanA, "
            "c.SupervisorA=s.SupervisorA, c.OfficialScorer=s.OfficialScorer, c.TimeKeeper=s.TimeKeeper, "
            "c.PenaltyOfficialA=s.PenaltyOfficialA")));
        ClockSource::setFixedNow(QDateTime());
    }

    void cleanupTestCase() { QVERIFY(FederationServer::sharedRootExec(QStringLiteral("DROP TABLE dialogs_saved"))); }

    // A shorter list: the rows follow, the selection past the end is gone.
    void playersAccepted()
    {
        download();
        auto tab = playerTab();
        QCOMPARE(tab->table->rowCount(), 4);
        QVERIFY(tab->editButton->isEnabled());
        QVERIFY(federation(QStringLiteral("TeamHome='C09000001C,B07000007A'")));
        // The expectations have to be in place before the click, because click() doesn't return
        // until the modal dialog is closed.
        ModalAnswerer answer;
        answer.expect(QStringLiteral("RefreshPlayers"))
            .containing(QStringLiteral("Are you sure you want to refresh the player list of Home Team?"))
            .run([](QWidget* dialog) {
                // The progress part stays hidden until the question is answered with Yes.
                QVERIFY(static_cast<Refresh*>(dialog)->progress->isHidden());
                QVERIFY(ModalAnswerer::textOf(dialog).contains(QStringLiteral("This will undo all the changes")));
                QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
                Screenshot::grab(dialog, QStringLiteral("refreshdialog"));
            })
            .press(QStringLiteral("Yes"));
        tab->refreshButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // Licence 7, the B entry, comes before licence 1, the C entry, although the calendar names
        // them the other way round: the table has its own order.
        QCOMPARE(licences(tab->table), QStringLiteral("7,1"));
        // The table keeps the person pointers beside its rows. Both have to shrink together, or a
        // pointer to a replaced player would remain.
        QCOMPARE(tab->table->records.size(), 2);
        expectClearedSelection(tab.get());
        QCOMPARE(f->waiting->remaining(), 0);
    }

    void progressToTheEnd()
    {
        download();
        // Built without a tab, for the visiting side. The dialog outlives exec(), so its progress
        // can still be read afterwards.
        RefreshPlayers dialog(QStringLiteral("?"), f->game, f->handler, true);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("RefreshPlayers")).press(QStringLiteral("Yes"));
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(dialog.progress->findChild<QProgressBar*>()->value(), 100);
        // Either way of finding the text will do: among all the texts of the progress part or in
        // its first label.
        QVERIFY(ModalAnswerer::textOf(dialog.progress).contains(QStringLiteral("Done!"))
                || dialog.progress->findChild<QLabel*>()->text() == QStringLiteral("Done!"));
        QCOMPARE(f->game->teamB->players.size(), 4);
    }

    void declined_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("No") << false;
        QTest::newRow("Escape") << true;
    }

    // Nothing is reloaded; the rows stay with the same players.
    void declined()
    {
        QFETCH(bool, escape);
        download();
        auto tab = playerTab();
        const auto before = tab->table->records;
        // Leaves one player at the federation, so a reload that ran in spite of the refusal would
        // show as 1 instead of 4 players.
        QVERIFY(federation(QStringLiteral("TeamHome='C09000001C'")));
        ModalAnswerer answer;
        auto& step = answer.expect(QStringLiteral("RefreshPlayers"));
        if (escape)
            step.reject();
        else
            step.press(QStringLiteral("No"));
        tab->refreshButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(f->game->teamA->players.size(), 4);
        // Compares the pointers as sets: the same player objects must still be there, whatever
        // their order.
        QCOMPARE(QSet<TeamMember*>(tab->table->records.begin(), tab->table->records.end()),
                 QSet<TeamMember*>(before.begin(), before.end()));
    }

    // Goals name the players: the handler refuses, the admin text shows its
    // code and message.
    void refusedWhileGoalsNameThePlayers()
    {
        download(false);
        auto tab = playerTab();
        ModalAnswerer answer;
        answer.expect(QStringLiteral("RefreshPlayers")).press(QStringLiteral("Yes"));
        // One error box and no second question are expected, so this refusal isn't tried again and
        // closes the dialog.
        answer.expect(QStringLiteral("ErrorBox"))
            .titled(QStringLiteral("Error"))
            .containing(QStringLiteral("An error occurred. Please give the admin the following message:\nCode:0\nError:"
                                       "The player list can't be refreshed while goals"))
            .press(QStringLiteral("OK"));
        tab->refreshButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(tab->table->rowCount(), 4);
        // The selection is reset after a failure too, even though all four rows are still there.
        expectClearedSelection(tab.get());
    }

    // The list was replaced, then the file refused the member list: the
    // rows show the players the side now has, and the passport reads no
    // freed player.
    void failedAfterTheListWasReplaced()
    {
        download();
        auto tab = playerTab();
        // The trigger sits in the game's own file, so reading from the federation still works. It
        // stops the reload late, when it writes the member list and the players in memory have
        // already been replaced.
        f->local("CREATE TRIGGER refuse BEFORE UPDATE ON v2_cal BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY(federation(QStringLiteral("TeamHome='C09000001C,B07000007A,C11000010S'")));
        ModalAnswerer answer;
        answer.expect(QStringLiteral("RefreshPlayers")).press(QStringLiteral("Yes"));
        answer.expect(QStringLiteral("ErrorBox")).containing(QStringLiteral("Code:")).press(QStringLiteral("OK"));
        tab->refreshButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(tab->table->records.size(), f->game->teamA->players.size());
        // Looks up each row's licence in the team and compares pointers, so a row that still held
        // a replaced player would fail. For an unknown licence value() gives a null pointer, which
        // fails the check as well.
        for (TeamMember* member : tab->table->records)
            QVERIFY(f->game->teamA->players.value(member->licenseNumber) == member);
        expectClearedSelection(tab.get());
        // Selects a row again so that the passport opens for one of the new players. The same
        // answerer takes the further expectation after its first verify().
        emit tab->table->cellClicked(0, 0);
        answer.expect(QStringLiteral("GamePassport")).press(QStringLiteral("Ok"));
        tab->passportButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    // A federation that is down: the connection text, rejected.
    void serverStopped()
    {
        // A server of its own, because stopping the shared one would break the other tests. It has
        // to be in use before download(), so that the handler connects to it.
        FederationServer server;
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        server.use();
        download();
        auto tab = playerTab();
        server.stop();
        // Closes the connection left from the download, so the refresh has to open a new one and
        // finds the server gone.
        f->handler->remote->close();
        ModalAnswerer answer;
        answer.expect(QStringLiteral("RefreshPlayers")).press(QStringLiteral("Yes"));
        answer.expect(QStringLiteral("ErrorBox"))
            .containing(QStringLiteral("Can't establish a connection to the database.") + hint)
            .press(QStringLiteral("OK"));
        tab->refreshButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(tab->table->rowCount(), 4);
        QCOMPARE(f->game->teamA->players.size(), 4);
    }

    // A federation that takes the connection and never answers, before the
    // licences or before the list: the progress keeps painting while the
    // refresh waits, then the connection text; the list stays as it was.
    void frozenRefreshKeepsItsProgressPainted_data()
    {
        QTest::addColumn<bool>("beforeTheList");
        QTest::newRow("licences") << false;
        QTest::newRow("list") << true;
    }

    void frozenRefreshKeepsItsProgressPainted()
    {
        QFETCH(bool, beforeTheList);
        FederationServer server;
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        server.use();
        download();
        const QList<int> referees = f->game->allReferees.keys();
        // Freezing here stops the dialog at the licences, which are loaded before download() is
        // called, so the scripted function never runs and calls stays 0. Freezing inside the
        // function lets the licences through and stops at the list, with calls at 1.
        if (!beforeTheList)
            QVERIFY(server.freeze());
        ScriptedReferees dialog(f->game, f->handler, [&](int) {
            if (beforeTheList)
                QVERIFY(server.freeze());
        });
        int asked = 0;
        QTimer poke;
        // The timer can fire only while events are being processed. A refresh that blocked the
        // thread would leave the count where it was.
        QObject::connect(&poke, &QTimer::timeout, [&] {
            if (dialog.progress->isVisible()) {
                dialog.progress->update();
                ++asked;
            }
        });
        poke.start(100);
        // Keeps -1 if the error box never appears, which then fails the check for at least 5.
        int askedWhileWaiting = -1;
        ModalAnswerer answer;
        answer.expect(QStringLiteral("ScriptedReferees")).press(QStringLiteral("Yes"));
        answer.expect(QStringLiteral("ErrorBox"))
            .containing(QStringLiteral("Can't establish a connection to the database.") + hint)
            .run([&](QWidget*) { askedWhileWaiting = asked; })
            .press(QStringLiteral("OK"));
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        poke.stop();
        // Thawed ahead of the checks below, so that a failure there doesn't leave the server
        // frozen when it is destroyed.
        QVERIFY(server.thaw());
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // At 100 ms a tick, five ticks mean that events were handled for about half a second of
        // the wait.
        QVERIFY2(askedWhileWaiting >= 5, qPrintable(QString::number(askedWhileWaiting)));
        QCOMPARE(dialog.calls, beforeTheList ? 1 : 0);
        QCOMPARE(f->game->allReferees.keys(), referees);
    }

    // No calendar row on the first run (45): closed, tried again, accepted
    // without a word.
    void retriedOnce()
    {
        download();
        const int realNr = f->handler->gameNr;
        // The first run looks for game 9999 and raises 45; the second gets the real number back
        // and succeeds.
        ScriptedReferees dialog(f->game, f->handler, [&](int call) { f->handler->gameNr = call == 1 ? 9999 : realNr; });
        ModalAnswerer answer;
        // No error box and no second question are expected, so a retry that showed either would
        // not match the script.
        answer.expect(QStringLiteral("ScriptedReferees")).press(QStringLiteral("Yes"));
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(dialog.calls, 2);
        QCOMPARE(f->game->allReferees.keys(), (QList<int>{900001, 900002, 900003}));
    }

    // Failing twice with 44: the message and the hint, the dialog stays
    // open; Yes starts over with a first try, No ends it.
    void failedTwice()
    {
        download();
        // Throws on every run, so the silent retry fails as well and the error comes to the user.
        ScriptedReferees dialog(f->game, f->handler, [](int) {
            throw DatabaseException(QStringLiteral("Couldn't refresh the referees"), 44);
        });
        ModalAnswerer answer;
        // One Yes makes two runs. The sequence is Yes, runs 1 and 2, error box, Yes, runs 3 and 4,
        // error box, No, which gives 4 calls in the end.
        answer.expect(QStringLiteral("ScriptedReferees")).press(QStringLiteral("Yes"));
        answer.expect(QStringLiteral("ErrorBox"))
            .containing(QStringLiteral("Couldn't refresh the referees") + hint)
            .press(QStringLiteral("OK"));
        // Still the same dialog, shown again after the error box with its progress visible; it
        // isn't built anew.
        answer.expect(QStringLiteral("ScriptedReferees"))
            .run([&](QWidget*) {
                QCOMPARE(dialog.calls, 2);
                QVERIFY(dialog.isVisible());
                QVERIFY(!dialog.progress->isHidden());
            })
            .press(QStringLiteral("Yes"));
        answer.expect(QStringLiteral("ErrorBox")).containing(QStringLiteral("Couldn't refresh")).press("OK");
        answer.expect(QStringLiteral("ScriptedReferees")).press(QStringLiteral("No"));
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(dialog.calls, 4);
    }

    void otherCode()
    {
        download();
        // A code other than 44 or 45 isn't retried: one run, the admin text with code and message,
        // and the dialog is rejected.
        ScriptedReferees dialog(f->game, f->handler, [](int) { throw GameException(QStringLiteral("Broken"), 22); });
        ModalAnswerer answer;
        answer.expect(QStringLiteral("ScriptedReferees")).press(QStringLiteral("Yes"));
        answer.expect(QStringLiteral("ErrorBox"))
            .containing(QStringLiteral("An error occurred. Please give the admin the following message:\nCode:22\n"
                                       "Error:Broken"))
            .press(QStringLiteral("OK"));
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(dialog.calls, 1);
    }

    // One referee on the sheet, two after the reload: the signature rows are
    // built again, so the second referee can sign.
    void secondRefereeByRefresh()
    {
        // Set before the download, so the game starts with one referee and 900002 as supervisor.
        // LinesmanA and SupervisorA count towards allReferees but not towards referees, whose size
        // is therefore 1.
        QVERIFY(federation(QStringLiteral("RefereeB=NULL, SupervisorA=900002")));
        download();
        QCOMPARE(f->game->referees.size(), 1);
        RefereeTab referees(f->game);
        SignaturesTab signatures(f->game);
        GameOfficialTab officials(f->game);
        // The tabs don't know each other. These connections carry a reload to the signature rows;
        // without them the table would keep the rows from before.
        connect(&referees, &RefereeTab::update, &signatures, &SignaturesTab::update);
        connect(&officials, &GameOfficialTab::update, &signatures, &SignaturesTab::update);
        for (Referee* r : f->game->allReferees)
            referees.table->addRow(r);
        referees.setEditable(true);
        QCOMPARE(signatures.table->rowCount(), 5);
        QCOMPARE(signatures.table->item(4, 1)->text(), QStringLiteral("900002"));

        QVERIFY(federation(QStringLiteral("RefereeB=900002, SupervisorA=NULL")));
        ModalAnswerer answer;
        answer.expect(QStringLiteral("RefreshReferees")).press(QStringLiteral("Yes"));
        referees.refreshButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(f->game->referees.size(), 2);
        QCOMPARE(signatures.table->rowCount(), 5);
        // The row count of 5 and licence 900002 in the last row are the same before and after the
        // reload. The label and the signature type show that the row was really built again, now
        // for the second referee.
        QCOMPARE(signatures.table->item(4, 0)->text(), QStringLiteral("Referee"));
        QCOMPARE(signatures.table->item(4, 1)->text(), QStringLiteral("900002"));
        QCOMPARE(signatures.typeOfRow(4), int(Signature::SecondReferee));
        // The linesman comes first and then the two referees, so the order follows their roles and
        // not the licence numbers.
        QCOMPARE(licences(referees.table), QStringLiteral("900003,900001,900002"));
        expectClearedSelection(&referees);

        // A new official scorer by refresh: his name in the signature row.
        QVERIFY(federation(QStringLiteral("OfficialScorer=11, TimeKeeper=900010")));
        // Created after the referee reload, so it counts the signal of the game officials' reload
        // alone.
        QSignalSpy updates(&officials, &GameOfficialTab::update);
        answer.expect(QStringLiteral("RefreshGameOfficials"))
            .containing(QStringLiteral("Are you sure you want to refresh the list of game officials?"))
            .press(QStringLiteral("Yes"));
        officials.refreshButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(updates.count(), 1);
        QCOMPARE(signatures.table->item(2, 1)->text(), QStringLiteral("11"));
        // TimeKeeper is listed before OfficialScorer, although the scorer has the lower licence
        // number.
        QCOMPARE(licences(officials.table), QStringLiteral("900010,11"));
    }

    void teamOfficialsAccepted()
    {
        download();
        // The tab is filled by hand from the visitors' officials, so the rows after the reload can
        // be told from the earlier ones.
        TeamOfficialTab tab(f->game, f->game->teamB);
        for (TeamMember* m : f->game->teamB->officials)
            tab.table->addRow(m);
        QSignalSpy updates(&tab, &TeamOfficialTab::update);
        QVERIFY(federation(QStringLiteral("TeamVisit='D000016,E000011'")));
        ModalAnswerer answer;
        answer.expect(QStringLiteral("RefreshTeamOfficials"))
            .containing(QStringLiteral("Are you sure you want to refresh the team official list of Visitors?"))
            .press(QStringLiteral("Yes"));
        tab.refreshButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(licences(tab.table), QStringLiteral("16,11"));
        // One reload must announce itself exactly once, so that listeners don't rebuild their rows
        // twice.
        QCOMPARE(updates.count(), 1);
        QVERIFY(tab.signButton->isEnabled());
    }
};

QTEST_MAIN(RemoteRefreshDialogsTest)
#include "tst_remote_refreshdialogs.moc"
