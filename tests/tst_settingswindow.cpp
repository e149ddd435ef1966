/*
 * Drives both dialogs as a user would, through child widgets found by object name, and compares
 * the texts shown, the values stored and the messages. init() gives each slot and data row a new
 * folder and a game fixture with the test leagues; a slot that needs a stored game creates it
 * itself. Answers to modal windows are queued on a ModalAnswerer before exec() or the click that
 * opens them, because these calls return only when the window is closed. verify() then tells
 * whether the queue went as expected.
 */
#include "codes.h"
#include "fontsubstitutes.h"
#include "gamefixture.h"
#include "invalididexception.h"
#include "loadexception.h"
#include "modalanswerer.h"
#include "periodbreaks.h"
#include "scratchdatabase.h"
#include "screenshot.h"
#include "settingsexception.h"
#include "settingswindow.h"
#include "testfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

// The game settings dialog and its period-breaks dialog.

namespace {

// Used for the fixture, for the access code and for opening the stored file again, so all three
// have to stay the same number.
const int gameNr = 4711;
// Typed into the form by fillValid(), and also the time that a game made by createGame() is
// expected to carry.
const QDateTime gameTime(QDate(2024, 10, 5), QTime(19, 30));

// Leagues in id order: the league box shows "-", NLA, ONE, INL, NEG, NOS.
const char* const leagues =
    "INSERT INTO v2_leagues (id, Sport, name_short, description, PeriodsPlayed, MinPerPeriod, overtime_rule, "
    "duration, GoalLimit, TimeOuts, TimeOut, PenaltyShots, TimeInterval, PeriodRestTime, ClubCostRefA, "
    "ClubCostLinA, Template) VALUES "
    "(7, 1, 'NLA', 'Top league\\nice', 3, 20, '1', 5, 0, 1, '00:00:30', 1, '00:00:00', '15;15', 100, 50, 1), "
    "(8, 1, 'ONE', 'One period', 1, 10, '0', 0, 0, 0, '00:00:00', 0, '00:00:00', '', 0, 0, 1), "
    "(9, 2, 'INL', '<b>Inline</b>', 2, 25, '0', 0, 10, 1, '00:01:00', 0, '00:10:00.000', '10', 60, 30, 2), "
    "(10, 1, 'NEG', 'Broken breaks', 3, 20, '0', 0, 0, 1, '00:00:30', 0, '00:00:00', '-5;15', 0, 0, 1), "
    "(11, 0, 'NOS', 'No sport', 3, 20, '0', 0, 0, 1, '00:00:30', 0, '00:00:00', '15;15', 0, 0, 1)";

// Looks a widget up by object name and type. If there is none, the warning names it in the test
// output before the caller works with the null pointer.
template <typename T>
T* child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no widget %s", name);
    return found;
}

QLineEdit* field(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }

} // namespace

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private:
    // Set up before the game and released after it, so the folder is there for as long as the
    // fixture lives.
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<GameFixture> game;

    // A settings file with the leagues, and a game file (not filled).
    void makeGame(bool sync = false, const QString& code = QString())
    {
        // Releases the old fixture first. The next line alone would build the new one, with the
        // same game number, while the old one still existed.
        game.reset();
        game.reset(new GameFixture(gameNr, sync, code));
        QVERIFY(ScratchDatabase::run(game->settingsFile, QString::fromLatin1(leagues)));
    }

    // Chooses a league, loads it and fills teams and venue as a user would.
    static void fillValid(SettingsWindow* w, int league = 2)
    {
        // Index 0 is "-", so league 2 is ONE, whose single period needs no question about breaks.
        // Loading comes before typing because OK stays disabled until a league has been loaded.
        child<QComboBox>(w, "settings")->setCurrentIndex(league);
        child<QPushButton>(w, "loadButton")->click();
        field(w, "nameTeamA")->setText(QStringLiteral("EHC Zürich"));
        field(w, "nameTeamB")->setText(QStringLiteral("HC Genève"));
        field(w, "teamNrA")->setText(QStringLiteral("101"));
        // Zero is a valid club number; acceptedValues() expects it back unchanged.
        field(w, "teamNrB")->setText(QStringLiteral("0"));
        field(w, "location")->setText(QStringLiteral("Hallenstadion"));
        child<QDateTimeEdit>(w, "dateTimeEdit")->setDateTime(gameTime);
    }

