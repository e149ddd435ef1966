/*
 * Checks the tables that show a team's goals, penalties, goalie changes and time-outs against the
 * records they stand for. Each test gets a new team with three players and a coach, builds a table
 * on it, adds records and reads the cells back as text. A table and its team's vector must stay in
 * step, so many checks look at both the visible rows and the vector behind them.
 */
#include "goal.h"
#include "goaliechange.h"
#include "goaliechangetablewidget.h"
#include "goaltablewidget.h"
#include "penalty.h"
#include "penaltytablewidget.h"
#include "player.h"
#include "team.h"
#include "teammember.h"
#include "timeout.h"
#include "timeouttablewidget.h"

#include <QHeaderView>
#include <QtTest>
#include <functional>
#include <memory>

using TableMaker = std::function<TableWidget*(Team*)>;
// addColumn and QFETCH pass values through Qt's meta-type system, which has to know this
// std::function type before it can be a column of test data.
Q_DECLARE_METATYPE(TableMaker)

namespace {
QStringList rowTexts(const QTableWidget& table, int row)
{
    QStringList texts;
    for (int c = 0; c < table.columnCount(); ++c)
        texts << (table.item(row, c) ? table.item(row, c)->text() : QStringLiteral("<none>"));
    return texts;
}

// Each row must have an item in column c, since the text is read without a test for null.
QStringList column(const QTableWidget& table, int c)
{
    QStringList texts;
    for (int r = 0; r < table.rowCount(); ++r)
        texts << table.item(r, c)->text();
    return texts;
}
}

class EventTablesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Team> team;
    // Set anew by init() before every test row and valid until cleanup() ends that row's team.
    // This class never deletes them itself.
    Player* scorer = nullptr;
    Player* assist = nullptr;
    Player* goalie = nullptr;
    TeamMember* coach = nullptr;
    // Short codes by member type, shown in place of a shirt number for people who have none. The
    // team gets only a pointer to this map, so the map must stay alive while tables read it.
    QMap<int, QString> codes{{3, QStringLiteral("C")}, {4, QStringLiteral("TO1")}};

    // Builds a 120-second penalty that doesn't start at once, then overwrites timeIn so that a
    // test can place the start freely; -1 means not started. Without a member it goes to scorer.
    Penalty* penalty(float time, float timeIn, TeamMember* member = nullptr, int type = Penalty::Minor)
    {
        auto* p = new Penalty(type, time, member ? member : scorer, 120, QStringLiteral("HOOK"),
                              QStringLiteral("Hooking"), false);
        p->timeIn = timeIn;
        return p;
    }

