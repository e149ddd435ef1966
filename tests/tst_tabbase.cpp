/*
 * Checks what the tabs of a game share: their buttons, the locking of edits, the way row clicks
 * reach the selection, the game passport and the life of a tab on a page. A probe tab with a
 * simple row rule stands in for the concrete tabs, so that the effect of the base class shows. The
 * information tab is tested on top of that, with its rows, widths and time texts. Each test opens
 * its game itself, because the choice between a synchronised and a local game is made when the
 * fixture is built.
 */
#include "databaseexception.h"
#include "expect.h"
#include "game.h"
#include "gamefixture.h"
#include "gamepassport.h"
#include "infotab.h"
#include "infotablewidget.h"
#include "modalanswerer.h"
#include "person.h"
#include "scratchdatabase.h"
#include "screenshot.h"
#include "settings.h"
#include "tab.h"
#include "team.h"
#include "testfolder.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {
// A tab whose row rule enables Edit and Delete for every row and whose
// selected person can be set, to watch what the base does around them.
class ProbeTab : public Tab
{
public:
    ProbeTab(Team* team, GameHandler* handler, bool withPassport, bool withSign)
        : Tab(team, handler, withPassport, withSign)
    {
        // Hands the table to the base, which puts it above the buttons and passes its clicks on to
        // selectRow().
        placeTable(&table);
        table.setColumnCount(1);
        table.setRowCount(3);
    }
    // The table is a member and dies before the base class with its layouts. Taking it out first
    // leaves no layout item that points to a destroyed table.
    ~ProbeTab() override { boxLayout->removeWidget(&table); }

    // Logs each call, so that tests can check how often and for which row the base runs the rule.
    // Edit and Delete are switched on without a look at editable, which leaves the locking to the
    // base. The passport button is null in a tab built without a passport.
    void selectRow(int row, int) override
    {
        rows << row;
        selectedRow = row;
        editButton->setEnabled(true);
        deleteButton->setEnabled(true);
        if (passportButton)
            passportButton->setEnabled(person != nullptr);
    }
    // Null means that no person is selected.
    Person* getSelected() override { return person; }

    QTableWidget table;
    QList<int> rows;
    Person* person = nullptr;
};

// Collects the buttons in layout order, so that an index matches the expected tips. Spacers have
// no widget, and the cast turns the resulting null into a skip.
QList<QPushButton*> rowButtons(const Tab& tab)
{
    QList<QPushButton*> buttons;
    for (int i = 0; i < tab.buttonRow->count(); ++i)
        if (auto* button = qobject_cast<QPushButton*>(tab.buttonRow->itemAt(i)->widget()))
            buttons << button;
    return buttons;
}

// The two club costs, 25 and 0, are the "€25" and "€0" that infoRows() expects. The name NLA is
// the one it creates its game with.
const char* const league =
    "INSERT INTO v2_leagues (id, Sport, name_short, description, PeriodsPlayed, MinPerPeriod, overtime_rule, "
    "duration, GoalLimit, TimeOuts, TimeOut, PenaltyShots, TimeInterval, PeriodRestTime, ClubCostRefA, "
    "ClubCostLinA, Template) VALUES (7, 1, 'NLA', '', 3, 20, '1', 5, 0, 1, '00:00:30', 1, '00:00:00', '15;15', "
    "25, 0, 1)";
}

class TabBaseTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<GameFixture> fixture;
    std::unique_ptr<Game> game;

    // Builds the fixture before the game, which needs its handler. Sport 1 matches the league row
    // above, and template 2 is what makes passport() expect placeholder-2.png.
    void openGame(bool sync)
    {
        fixture = std::make_unique<GameFixture>(57, sync);
        auto* settings = new Settings(1);
        settings->setSport(1);
        settings->templateNumber = 2;
        game = std::make_unique<Game>(fixture->handler, settings, new Team(QStringLiteral("Home"), 101, false),
                                      new Team(QStringLiteral("Visitors"), 102, true), 57);
    }