private slots:
    void initTestCase() { FontSubstitutes::install(); }
    void init()
    {
        folder.reset(new TestFolder);
        folder->writeInstallSettings(QStringLiteral("[codes]\naccessDisplacement=23\n"));
        // Each slot starts with a fixture that is not synchronised and has no access code. Slots
        // that need another kind call makeGame() again.
        makeGame();
    }
    void cleanup()
    {
        game.reset();
        folder.reset();
    }

    void freshDialogNeedsALoadedLeague()
    {
        SettingsWindow w(game->settingsHandler, nullptr);
        auto* ok = child<QPushButton>(&w, "okButton");
        auto* load = child<QPushButton>(&w, "loadButton");
        auto* box = child<QComboBox>(&w, "settings");
        // Five leagues and the "-" entry.
        QCOMPARE(box->count(), 6);
        QCOMPARE(box->itemText(0), QStringLiteral("-"));
        QCOMPARE(box->itemText(1), QStringLiteral("NLA"));
        QVERIFY(!ok->isEnabled());
        QVERIFY(!load->isEnabled());
        box->setCurrentIndex(1);
        QVERIFY(load->isEnabled());
        // Choosing a league only enables loading. OK needs the loaded values, otherwise the form
        // could be accepted with its start values.
        QVERIFY(!ok->isEnabled());
        QCOMPARE(child<QTextBrowser>(&w, "info")->toPlainText(), QStringLiteral("Top league\nice"));
        load->click();
        QVERIFY(ok->isEnabled());
        QCOMPARE(field(&w, "periods")->text(), QStringLiteral("3"));
        QCOMPARE(field(&w, "pLengthMin")->text(), QStringLiteral("20"));
        QCOMPARE(field(&w, "pLengthSec")->text(), QStringLiteral("00"));
        QVERIFY(child<QCheckBox>(&w, "overtime")->isChecked());
        QVERIFY(field(&w, "overtimeMin")->isEnabled());
        // Lengths are split into minutes and seconds with two digits each: 5 minutes of overtime
        // show as 05.
        QCOMPARE(field(&w, "overtimeMin")->text(), QStringLiteral("05"));
        QCOMPARE(field(&w, "timeOutSec")->text(), QStringLiteral("30"));
        // NLA has no extra break, and the field then shows the placeholder letter instead of 00.
        QCOMPARE(field(&w, "breakMin")->text(), QStringLiteral("m"));
        // A description is the federation's text, never markup.
        box->setCurrentIndex(3);
        QCOMPARE(child<QTextBrowser>(&w, "info")->toPlainText(), QStringLiteral("<b>Inline</b>"));
        // Going back to "-" withdraws OK as well, although a league had been loaded before.
        box->setCurrentIndex(0);
        QVERIFY(!ok->isEnabled());
        QVERIFY(!load->isEnabled());
        QVERIFY(child<QTextBrowser>(&w, "info")->toPlainText().isEmpty());
    }

    void leagueThatCannotBeLoaded()
    {
        SettingsWindow w(game->settingsHandler, nullptr);
        // The dialog filled its box when it was built, so NLA can still be chosen although its row
        // is now gone.
        QVERIFY(ScratchDatabase::run(game->settingsFile, QStringLiteral("DELETE FROM v2_leagues WHERE id=7")));
        child<QComboBox>(&w, "settings")->setCurrentIndex(1);
        ModalAnswerer answer;
        // Queued before the click, since click() does not return while the error box is open.
        answer.expect("ErrorBox")
            .containing("The settings couldn't be loaded because of the following error:\n\nUnable to load the settings "
                        "from the database!")
            .press("OK");
        child<QPushButton>(&w, "loadButton")->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // A failed load counts as no load: OK stays disabled and the period count stays at 0.
        QVERIFY(!child<QPushButton>(&w, "okButton")->isEnabled());
        QCOMPARE(field(&w, "periods")->text(), QStringLiteral("0"));
    }

    void noLeagueList()
    {
        QVERIFY(ScratchDatabase::run(game->settingsFile, QStringLiteral("DROP TABLE v2_leagues")));
        // Set only in the handler and checked after it, so the slot also fails when the
        // constructor throws nothing.
        bool refused = false;
        try {
            SettingsWindow w(game->settingsHandler, nullptr);
        } catch (const LoadException& e) {
            refused = e.message.startsWith(QStringLiteral("Unable to load the preset settings"));
        }
        QVERIFY(refused);
    }

    // One row per message of the input check; the dialog stays open.
    void validation_data()
    {
        // Name and value can be lists separated by commas, matched by position:
        // "pLengthMin,pLengthSec" with "0,0" sets both fields to 0.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("name A") << "nameTeamA" << "" << "The name of teamA is empty!";
        QTest::newRow("name B") << "nameTeamB" << "" << "The name of teamB is empty!";
        QTest::newRow("club A empty") << "teamNrA" << "" << "The club nr of teamA is not valid!";
        QTest::newRow("club A negative") << "teamNrA" << "-1" << "The club nr of teamA is not valid!";
        QTest::newRow("club A letters") << "teamNrA" << "1a" << "The club nr of teamA is not valid!";
        QTest::newRow("club B empty") << "teamNrB" << "" << "The club nr of teamB is not valid!";
        QTest::newRow("sport") << "sport" << "0" << "Select a sport!";
        QTest::newRow("location") << "location" << "" << "The location is empty!";
        QTest::newRow("periods 0") << "periods" << "0" << "The number of periods is not valid!";
        QTest::newRow("periods letters") << "periods" << "x" << "The number of periods is not valid!";
        // The placeholder letter is not a number, and the seconds loaded from NLA are 00, so no
        // length is left.
        QTest::newRow("period length m") << "pLengthMin" << "m" << "The period length is not valid!";
        QTest::newRow("period length 0:0") << "pLengthMin,pLengthSec" << "0,0" << "The period length is not valid!";
        // The minutes stay at 20, and 20 * 60 - 5 = 1195 would be a positive length. It is refused
        // all the same, so a negative part is not balanced by the other one.
        QTest::newRow("period length negative") << "pLengthSec" << "-5" << "The period length is not valid!";
        QTest::newRow("time-outs negative") << "timeOuts" << "-1" << "The number of time-outs is not valid!";
        QTest::newRow("time-out length") << "timeOutMin,timeOutSec" << "m,s" << "The length of a time-out is not valid!";
        QTest::newRow("overtime length") << "overtimeMin" << "m" << "The overtime length is not valid!";
        // Together -1 minute and 5 seconds are -55 seconds, and a negative extra break is an
        // error, while 0:0 merely switches it off.
        QTest::newRow("extra break") << "breakMin,breakSec" << "-1,5" << "The extra break time is not valid!";
    }
    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, message);
        SettingsWindow w(game->settingsHandler, nullptr);
        // NLA has overtime and one time-out, so the lengths of both are really checked. With no
        // time-outs the time-out length would be ignored, as acceptedValues() shows.
        fillValid(&w, 1);
        const QStringList names = name.split(QLatin1Char(','));
        const QStringList values = value.split(QLatin1Char(','));
        for (int i = 0; i < names.size(); ++i) {
            // The sport is a combo box, so its value is an index and not a text.
            if (names[i] == QLatin1String("sport"))
                child<QComboBox>(&w, "sport")->setCurrentIndex(values[i].toInt());
            else
                field(&w, qPrintable(names[i]))->setText(values.value(i));
        }
        ModalAnswerer answer;
        answer.expect("SettingsWindow").press("Ok");
        // The box text has to be equal to the message, not just contain it, so a second message
        // added to it would be noticed.
        answer.expect("ErrorBox").titled("Error").run([message](QWidget* box) {
            QCOMPARE(static_cast<QMessageBox*>(box)->text(), message);
            static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
        answer.expect("SettingsWindow").run([](QWidget* dialog) {
            QVERIFY(dialog->isVisible());
            // 42 is neither Accepted, which is 1, nor Rejected, which is 0. When exec() returns
            // it, this step closed the dialog and the refused OK did not.
            static_cast<QDialog*>(dialog)->done(42);
        });
        QCOMPARE(w.exec(), 42);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    // What an accepted run stores (one period: no breaks asked).
    void acceptedValues_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<float>("periodLength");
        QTest::addColumn<int>("timeOuts");
        QTest::addColumn<float>("timeOutLength");
        QTest::addColumn<bool>("extraBreak");
        QTest::addColumn<float>("interval");
        // Seconds above 59 are accepted and added up: 1 * 60 + 75 = 135.
        QTest::newRow("1:75 is 135 s") << QStringList{"pLengthMin=1", "pLengthSec=75"} << 135.0f << 0 << 0.0f << false << 0.0f;
        // The count is limited to 9 without a message, whereas a negative count is refused.
        QTest::newRow("12 time-outs are 9") << QStringList{"timeOuts=12", "timeOutMin=0", "timeOutSec=45"} << 600.0f << 9
                                            << 45.0f << false << 0.0f;
        // Without time-outs the length is not checked, so the letter does no harm, and 0 is stored
        // in spite of the 5 minutes typed.
        QTest::newRow("no time-outs, no length") << QStringList{"timeOuts=0", "timeOutMin=5", "timeOutSec=s"} << 600.0f
                                                 << 0 << 0.0f << false << 0.0f;
        QTest::newRow("breaks 0:0") << QStringList{"breakMin=0", "breakSec=0"} << 600.0f << 0 << 0.0f << false << 0.0f;
        // The letter counts as 0 seconds, so the interval is 5 * 60 = 300, but the break stays
        // off. A reader has to look at the switch and not at the interval alone.
        QTest::newRow("breaks 5:s") << QStringList{"breakMin=5", "breakSec=s"} << 600.0f << 0 << 0.0f << false << 300.0f;
        QTest::newRow("breaks 5:30") << QStringList{"breakMin=5", "breakSec=30"} << 600.0f << 0 << 0.0f << true << 330.0f;
    }
    void acceptedValues()
    {
        QFETCH(QStringList, fields);
        SettingsWindow w(game->settingsHandler, nullptr);
        // ONE brings 10 minutes, no time-outs and no extra break. That is where the expected 600,
        // 0 and false come from in rows that don't set these fields.
        fillValid(&w, 2);
        for (const QString& entry : fields) {
            const QStringList parts = entry.split(QLatin1Char('='));
            field(&w, qPrintable(parts[0]))->setText(parts[1]);
        }
        ModalAnswerer answer;
        answer.expect("SettingsWindow").press("Ok");
        QCOMPARE(w.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // QTEST compares with the named column of the current data row.
        QTEST(w.periodLength, "periodLength");
        QTEST(w.timeOutCount, "timeOuts");
        QTEST(w.timeOutLength, "timeOutLength");
        QTEST(w.extraBreakOn, "extraBreak");
        QTEST(w.extraBreakInterval, "interval");
        QCOMPARE(w.teamNameA, QStringLiteral("EHC Zürich"));
        QCOMPARE(w.clubNumberB, 0);
        QCOMPARE(w.league, QStringLiteral("ONE"));
        QCOMPARE(w.dateTime, gameTime);
        const GameSettingsValues values = w.values();
        QCOMPARE(values.homeTeam, QStringLiteral("EHC Zürich"));
        QCOMPARE(values.visitingClub, 0);
        QCOMPARE(values.category, QStringLiteral("ONE"));
        QCOMPARE(values.location, QStringLiteral("Hallenstadion"));
        QVERIFY(values.settings);
        QCOMPARE(values.settings->sport, 1);
        // The window's own fields and the record behind values() have to agree after an accepted
        // run.
        QCOMPARE(values.settings->periodLength, w.periodLength);
    }

    // Fields for the breaks: one between each two periods, with overtime one
    // more; none for one period or a locked form.
    void periodBreaksAsked_data()
    {
        QTest::addColumn<int>("league");
        QTest::addColumn<bool>("overtime");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("fields");
        QTest::newRow("3 periods with overtime") << 1 << true << false << 3;
        QTest::newRow("3 periods without overtime") << 1 << false << false << 2;
        QTest::newRow("2 periods") << 3 << false << false << 1;
        QTest::newRow("1 period") << 2 << false << false << 0;
        // Without the lock the same league and overtime would ask for three breaks, as in the
        // first row.
        QTest::newRow("locked") << 1 << true << true << 0;
    }
    void periodBreaksAsked()
    {
        QFETCH(int, league);
        QFETCH(bool, overtime);
        QFETCH(bool, locked);
        QFETCH(int, fields);
        SettingsWindow w(game->settingsHandler, nullptr);
        fillValid(&w, league);
        // Replaces what the league loaded: NLA comes with overtime, so the second row has to
        // switch it off.
        child<QCheckBox>(&w, "overtime")->setChecked(overtime);
        if (overtime) {
            // With overtime on, its length is checked too, and an invalid one would stop OK with
            // an error box.
            field(&w, "overtimeMin")->setText("05");
            field(&w, "overtimeSec")->setText("00");
        }
        if (locked)
            w.lock(false);
        ModalAnswerer answer;
        answer.expect("SettingsWindow").press("Ok");
        // With no fields expected, no step is queued for a breaks dialog, so one that appeared
        // would not be answered as planned.
        if (fields > 0) {
            answer.expect("PeriodBreaks").titled("Period Breaks").run([fields](QWidget* dialog) {
                auto* breaks = static_cast<PeriodBreaks*>(dialog);
                QCOMPARE(breaks->fields.size(), fields);
                // The last label names the last gap. With three fields it reads "3e - 4e period:",
                // so overtime counts as the fourth period.
                QCOMPARE(breaks->periodLabels.last()->text(),
                         QStringLiteral("%1e - %2e period:").arg(fields).arg(fields + 1));
                breaks->fields.first()->setText(QStringLiteral("7"));
                breaks->okButton->click();
            });
        }
        QCOMPARE(w.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // The field holds minutes and the window keeps seconds: 7 * 60 = 420.
        if (fields > 0)
            QCOMPARE(w.periodBreaks.first(), 420.0f);
    }

    void cancelledBreaksKeepTheDialogOpen()
    {
        SettingsWindow w(game->settingsHandler, nullptr);
        fillValid(&w, 1);
        ModalAnswerer answer;
        answer.expect("SettingsWindow").press("Ok");
        // Types a value and then cancels. Accepted, it would have stored 3 * 60 = 180.
        answer.expect("PeriodBreaks").fill("break0", "3").press("Cancel");
        answer.expect("SettingsWindow").run([](QWidget* d) { static_cast<QDialog*>(d)->done(42); });
        QCOMPARE(w.exec(), 42);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // Still the two breaks of 15 minutes that came with the league, although NLA's overtime
        // makes the dialog ask for three.
        QCOMPARE(w.periodBreaks, (QVector<float>{900, 900}));
    }

    // A stored negative break stops before the breaks dialog is shown.
    void negativeStoredBreak()
    {
        SettingsWindow w(game->settingsHandler, nullptr);
        // League 4 is NEG, whose first stored break is -5 minutes.
        fillValid(&w, 4);
        ModalAnswerer answer;
        answer.expect("SettingsWindow").press("Ok");
        answer.expect("ErrorBox").containing("Break time between periods isn't valid!").press("OK");
        answer.expect("SettingsWindow").run([](QWidget* d) { static_cast<QDialog*>(d)->done(42); });
        QCOMPARE(w.exec(), 42);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    void breakFields_data()
    {
        QTest::addColumn<QVector<float>>("given");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QVector<float>>("stored");
        // A field holds whole minutes. 90 / 60 is cut to 1 and shown as 01, and OK reads it back
        // as 1 * 60 = 60, so the 30 seconds are lost.
        QTest::newRow("90 s is 01, stored as 60") << QVector<float>{90, 600} << QStringList{"01", "10"}
                                                 << QVector<float>{60, 600};
        QTest::newRow("0 s is 00") << QVector<float>{0, 59} << QStringList{"00", "00"} << QVector<float>{0, 0};
        QTest::newRow("more values than fields") << QVector<float>{60, 120, 180} << QStringList{"01", "02"}
                                                 << QVector<float>{60, 120};
        // A field that gets no value keeps its start text, a single 0, which is stored as a break
        // of 0 seconds.
        QTest::newRow("fewer values") << QVector<float>{300} << QStringList{"05", "0"} << QVector<float>{300, 0};
    }
    void breakFields()
    {
        QFETCH(QVector<float>, given);
        QFETCH(QStringList, shown);
        QFETCH(QVector<float>, stored);
        // Three periods make two fields. Field 0 stands for the gap between periods 1 and 2.
        PeriodBreaks dialog(3, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Period Breaks"));
        QCOMPARE(dialog.periodLabels.first()->text(), QStringLiteral("1e - 2e period:"));
        dialog.setBreaks(given);
        QCOMPARE((QStringList{dialog.fields[0]->text(), dialog.fields[1]->text()}), shown);
        ModalAnswerer answer;
        answer.expect("PeriodBreaks").press("Ok");
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(dialog.breaks, stored);
    }

    void breakRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "ab";
        // Only whole minutes are taken; a fraction is refused and not rounded.
        QTest::newRow("fraction") << "1.5";
        QTest::newRow("negative") << "-1";
        // In seconds this would be 5,999,999,940, more than a 32-bit int can hold.
        QTest::newRow("too large") << "99999999";
    }
    void breakRefused()
    {
        QFETCH(QString, text);
        // Four periods make three fields. The wrong text goes into the second one, break1, which
        // lies between periods 2 and 3, as the message has to say.
        PeriodBreaks dialog(4, nullptr);
        ModalAnswerer answer;
        answer.expect("PeriodBreaks").fill("break0", "05").fill("break1", text).press("Ok");
        answer.expect("ErrorBox").run([](QWidget* box) {
            QCOMPARE(static_cast<QMessageBox*>(box)->text(),
                     QStringLiteral("The given breaklength between period 2 and 3 is not valid!"));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        answer.expect("PeriodBreaks").run([](QWidget* d) {
            // The fields are read in order, so break0 has already been stored as 5 * 60 = 300 when
            // break1 is refused. The breaks are complete only after an accepted run.
            QCOMPARE(static_cast<PeriodBreaks*>(d)->breaks.first(), 300.0f);
            static_cast<QDialog*>(d)->reject();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    void logo_data()
    {
        // Pictures are fitted into 226 by 175 with their proportions kept. 452 by 100 is halved by
        // the width, 100 by 350 is halved by the height, and 200 by 200 is limited by the height
        // to 175.
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("wide") << QSize(452, 100) << QSize(226, 50);
        QTest::newRow("high") << QSize(100, 350) << QSize(50, 175);
        QTest::newRow("square") << QSize(200, 200) << QSize(175, 175);
    }
    void logo()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = folder->filePath(QStringLiteral("logo.png"));
        QVERIFY(image.save(path));
        SettingsWindow w(game->settingsHandler, nullptr);
        ModalAnswerer answer;
        answer.expect("QFileDialog").titled("Load logo").chooseFile(path);
        child<QPushButton>(&w, "loadLogoTeamB")->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(w.logoFileB, path);
        const QList<QGraphicsItem*> items = child<QGraphicsView>(&w, "logoTeamB")->scene()->items();
        // One picture in the scene of team B and none in that of team A: the two logos are
        // independent.
        QCOMPARE(items.size(), 1);
        QCOMPARE(static_cast<QGraphicsPixmapItem*>(items.first())->pixmap().size(), shown);
        QVERIFY(child<QGraphicsView>(&w, "logoTeamA")->scene()->items().isEmpty());

        // Cancelled, then a file that is no picture: no box, the picture stays.
        answer.expect("QFileDialog").reject();
        child<QPushButton>(&w, "loadLogoTeamB")->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(w.logoFileB, path);
        QFile text(folder->filePath(QStringLiteral("text.png")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        // Closed first, so that the bytes are on disk before the dialog reads the file.
        text.close();
        answer.expect("QFileDialog").chooseFile(text.fileName());
        child<QPushButton>(&w, "loadLogoTeamB")->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // The path follows the choice even when the file can't be drawn. A path in logoFileB
        // therefore doesn't prove that the file is a picture.
        QCOMPARE(w.logoFileB, text.fileName());
        QCOMPARE(child<QGraphicsView>(&w, "logoTeamB")->scene()->items().size(), 1);
    }

    void lock_data()
    {
        QTest::addColumn<bool>("started");
        QTest::newRow("not started") << false;
        QTest::newRow("started") << true;
    }
    void lock()
    {
        QFETCH(bool, started);
        SettingsWindow w(game->settingsHandler, nullptr);
        fillValid(&w, 1);
        // The form is always locked here; the argument tells only whether the game has started,
        // which decides about names, location and date.
        w.lock(started);
        for (const char* name : {"nameTeamA", "nameTeamB", "location", "dateTimeEdit"})
            QVERIFY2(child<QWidget>(&w, name)->isEnabled() == !started, name);
        // Locked in both cases. The names have to match the object names in the form letter for
        // letter, pentaltyShots included, or the widget is not found.
        for (const char* name : {"teamNrA", "teamNrB", "settings", "loadButton", "sport", "periods", "pLengthMin",
                                 "pLengthSec", "overtime", "overtimeMin", "overtimeSec", "pentaltyShots", "timeOuts",
                                 "timeOutMin", "timeOutSec", "breakMin", "breakSec"})
            QVERIFY2(!child<QWidget>(&w, name)->isEnabled(), name);
        // OK and the logo button stay usable in a locked form, even after the start.
        QVERIFY(child<QPushButton>(&w, "okButton")->isEnabled());
        QVERIFY(child<QPushButton>(&w, "loadLogoTeamA")->isEnabled());
    }

    void fontSize_data()
    {
        QTest::addColumn<float>("points");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("logo");
        QTest::addColumn<int>("club");
        QTest::addColumn<QSize>("size");
        QTest::newRow("8.25") << 8.25f << 96 << 113 << 226 << 40 << QSize(511, 571);
        QTest::newRow("9.25") << 9.25f << 110 << 135 << 240 << 41 << QSize(533, 581);
        QTest::newRow("10.25") << 10.25f << 120 << 145 << 250 << 42 << QSize(556, 591);
        QTest::newRow("11.25") << 11.25f << 130 << 155 << 260 << 43 << QSize(578, 601);
    }
    void fontSize()
    {
        QFETCH(float, points);
        SettingsWindow w(game->settingsHandler, nullptr);
        // Sets another size first, so the widths have to follow from the latest size and can't
        // grow from one call to the next.
        w.setFontSize(10.25f);
        w.setFontSize(points);
        // The designed widths and size are the smallest; the texts may need more.
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(QSize, size);
        QVERIFY(child<QLabel>(&w, "sportLabel")->width() >= left);
        QVERIFY(child<QLabel>(&w, "extraBreakTime")->width() >= right);
        // These two widths don't depend on a text and have to match exactly, unlike the labels
        // above.
        QTEST(child<QGraphicsView>(&w, "logoTeamA")->width(), "logo");
        QTEST(child<QLineEdit>(&w, "teamNrB")->width(), "club");
        QVERIFY(w.width() >= size.width() && w.height() >= size.height());
        // Equal limits mean that the user can't resize the window, so it has to be large enough
        // for its contents by itself.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        // Some labels follow the size at a distance: 8.25 gives 9.25 here and 7.25 for the small
        // label, while the team heading stays at 17. Quarters are exact in binary, so float and
        // double compare equal.
        QCOMPARE(child<QLabel>(&w, "nameLabelA")->font().pointSizeF(), double(points + 1));
        QCOMPARE(child<QLabel>(&w, "nameLabelA")->font().family(), QStringLiteral("Arial Black"));
        QCOMPARE(child<QLabel>(&w, "label")->font().pointSizeF(), double(points - 1));
        QCOMPARE(child<QLabel>(&w, "teamA")->font().pointSizeF(), 17.0);
    }

    // A stored local game: everything filled, club numbers fixed, no logos.
    void loadsAStoredGame()
    {
        game->createGame(QStringLiteral("NLA"));
        SettingsWindow w(game->settingsHandler, nullptr);
        w.loadGame(game->handler);
        QCOMPARE(w.teamNameA, QStringLiteral("Home"));
        QCOMPARE(w.clubNumberB, 102);
        QCOMPARE(w.venue, QStringLiteral("Testtown"));
        QCOMPARE(w.dateTime, gameTime);
        QCOMPARE(w.league, QStringLiteral("NLA"));
        QCOMPARE(w.periodCount, 3);
        QCOMPARE(w.overtimeLength, 300.0f);
        QCOMPARE(field(&w, "nameTeamB")->text(), QStringLiteral("Visitors"));
        // The club numbers of a stored game are fixed, but its names can still be edited without
        // any call to lock().
        QVERIFY(!field(&w, "teamNrA")->isEnabled());
        QVERIFY(field(&w, "nameTeamA")->isEnabled());
        // Loading a stored game enables OK as loading a league does.
        QVERIFY(child<QPushButton>(&w, "okButton")->isEnabled());
        QVERIFY(w.logoFileA.isEmpty());
        QVERIFY(child<QGraphicsView>(&w, "logoTeamA")->scene()->items().isEmpty());
        w.setFontSize(9.25f);
        QVERIFY(!Screenshot::grab(&w, QStringLiteral("settingswindow")).isEmpty());
    }

    void storedGameRefused_data()
    {
        QTest::addColumn<QString>("category");
        // SQL that is run on the stored game before it is loaded; empty when the category alone
        // causes the refusal.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("league not in the list") << "XXX" << "" << "The settings id isn't valid. Please contact the system "
                                                                 "administrator and tell him:\nThe category of the game isn't valid.";
        QTest::newRow("no league id") << "NLA" << "UPDATE v2_leagues_teams SET league_id=0"
                                      << "The settings id isn't valid. Please contact the system administrator and tell "
                                         "him:\nThe category of the game isn't valid.";
        // NOS is in the league list, so its id is found, and the refusal comes from its sport 0.
        QTest::newRow("sport 0") << "NOS" << "" << "The sport isn't valid!";
        QTest::newRow("date") << "NLA" << "UPDATE v2_cal SET datum='someday'" << "The date isn't valid!";
        QTest::newRow("venue") << "NLA" << "UPDATE v2_rinks SET address_city=''" << "The location is empty!";
    }
    void storedGameRefused()
    {
        QFETCH(QString, category);
        QFETCH(QString, change);
        QFETCH(QString, message);
        game->createGame(category);
        if (!change.isEmpty())
            QVERIFY(game->exec(change));
        SettingsWindow w(game->settingsHandler, nullptr);
        QString caught;
        try {
            // Problems are reported by exceptions and not in a box, so whoever loads a game has to
            // catch them. If nothing is thrown, caught stays empty and the comparison fails.
            w.loadGame(game->handler);
        } catch (const InvalidIDException& e) {
            caught = QStringLiteral("id: ") + e.message;
        } catch (const SettingsException& e) {
            QCOMPARE(e.code, 0);
            caught = e.message;
        }
        QCOMPARE(caught.remove(QStringLiteral("id: ")), message);
    }

    // Cancel after a failed Ok: the next write must not carry the cancelled
    // name, and the form shows the stored values again.
    void cancelRestoresTheFields()
    {
        game->createGame(QStringLiteral("NLA"));
        SettingsWindow w(game->settingsHandler, nullptr);
        w.loadGame(game->handler);
        w.lock(false);
        ModalAnswerer answer;
        // The new name is valid and the empty location is not, so OK fails while the form holds a
        // name that must not survive the Cancel.
        answer.expect("SettingsWindow").fill("nameTeamA", "Renamed").fill("location", "").press("Ok");
        answer.expect("ErrorBox").containing("The location is empty!").press("OK");
        answer.expect("SettingsWindow").press("Cancel");
        QCOMPARE(w.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(w.teamNameA, QStringLiteral("Home"));
        QCOMPARE(w.venue, QStringLiteral("Testtown"));
        QCOMPARE(field(&w, "nameTeamA")->text(), QStringLiteral("Home"));
        QCOMPARE(field(&w, "location")->text(), QStringLiteral("Testtown"));
        QVERIFY(child<QPushButton>(&w, "okButton")->isEnabled());
        // Restoring the texts must not undo the lock set before the run.
        QVERIFY(!field(&w, "periods")->isEnabled());

        // What the main window writes at the next resize and Game > Settings.
        game->handler->renameTeam(w.teamNameA, w.clubNumberA, false);
        // Taken after the Cancel, so it has to carry the stored location again and not the empty
        // one.
        const GameSettingsValues values = w.values();
        game->handler->updateGameSettings(&values);
        // Reads the game's own table, to prove what was written and not merely what the dialog
        // shows.
        QCOMPARE(game->rows(QStringLiteral("SELECT HomeTeam, venue FROM GameSheet")).value(0).value("HomeTeam"),
                 QStringLiteral("Home"));
        QCOMPARE(game->rows(QStringLiteral("SELECT HomeTeam, venue FROM GameSheet")).value(0).value("venue"),
                 QStringLiteral("Testtown"));

        // The next run starts from the stored values and can be accepted.
        answer.expect("SettingsWindow").fill("nameTeamA", "Renamed").press("Ok");
        // The same window can run again after a Cancel. No breaks dialog is queued, because a
        // locked form doesn't ask for breaks.
        QCOMPARE(w.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(w.teamNameA, QStringLiteral("Renamed"));
    }

    // The record goes with the dialog unless a game took it (LSan and ASan
    // watch both roads).
    void recordOwnership()
    {
        game->createGame(QStringLiteral("NLA"));
        {
            SettingsWindow abandoned(game->settingsHandler, nullptr);
            abandoned.loadGame(game->handler);
            // values() only lends the record. Nobody calls getSettings() on this window, so the
            // record is deleted with it.
            QVERIFY(abandoned.values().settings);
        }
        Settings* taken = nullptr;
        {
            SettingsWindow w(game->settingsHandler, nullptr);
            w.loadGame(game->handler);
            // From here on the record belongs to the caller. Asking again returns the same record
            // and not a new one.
            taken = w.getSettings();
            QCOMPARE(w.getSettings(), taken);
        }
        // The window is already gone, so this read works only because its destructor left the
        // record alone. The test then deletes it itself.
        QCOMPARE(taken->periods, 3);
        delete taken;
    }

    // Game > Settings on a synchronised game keeps the date its access code
    // names, so the stored game still opens with that code.
    void synchronisedGameKeepsItsDate()
    {
        const QString code = accessCodeFromTime(gameNr, gameTime);
        // Replaces the fixture from init() by a synchronised one under this access code.
        makeGame(true, code);
        game->createGame(QStringLiteral("NLA"));
        QVERIFY(game->exec(QStringLiteral("UPDATE v2_cal SET downloaded='1'")));
        SettingsWindow w(game->settingsHandler, nullptr);
        w.loadGame(game->handler);
        w.lock(false);
        auto* date = child<QDateTimeEdit>(&w, "dateTimeEdit");
        // For an ordinary game lock(false) leaves the date editable, as lock() checks. Here it has
        // to stay disabled while the names remain open.
        QVERIFY(!date->isEnabled());
        QVERIFY(field(&w, "nameTeamA")->isEnabled());
        // Code can still change a disabled field, so this puts a wrong date into the form. OK has
        // to ignore it and keep the stored date.
        date->setDateTime(gameTime.addDays(1));
        ModalAnswerer answer;
        answer.expect("SettingsWindow").fill("location", "Eishalle").press("Ok");
        QCOMPARE(w.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(w.dateTime, gameTime);
        const GameSettingsValues values = w.values();
        game->handler->updateGameSettings(&values);

        // Closed before a second object opens the same game with the same code.
        game->file->close();
        auto* stored = new GameDatabase(gameNr, code);
        // Makes sure that the stored file was found and that the check below doesn't run on a new,
        // empty one.
        QVERIFY(stored->getExisted());
        QString refused;
        try {
            stored->checkStoredGame();
        } catch (const Exceptions& e) {
            refused = e.message;
        }
        // Dropped before the comparison, because a failed QCOMPARE leaves the slot at once and
        // would skip the clean-up.
        ScratchDatabase::drop(stored);
        QCOMPARE(refused, QString());
    }
};

// Starts a full widget application. The moc file is included because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