private slots:
    // Qt Test calls this before every slot and again for every data row, so no record from one row
    // can turn up in the next.
    void init()
    {
        team = std::make_unique<Team>(QStringLiteral("Eagles"), 101, false);
        scorer = new Player(Person::Forward, 10, 10, true, QStringLiteral("Alpha"), QStringLiteral("Anna"));
        assist = new Player(Person::Defense, 11, 4, true, QStringLiteral("Beta"), QStringLiteral("Ben"));
        goalie = new Player(Person::Goalie, 12, 1, true, QStringLiteral("Gamma"), QStringLiteral("Gil"));
        team->addPlayer(scorer);
        team->addPlayer(assist);
        team->addPlayer(goalie);
        coach = new TeamMember(Person::Coach, 20, QStringLiteral("Coach"), QStringLiteral("Carl"));
        team->addOfficial(coach);
        team->teamCodes = &codes;
    }

    void cleanup() { team.reset(); }

    void columns_data()
    {
        QTest::addColumn<TableMaker>("make");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<int>>("widths");
        // The lambda is wrapped in TableMaker because the streamed value must have exactly the
        // type of the column; a bare lambda has a type of its own.
        QTest::newRow("goals") << TableMaker([](Team* t) -> TableWidget* { return new GoalTableWidget(t); })
                               << QStringList{"Sit", "Time", "G", "A", "A", ""} << QList<int>{40, 50, 30, 30, 30, 420};
        QTest::newRow("penalties") << TableMaker([](Team* t) -> TableWidget* { return new PenaltyTableWidget(t); })
                                   << QStringList{"Nr", "Length", "Time", "Start", "End", "Penalty", "Name"}
                                   << QList<int>{30, 50, 50, 50, 50, 150, 140};
        QTest::newRow("goalie changes")
            << TableMaker([](Team* t) -> TableWidget* { return new GoalieChangeTableWidget(t); })
            << QStringList{"Time", "In", "Out"} << QList<int>{50, 175, 175};
        QTest::newRow("time-outs") << TableMaker([](Team* t) -> TableWidget* { return new TimeOutTableWidget(t); })
                                   << QStringList{"Time"} << QList<int>{50};
    }

    void columns()
    {
        QFETCH(TableMaker, make);
        QFETCH(QStringList, headers);
        QFETCH(QList<int>, widths);
        // The local pointer destroys the table when the slot ends, before cleanup() destroys the
        // team it was built on.
        std::unique_ptr<TableWidget> table(make(team.get()));
        QCOMPARE(table->columnCount(), headers.size());
        // Both lists are read with the same index, so a row needs as many widths as headers.
        for (int c = 0; c < headers.size(); ++c) {
            QCOMPARE(table->horizontalHeaderItem(c)->text(), headers.at(c));
            QCOMPARE(table->columnWidth(c), widths.at(c));
        }
        QVERIFY(!table->verticalHeader()->isHidden());
        QCOMPARE(table->rowCount(), 0);
    }

    void timeTexts_data()
    {
        QTest::addColumn<float>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("penaltyText");
        // The fraction is cut off, not rounded: 754.9 becomes 754 s, which is 12 * 60 + 34.
        QTest::newRow("fraction dropped") << 754.9f << "12:34" << "12:34";
        QTest::newRow("seconds only") << 5.0f << "00:05" << "00:05";
        // Minutes aren't folded into hours: 6000 / 60 gives 100, and the field simply grows to
        // three digits.
        QTest::newRow("three-digit minutes") << 6000.0f << "100:00" << "100:00";
        QTest::newRow("zero") << 0.0f << "00:00" << "00:00";
        QTest::newRow("not started") << -1.0f << "" << "";
    }

    void timeTexts()
    {
        QFETCH(float, seconds);
        QFETCH(QString, text);
        QFETCH(QString, penaltyText);
        QCOMPARE(PenaltyTableWidget::timeText(seconds), penaltyText);
        // Only penalties use -1 for a time not yet known, so the other three helpers are tried
        // with times from zero up.
        if (seconds >= 0) {
            QCOMPARE(GoalTableWidget::timeText(seconds), text);
            QCOMPARE(GoalieChangeTableWidget::timeText(seconds), text);
            QCOMPARE(TimeOutTableWidget::timeText(seconds), text);
        }
    }

    void goalCells_data()
    {
        QTest::addColumn<int>("assists");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("unassisted") << 0 << QStringList{"PP1", "12:34", "10", "", "", "Alpha Anna"};
        QTest::newRow("one assist") << 1 << QStringList{"PP1", "12:34", "10", "4", "", "Alpha Anna - Beta Ben"};
        QTest::newRow("two assists") << 2
                                     << QStringList{"PP1", "12:34", "10", "4", "1", "Alpha Anna - Beta Ben - Gamma Gil"};
    }

    void goalCells()
    {
        QFETCH(int, assists);
        QFETCH(QStringList, cells);
        GoalTableWidget table(team.get());
        table.addGoal(new Goal(QStringLiteral("PP1"), 754.9f, scorer, assists > 0 ? assist : nullptr,
                               assists > 1 ? goalie : nullptr));
        QCOMPARE(rowTexts(table, 0), cells);
        QCOMPARE(table.item(0, 0)->data(Qt::TextAlignmentRole).toInt(), int(TableWidget::Centred));
        QCOMPARE(table.item(0, 5)->data(Qt::TextAlignmentRole).toInt(), int(TableWidget::Left));
    }

    void penaltyCells_data()
    {
        QTest::addColumn<int>("member");  // 0 player, 1 coach, 2 coach without code map
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("timeIn");
        QTest::addColumn<float>("timeOut");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("not started") << 0 << int(Penalty::Minor) << -1.0f << -1.0f
                                     << QStringList{"10", "02:00", "10:00", "", "", "Hooking", "Alpha Anna"};
        // 620 s is 10:20 and 740 s is 12:20, exactly the 120 s of the length apart.
        QTest::newRow("started and ended") << 0 << int(Penalty::Minor) << 620.0f << 740.0f
                                           << QStringList{"10", "02:00", "10:00", "10:20", "12:20", "Hooking", "Alpha Anna"};
        // A penalty shot has no length to serve, so length, start and end show a dash even though
        // timeIn and timeOut hold 600. The time of the offence is still shown.
        QTest::newRow("penalty shot") << 0 << int(Penalty::PenaltyShot) << 600.0f << 600.0f
                                      << QStringList{"10", "-", "10:00", "-", "-", "Hooking", "Alpha Anna"};
        QTest::newRow("coach by code") << 1 << int(Penalty::Minor) << -1.0f << -1.0f
                                       << QStringList{"C", "02:00", "10:00", "", "", "Hooking", "Coach Carl"};
        // Without a code map the first cell stays empty; the row must still be written and nothing
        // may be read through the null pointer.
        QTest::newRow("coach without codes") << 2 << int(Penalty::Minor) << -1.0f << -1.0f
                                             << QStringList{"", "02:00", "10:00", "", "", "Hooking", "Coach Carl"};
    }

    void penaltyCells()
    {
        QFETCH(int, member);
        QFETCH(int, type);
        QFETCH(float, timeIn);
        QFETCH(float, timeOut);
        QFETCH(QStringList, cells);
        if (member == 2)
            team->teamCodes = nullptr;
        PenaltyTableWidget table(team.get());
        Penalty* p = penalty(600, timeIn, member ? coach : scorer, type);
        // The end is set before the record is added, because the row's texts are written at that
        // point. Later changes go through updatePenalty().
        p->timeOut = timeOut;
        table.addPenalty(p);
        QCOMPARE(rowTexts(table, 0), cells);
        QCOMPARE(table.item(0, 6)->data(Qt::TextAlignmentRole).toInt(), int(TableWidget::Left));
    }

    // Row i shows entry i: a sort moves the team's vector with the rows.
    void ordering()
    {
        PenaltyTableWidget table(team.get());
        table.addPenalty(penalty(120, -1));
        table.addPenalty(penalty(480, -1));
        Penalty* middle = penalty(300, -1);
        // 300 is added last but belongs between 120 and 480, so rows and vector must both put it
        // at index 1.
        table.addPenalty(middle);
        QCOMPARE(column(table, 2), (QStringList{"02:00", "05:00", "08:00"}));
        QCOMPARE(team->penalties.at(1), middle);

        // Same time: not started (-1) first.
        Penalty* started = penalty(600, 610);
        Penalty* waiting = penalty(600, -1);
        // The started penalty is added first on purpose: keeping the order of insertion would then
        // give the wrong result.
        table.addPenalty(started);
        table.addPenalty(waiting);
        // The three earlier times take indexes 0 to 2, so the two penalties at 600 s land at 3 and
        // 4.
        QCOMPARE(team->penalties.at(3), waiting);
        QCOMPARE(team->penalties.at(4), started);
        QCOMPARE(column(table, 3).mid(3), (QStringList{"", "10:10"}));

        GoalTableWidget goals(team.get());
        goals.addGoal(new Goal(QStringLiteral("EQ"), 60, scorer, nullptr, nullptr));
        goals.addGoal(new Goal(QStringLiteral("EQ"), 300, scorer, nullptr, nullptr));
        Goal* between = new Goal(QStringLiteral("SH1"), 180, assist, nullptr, nullptr);
        goals.addGoal(between);
        QCOMPARE(column(goals, 1), (QStringList{"01:00", "03:00", "05:00"}));
        QCOMPARE(team->goals.at(1), between);
        // The situation has to move along with the time, which shows that whole rows are reordered
        // and not just the time column.
        QCOMPARE(goals.item(1, 0)->text(), QStringLiteral("SH1"));
    }

    void goalieChangeCells()
    {
        GoalieChangeTableWidget table(team.get());
        table.addGoalieChange(new GoalieChange(0, goalie, nullptr));
        table.addGoalieChange(new GoalieChange(1500, nullptr, goalie));
        // The number in brackets is the shirt number 1, not the licence 12, and the side without a
        // goalie shows a dash.
        QCOMPARE(rowTexts(table, 0), (QStringList{"00:00", "Gamma Gil (1)", "-"}));
        QCOMPARE(rowTexts(table, 1), (QStringList{"25:00", "-", "Gamma Gil (1)"}));

        TimeOutTableWidget timeOuts(team.get());
        timeOuts.addTimeOut(new TimeOut(3124));
        // 3124 s is 52 * 60 + 4, hence 52:04.
        QCOMPARE(rowTexts(timeOuts, 0), QStringList{"52:04"});
    }

    // Loading shows entries that are in the vector already, in order.
    void showRows()
    {
        // The records go straight into the vector and out of order, as no table exists yet to sort
        // them.
        team->penalties.append(penalty(300, -1));
        team->penalties.append(penalty(100, -1));
        PenaltyTableWidget table(team.get());
        // With two entries the valid indexes are 0 and 1, so 2 is refused. Index 1 is refused next
        // because row 0 isn't shown yet, and neither call may leave a row behind.
        QVERIFY(!table.showRow(2));
        QVERIFY(!table.showRow(1));  // the rows come in order
        QCOMPARE(table.rowCount(), 0);
        QVERIFY(table.showRow(0));
        QVERIFY(table.showRow(1));
        QCOMPARE(column(table, 2), (QStringList{"01:40", "05:00"}));
        // The vector itself must end up sorted, not only the rows, or row i would no longer show
        // entry i.
        QCOMPARE(team->penalties.at(0)->time, 100.0f);

        // A null record is ignored: neither a row nor a vector entry may be added.
        table.addPenalty(nullptr);
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(team->penalties.size(), 2);
    }

    void updatePenalty()
    {
        PenaltyTableWidget table(team.get());
        Penalty* p = penalty(600, -1);
        table.addPenalty(p);
        table.addPenalty(penalty(900, -1));

        // This penalty was never added to the table, so updating it must change nothing. It lives
        // on the stack, and the team's vector mustn't take its address.
        Penalty stranger(Penalty::Minor, 1000, assist, 120, QStringLiteral("TRIP"), QStringLiteral("Tripping"), false);
        table.updatePenalty(&stranger);
        table.updatePenalty(nullptr);
        QCOMPARE(table.item(0, 3)->text(), QString());

        // Changing the record alone doesn't touch the cells; updatePenalty() finds its row and
        // writes the texts again. The second penalty's row must stay as it was.
        p->timeIn = 620;
        p->timeOut = 740;
        table.updatePenalty(p);
        QCOMPARE(rowTexts(table, 0).mid(3, 2), (QStringList{"10:20", "12:20"}));
        QCOMPARE(table.item(1, 3)->text(), QString());
    }

    void deleteRowKeepsRecords()
    {
        GoalTableWidget table(team.get());
        table.addGoal(new Goal(QStringLiteral("EQ"), 60, scorer, nullptr, nullptr));
        // Removing a row affects only the view; the goal stays in the team's vector, so whoever
        // wants it gone must remove it there as well.
        table.deleteRow(0);
        QCOMPARE(table.rowCount(), 0);
        QCOMPARE(team->goals.size(), 1);
    }
};

QTEST_MAIN(EventTablesTest)
#include "tst_eventtables.moc"