private slots:
    void init() { folder = std::make_unique<TestFolder>(); }

    void cleanup()
    {
        // Undoes the setup in reverse: the game before the fixture with its handler, and the
        // folder from init() last.
        game.reset();
        fixture.reset();
        folder.reset();
    }

    void buttons_data()
    {
        QTest::addColumn<bool>("passport");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QStringList>("tips");
        QTest::addColumn<QList<bool>>("enabled");
        // Edit and Delete start disabled because no row is selected yet.
        QTest::newRow("plain") << false << false << QStringList{"Add", "Edit", "Delete"}
                               << QList<bool>{true, false, false};
        // The passport button waits for a selection as well, while Refresh is ready at once in the
        // synchronised game that the test opens.
        QTest::newRow("passport") << true << false
                                  << QStringList{"Add", "Edit", "Delete", "View game passport", "Refresh"}
                                  << QList<bool>{true, false, false, false, true};
        QTest::newRow("sign") << false << true << QStringList{"Add", "Edit", "Delete", "Sign Tavlon"}
                              << QList<bool>{true, false, false, true};
        QTest::newRow("both") << true << true
                              << QStringList{"Add", "Edit", "Delete", "View game passport", "Refresh", "Sign Tavlon"}
                              << QList<bool>{true, false, false, false, true, true};
    }

    void buttons()
    {
        QFETCH(bool, passport);
        QFETCH(bool, sign);
        QFETCH(QStringList, tips);
        QFETCH(QList<bool>, enabled);
        openGame(true);
        ProbeTab tab(game->teamB, fixture->handler, passport, sign);
        const QList<QPushButton*> buttons = rowButtons(tab);
        // The sizes are compared first, as the loop reads tips and enabled by the index of the
        // button.
        QCOMPARE(buttons.size(), tips.size());
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons.at(i)->toolTip(), tips.at(i));
            QCOMPARE(buttons.at(i)->isEnabled(), enabled.at(i));
            QVERIFY(buttons.at(i)->text().isEmpty());
            QVERIFY(!buttons.at(i)->icon().isNull());
            QCOMPARE(buttons.at(i)->iconSize(), QSize(30, 30));
        }
        // Optional buttons that were not asked for stay null, so code that uses them has to check
        // first.
        QCOMPARE(tab.passportButton != nullptr, passport);
        QCOMPARE(tab.refreshButton != nullptr, passport);
        QCOMPARE(tab.signButton != nullptr, sign);
        QCOMPARE(tab.passport != nullptr, passport);
        // -1 stands for no selected row.
        QCOMPARE(tab.selectedRow, -1);
        QVERIFY(!tab.editable);
        QVERIFY(tab.teamCode);
        // The table above the row of buttons, in the grid's first cell.
        QCOMPARE(tab.boxLayout->indexOf(&tab.table), 0);
        QCOMPARE(tab.itemAtPosition(0, 0)->layout(), tab.boxLayout);
    }

    void setEditable_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::addColumn<bool>("passport");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("refresh");
        // Refresh needs both a synchronised game and an editable tab. In the two plain rows the
        // last value is not compared, as those tabs have no Refresh button.
        QTest::newRow("sync, editable") << true << true << true << true;
        QTest::newRow("local, editable") << false << true << true << false;
        QTest::newRow("sync, locked") << true << true << false << false;
        QTest::newRow("plain, editable") << true << false << true << false;
        QTest::newRow("plain, locked") << true << false << false << false;
    }

    void setEditable()
    {
        QFETCH(bool, sync);
        QFETCH(bool, passport);
        QFETCH(bool, editable);
        QFETCH(bool, refresh);
        openGame(sync);
        ProbeTab tab(game->teamA, fixture->handler, passport, true);
        Person person(17, 4711, QStringLiteral("Smith"), QStringLiteral("John"));
        // With a person selected, the row rule enables the passport button, and it must stay
        // enabled in a locked tab too.
        tab.person = &person;
        tab.selectedRow = 2;
        tab.setEditable(editable);
        QCOMPARE(tab.editable, editable);
        QCOMPARE(tab.addButton->isEnabled(), editable);
        QCOMPARE(tab.signButton->isEnabled(), editable);
        if (passport) {
            QCOMPARE(tab.refreshButton->isEnabled(), refresh);
            QVERIFY(tab.passportButton->isEnabled());
        }
        // The row rule runs again for the row still selected; locked, Edit
        // and Delete end off whatever it did.
        QCOMPARE(tab.rows, (editable || passport) ? QList<int>{2} : QList<int>{});
        QCOMPARE(tab.editButton->isEnabled(), editable);
        QCOMPARE(tab.deleteButton->isEnabled(), editable);
    }

    void rowClicks()
    {
        openGame(false);
        ProbeTab tab(game->teamA, fixture->handler, false, false);
        // The signals are emitted directly, so no mouse or visible window is needed. A clicked
        // cell, an entered cell and a clicked row header all have to reach selectRow() with their
        // row.
        emit tab.table.cellClicked(1, 0);
        emit tab.table.cellEntered(0, 0);
        emit tab.table.verticalHeader()->sectionClicked(2);
        QCOMPARE(tab.rows, (QList<int>{1, 0, 2}));
    }

    void passport()
    {
        openGame(true);
        ProbeTab tab(game->teamA, fixture->handler, true, false);
        // Nobody selected: nothing opens.
        {
            ModalAnswerer answer;
            // click() does nothing on a disabled button. Without this line the test would pass
            // without reaching the case of a missing person.
            tab.passportButton->setEnabled(true);
            tab.passportButton->click();
            QVERIFY2(answer.verify(100), qPrintable(answer.report()));
        }
        Person person(17, 4711, QStringLiteral("Smith"), QStringLiteral("John"));
        tab.person = &person;
        ModalAnswerer answer;
        // Registered before the click, as the passport is modal and click() returns after it has
        // closed. Both pictures are converted to one format because QImage treats images of
        // different formats as unequal.
        answer.expect(QStringLiteral("GamePassport")).titled(QStringLiteral("Game Passport")).run([](QWidget* w) {
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("name"))->text(), QStringLiteral("Smith John"));
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("license"))->text(), QStringLiteral("License 4711"));
            // The game's template chooses the placeholder.
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("picture"))->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
                     QImage(QStringLiteral(":/Images/placeholder-2.png")).convertToFormat(QImage::Format_ARGB32));
        }).press(QStringLiteral("Ok"));
        tab.passportButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    void fontSize()
    {
        openGame(false);
        ProbeTab tab(game->teamA, fixture->handler, false, false);
        // The box must keep its size when the font changes.
        const QSize before = tab.errorBox.size();
        // 10.25 is exact in binary, so the float compares equal to the double below.
        tab.setFontSize(10.25f);
        QCOMPARE(tab.questionBox.font().pointSizeF(), 10.25);
        QCOMPARE(tab.errorBox.font().pointSizeF(), 10.25);
        QCOMPARE(tab.errorBox.size(), before);
    }

    // The main window sets a tab as a page's layout; either may go first.
    void onPage_data()
    {
        QTest::addColumn<bool>("pageFirst");
        QTest::newRow("page first") << true;
        QTest::newRow("tab first") << false;
    }

    void onPage()
    {
        QFETCH(bool, pageFirst);
        openGame(true);
        auto* page = new QWidget();
        // QPointer becomes null when the tab is destroyed, which shows whether the page took the
        // tab with it.
        QPointer<Tab> tab = new ProbeTab(game->teamA, fixture->handler, true, true);
        page->setLayout(tab);
        // setLayout() makes the page the parent of the widgets in the layout, so from here on the
        // buttons are children of the page.
        QCOMPARE(tab->addButton->parentWidget(), page);
        if (pageFirst) {
            // QWidget deletes its layout before its children. The probe's member table thus leaves
            // the page before the page deletes what is left, and is not deleted twice.
            delete page;
            QVERIFY(tab.isNull());
        } else {
            delete tab;
            // Deleting a plain layout leaves its widgets on the page, so the tab has to delete its
            // buttons itself.
            QVERIFY(page->findChildren<QPushButton*>().isEmpty());
            delete page;
        }
    }

    void infoRows_data()
    {
        QTest::addColumn<bool>("overtime");
        QTest::addColumn<int>("timeOuts");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("values");
        const QStringList penalties{"Minor", "Major", "Misconduct", "Game Misconduct", "Match Penalty"};
        const QStringList lengths{"02:00", "05:00", "10:00", "20:00", "25:00"};
        // The longest form, with 13 rows and five penalties, 18 in all. The empty labels are blank
        // rows between the groups.
        QTest::newRow("overtime and time-outs")
            << true << 1
            << (QStringList{"Referee", "Linesman", "", "Periods", "Period Length", "", "Overtime", "Overtime Length",
                            "Penalty Shots", "", "Time-Out", "Time-Out Length", ""}
                + penalties)
            << (QStringList{"€25", "€0", "", "3", "20:00", "", "Yes", "05:00", "Yes", "", "1", "00:30", ""} + lengths);
        // Without overtime its length row is left out, although the setting still holds 300
        // seconds. That leaves 17 rows.
        QTest::newRow("no overtime")
            << false << 1
            << (QStringList{"Referee", "Linesman", "", "Periods", "Period Length", "", "Overtime", "Penalty Shots", "",
                            "Time-Out", "Time-Out Length", ""}
                + penalties)
            << (QStringList{"€25", "€0", "", "3", "20:00", "", "No", "Yes", "", "1", "00:30", ""} + lengths);
        // With no time-outs the length row goes too, which leaves 16 rows, and the label changes
        // from "Time-Out" to the plural.
        QTest::newRow("no time-outs")
            << false << 0
            << (QStringList{"Referee", "Linesman", "", "Periods", "Period Length", "", "Overtime", "Penalty Shots", "",
                            "Time-Outs", ""}
                + penalties)
            << (QStringList{"€25", "€0", "", "3", "20:00", "", "No", "Yes", "", "0", ""} + lengths);
    }

    void infoRows()
    {
        QFETCH(bool, overtime);
        QFETCH(int, timeOuts);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, values);
        openGame(false);
        // The league must be in the settings database before the tab is built, or its constructor
        // throws as in infoWithoutLeague().
        QVERIFY(ScratchDatabase::run(fixture->settingsFile, QLatin1String(league)));
        fixture->createGame(QStringLiteral("NLA"), 1);
        Settings* settings = game->settings;
        settings->periods = 3;
        // Lengths are in seconds: 1200 shows as "20:00", 300 as "05:00" and 30 as "00:30".
        settings->periodLength = 1200;
        settings->overtime = overtime;
        settings->overtimeLength = 300;
        settings->penaltyShots = true;
        settings->timeOuts = timeOuts;
        settings->timeOutLength = 30;
        // On a page, as the main window shows it; the page deletes the tab.
        QWidget page;
        auto* tab = new InfoTab(game.get(), fixture->settingsHandler, settings);
        page.setLayout(tab);
        // Checked before the loop, so that a missing row fails here and not on a null item.
        QCOMPARE(tab->table->rowCount(), labels.size());
        for (int r = 0; r < labels.size(); ++r) {
            QCOMPARE(tab->table->item(r, 0)->text(), labels.at(r));
            QCOMPARE(tab->table->item(r, 1)->text(), values.at(r));
        }
        // isHidden() is true for widgets hidden explicitly. The page is not shown, so isVisible()
        // would be false for any button and prove nothing.
        QVERIFY(tab->addButton->isHidden() && tab->editButton->isHidden() && tab->deleteButton->isHidden());
        QVERIFY(tab->table->horizontalHeader()->isHidden());
        // The designed widths are the smallest; a longer label widens its column.
        QVERIFY(tab->table->columnWidth(0) >= 120);
        QVERIFY(tab->table->columnWidth(1) >= 50);
        for (int r = 0; r < labels.size(); ++r)
            QVERIFY(tab->table->fontMetrics().horizontalAdvance(labels.at(r)) < tab->table->columnWidth(0));
        // Clicking a row changes nothing.
        emit tab->table->cellClicked(3, 0);
        QCOMPARE(tab->selectedRow, -1);
        // One picture is enough, and the overtime case has the most rows.
        if (overtime) {
            QFont designed = page.font();
            designed.setPointSizeF(8.25);
            page.setFont(designed);
            page.resize(260, 480);
            QVERIFY(!Screenshot::grab(&page, QStringLiteral("infotab")).isEmpty());
        }
    }

    void infoTimeTexts_data()
    {
        QTest::addColumn<float>("seconds");
        QTest::addColumn<QString>("text");
        // Whole minutes come first and the rest follows as seconds, two digits each: 90 gives 1
        // and 30, so "01:30".
        QTest::newRow("20 minutes") << 1200.0f << "20:00";
        QTest::newRow("90 s") << 90.0f << "01:30";
        QTest::newRow("25 minutes") << 1500.0f << "25:00";
        // Fractions are cut off, not rounded: 59.9 stays "00:59" and does not become "01:00".
        QTest::newRow("fraction") << 59.9f << "00:59";
        QTest::newRow("zero") << 0.0f << "00:00";
        // A negative time gives an empty text, unlike zero.
        QTest::newRow("negative") << -1.0f << "";
    }

    void infoTimeTexts()
    {
        QFETCH(float, seconds);
        QFETCH(QString, text);
        QCOMPARE(InfoTab::timeText(seconds), text);
    }

    void infoWithoutLeague()
    {
        openGame(false);
        // openGame() adds no league, so the constructor finds nothing to load and the tab is never
        // completed.
        const DatabaseException e = expectThrow<DatabaseException>(
            [&] { InfoTab tab(game.get(), fixture->settingsHandler, game->settings); });
        QCOMPARE(e.message, QStringLiteral("The settings couldn't be loaded!"));
        QCOMPARE(e.code, 0);
    }
};

QTEST_MAIN(TabBaseTest)
#include "tst_tabbase.moc"
