/*
 * Fills the tables of players, team officials, referees and game officials and reads back cells,
 * icons and row order. Rows are added unsorted, and the tables have to sort them while keeping
 * their records list in step with the visible rows. Changes made to a person afterwards show only
 * once the table is told to update. The tables work with plain pointers, so the test class owns
 * the persons and frees them after each test.
 */
#include "gameofficialtablewidget.h"
#include "official.h"
#include "player.h"
#include "playertablewidget.h"
#include "referee.h"
#include "refereetablewidget.h"
#include "teammember.h"
#include "teamofficialtablewidget.h"

#include <QHeaderView>
#include <QPixmap>
#include <QtTest>
#include <memory>
#include <vector>

// The tables of licensed persons: their columns, their order and the icons
// that travel with their rows.
namespace {
// Short codes by person type. The player and team official tables get the address of such a map,
// so each test keeps it in a local variable declared before the table, which is then destroyed
// first.
QMap<int, QString> codes()
{
    return {{0, QStringLiteral("G")}, {1, QStringLiteral("D")}, {2, QStringLiteral("F")}, {3, QStringLiteral("CO")},
            {4, QStringLiteral("AC")}, {5, QStringLiteral("TM")}, {6, QStringLiteral("MA")}};
}

// Names by type for referees and game officials, whose types start at 11 and so never meet those
// of the team members above.
QMap<int, QString> roles()
{
    return {{11, QStringLiteral("Timekeeper")}, {12, QStringLiteral("Official Scorer")},
            {13, QStringLiteral("Pen. Timekeeper")}, {14, QStringLiteral("Supervisor")},
            {15, QStringLiteral("Linesman")}, {16, QStringLiteral("Goal Judge")}, {17, QStringLiteral("Referee")}};
}

// Joins one column from top to bottom, so a single comparison checks the whole order. An empty
// cell leaves nothing between its commas, but every cell needs an item, as item() returns null
// without one.
QString column(const QTableWidget& table, int c)
{
    QStringList texts;
    for (int r = 0; r < table.rowCount(); ++r)
        texts << table.item(r, c)->text();
    return texts.join(QLatin1Char(','));
}

// QIcon has no comparison, so icons are compared by their pixels, drawn at the same 16 by 16 size
// as in image().
QImage iconImage(const QTableWidget& table, int row, int c)
{
    return table.item(row, c)->icon().pixmap(16, 16).toImage();
}

QImage image(const QString& name)
{
    return QIcon(QStringLiteral(":/Images/") + name).pixmap(16, 16).toImage();
}
}

// Holds the persons shown in the tables. The tables are locals of the test functions and are gone
// before cleanup() frees the persons they point to.
class PersonTablesTest : public QObject
{
    Q_OBJECT

    std::vector<std::unique_ptr<Person>> persons;

    // Creates a person of the wanted class and leaves it to persons, returning a pointer that the
    // caller must not delete. It is freed as a Person, which requires a virtual destructor there.
    template <typename T, typename... A>
    T* make(A... args)
    {
        auto* p = new T(args...);
        persons.emplace_back(p);
        return p;
    }

    Player* player(int type, int license, int number, const QString& last = QStringLiteral("Last"))
    {
        return make<Player>(type, license, number, true, last, QStringLiteral("First"));
    }

private slots:
    void cleanup() { persons.clear(); }

    void playerColumns()
    {
        QMap<int, QString> map = codes();
        PlayerTableWidget table(&map);
        QCOMPARE(table.columnCount(), 7);
        QStringList headers;
        QList<int> widths;
        for (int c = 0; c < 7; ++c) {
            headers << table.horizontalHeaderItem(c)->text();
            widths << table.columnWidth(c);
        }
        // The columns without a header hold the position code, the photo icon and the category
        // icon.
        QCOMPARE(headers, (QStringList{"", "License", "", "Nr", "Last Name", "First Name", ""}));
        QCOMPARE(widths, (QList<int>{34, 70, 23, 30, 145, 145, 23}));
        QVERIFY(table.verticalHeader()->isVisibleTo(&table) || !table.verticalHeader()->isHidden());
        // The alignment also carries a vertical flag, so only the left bit is compared.
        QCOMPARE(table.horizontalHeaderItem(4)->textAlignment() & Qt::AlignLeft, int(Qt::AlignLeft));
        QMap<int, QString> none = codes();
        TeamOfficialTableWidget officials(&none);
        // Without shirt number and category there are two columns fewer, and the last name moves
        // from column 4 to column 3.
        QCOMPARE(officials.columnCount(), 5);
        QVERIFY(officials.verticalHeader()->isHidden());
        RefereeTableWidget referees(&none);
        QCOMPARE(referees.columnWidth(0), 100);
        QCOMPARE(referees.horizontalHeaderItem(3)->text(), QStringLiteral("Last Name"));
    }

