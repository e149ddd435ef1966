/*
 * Types into the dialog that asks for the number of spectators and checks the number it keeps, the
 * message it shows and how it closes. A count of -1 means that no number was accepted, both in the
 * test data and in the dialog's own field. One test clicks the button directly, the other runs the
 * dialog modally and uses the keyboard.
 */
#include "modalanswerer.h"
#include "screenshot.h"
#include "sheetgame.h"
#include "spectators.h"

#include <QLineEdit>
#include <QtTest>

class SpectatorsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void submit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("spectators");
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("eight digits") << "12345678" << 12345678;
        // An empty field is refused and not read as zero.
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("-1") << "-1" << -1;
        QTest::newRow("abc") << "abc" << -1;
        QTest::newRow("12a") << "12a" << -1;
    }

    void submit()
    {
        QFETCH(QString, typed);
        QFETCH(int, spectators);
        Spectators dialog(nullptr);
        QTest::keyClicks(dialog.findChild<QLineEdit*>("lineEdit"), typed);
        // Returns the text of the message that the click brought up, empty if there was none.
        const QString shown = SheetGame::click(&dialog, QStringLiteral("pushButton"));
        QCOMPARE(shown, spectators < 0 ? QStringLiteral("The number of spectators must be positive or zero!\nPlease try again.")
                                       : QString());
        QCOMPARE(dialog.spectators, spectators);
        // A QDialog starts with the result Rejected, so this also holds for a refused dialog that
        // was not closed.
        QCOMPARE(dialog.result(), int(spectators < 0 ? QDialog::Rejected : QDialog::Accepted));
        // Refused input stays in the field for the user to correct.
        QCOMPARE(dialog.findChild<QLineEdit*>("lineEdit")->text(), typed);
    }

    void keyboard()
    {
        Spectators dialog(nullptr);
        QCOMPARE(SheetGame::tabOrder(&dialog, QStringLiteral("lineEdit")), QStringList({"lineEdit", "pushButton"}));
        ModalAnswerer answer;
        // The answer must be set up before exec(), which blocks until the dialog closes.
        answer.expect(QStringLiteral("Spectators")).run([](QWidget* shown) {
            auto* edit = shown->findChild<QLineEdit*>("lineEdit");
            edit->setFocus();
            // Nine digits are typed but eight are kept, so 123456789 ends as 12345678.
            QTest::keyClicks(edit, QStringLiteral("123456789"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(dialog.spectators, 12345678);

        Spectators escaped(nullptr);
        answer.expect(QStringLiteral("Spectators")).run([](QWidget* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
        QCOMPARE(escaped.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(escaped.spectators, -1);
    }

    void screenshot()
    {
        Spectators dialog(nullptr);
        dialog.findChild<QLineEdit*>("lineEdit")->setText(QStringLiteral("1250"));
        QVERIFY(!Screenshot::grab(&dialog, QStringLiteral("spectators")).isEmpty());
    }
};

QTEST_MAIN(SpectatorsDialogTest)
#include "tst_spectatorsdialog.moc"
