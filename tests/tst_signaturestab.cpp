/*
 * Checks the tab that lists who has to sign a sheet: which rows it shows, when its sign button is
 * enabled, and how a signature made in the real dialog reaches the row, the log and the database.
 * Most tests call open(), which fills a sheet with people and then builds the tab from it. Tests
 * about signatures that exist beforehand build the tab themselves, after adding them. The rows
 * depend on the number of referees, so the row of a supervisor moves, and a change to the game
 * shows once the tab is told about it.
 */
#include "pinthrottle.h"
#include "referee.h"
#include "playertab.h"
#include "playertablewidget.h"
#include "sheetgame.h"
#include "signature.h"
#include "signaturestab.h"
#include "signaturestablewidget.h"
#include "tabgame.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// The signatures tab: its rows for the referees and supervisors of the game,
// the sign-button rules, and signatures taken through the real dialog with
// the PINs the model derives from the installation's constants.
class SignaturesTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SheetGame> sheet;
    // Works on the game inside sheet, so it has to be destroyed first. The order of these members
    // and cleanup() both see to that.
    std::unique_ptr<SignaturesTab> tab;
    // Borrowed from sheet and replaced by each test that builds a new one.
    Game* game = nullptr;

    // Licences are numbered upwards: referees from 501, supervisors from 801. The visiting team
    // gets no coach, which leaves row 1 without a holder. Everybody is entered before the tab is
    // built, so the first rows come from its constructor and not from a later update.
    void open(int referees, int supervisors, bool sync = false)
    {
        sheet = std::make_unique<SheetGame>(sync);
        game = sheet->game;
        sheet->coach(game->teamA, 20);
        Player* captain = sheet->player(game->teamA, 2, 10, 9, QStringLiteral("Cap"), QStringLiteral("Tain"));
        captain->captain = true;
        // The captain flag is changed after the player has joined the team, so the change is
        // passed on through editPlayer(). Without a captain the coach couldn't sign.
        game->teamA->editPlayer(captain, false);
        sheet->official(12, 702, QStringLiteral("Scorer"), QStringLiteral("Sue"));
        for (int i = 0; i < referees; ++i)
            sheet->referee(17, 501 + i, QStringLiteral("Ref%1").arg(i + 1), QStringLiteral("Rita"));
        for (int i = 0; i < supervisors; ++i)
            sheet->referee(14, 801 + i, QStringLiteral("Super"), QStringLiteral("Sam"));
        tab = std::make_unique<SignaturesTab>(game);
        // The counts of wrong PINs belong to the process and would otherwise reach from one test
        // into the next.
        PinThrottle::pins().clear();
    }

    // Joins one column from top to bottom, so a single comparison covers the number of rows, their
    // order and their texts. An empty cell still shows between its commas, as in 20,,702. Each row
    // must have an item in that column, as it is used unchecked.
    QString column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < tab->table->rowCount(); ++r)
            texts << tab->table->item(r, c)->text();
        return texts.join(QLatin1Char(','));
    }

    // A line of the log file of this run.
    static bool logged(const QString& line)
    {
        // Reads the whole file again at each call and gives false when it can't be opened. The
        // file collects the lines of all tests in the run, so a searched line should be one that
        // no earlier test writes.
        QFile file(Logger::instance()->fileName());
        return file.open(QIODevice::ReadOnly | QIODevice::Text) && QString::fromUtf8(file.readAll()).contains(line);
    }

    // A signature is recognised by the icon in column 3 alone; the text of the row says nothing
    // about it.
    bool signedMark(int row) const { return !tab->table->item(row, 3)->icon().isNull(); }

