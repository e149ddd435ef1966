/*
 * Checks how a game's signatures appear in a four-column table of function, license, name and a
 * mark for signed rows. A fresh game with one coach, one scorer and one referee is built before
 * each test, and a test that needs a second referee or a supervisor adds it before it creates its
 * table. Signature types, not row numbers, are the key: the table turns a type into a row with the
 * help of the game's referees. Rows come either from the slots of the game or from a stored
 * signature that finds no row, and both routes have to end in the same order.
 */
#include "expect.h"
#include "game.h"
#include "gameexception.h"
#include "gamefixture.h"
#include "official.h"
#include "referee.h"
#include "settings.h"
#include "signature.h"
#include "signatureexception.h"
#include "signaturestablewidget.h"
#include "team.h"
#include "teammember.h"

#include <QtTest>
#include <memory>

namespace {
// Reads the three text columns and leaves the mark to marked(). The three items of the row must
// exist, because item() returns null for a cell without one and the call to text() would crash.
QStringList rowTexts(const QTableWidget& table, int row)
{
    QStringList texts;
    for (int c = 0; c < 3; ++c)
        texts << table.item(row, c)->text();
    return texts;
}

// A row counts as signed when its fourth cell holds an item with an icon. A cell without an item
// counts as unsigned instead of crashing.
bool marked(const QTableWidget& table, int row)
{
    return table.item(row, 3) && !table.item(row, 3)->icon().isNull();
}
}

class SignaturesTableTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<GameFixture> fixture;
    // Declared after the fixture so that it is destroyed before it, as the game is built on the
    // fixture's handler.
    std::unique_ptr<Game> game;

    // The rows as the signatures tab builds them.
    void addSlotRows(SignaturesTableWidget& table)
    {
        // The type of the second referee gets a row only when the game has exactly two referees.
        // With one, the loop runs over types 0 to 3 and gives four rows; with two, it runs to 4
        // and gives five.
        int last = game->referees.size() == 2 ? Signature::SecondReferee : Signature::FirstReferee;
        for (int type = 0; type <= last; ++type)
            table.insertTypeRow(nullptr, type);
        // Supervisors count on from FirstSupervisor whatever the number of referees, so with one
        // referee the types jump from 3 to 5 while the rows go on without a gap.
        for (int i = 0; i < game->supervisors.size(); ++i)
            table.insertTypeRow(nullptr, Signature::FirstSupervisor + i);
    }

