/*
 * Checks the message boxes, the guard that turns exceptions from slots into an error box, the
 * ModalAnswerer that answers boxes for the tests, and the font substitutes. An exec call blocks
 * until its box is closed, so a test queues its expectations on the answerer first, then opens the
 * box, and last asks verify whether all went as queued. Two helper windows, a form and one whose
 * slot throws, give the answerer and the guard something to work on. Fonts are substituted once,
 * before the first test.
 */
#include "errorbox.h"
#include "fontsubstitutes.h"
#include "gameexception.h"
#include "infobox.h"
#include "logger.h"
#include "modalanswerer.h"
#include "questionbox.h"
#include "slotguard.h"
#include "testfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A small dialog for the answerer's field actions.
class FormDialog : public QDialog
{
public:
    // The Ok slot opens a second modal box while the dialog's own exec is still running, and
    // accepts only once the name is filled; nestedBoxesInOrder relies on both. The widgets are
    // children of the dialog and go with it.
    FormDialog()
    {
        setObjectName(QStringLiteral("FormDialog"));
        setWindowTitle(QStringLiteral("Form"));
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("name"));
        name->setText(QStringLiteral("old"));
        // textEdited reports typing but not setText, so edited shows whether the answerer filled
        // the field as a user would.
        connect(name, &QLineEdit::textEdited, this, [this](const QString& t) { edited = t; });
        choice = new QComboBox(this);
        choice->setObjectName(QStringLiteral("choice"));
        choice->addItems({QStringLiteral("Small"), QStringLiteral("Normal"), QStringLiteral("Big")});
        flag = new QCheckBox(this);
        flag->setObjectName(QStringLiteral("flag"));
        auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (name->text().isEmpty())
                errorBox.exec(QStringLiteral("The name is empty!"));
            else
                accept();
        });
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(choice),
                           static_cast<QWidget*>(flag), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
            layout->addWidget(w);
    }
    QLineEdit* name;
    QComboBox* choice;
    QCheckBox* flag;
    QString edited;
    ErrorBox errorBox;
};

// A window whose slot writes through something that raises.
class ThrowingWindow : public QWidget
{
public:
    ThrowingWindow()
    {
        button = new QPushButton(QStringLiteral("Go"), this);
        connect(button, &QPushButton::clicked, this, [this] {
            finished = SlotGuard::run(this, [this] {
                // Counted before the throw, so attempts tells that the slot ran even when finished
                // stays false.
                ++attempts;
                if (raise)
                    throw GameException(QStringLiteral("The goal couldn't be stored!"), 0);
            });
        });
    }
    QPushButton* button;
    bool raise = true;
    bool finished = false;
    int attempts = 0;
};

} // namespace

class TestBoxes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder;