    // Forward 9, goalie 1, defence 4, goalie 30, forward 7.
    void playerOrder()
    {
        QMap<int, QString> map = codes();
        // With the code of type 1 gone, the sorting has to rely on the type itself and not on the
        // text in the cell.
        map.remove(1);
        PlayerTableWidget table(&map);
        Player* nine = player(2, 9, 9, QStringLiteral("Nine"));
        Player* one = player(0, 1, 1, QStringLiteral("One"));
        Player* four = player(1, 4, 4, QStringLiteral("Four"));
        Player* thirty = player(0, 30, 30, QStringLiteral("Thirty"));
        Player* seven = player(2, 7, 7, QStringLiteral("Seven"));
        one->captain = true;
        seven->assistant = true;
        nine->captain = true;
        // Both flags are set by hand, a state setStatus does not produce. The table then shows the
        // captain's letter only.
        nine->assistant = true;
        one->setPhoto(new QPixmap(8, 8));
        for (Player* p : {nine, one, four, thirty})
            p->category = 0;
        seven->category = 3;
        for (Player* p : {nine, one, four, thirty, seven})
            table.addRow(p);
        // Goalies come first, 1 before 30, then the field players 4, 7 and 9.
        QCOMPARE(column(table, 3), QStringLiteral("1,30,4,7,9"));
        // Entry r of records has to be the player shown in row r, since a row number is all that
        // callers such as deleteRow pass.
        QCOMPARE(table.records, (QVector<TeamMember*>{one, thirty, four, seven, nine}));
        QCOMPARE(column(table, 1), QStringLiteral("1,30,4,7,9"));
        QCOMPARE(column(table, 4), QStringLiteral("One (C),Thirty,Four,Seven (A),Nine (C)"));
        // No code for the defence: an empty cell.
        QCOMPARE(column(table, 0), QStringLiteral("G,G,,F,F"));
        // The icons went with their players through every swap.
        QCOMPARE(iconImage(table, 0, 2), image(QStringLiteral("has-image.png")));
        for (int r = 1; r < 5; ++r)
            QCOMPARE(iconImage(table, r, 2), image(QStringLiteral("no-image.png")));
        // Row 3 is Seven, the only one with category 3; the others were set to 0 and show the
        // unknown icon.
        QCOMPARE(iconImage(table, 3, 6), image(QStringLiteral("noMask.png")));
        QCOMPARE(iconImage(table, 0, 6), image(QStringLiteral("unknown.png")));
        QCOMPARE(iconImage(table, 4, 6), image(QStringLiteral("unknown.png")));

        table.deleteRow(2);
        QCOMPARE(table.records, (QVector<TeamMember*>{one, thirty, seven, nine}));
        table.clear();
        QCOMPARE(table.rowCount(), 0);
        QVERIFY(table.records.isEmpty());
        // Clearing a table that is already empty must be harmless.
        table.clear();
        QCOMPARE(table.rowCount(), 0);
    }

    // A picture that can't be decoded is no photo.
    void undecodablePhoto()
    {
        QMap<int, QString> map = codes();
        TeamOfficialTableWidget table(&map);
        auto* coach = make<TeamMember>(3, 20, QStringLiteral("Coach"), QStringLiteral("Carl"));
        coach->setPhoto(QByteArray("xx"));
        // The pixmap object exists although nothing was decoded, so the table must ask isNull()
        // and not only test the pointer.
        QVERIFY(coach->photo);
        table.addRow(coach);
        QCOMPARE(iconImage(table, 0, 2), image(QStringLiteral("no-image.png")));
        QMap<int, QString> names = roles();
        RefereeTableWidget referees(&names);
        auto* referee = make<Referee>(17, 501, QStringLiteral("Ref"), QStringLiteral("Rita"));
        // An empty byte array has to end the same way as one with unusable content.
        referee->setPhoto(QByteArray());
        referees.addRow(referee);
        QCOMPARE(iconImage(referees, 0, 2), image(QStringLiteral("no-image.png")));
    }

