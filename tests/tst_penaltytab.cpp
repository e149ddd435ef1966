/*
 * Drives a penalty tab through its real buttons and dialogs and compares the outcome in four
 * places: the tab's table, the team's penalty list, the rows in the game file and the statements
 * queued for synchronisation. A test builds a game and a tab, scripts the dialog answers before
 * triggering the action that opens the dialogs, then reads the results back as short strings.
 * Handlers connected to the tab play the part of the penalty timers and free the penalties handed
 * to them. The central case is the Match Penalty, which with the scoreboard preference on also
 * stores a second, local penalty that must be created, reloaded and deleted along with it.
 */
#include "penalty.h"
#include "penaltyinfo.h"
#include "penaltytab.h"
#include "penaltytablewidget.h"
#include "nrtablewidget.h"
#include "screenshot.h"
#include "tabgame.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

// Lets a Penalty pointer travel in a QVariant, which is what value<Penalty*>() relies on when a
// test reads a recorded signal argument. It has to stand before the first such use.
Q_DECLARE_METATYPE(Penalty*)

namespace {
// The last word is the database's own error text. The triggers created further down raise exactly
// 'refused', so a match shows that the file's error reached the message box.
const QString refused = QStringLiteral("The change couldn't be written to the game file! Error:\nrefused");

// Answers the penalty dialog: type, penalty, number; a time unless it is locked.
void givePenalty(ModalAnswerer& answer, int type, const QString& penalty, const QString& nr,
                 const QString& minute = QString())
{
    // Only scripts the answers, so it has to run before the call that opens the dialog. Further
    // expectations, such as an error box, can be added to the same answerer afterwards.
    ModalAnswerer::Step& step = answer.expect(QStringLiteral("PenaltyInfo"));
    step.pick(QStringLiteral("type"), type).pick(QStringLiteral("code"), penalty).pick(QStringLiteral("nr"), nr);
    // An empty minute leaves the time fields alone, as needed when addPenalty is given a time and
    // the dialog locks them. With a minute the seconds are set to 0, so "10" gives 10:00, the time
    // the delete question later shows.
    if (!minute.isEmpty())
        step.pick(QStringLiteral("perT"), 1).pick(QStringLiteral("minT"), minute).pick(QStringLiteral("secT"), QStringLiteral("0"));
    step.press(QStringLiteral("Ok"));
}

// Writes a penalty as type/code/seconds/sheet id, with "/local" added for a penalty that is not
// synchronised. The duration is in seconds here but in minutes in the file rows: a Minor is 120
// here and 2 there, a companion 300 and 5.
QString describe(const Penalty* p)
{
    return QStringLiteral("%1/%2/%3/%4%5")
        .arg(p->type)
        .arg(p->codeId)
        .arg(p->duration)
        .arg(p->sheetId)
        .arg(p->noSync ? QStringLiteral("/local") : QString());
}
}

class PenaltyTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TabGame> game;
    // The tab keeps working with objects that belong to the game, so it has to be destroyed before
    // the game.
    std::unique_ptr<PenaltyTab> tab;
    // The spies store bare pointers. Those of companions and deleted copies are already freed by
    // the time a test looks, so such entries may be counted but not dereferenced.
    std::unique_ptr<QSignalSpy> created;
    std::unique_ptr<QSignalSpy> edited;
    std::unique_ptr<QSignalSpy> deleted;
    // What the timers were handed; they own companions and deleted copies.
    QStringList companionsHanded;
    // Filled in the order of the signals, which lets a test check that a companion's copy is
    // handed over before that of its Match Penalty.
    QStringList copiesHanded;

    // Builds the game first, since the tab is given its settings, team and handlers. Meant to be
    // called once per test: a second call would replace the game while the old tab still points
    // into it.
    void open(bool sync, bool scoreboard)
    {
        game = std::make_unique<TabGame>(sync);
        // The tab receives a pointer to the preferences, so a test can switch the scoreboard on or
        // off later and the same tab works with the new value.
        game->preferences.scoreboard = scoreboard;
        tab = std::make_unique<PenaltyTab>(game->settings, game->teamA, game->fixture.settingsHandler,
                                           game->fixture.handler, &game->preferences);
        connectTimers(tab.get());
        tab->setEditable(true);
    }

    // Stands where the penalty-timer tab is connected: it takes over the
    // companions and the copies of deleted penalties, as agreed.
    void connectTimers(PenaltyTab* on)
    {
        // An ordinary penalty stays with the team's list and must not be freed here. Only one
        // marked noSync is handed over for good, so it is described first and then deleted.
        connect(on, &PenaltyTab::newPenalty, this, [this](Penalty* p) {
            if (!p->noSync)
                return;
            companionsHanded << describe(p);
            delete p;
        });
        connect(on, &PenaltyTab::penaltyDeleted, this, [this](Penalty* p) {
            copiesHanded << describe(p);
            delete p;
        });
        // New spies replace the old ones, so counts restart at zero when a test connects a second
        // tab. They are attached after the handlers above and therefore record a pointer after its
        // penalty may have been freed.
        created = std::make_unique<QSignalSpy>(on, &PenaltyTab::newPenalty);
        edited = std::make_unique<QSignalSpy>(on, &PenaltyTab::penaltyEdited);
        deleted = std::make_unique<QSignalSpy>(on, &PenaltyTab::penaltyDeleted);
    }

    // Works on the tab member through its add button, so open() must have run. A failed check
    // leaves only this helper; the calling test carries on.
    void addMinor(const QString& minute, const QString& penalty = QStringLiteral("Hooking"))
    {
        ModalAnswerer answer;
        givePenalty(answer, Penalty::Minor, penalty, QStringLiteral("10"), minute);
        tab->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    // A Match Penalty of #10 at 35:12, from the control panel.
    Penalty* addMatch(PenaltyTab* on)
    {
        ModalAnswerer answer;
        givePenalty(answer, Penalty::MatchPenalty, QStringLiteral("Slashing"), QStringLiteral("10"));
        // 2112 seconds is 35 * 60 + 12, hence 35:12. Because the time is passed in, the dialog is
        // answered without one.
        Penalty* p = on->addPenalty(2112);
        // QVERIFY2 contains a plain return and cannot be used in a function that returns a value,
        // so the failure is reported directly and the pointer is still returned.
        if (!answer.verify())
            QTest::qFail(qPrintable(answer.report()), __FILE__, __LINE__);
        return p;
    }

    // The click on the row comes first because the delete button is enabled only with an existing
    // row chosen. Confirming the question with Yes is the only answer scripted, so an unexpected
    // error box does not fit this helper.
    void confirmDelete(int row)
    {
        tab->table->cellClicked(row, 0);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        tab->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    // The penalty rows of the file: type, code, duration, no-sync flag.
    QStringList fileRows() const
    {
        // The rows keep the order in which the sheet returns them. A Match Penalty with its
        // companion reads "4/SLAS/25/0" then "1/SLAS/5/1", where the last figure is the no-sync
        // flag.
        QStringList rows;
        for (const auto& row : game->sheetRows(2))
            rows << row.value(QStringLiteral("Type")) + QLatin1Char('/') + row.value(QStringLiteral("CodeId"))
                        + QLatin1Char('/') + row.value(QStringLiteral("Duration")) + QLatin1Char('/')
                        + row.value(QStringLiteral("NoSync"));
        return rows;
    }

    // Puts table row count, list size, the penalties, the file rows and the queued statement kinds
    // into one string, so a single comparison before and after shows that nothing moved. An empty
    // tab with nothing queued gives "0 0"; after a synchronised add, edit and delete it is "0 0
    // INSERT UPDATE DELETE".
    QString state() const
    {
        QStringList parts;
        parts << QString::number(tab->table->rowCount()) << QString::number(game->teamA->penalties.size());
        for (const Penalty* p : qAsConst(game->teamA->penalties))
            parts << describe(p);
        parts << fileRows() << game->queuedKinds();
        return parts.join(QLatin1Char(' '));
    }

private slots:
    // QSignalSpy can only record arguments whose type is known to the meta-type system at run
    // time, so this has to happen before any spy is made.
    void initTestCase() { qRegisterMetaType<Penalty*>(); }

    // Runs after every data row as well as every plain test, pass or fail. The spies go first,
    // then the tab, and the game last because the tab points into it.
    void cleanup()
    {
        created.reset();
        edited.reset();
        deleted.reset();
        tab.reset();
        game.reset();
        companionsHanded.clear();
        copiesHanded.clear();
    }

    void addEditDelete_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::addColumn<bool>("scoreboard");
        QTest::newRow("synchronised, scoreboard") << true << true;
        QTest::newRow("synchronised") << true << false;
        QTest::newRow("local, scoreboard") << false << true;
    }

    // Takes one Minor through its whole life. Adding announces it to the timers only with the
    // scoreboard on, while edit and delete are announced either way; the queue is used only in a
    // synchronised game.
    void addEditDelete()
    {
        QFETCH(bool, sync);
        QFETCH(bool, scoreboard);
        open(sync, scoreboard);
        addMinor(QStringLiteral("10"));
        QCOMPARE(game->teamA->penalties.size(), 1);
        Penalty* p = game->teamA->penalties.first();
        QCOMPARE(tab->table->item(0, 0)->text(), QStringLiteral("10"));
        QCOMPARE(tab->table->item(0, 5)->text(), QStringLiteral("Hooking"));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Penalty")), QStringLiteral("Penalty | Penalty (10) has been created for Eagles!"));
        QCOMPARE(created->count(), scoreboard ? 1 : 0);
        if (scoreboard)
            QCOMPARE(created->first().first().value<Penalty*>(), p);
        QCOMPARE(fileRows(), QStringList{"0/HOOK/2/0"});
        const QString sheetId = game->sheetRows(2).first().value(QStringLiteral("SheetId"));
        // The penalty in memory must carry the id of its file row, since later edits and the
        // handed-over copy are matched by it.
        QCOMPARE(QString::number(p->sheetId), sheetId);
        auto queued = game->fixture.queued();
        QCOMPARE(queued.size(), sync ? 1 : 0);
        if (sync) {
            QVERIFY(queued.first().first.startsWith(QStringLiteral("INSERT INTO `v4_Tavlon`")));
            // The no-sync flag exists for the local file alone, so the queued statement must not
            // mention that column.
            QVERIFY(!queued.first().first.contains(QStringLiteral("NoSync")));
            QCOMPARE(queued.first().second.value(QStringLiteral(":sheetId")), sheetId);
            QCOMPARE(queued.first().second.value(QStringLiteral(":code")), QStringLiteral("HOOK"));
        }

        // Edit: another penalty; no log line; the timers hear of it.
        const int logRows = TabGame::logged(QStringLiteral("Penalty")).size();
        tab->table->cellClicked(0, 0);
        {
            ModalAnswerer answer;
            answer.expect(QStringLiteral("PenaltyInfo")).pick(QStringLiteral("code"), QStringLiteral("Tripping")).press(QStringLiteral("Ok"));
            tab->editButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        // The edit changes the existing object in place: p was fetched before the dialog and is
        // still the penalty in the team's list.
        QCOMPARE(p->codeId, QStringLiteral("TRIP"));
        QCOMPARE(tab->table->item(0, 5)->text(), QStringLiteral("Tripping"));
        QCOMPARE(fileRows(), QStringList{"0/TRIP/2/0"});
        QCOMPARE(edited->count(), 1);
        QCOMPARE(TabGame::logged(QStringLiteral("Penalty")).size(), logRows);
        // The parentheses around the braced list are needed because the preprocessor would
        // otherwise split the macro's arguments at the comma inside the braces. The same applies
        // to the other two-element lists in these checks.
        QCOMPARE(game->queuedKinds(), sync ? (QStringList{"INSERT", "UPDATE"}) : QStringList());

        // Delete: the exact question; the copy goes to the timers whatever
        // the preference.
        {
            ModalAnswerer answer;
            answer.expect(QStringLiteral("QuestionBox"))
                .run([](QWidget* box) {
                    // A failed QCOMPARE returns from this lambda only. The test is marked as
                    // failed, but the box is still there to be answered.
                    QCOMPARE(ModalAnswerer::textOf(box),
                             QStringLiteral("Are you sure, you want to delete the penalty below:\n  -Time: 10:00\n  "
                                            "-Nr: 10\n  -Penalty: Tripping"));
                })
                .press(QMessageBox::Yes);
            tab->deleteButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QCOMPARE(state(), QStringLiteral("0 0") + (sync ? QStringLiteral(" INSERT UPDATE DELETE") : QString()));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Penalty")), QStringLiteral("Penalty | Penalty (10) has been removed! (Eagles)"));
        // The copy has the edited code and the original sheet id, with 2 minutes given as 120
        // seconds. From here on p must not be read, as its penalty has been deleted.
        QCOMPARE(copiesHanded, QStringList{QStringLiteral("0/TRIP/120/") + sheetId});
        QVERIFY(!tab->editButton->isEnabled() && !tab->deleteButton->isEnabled());
        if (sync)
            QVERIFY(game->fixture.queued().last().first.endsWith(QStringLiteral("LIMIT 1")));
    }

    // A coach is chosen as "CO" instead of by a number. The table shows "CO", while the log line
    // falls back to the number 0.
    void coachPenalty()
    {
        open(false, false);
        ModalAnswerer answer;
        givePenalty(answer, Penalty::Minor, QStringLiteral("Hooking"), QStringLiteral("CO"), QStringLiteral("3"));
        QVERIFY(tab->addPenalty() != nullptr);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Penalty")), QStringLiteral("Penalty | Penalty (0) has been created for Eagles!"));
        QCOMPARE(tab->table->item(0, 0)->text(), QStringLiteral("CO"));
    }

    void cancelGivesNull()
    {
        open(true, true);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("PenaltyInfo")).run([](QWidget* dialog) {
            // A time passed to addPenalty fixes the penalty's time, so the minute box has to be
            // disabled even though the dialog is then cancelled.
            QVERIFY(!TabGame::combo(dialog, "minT")->isEnabled());
        }).press(QStringLiteral("Cancel"));
        // Cancelling returns null and leaves no trace. Both sync and scoreboard are on here so
        // that a stray queue entry or signal would show up in the checks below.
        QCOMPARE(tab->addPenalty(600), nullptr);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(state(), QStringLiteral("0 0"));
        QCOMPARE(created->count(), 0);
    }

    // A long penalty whose end came from elsewhere (the game's end in a
    // league with overtime, a timer's stamp) keeps it when its edit is
    // confirmed unchanged: the record, the file and what is queued stay.
    void unchangedEditKeepsTheEnd_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("end");
        QTest::addColumn<QString>("endText");
        // 1250.5 seconds is 20 * 60 + 50.5; the file keeps whole seconds and shows 00:20:50. The
        // half second therefore survives only in memory, and rebuilding the end from the stored
        // text would lose it.
        QTest::newRow("Misconduct stamped by its timer") << int(Penalty::Misconduct) << 1250.5f << "00:20:50";
        QTest::newRow("Game Misconduct at the end of regular time") << int(Penalty::GameMisconduct) << 3600.f
                                                                     << "01:00:00";
        QTest::newRow("Match Penalty at an unfinished game's stop") << int(Penalty::MatchPenalty) << 2345.f
                                                                     << "00:39:05";
    }

    void unchangedEditKeepsTheEnd()
    {
        QFETCH(int, type);
        QFETCH(float, end);
        QFETCH(QString, endText);
        // The game is built by hand instead of through open() so that the overtime settings are in
        // place before the tab is constructed.
        game = std::make_unique<TabGame>(true);
        game->settings->overtime = true;
        game->settings->overtimeLength = 300;
        tab = std::make_unique<PenaltyTab>(game->settings, game->teamA, game->fixture.settingsHandler,
                                           game->fixture.handler, &game->preferences);
        connectTimers(tab.get());
        tab->setEditable(true);
        {
            ModalAnswerer answer;
            givePenalty(answer, type, QStringLiteral("Hooking"), QStringLiteral("10"), QStringLiteral("10"));
            tab->addButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        Penalty* p = game->teamA->penalties.value(0);
        QVERIFY(p);
        // Stamps the end directly on the record and stores it, as a source outside the dialog
        // would. The snapshots taken next already contain this end and are what the unchanged edit
        // is measured against.
        p->timeOut = end;
        game->fixture.handler->editPenalty(p, false);
        const auto before = game->fixture.queued();
        const QVector<QMap<QString, QString>> rows = game->sheetRows(2);
        QCOMPARE(rows.first().value(QStringLiteral("Time_Out")), endText);

        tab->table->cellClicked(0, 0);
        {
            ModalAnswerer answer;
            answer.expect(QStringLiteral("PenaltyInfo")).press(QStringLiteral("Ok"));
            tab->editButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        // QCOMPARE on floats allows a tiny relative difference, but 1250 against 1250.5 is far
        // outside it, so a dropped half second still fails.
        QCOMPARE(p->timeOut, end);
        QCOMPARE(game->sheetRows(2), rows);
        const auto after = game->fixture.queued();
        // Confirming the dialog queues one more statement even when nothing changed. It must equal
        // the previous one, bound values included, so that the remote side receives the same end
        // again.
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(after.last(), before.last());
    }

    // A Match Penalty with the built-in scoreboard: one row, two stored
    // penalties, only the Match Penalty queued; deleted, both go.
    void matchPenalty_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::newRow("synchronised") << true;
        QTest::newRow("local") << false;
    }

    void matchPenalty()
    {
        QFETCH(bool, sync);
        open(sync, true);
        Penalty* match = addMatch(tab.get());
        QVERIFY(match);
        QCOMPARE(tab->table->rowCount(), 1);
        QCOMPARE(game->teamA->penalties.size(), 1);
        QCOMPARE(fileRows(), (QStringList{"4/SLAS/25/0", "1/SLAS/5/1"}));
        const auto rows = game->sheetRows(2);
        // The companion takes over the Match Penalty's time of 35:12 but has no entry time and is
        // not marked to start at once.
        QCOMPARE(rows.last().value(QStringLiteral("Time")), QStringLiteral("00:35:12"));
        QCOMPARE(rows.last().value(QStringLiteral("Time_In")), GameFixture::null());
        QCOMPARE(rows.last().value(QStringLiteral("StartNow")), QStringLiteral("0"));
        QCOMPARE(game->queuedKinds(), sync ? QStringList{"INSERT"} : QStringList());
        QCOMPARE(created->count(), 2);
        // The Match Penalty is announced before its companion. Only the first pointer is compared,
        // because the handler has already freed the second.
        QCOMPARE(created->first().first().value<Penalty*>(), match);
        const QString companionId = rows.last().value(QStringLiteral("SheetId"));
        QCOMPARE(companionsHanded, QStringList{QStringLiteral("1/SLAS/300/") + companionId + QStringLiteral("/local")});
        // The handler has deleted the companion it was given, yet the tab still finds one: it
        // keeps a record of its own, separate from the object handed over.
        QVERIFY(tab->companionOf(match));

        confirmDelete(0);
        // The queue holds one INSERT and one DELETE for the Match Penalty alone, since the
        // companion was never queued and its deletion must not be either.
        QCOMPARE(state(), QStringLiteral("0 0") + (sync ? QStringLiteral(" INSERT DELETE") : QString()));
        QCOMPARE(copiesHanded.size(), 2);
        QCOMPARE(copiesHanded.first(), QStringLiteral("1/SLAS/300/") + companionId + QStringLiteral("/local"));
        QVERIFY(copiesHanded.last().startsWith(QStringLiteral("4/SLAS/1500/")));
    }

    // Without the scoreboard a Match Penalty gets no companion; a later
    // penalty with the same code stored next is not taken for one.
    void noCompanionGuessed()
    {
        open(true, false);
        addMatch(tab.get());
        addMinor(QStringLiteral("15"), QStringLiteral("Slashing"));
        QCOMPARE(fileRows(), (QStringList{"4/SLAS/25/0", "0/SLAS/2/0"}));
        // Switching the scoreboard on before the delete tempts the tab to look for a companion.
        // The Minor shares code SLAS and lies next in the file, so a search by neighbour or code
        // would remove it too.
        game->preferences.scoreboard = true;
        // The row is looked up by type because the list need not follow the order of adding: the
        // Minor at 15:00 was added after the Match Penalty at 35:12.
        const int row = game->teamA->penalties.first()->type == Penalty::MatchPenalty ? 0 : 1;
        confirmDelete(row);
        QCOMPARE(fileRows(), QStringList{"0/SLAS/2/0"});
        QCOMPARE(copiesHanded.size(), 1);
        QCOMPARE(game->queuedKinds(), (QStringList{"INSERT", "INSERT", "DELETE"}));
    }

    // The companion goes by its own record: after a code edit and with the
    // preference switched off alike.
    void companionByRecord_data()
    {
        QTest::addColumn<bool>("editCode");
        QTest::addColumn<bool>("offAtDelete");
        QTest::newRow("code edited") << true << false;
        QTest::newRow("preference off") << false << true;
        QTest::newRow("both") << true << true;
    }

    void companionByRecord()
    {
        QFETCH(bool, editCode);
        QFETCH(bool, offAtDelete);
        open(true, true);
        addMatch(tab.get());
        if (editCode) {
            tab->table->cellClicked(0, 0);
            ModalAnswerer answer;
            answer.expect(QStringLiteral("PenaltyInfo")).pick(QStringLiteral("code"), QStringLiteral("Hooking")).press(QStringLiteral("Ok"));
            tab->editButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            // Editing the code changes the Match Penalty's row alone. The companion stays at SLAS,
            // so from here on the two can no longer be paired by their code.
            QCOMPARE(fileRows(), (QStringList{"4/HOOK/25/0", "1/SLAS/5/1"}));
        }
        game->preferences.scoreboard = !offAtDelete;
        confirmDelete(0);
        QVERIFY(fileRows().isEmpty());
        QCOMPARE(copiesHanded.size(), 2);
        QVERIFY(copiesHanded.first().endsWith(QStringLiteral("/local")));
        QCOMPARE(game->queuedKinds(),
                 editCode ? (QStringList{"INSERT", "UPDATE", "DELETE"}) : (QStringList{"INSERT", "DELETE"}));
    }

    // A reloaded game hands its stored companion to the tab; deleting the
    // Match Penalty then deletes that row too.
    void loadedCompanion()
    {
        open(true, true);
        addMatch(tab.get());
        addMinor(QStringLiteral("5"));
        // Closes the first tab before the same file is read into a fresh team, as when a game is
        // opened again.
        tab.reset();

        Team reloaded(QStringLiteral("Eagles"), 101, false);
        // Both stored penalties belong to number 10, so that player is added to the fresh team
        // before the penalties are loaded.
        reloaded.addPlayer(new Player(2, 10, 10, true, QStringLiteral("Alpha"), QStringLiteral("Anna")));
        Team other(QStringLiteral("Visitors"), 102, true);
        QCOMPARE(game->fixture.handler->loadPenalties(&reloaded, &other), QString());
        // Loading puts the companion in the list as an ordinary entry, giving three: Match
        // Penalty, companion and Minor. The walk below has to take it out again.
        QCOMPARE(reloaded.penalties.size(), 3);
        PenaltyTab again(game->settings, &reloaded, game->fixture.settingsHandler, game->fixture.handler,
                         &game->preferences);
        // The list still holds the companion from the first tab; without clearing it the count of
        // one below would not speak for the reload.
        companionsHanded.clear();
        connectTimers(&again);
        again.setEditable(true);
        // The main window's walk over the loaded list.
        for (int i = 0; i < reloaded.penalties.size();) {
            Penalty* p = reloaded.penalties.at(i);
            if (p->noSync) {
                // Takes the entry at i out of the list and hands it to the timers, so the next
                // penalty moves to i. The index must stay put here, or that penalty would be
                // skipped.
                again.takeLocalPenalty(i);
                continue;
            }
            again.showRow(i, p);
            ++i;
        }
        QCOMPARE(again.table->rowCount(), 2);
        QCOMPARE(reloaded.penalties.size(), 2);
        QCOMPARE(companionsHanded.size(), 1);
        // Two rows shown plus one companion handed over. The spies were renewed for this tab, so
        // the signals of the first one do not count.
        QCOMPARE(created->count(), 3);

        game->preferences.scoreboard = false;
        const int row = reloaded.penalties.at(0)->type == Penalty::MatchPenalty ? 0 : 1;
        again.table->cellClicked(row, 0);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        again.deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(fileRows(), QStringList{"0/HOOK/2/0"});
        QCOMPARE(copiesHanded.size(), 2);
    }

    // A Match Penalty whose member and code were edited keeps its companion
    // over any number of reopenings: deleting it then deletes the companion.
    void editedCompanionOverReopenings()
    {
        open(true, true);
        addMatch(tab.get());
        tab->table->cellClicked(0, 0);
        {
            ModalAnswerer answer;
            answer.expect(QStringLiteral("PenaltyInfo"))
                .pick(QStringLiteral("code"), QStringLiteral("Hooking"))
                .pick(QStringLiteral("nr"), QStringLiteral("4"))
                .press(QStringLiteral("Ok"));
            tab->editButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QCOMPARE(fileRows(), (QStringList{"4/HOOK/25/0", "1/SLAS/5/1"}));
        const QString companionId = game->sheetRows(2).last().value(QStringLiteral("SheetId"));
        tab.reset();

        // The team is declared before the tab that points to it, so on an early return from a
        // failed check the tab is destroyed first. The loop keeps the same order by resetting the
        // tab before replacing the team.
        std::unique_ptr<Team> reloaded;
        std::unique_ptr<PenaltyTab> again;
        // Two rounds are needed because opening could itself lose or rewrite the link between the
        // rows; the second round reads the file as the first one left it.
        for (int opening = 0; opening < 2; ++opening) {
            again.reset();
            reloaded = std::make_unique<Team>(QStringLiteral("Eagles"), 101, false);
            reloaded->addPlayer(new Player(2, 10, 10, true, QStringLiteral("Alpha"), QStringLiteral("Anna")));
            reloaded->addPlayer(new Player(1, 11, 4, true, QStringLiteral("Beta"), QStringLiteral("Ben")));
            Team other(QStringLiteral("Visitors"), 102, true);
            QCOMPARE(game->fixture.handler->loadPenalties(reloaded.get(), &other), QString());
            again = std::make_unique<PenaltyTab>(game->settings, reloaded.get(), game->fixture.settingsHandler,
                                                 game->fixture.handler, &game->preferences);
            companionsHanded.clear();
            connectTimers(again.get());
            again->setEditable(true);
            for (int i = 0; i < reloaded->penalties.size();) {
                Penalty* p = reloaded->penalties.at(i);
                if (p->noSync) {
                    again->takeLocalPenalty(i);
                    continue;
                }
                again->showRow(i, p);
                ++i;
            }
            QCOMPARE(reloaded->penalties.size(), 1);
            QVERIFY(again->companionOf(reloaded->penalties.first()));
            // The same sheet id in each round shows that the stored companion is found again and
            // not replaced by a new one.
            QCOMPARE(companionsHanded, QStringList{QStringLiteral("1/SLAS/300/") + companionId + QStringLiteral("/local")});
        }

        again->table->cellClicked(0, 0);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        again->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(fileRows().isEmpty());
        QCOMPARE(copiesHanded.size(), 2);
        QCOMPARE(copiesHanded.first(), QStringLiteral("1/SLAS/300/") + companionId + QStringLiteral("/local"));
        again.reset();
    }

    // Nothing connected: the tab frees what it would have handed over.
    void nothingConnected()
    {
        game = std::make_unique<TabGame>(false);
        game->preferences.scoreboard = true;
        // This tab stays out of the tab member and connectTimers is not called, so there are no
        // handlers and no spies. Helpers that go through the member cannot be used, which is why
        // addMatch takes the tab as an argument and the delete is written out.
        PenaltyTab bare(game->settings, game->teamA, game->fixture.settingsHandler, game->fixture.handler,
                        &game->preferences);
        bare.setEditable(true);
        addMatch(&bare);
        QCOMPARE(game->sheetRows(2).size(), 2);
        bare.table->cellClicked(0, 0);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        bare.deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(game->sheetRows(2).isEmpty());
    }

    void refusedWrites_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "add";
        QTest::newRow("edit") << "edit";
        QTest::newRow("delete") << "delete";
    }

    void refusedWrites()
    {
        QFETCH(QString, action);
        open(true, true);
        // Edit and delete need an existing, chosen row, which must be stored before the file
        // starts refusing writes.
        if (action != QLatin1String("add")) {
            addMinor(QStringLiteral("10"));
            tab->table->cellClicked(0, 0);
        }
        const QString before = state();
        // One sum over the three spies is enough, as counts never fall: any new signal raises it.
        // The trailing underscore avoids Qt's signals macro.
        const int signals_ = created->count() + edited->count() + deleted->count();
        game->refuseSheetWrites();
        ModalAnswerer answer;
        if (action == QLatin1String("add"))
            givePenalty(answer, Penalty::Minor, QStringLiteral("Hooking"), QStringLiteral("10"), QStringLiteral("12"));
        else if (action == QLatin1String("edit"))
            answer.expect(QStringLiteral("PenaltyInfo")).pick(QStringLiteral("code"), QStringLiteral("Tripping")).press(QStringLiteral("Ok"));
        else
            answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        // The error box is expected after the dialog or question, for all three actions, so the
        // user must confirm first and is then told of the failure.
        answer.expect(QStringLiteral("ErrorBox")).containing(refused).press(QMessageBox::Ok);
        QPushButton* button = action == QLatin1String("edit")     ? tab->editButton
                              : action == QLatin1String("delete") ? tab->deleteButton
                                                                   : tab->addButton;
        button->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(state(), before);
        QCOMPARE(created->count() + edited->count() + deleted->count(), signals_);
        // The state string counts table rows but does not read their text, so the cell is checked
        // separately: it must still show the old penalty after the refused edit.
        if (action == QLatin1String("edit"))
            QCOMPARE(tab->table->item(0, 5)->text(), QStringLiteral("Hooking"));
    }

    // The companion refused: the Match Penalty stays stored, shown and announced.
    void refusedCompanion()
    {
        open(true, true);
        // The trigger fires only for rows with NoSync=1, so the Match Penalty's own insert
        // succeeds and just the companion's fails.
        QVERIFY(game->fixture.exec(QStringLiteral("CREATE TRIGGER refuseLocal BEFORE INSERT ON v4_Tavlon WHEN "
                                                   "NEW.NoSync=1 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        ModalAnswerer answer;
        givePenalty(answer, Penalty::MatchPenalty, QStringLiteral("Slashing"), QStringLiteral("10"));
        answer.expect(QStringLiteral("ErrorBox")).containing(refused).press(QMessageBox::Ok);
        Penalty* match = tab->addPenalty(2112);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(match);
        QCOMPARE(fileRows(), QStringList{"4/SLAS/25/0"});
        QCOMPARE(tab->table->rowCount(), 1);
        // One signal, for the Match Penalty. Nothing may be announced for a companion that has no
        // row in the file.
        QCOMPARE(created->count(), 1);
        QVERIFY(!tab->companionOf(match));
        QCOMPARE(game->queuedKinds(), QStringList{"INSERT"});
    }

    // Deleting a Match Penalty whose companion or own row the file refuses:
    // both stay, in the file and on the tab, and nothing is announced; a
    // later delete takes both.
    void refusedMatchDelete_data()
    {
        QTest::addColumn<QString>("refusedRow");
        QTest::newRow("companion refused") << "OLD.NoSync=1";
        // Refusing only type 4 lets the companion's delete succeed on its own, so this row checks
        // that a half-finished deletion is taken back.
        QTest::newRow("match penalty refused") << "OLD.Type=4";
    }

    void refusedMatchDelete()
    {
        QFETCH(QString, refusedRow);
        open(true, true);
        Penalty* match = addMatch(tab.get());
        const QString before = state();
        const QString companionId = game->sheetRows(2).last().value(QStringLiteral("SheetId"));
        QCOMPARE(companionsHanded, QStringList{QStringLiteral("1/SLAS/300/") + companionId + QStringLiteral("/local")});
        // In SQLite, RAISE(ABORT) undoes only the failing statement, not earlier ones of the same
        // transaction. A companion row already deleted does not come back through the trigger
        // itself.
        QVERIFY(game->fixture.exec(QStringLiteral("CREATE TRIGGER refuseDelete BEFORE DELETE ON v4_Tavlon WHEN ")
                                   + refusedRow + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        tab->table->cellClicked(0, 0);
        {
            ModalAnswerer answer;
            answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
            answer.expect(QStringLiteral("ErrorBox")).containing(refused).press(QMessageBox::Ok);
            tab->deleteButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QCOMPARE(state(), before);
        QCOMPARE(deleted->count(), 0);
        QVERIFY(tab->companionOf(match));
        // Still the row that the timers hold.
        QCOMPARE(game->sheetRows(2).last().value(QStringLiteral("SheetId")), companionId);
        // The tab's own record must carry the id too. A companion restored under a new id would no
        // longer match the one the timers were given.
        QCOMPARE(QString::number(tab->companionOf(match)->sheetId), companionId);

        // With the trigger gone the same tab must be able to finish the job, which shows that the
        // refused attempt left its records usable.
        QVERIFY(game->fixture.exec(QStringLiteral("DROP TRIGGER refuseDelete")));
        confirmDelete(0);
        QVERIFY(fileRows().isEmpty());
        QCOMPARE(copiesHanded.size(), 2);
    }

    void buttonRules_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("editDelete");
        QTest::newRow("editable, row") << true << 0 << true;
        // The table has a single row, so index 1 names none: edit and delete stay disabled while
        // add, which needs no row, remains enabled.
        QTest::newRow("editable, no such row") << true << 1 << false;
        QTest::newRow("locked") << false << 0 << false;
    }

    void buttonRules()
    {
        QFETCH(bool, editable);
        QFETCH(int, row);
        QFETCH(bool, editDelete);
        open(false, false);
        addMinor(QStringLiteral("4"));
        tab->setEditable(editable);
        // Raises the row header's click signal directly, which allows an index without a row
        // behind it. It comes after setEditable, so the locked case checks that a click does not
        // enable the buttons again.
        emit tab->table->verticalHeader()->sectionClicked(row);
        QCOMPARE(tab->addButton->isEnabled(), editable);
        QCOMPARE(tab->editButton->isEnabled(), editDelete);
        QCOMPARE(tab->deleteButton->isEnabled(), editDelete);
    }

    void showRowAndScreenshot()
    {
        open(false, true);
        // A null penalty is ignored: it adds no row and sends no signal, as the count of one after
        // the next showRow and the final three rows confirm.
        tab->showRow(0, nullptr);
        game->teamA->penalties.append(new Penalty(0, 300, game->ben, 120, QStringLiteral("HOOK"), QStringLiteral("Hooking"), false));
        tab->showRow(0, game->teamA->penalties.first());
        QCOMPARE(created->count(), 1);
        tab->loadHelpTable();
        QVERIFY(tab->penaltyInfo->helpTable->rowCount() > 0);

        addMinor(QStringLiteral("8"), QStringLiteral("Tripping"));
        addMatch(tab.get());
        // One row from showRow, one Minor and one Match Penalty; the companion created with the
        // latter takes no row.
        QCOMPARE(tab->table->rowCount(), 3);
        // release() gives up the tab's ownership and leaves the member null, so cleanup does not
        // delete the widget a second time.
        QVERIFY(TabGame::screenshot(tab.release(), QStringLiteral("penaltytab"), QSize(620, 280)));

    }
};

// The class with Q_OBJECT lives in a source file, so its generated meta-object code has to be
// included at the end, after the class definition.
QTEST_MAIN(PenaltyTabTest)
#include "tst_penaltytab.moc"