private slots:
    // The log file in the test's own folder, which outlives every game's.
    void initTestCase() { Logger::instance(); }

    void cleanup()
    {
        tab.reset();
        sheet.reset();
    }

    void rows_data()
    {
        // The last two columns are the expected rows as column() joins them, so the number of
        // entries is also the number of rows.
        QTest::addColumn<int>("referees");
        QTest::addColumn<int>("supervisors");
        QTest::addColumn<QString>("functions");
        QTest::addColumn<QString>("licences");
        QTest::newRow("one referee") << 1 << 0 << "Coach,Coach,Official Scorer,Referee" << "20,,702,501";
        QTest::newRow("one referee, a supervisor")
            << 1 << 1 << "Coach,Coach,Official Scorer,Referee,Supervisor" << "20,,702,501,801";
        QTest::newRow("two referees") << 2 << 0 << "Coach,Coach,Official Scorer,Referee,Referee" << "20,,702,501,502";
        QTest::newRow("two referees, a supervisor")
            << 2 << 1 << "Coach,Coach,Official Scorer,Referee,Referee,Supervisor" << "20,,702,501,502,801";
        // The row of the first referee stays even when there is none. The comma at the end of the
        // licences stands for its empty cell.
        QTest::newRow("no referee") << 0 << 0 << "Coach,Coach,Official Scorer,Referee" << "20,,702,";
    }

    void rows()
    {
        QFETCH(int, referees);
        QFETCH(int, supervisors);
        QFETCH(QString, functions);
        QFETCH(QString, licences);
        open(referees, supervisors);
        QCOMPARE(column(0), functions);
        QCOMPARE(column(1), licences);
        QVERIFY(tab->editButton->isHidden());
        QVERIFY(tab->deleteButton->isHidden());
        QCOMPARE(tab->addButton->toolTip(), QStringLiteral("Sign Tavlon"));
        // release() hands the tab over to the screenshot helper and leaves the pointer null, so
        // cleanup() doesn't delete it a second time. It must stay the last use of the tab in this
        // test.
        if (referees == 2 && supervisors == 1)
            QVERIFY(TabGame::screenshot(tab.release(), QStringLiteral("signaturestab"), QSize(420, 260)));
    }

    // A second referee while a supervisor row exists, then gone again.
    void secondRefereeComesAndGoes()
    {
        open(1, 1);
        // Row 4 is the supervisor's as long as there is one referee. After the second has come,
        // the same row has to mean his slot, or a click would sign for the wrong person.
        QCOMPARE(tab->typeOfRow(4), int(Signature::FirstSupervisor));
        sheet->referee(17, 502, QStringLiteral("Ref2"), QStringLiteral("Rita"));
        tab->addReferee();
        QCOMPARE(column(1), QStringLiteral("20,,702,501,502,801"));
        QCOMPARE(column(0), QStringLiteral("Coach,Coach,Official Scorer,Referee,Referee,Supervisor"));
        QCOMPARE(tab->typeOfRow(4), int(Signature::SecondReferee));
        // The game is changed first and the tab is told afterwards, because it rebuilds its rows
        // from what the game holds at that moment.
        game->removeReferee(502);
        tab->removeReferee();
        QCOMPARE(column(1), QStringLiteral("20,,702,501,801"));
        // Supervisors are kept with the referees in the game, so the same call removes them; just
        // the message to the tab differs.
        game->removeReferee(801);
        tab->removeSupervisor();
        QCOMPARE(tab->table->rowCount(), 4);
        sheet->referee(14, 802, QStringLiteral("Super"), QStringLiteral("Sid"));
        tab->addSupervisor();
        QCOMPARE(column(1), QStringLiteral("20,,702,501,802"));
    }

    void signButton_data()
    {
        // With one referee and one supervisor the rows run from 0 to 4. Row -1 stands for no
        // selection and 6 lies beyond the end; both must leave the button off without touching an
        // item that doesn't exist.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("signedSlot");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("held, editable") << 2 << true << false << true;
        QTest::newRow("held, not editable") << 2 << false << false << false;
        QTest::newRow("signed") << 2 << true << true << false;
        QTest::newRow("no holder") << 1 << true << false << false;
        QTest::newRow("no row") << -1 << true << false << false;
        QTest::newRow("past the rows") << 6 << true << false << false;
        QTest::newRow("supervisor row") << 4 << true << false << true;
    }

    void signButton()
    {
        QFETCH(int, row);
        QFETCH(bool, editable);
        QFETCH(bool, signedSlot);
        QFETCH(bool, enabled);
        open(1, 1);
        // The tab is already built and isn't told, so the rule for the button has to ask the game
        // when the row is clicked.
        if (signedSlot)
            game->addSignature(new Signature(Signature::OfficialScorer, game->officialScorer), false);
        tab->setEditable(editable);
        // Sends the table's signal directly, since no real click could deliver a row that isn't
        // there.
        emit tab->table->cellClicked(row, 0);
        QCOMPARE(tab->addButton->isEnabled(), enabled);
        // Off at once with editability, back with it.
        tab->setEditable(false);
        QVERIFY(!tab->addButton->isEnabled());
        // The row isn't clicked again, so the tab must remember the selection and judge it anew. A
        // signed or empty row stays off even when editing is allowed.
        tab->setEditable(true);
        QCOMPARE(tab->addButton->isEnabled(), enabled);
    }

    // The coach signs from his player tab with his slot's PIN.
    void coachSignsFromThePlayerTab()
    {
        open(1, 0, true);
        PlayerTab players(game, game->teamA);
        // Joins the two tabs by hand: the player tab only asks for a signature, the signatures tab
        // opens the dialog and stores it.
        connect(&players, qOverload<int>(&PlayerTab::sign), tab.get(), qOverload<int>(&SignaturesTab::addSignature));
        QSignalSpy signedSheet(tab.get(), &SignaturesTab::sheetSigned);
        players.setEditable(true);
        QVERIFY(players.signButton->isEnabled());
        const QString pin = sheet->slotPinOf(Signature::CoachA);
        QCOMPARE(pin.size(), 4);
        ModalAnswerer answer;
        // Cancelling comes first, so the later counts also show that this attempt left no
        // signature and sent no signal.
        answer.expect(QStringLiteral("SignatureInfo")).press(QStringLiteral("Cancel"));
        players.signButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(!game->isSigned(Signature::CoachA));
        QCOMPARE(signedSheet.count(), 0);

        answer.expect(QStringLiteral("SignatureInfo")).fill(QStringLiteral("pin"), pin).press(QStringLiteral("Ok"));
        players.signButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(game->isSigned(Signature::CoachA));
        QVERIFY(signedMark(0));
        // The row shortens the first name to its initial, while the log line below has it in full.
        QCOMPARE(tab->table->item(0, 2)->text(), QStringLiteral("Coach C."));
        QVERIFY(logged(QStringLiteral(" | Sign | Coach Cody has signed the sheet!")));
        QCOMPARE(signedSheet.count(), 1);
        const auto rows = sheet->fixture->rows(QStringLiteral("SELECT CodeId, Licence_A FROM v4_Tavlon WHERE Tab=5"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(QStringLiteral("CodeId")), QStringLiteral("COCA"));
        // The sheet was opened with syncing on, so the signature has to be queued for the server
        // as well, once and as an insert.
        const auto queued = sheet->fixture->queued();
        QCOMPARE(queued.size(), 1);
        QVERIFY(queued.first().first.startsWith(QStringLiteral("INSERT INTO `v4_Tavlon`")));
        players.updateSignButton();
        QVERIFY(!players.signButton->isEnabled());
    }

    // After the end: the official scorer through the tab's own sign button.
    void officialScorerSigns()
    {
        open(2, 1);
        game->ended = true;
        QSignalSpy signedSheet(tab.get(), &SignaturesTab::sheetSigned);
        tab->setEditable(true);
        emit tab->table->cellClicked(2, 0);
        QVERIFY(tab->addButton->isEnabled());
        ModalAnswerer answer;
        answer.expect(QStringLiteral("SignatureInfo"))
            .run([](QWidget* dialog) {
                // Looks at the dialog before the PIN is filled in: the licence comes from the
                // selected row and can't be changed.
                auto* license = dialog->findChild<QLineEdit*>(QStringLiteral("license"));
                QCOMPARE(license->text(), QStringLiteral("702"));
                QVERIFY(!license->isEnabled());
            })
            .fill(QStringLiteral("pin"), sheet->slotPinOf(Signature::OfficialScorer))
            .press(QStringLiteral("Ok"));
        tab->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(signedMark(2));
        // The row is still selected, but its slot is filled now, so the button goes off without
        // another click.
        QVERIFY(!tab->addButton->isEnabled());
        QCOMPARE(signedSheet.count(), 1);
        QVERIFY(logged(QStringLiteral(" | Sign | Scorer Sue has signed the sheet!")));

        // The supervisor's row, behind the second referee's.
        emit tab->table->cellClicked(5, 0);
        // Two referees take rows 3 and 4, which puts the supervisor in row 5. He uses his personal
        // PIN, the scorer used that of his slot.
        answer.expect(QStringLiteral("SignatureInfo"))
            .fill(QStringLiteral("pin"), sheet->personalPinOf(801))
            .press(QStringLiteral("Ok"));
        tab->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(game->isSigned(Signature::FirstSupervisor));
        QVERIFY(signedMark(5));
        // The second referee's row just above stays unmarked, which would show a mark set one row
        // off.
        QVERIFY(!signedMark(4));
    }

    // A stored signature shows when the tab is built.
    void storedSignatures()
    {
        // Doesn't use open(), because that would build the tab before the signatures exist.
        sheet = std::make_unique<SheetGame>();
        game = sheet->game;
        sheet->official(12, 702, QStringLiteral("Scorer"), QStringLiteral("Sue"));
        sheet->referee(17, 501);
        game->addSignature(new Signature(Signature::OfficialScorer, game->officialScorer), false);
        // A supervisor who signed and has gone since.
        auto* gone = new Referee(14, 801, QStringLiteral("Gone"), QStringLiteral("Gus"));
        game->addSignature(new Signature(Signature::FirstSupervisor, gone), false);
        // The referee is deleted while his signature stays in the game. The name checked below
        // must therefore come from the signature's own data and not from this object.
        delete gone;
        tab = std::make_unique<SignaturesTab>(game);
        // Four fixed rows and a fifth that exists only because of the supervisor's signature, as
        // no supervisor is on the sheet.
        QCOMPARE(tab->table->rowCount(), 5);
        QVERIFY(signedMark(2));
        QVERIFY(signedMark(4));
        QCOMPARE(tab->table->item(4, 2)->text(), QStringLiteral("Gone G."));
    }

    // A second referee's signature with fewer than two referees on the
    // sheet: built with one, after a refresh from two to one, after the
    // second referee's delete. It has its own row; the first referee's row
    // keeps its referee and state.
    void secondRefereeSignatureKeepsItsOwnRow_data()
    {
        // Names the way in which the sheet ends up with one referee: from the start, by a full
        // update, or by the call for a removed referee. The expected rows are the same for all of
        // them.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("firstSigned");
        QTest::newRow("built with one referee") << "built" << false;
        QTest::newRow("built, the first signed too") << "built" << true;
        QTest::newRow("refresh from two to one") << "refresh" << false;
        QTest::newRow("second referee deleted") << "deleted" << true;
    }

    void secondRefereeSignatureKeepsItsOwnRow()
    {
        QFETCH(QString, how);
        QFETCH(bool, firstSigned);
        // When the tab is to be built with one referee, 502 never joins the sheet; in the other
        // cases he does and is removed later.
        open(how == QLatin1String("built") ? 1 : 2, 0);
        // Drops the tab that open() built, so that the new one is constructed with the signatures
        // in place.
        tab.reset();
        // Who signed, as the file's signature row names him.
        auto second = std::make_unique<Referee>(17, 502, QStringLiteral("Ref2"), QStringLiteral("Rita"));
        game->addSignature(new Signature(Signature::SecondReferee, second.get()), false);
        if (firstSigned)
            game->addSignature(new Signature(Signature::FirstReferee, game->referees.first()), false);
        tab = std::make_unique<SignaturesTab>(game);
        if (how == QLatin1String("refresh")) {
            game->removeReferee(502);
            tab->update();
        } else if (how == QLatin1String("deleted")) {
            game->removeReferee(502);
            tab->removeReferee();
        }
        QCOMPARE(column(0), QStringLiteral("Coach,Coach,Official Scorer,Referee,Referee"));
        QCOMPARE(column(1), QStringLiteral("20,,702,501,502"));
        // The first referee's mark has to follow his own signature. If the second one's were shown
        // in his row, it would appear here in the rows where he hasn't signed.
        QCOMPARE(signedMark(3), firstSigned);
        QVERIFY(signedMark(4));
        QCOMPARE(tab->table->item(4, 2)->text(), QStringLiteral("Ref2 R."));
    }
};

// The tab and its dialogs are widgets, so main() has to create an application object before the
// tests run.
QTEST_MAIN(SignaturesTabTest)
#include "tst_signaturestab.moc"