private slots:
    void init()
    {
        fixture = std::make_unique<GameFixture>(57, false);
        game = std::make_unique<Game>(fixture->handler, new Settings(1), new Team(QStringLiteral("Home"), 101, false),
                                      new Team(QStringLiteral("Visitors"), 102, true), 57);
        // Team B gets no coach, which leaves the second coach row without a person in the tests
        // below.
        game->teamA->addOfficial(new TeamMember(Person::Coach, 20, QStringLiteral("Coach"), QStringLiteral("Carl")));
        game->addOfficial(new Official(12, 50, QStringLiteral("Scorer"), QStringLiteral("Sam")));
        game->addReferee(new Referee(17, 60, QStringLiteral("Whistle"), QStringLiteral("Wendy")));
    }

    void cleanup()
    {
        // The game goes first, while the handler it was given still exists.
        game.reset();
        fixture.reset();
    }

    void construction()
    {
        const GameException e = expectThrow<GameException>([] { SignaturesTableWidget table(nullptr); });
        QCOMPARE(e.message, QStringLiteral("The given game doesn't exist!"));
        QCOMPARE(e.code, 0);

        SignaturesTableWidget table(game.get());
        QCOMPARE(table.columnCount(), 4);
        QCOMPARE(table.rowCount(), 0);
        const QStringList headers{"Function", "License", "Name", ""};
        const QList<int> widths{100, 70, 180, 30};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(table.horizontalHeaderItem(c)->text(), headers.at(c));
            QCOMPARE(table.columnWidth(c), widths.at(c));
        }
    }

    void rowOfType_data()
    {
        QTest::addColumn<int>("referees");
        QTest::addColumn<QList<int>>("rows");  // for the types 0 to 6
        // With one referee, type 4 has no row of its own and gives row 3, like type 3. The
        // supervisor types 5 and 6 then move up to rows 4 and 5.
        QTest::newRow("one referee") << 1 << QList<int>{0, 1, 2, 3, 3, 4, 5};
        QTest::newRow("two referees") << 2 << QList<int>{0, 1, 2, 3, 4, 5, 6};
    }

    void rowOfType()
    {
        QFETCH(int, referees);
        QFETCH(QList<int>, rows);
        if (referees == 2)
            game->addReferee(new Referee(17, 61, QStringLiteral("Second"), QStringLiteral("Sue")));
        SignaturesTableWidget table(game.get());
        // No row has been inserted yet, so the answer has to come from the type and the game, not
        // from what the table holds.
        for (int type = 0; type < 7; ++type)
            QCOMPARE(table.rowOfType(type), rows.at(type));
    }

    void slotRows()
    {
        // Code 14 puts this person among the supervisors, unlike the 17 of the referee from
        // init(). The game still has one referee, so the table has 4 + 1 = 5 rows.
        game->addReferee(new Referee(14, 70, QStringLiteral("Watch"), QStringLiteral("Vic")));
        SignaturesTableWidget table(game.get());
        addSlotRows(table);
        QCOMPARE(table.rowCount(), 5);
        QCOMPARE(rowTexts(table, 0), (QStringList{"Coach", "20", "Coach C."}));
        // An open slot keeps its function text, with license and name empty.
        QCOMPARE(rowTexts(table, 1), (QStringList{"Coach", "", ""}));
        QCOMPARE(rowTexts(table, 2), (QStringList{"Official Scorer", "50", "Scorer S."}));
        QCOMPARE(rowTexts(table, 3), (QStringList{"Referee", "60", "Whistle W."}));
        QCOMPARE(rowTexts(table, 4), (QStringList{"Supervisor", "70", "Watch V."}));
        for (int r = 0; r < 5; ++r) {
            QVERIFY(!marked(table, r));
            QCOMPARE(table.item(r, 2)->data(Qt::TextAlignmentRole).toInt(), int(TableWidget::Centred));
        }
    }

    // The row shows who signed, even after the slot changed hands.
    void signedRow()
    {
        SignaturesTableWidget table(game.get());
        addSlotRows(table);
        auto* signature = new Signature(Signature::FirstReferee, game->referees.first());
        game->addSignature(signature, false);
        table.setSignature(signature);
        QCOMPARE(table.rowCount(), 4);
        QVERIFY(marked(table, 3));

        game->removeReferee(60);
        game->addReferee(new Referee(17, 62, QStringLiteral("Other"), QStringLiteral("Olga")));
        // The game now has license 62 in the slot, but the signature was made with 60 and decides
        // the texts. With a null signature the same row falls back to the current referee and
        // loses its mark.
        table.fillRow(3, signature, Signature::FirstReferee);
        QCOMPARE(rowTexts(table, 3), (QStringList{"Referee", "60", "Whistle W."}));
        table.fillRow(3, nullptr, Signature::FirstReferee);
        QCOMPARE(rowTexts(table, 3), (QStringList{"Referee", "62", "Other O."}));
        QVERIFY(!marked(table, 3));
    }

    void shortNames_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both") << "Whistle" << "Wendy" << "Whistle W.";
        // The space between the names goes away with the last name, but stays at the end when the
        // first name is missing.
        QTest::newRow("no last name") << "" << "Wendy" << "W.";
        QTest::newRow("no first name") << "Whistle" << "" << "Whistle ";
    }

    void shortNames()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, shown);
        SignaturesTableWidget table(game.get());
        addSlotRows(table);
        // License 63 is not in the game, so the name shown can come from the signature alone.
        Referee signer(17, 63, last, first);
        Signature signature(Signature::FirstReferee, &signer);
        table.setSignature(&signature);
        QCOMPARE(table.item(3, 2)->text(), shown);
    }

    // A stored signature whose slot has no row gets a row of its own; a
    // second one for an existing row refills it.
    void setSignature()
    {
        const SignatureException e = expectThrow<SignatureException>([&] {
            SignaturesTableWidget table(game.get());
            table.setSignature(nullptr);
        });
        QCOMPARE(e.message, QStringLiteral("The signature doesn't exist!"));

        game->addReferee(new Referee(17, 61, QStringLiteral("Second"), QStringLiteral("Sue")));
        SignaturesTableWidget table(game.get());
        addSlotRows(table);
        QCOMPARE(table.rowCount(), 5);
        Referee supervisor(14, 70, QStringLiteral("Watch"), QStringLiteral("Vic"));
        // The game has no supervisor, so the slots fill rows 0 to 4. Type 5 belongs in row 5, one
        // past the end, and the table has to append it.
        Signature supa(Signature::FirstSupervisor, &supervisor);
        table.setSignature(&supa);
        QCOMPARE(table.rowCount(), 6);
        QCOMPARE(rowTexts(table, 5), (QStringList{"Supervisor", "70", "Watch V."}));
        QVERIFY(marked(table, 5));

        // Type 4 already has row 4, so the count stays at 6 and the row gains its mark.
        Signature refb(Signature::SecondReferee, game->referees.last());
        table.setSignature(&refb);
        QCOMPARE(table.rowCount(), 6);
        QVERIFY(marked(table, 4));
        QCOMPARE(rowTexts(table, 4), (QStringList{"Referee", "61", "Second S."}));

        // With two referees, 5 is both the type of the first supervisor and its row.
        table.removeTypeRow(5);
        QCOMPARE(table.rowCount(), 5);
    }

    // Rows appended for signatures keep their slot order, marks included.
    void appendedRowsSort()
    {
        SignaturesTableWidget table(game.get());
        Referee a(14, 70, QStringLiteral("Watch"), QStringLiteral("Vic"));
        Referee b(14, 71, QStringLiteral("Look"), QStringLiteral("Lou"));
        Signature second(Signature::SecondSupervisor, &b);
        Signature first(Signature::FirstSupervisor, &a);
        // The later slot goes in first, into an empty table. License 71 must move down to row 1
        // when 70 arrives, and its icon must move with it.
        table.setSignature(&second);
        table.setSignature(&first);
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.item(0, 1)->text(), QStringLiteral("70"));
        QCOMPARE(table.item(1, 1)->text(), QStringLiteral("71"));
        QVERIFY(marked(table, 0));
        QVERIFY(marked(table, 1));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(SignaturesTableTest)
#include "tst_signaturestable.moc"