    // Coach, three officials; the second goes and the third moves up.
    void officialsAfterAMoveUp()
    {
        QMap<int, QString> map = codes();
        TeamOfficialTableWidget table(&map);
        auto* third = make<TeamMember>(6, 43, QStringLiteral("Third"), QStringLiteral("T"));
        auto* first = make<TeamMember>(4, 41, QStringLiteral("First"), QStringLiteral("F"));
        auto* coach = make<TeamMember>(3, 20, QStringLiteral("Coach"), QStringLiteral("C"));
        auto* second = make<TeamMember>(5, 42, QStringLiteral("Second"), QStringLiteral("S"));
        for (TeamMember* m : {third, first, coach, second})
            table.addRow(m);
        // Added as types 6, 4, 3, 5 and shown as 3, 4, 5, 6: the type decides the row, not the
        // order of adding.
        QCOMPARE(column(table, 0), QStringLiteral("CO,AC,TM,MA"));
        // indexOf looks for a type and returns its row, or -1 when nobody in the table has it.
        QCOMPARE(table.indexOf(5), 2);
        QCOMPARE(table.indexOf(9), -1);
        table.deleteRow(2);
        // This changes only the person; the cell keeps its old code until updateAll writes the
        // rows again from records.
        third->setType(5);
        table.updateAll();
        QCOMPARE(column(table, 0), QStringLiteral("CO,AC,TM"));
        QCOMPARE(column(table, 3), QStringLiteral("Coach,First,Third"));
    }

    // Licences are numbered from 1 in the order of adding, so the expected text names the persons
    // by their place in the list. For 17, 14, 15 the rows sort to 14, 15, 17, which are licences
    // 2, 3, 1.
    void refereeOrder_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("licences");
        // Referee, supervisor, linesman.
        QTest::newRow("three") << QList<int>{17, 14, 15} << "2,3,1";
        // Linesmen L1 and L2, goal judge, referee, then the supervisor:
        // persons of one type don't always keep the order they came in.
        QTest::newRow("crew") << QList<int>{15, 15, 16, 17, 14} << "5,2,1,3,4";
    }

    void refereeOrder()
    {
        QFETCH(QList<int>, types);
        QFETCH(QString, licences);
        QMap<int, QString> names = roles();
        RefereeTableWidget table(&names);
        int license = 0;
        for (int type : types) {
            ++license;
            table.addRow(make<Referee>(type, license, QStringLiteral("L%1").arg(license), QStringLiteral("F")));
        }
        QCOMPARE(column(table, 1), licences);
        for (int r = 0; r < table.rowCount(); ++r) {
            // Cells and records have to move together: after sorting, the licence and role shown
            // in a row must still belong to the record at the same index.
            QCOMPARE(table.records.at(r)->licenseNumber, table.item(r, 1)->text().toInt());
            QCOMPARE(table.item(r, 0)->text(), names.value(table.records.at(r)->type));
        }
        table.deleteRow(0);
        QCOMPARE(table.rowCount(), types.size() - 1);
        QCOMPARE(table.records.size(), types.size() - 1);
    }

    void gameOfficials()
    {
        GameOfficialTableWidget table(roles());
        // An empty table answers -1 as well.
        QCOMPARE(table.indexOf(12), -1);
        auto* scorer = make<Official>(12, 702, QStringLiteral("Scorer"), QStringLiteral("Sue"));
        auto* keeper = make<Official>(11, 701, QStringLiteral("Keeper"), QStringLiteral("Tim"));
        // Type 99 has no name in roles(): the row is accepted, its first cell stays empty and it
        // sorts behind 11 and 12.
        auto* stranger = make<Official>(99, 703, QStringLiteral("Odd"), QStringLiteral("Type"));
        table.addRow(scorer);
        table.addRow(keeper);
        QCOMPARE(table.indexOf(12), 1);
        QCOMPARE(column(table, 0), QStringLiteral("Timekeeper,Official Scorer"));
        table.addRow(stranger);
        QCOMPARE(table.item(2, 0)->text(), QString());
        scorer->lastName = QStringLiteral("Renamed");
        // Row 1 is the scorer, because the keeper with the lower type moved above him. The new
        // name appears only with this call.
        table.updateRow(1);
        QCOMPARE(column(table, 3), QStringLiteral("Keeper,Renamed,Odd"));
        QCOMPARE(column(table, 1), QStringLiteral("701,702,703"));
    }
};

QTEST_MAIN(PersonTablesTest)
#include "tst_persontables.moc"