private slots:
    void initTestCase() { FontSubstitutes::install(); }
    void init() { folder.reset(new TestFolder); }
    void cleanup() { folder.reset(); }

    // Key 0 is no key: the test closes the window instead, and the answer must match that of
    // Escape.
    void questionBoxKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("Escape is No") << int(Qt::Key_Escape) << int(QMessageBox::No);
        QTest::newRow("Enter is Yes") << int(Qt::Key_Return) << int(QMessageBox::Yes);
        QTest::newRow("window closed is No") << 0 << int(QMessageBox::No);
    }
    void questionBoxKeys()
    {
        QFETCH(int, key);
        QFETCH(int, answer);
        QuestionBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("Confirm"));
        QCOMPARE(box.icon(), QMessageBox::Question);
        QVERIFY(box.parentWidget() == nullptr);
        ModalAnswerer answerer;
        answerer.expect("QuestionBox").titled("Confirm").containing("Are you sure?").run([key](QWidget* w) {
            if (key)
                QTest::keyClick(w, Qt::Key(key));
            else
                w->close();
        });
        QCOMPARE(box.exec(QStringLiteral("Are you sure?")), answer);
        QVERIFY2(answerer.verify(), qPrintable(answerer.report()));
    }

    void errorBoxEscapeIsOk()
    {
        ErrorBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("Error"));
        QCOMPARE(box.icon(), QMessageBox::Warning);
        QVERIFY(!box.windowIcon().isNull());
        ModalAnswerer answerer;
        answerer.expect("ErrorBox").containing("broken").run([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QCOMPARE(box.exec(QStringLiteral("Something broken")), int(QMessageBox::Ok));
        QVERIFY2(answerer.verify(), qPrintable(answerer.report()));
    }

    // A reused box shows the new text; title and buttons stay those it was
    // last given.
    void reusedBoxKeepsTitleAndButtons()
    {
        InfoBox box;
        QCOMPARE(box.icon(), QMessageBox::Information);
        ModalAnswerer answerer;
        // The two expectations are used up in this order, one for each exec. The first is answered
        // with No although Yes is the last argument of that exec, so the result comes from the
        // press.
        answerer.expect("InfoBox").titled("New Update available").containing("download it now?").press(QMessageBox::No);
        answerer.expect("InfoBox").titled("New Update available").run([](QWidget* w) {
            auto* b = static_cast<QMessageBox*>(w);
            QCOMPARE(b->text(), QStringLiteral("second"));
            QCOMPARE(b->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            b->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(box.exec(QStringLiteral("New Update available"),
                          QStringLiteral("A new update is available!\nDo you want to download it now?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
                 int(QMessageBox::No));
        // Only a text is passed here; the title and the two buttons must come from the call
        // before.
        QCOMPARE(box.exec(QStringLiteral("second")), int(QMessageBox::Yes));
        QVERIFY2(answerer.verify(), qPrintable(answerer.report()));
    }

    void fontSizeOfABox()
    {
        ErrorBox box;
        // 10.25 is 8 + 2 + 1/4 and so exact in a float; the size must come back without rounding
        // to whole points.
        box.setFontSize(10.25f);
        QCOMPARE(box.font().pointSizeF(), 10.25);
    }

    // A dialog, the error box its Ok opens, the dialog again: answered in order.
    void nestedBoxesInOrder()
    {
        FormDialog dialog;
        ModalAnswerer answerer;
        // Clearing the name makes Ok open the error box, and the dialog stays open for the third
        // expectation. Ok here and ok below both find the button labelled &Ok, so neither the case
        // nor the mnemonic sign counts.
        answerer.expect("FormDialog").titled("Form").fill("name", "").press("Ok");
        answerer.expect("ErrorBox").containing("The name is empty!").press("OK");
        answerer.expect("FormDialog").fill("name", "Zürich").pick("choice", "Big").tick("flag", true).press("ok");
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY2(answerer.verify(), qPrintable(answerer.report()));
        QCOMPARE(dialog.name->text(), QStringLiteral("Zürich"));
        QCOMPARE(dialog.edited, QStringLiteral("Zürich"));
        QCOMPARE(dialog.choice->currentIndex(), 2);
        QVERIFY(dialog.flag->isChecked());
        // The form counts twice, once before and once after the error box, which is why the error
        // box has index 1.
        QCOMPARE(answerer.seen().size(), 3);
        QVERIFY(answerer.seen().at(1).startsWith(QStringLiteral("ErrorBox | Error | The name is empty!")));
    }

    // A box nobody expected is closed and reported; the test never hangs.
    void unexpectedBoxIsClosedAndReported()
    {
        ModalAnswerer answerer;
        answerer.setQuiet(true);
        answerer.expect("ErrorBox").containing("other text").press("OK");
        QuestionBox box;
        // The box that comes is not the one expected. It is closed, which a QuestionBox reports as
        // No, and the expectation stays unmet, so the report names both.
        QCOMPARE(box.exec(QStringLiteral("Delete everything?")), int(QMessageBox::No));
        QVERIFY(!answerer.verify(50));
        QVERIFY2(answerer.report().contains(QStringLiteral("Unexpected box: QuestionBox | Confirm | Delete everything?")),
                 qPrintable(answerer.report()));
        QVERIFY2(answerer.report().contains(QStringLiteral("Boxes that never came: ErrorBox")), qPrintable(answerer.report()));
    }

    // An answer that can't be given must still end the box, or exec would never return and the
    // test would hang.
    void missingButtonClosesTheBox()
    {
        ModalAnswerer answerer;
        answerer.setQuiet(true);
        answerer.expect("ErrorBox").press("Retry");
        ErrorBox box;
        box.exec(QStringLiteral("x"));
        QVERIFY(!answerer.verify(50));
        QVERIFY(answerer.report().contains(QStringLiteral("No button \"Retry\"")));
    }

    void chooseFileInAFileDialog()
    {
        // An empty file will do: getOpenFileName wants a file that exists, and nothing here reads
        // the picture.
        QFile file(folder->filePath(QStringLiteral("logo.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ModalAnswerer answerer;
        answerer.expect("QFileDialog").titled("Load logo").chooseFile(file.fileName());
        const QString chosen = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Load logo"), folder->path(),
                                                            QStringLiteral("PNG (*.png);; JPEG (*.jpg *.jpeg)"));
        QVERIFY2(answerer.verify(), qPrintable(answerer.report()));
        QCOMPARE(chosen, file.fileName());
    }

    // An exception out of a slot would abort the program; the guard shows it.
    void slotThatThrowsShowsTheError()
    {
        // Three clicks on one window, with attempts going 1, 2, 3: the first two raise and bring
        // the box, the third runs through and sets finished.
        ThrowingWindow window;
        ModalAnswerer answerer;
        answerer.expect("ErrorBox").titled("Error").containing("The goal couldn't be stored!").press("OK");
        QTest::mouseClick(window.button, Qt::LeftButton);
        QVERIFY2(answerer.verify(), qPrintable(answerer.report()));
        QVERIFY(!window.finished);
        QCOMPARE(window.attempts, 1);

        // From the event loop (a timer), as the clock's slots run.
        answerer.expect("ErrorBox").containing("The goal couldn't be stored!").press("OK");
        // The click waits until QTRY_COMPARE turns the event loop; the expectation has to be
        // queued before that.
        QTimer::singleShot(0, window.button, &QPushButton::click);
        QTRY_COMPARE(window.attempts, 2);
        QVERIFY2(answerer.verify(), qPrintable(answerer.report()));

        window.raise = false;
        window.button->click();
        QVERIFY(window.finished);
        QCOMPARE(window.attempts, 3);
    }

    void guardUsesTheCallersBox()
    {
        ErrorBox own;
        own.setFontSize(11.25f);
        ModalAnswerer answerer;
        // own is captured by reference to compare addresses: the guard must show the very box it
        // was given, not another one.
        answerer.expect("ErrorBox").run([&own](QWidget* w) {
            QCOMPARE(w, static_cast<QWidget*>(&own));
            QCOMPARE(static_cast<QMessageBox*>(w)->text(), QStringLiteral("Broken\nThe game wasn't created!"));
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // The third argument builds the shown text from the exception: Broken, a line break and
        // the second sentence. The guard swallows the exception and returns false.
        const bool done = SlotGuard::run(
            &own, [] { throw GameException(QStringLiteral("Broken"), 0); },
            [](const Exceptions& e) { return e.message + QStringLiteral("\nThe game wasn't created!"); });
        QVERIFY(!done);
        QVERIFY2(answerer.verify(), qPrintable(answerer.report()));
        QVERIFY(SlotGuard::run(&own, [] {}));
    }

    void fontSubstitutes_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("Arial Black") << "Arial Black" << "DejaVu Sans";
        QTest::newRow("Segoe UI") << "Segoe UI" << "DejaVu Sans";
    }
    void fontSubstitutes()
    {
        QFETCH(QString, family);
        QFETCH(QString, shown);
        // QFont::family would give back the requested name; QFontInfo names the font really
        // matched, so the result depends on the substitutes from initTestCase and on the installed
        // fonts.
        QCOMPARE(QFontInfo(QFont(family, 12)).family(), shown);
    }
};

QTEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
