#ifndef MODALANSWERER_H
#define MODALANSWERER_H

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class QWidget;

// Answers the modal boxes and dialogs that the code under test opens, as a
// user would, so a window test never hangs and never sleeps.
//
// Arm it BEFORE the call that opens the first box; list the boxes in the order
// they will appear (nested ones too: a dialog, then the error box its Ok
// opens, then the same dialog again for Cancel). Each step is matched by class
// name (a QObject class, or a plain C++ subclass such as ErrorBox), window
// title and part of the text (a message box's text, else the dialog's labels);
// its actions then run in order on that widget.
//
//     ModalAnswerer answer;
//     answer.expect("SettingsWindow").fill("location", "").press("Ok");
//     answer.expect("ErrorBox").titled("Error").containing("The location is empty!").press("OK");
//     answer.expect("SettingsWindow").press("Cancel");
//     QCOMPARE(window.exec(), int(QDialog::Rejected));
//     QVERIFY2(answer.verify(), qPrintable(answer.report()));
//
//     answer.expect("QuestionBox").press(QMessageBox::Yes);      // standard button
//     answer.expect("QFileDialog").chooseFile(folder.filePath("logo.png"));
//     answer.expect("NewGame").fill("gameNr", "1234").tick("sync", true).press("Create");
//     answer.expect("PreferenceDialog").pick("fontSize", "Big").press("Ok");
//     answer.expect("InfoBox").run([](QWidget* w) { ... QVERIFY(...) ...; });
//
// A box that does not match the next step (or comes when no step is left)
// fails the test with its class, title and text and is closed (Escape button,
// else reject). A step left over fails at verify() or, when verify() was not
// called, in the destructor. The widget a step acts on is left alone while its
// action runs (a Create button that downloads keeps its dialog on top).
// Polls QApplication::activeModalWidget() every few milliseconds on the GUI
// thread; it keeps firing inside nested exec() loops.
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    class Step
    {
    public:
        // Exact window title.
        Step& titled(const QString& title);
        // Part of the text.
        Step& containing(const QString& text);

        // Clicks the button with this text ('&' and case ignored).
        Step& press(const QString& buttonText);
        Step& press(QMessageBox::StandardButton button);
        // Types into a QLineEdit (replacing its text, signals as typing), sets
        // a QSpinBox/QDoubleSpinBox value, a QDateTimeEdit (its display
        // format) or a text edit; found by object name.
        Step& fill(const QString& objectName, const QString& text);
        // Selects a combo box entry by its text or index.
        Step& pick(const QString& objectName, const QString& itemText);
        Step& pick(const QString& objectName, int index);
        // Clicks a check box or radio button when it is not in that state.
        Step& tick(const QString& objectName, bool checked);
        // Selects the file in a QFileDialog and accepts it.
        Step& chooseFile(const QString& path);
        // Escape for a message box, QDialog::reject otherwise.
        Step& reject();
        Step& accept();
        // Anything else; QVERIFY/QCOMPARE inside work as usual.
        Step& run(const std::function<void(QWidget*)>& action);

    private:
        friend class ModalAnswerer;
        QString describe() const;
        QString className;
        QString title;
        QString text;
        bool titleSet = false;
        std::vector<std::function<void(ModalAnswerer*, QWidget*)>> actions;
        QStringList actionNames;
    };

    explicit ModalAnswerer(QObject* parent = nullptr);
    ~ModalAnswerer() override;

    // The next box expected; an empty class name matches any.
    Step& expect(const QString& className = QString());

    // True when every step was used and nothing failed. Lets the event loop
    // run (up to waitMs) while steps remain, for boxes opened later.
    bool verify(int waitMs = 2000);
    // The failures, one per line.
    QString report() const;
    // Every box answered or closed, as "Class | title | text".
    QStringList seen() const { return seenBoxes; }
    int remaining() const { return int(steps.size()); }

    // Failures are only recorded, not reported to Qt Test at once (for tests
    // of the answerer itself).
    void setQuiet(bool quiet) { this->quiet = quiet; }

    // What the answerer reads of a widget.
    static QString classOf(const QWidget* widget);
    static QString textOf(const QWidget* widget);

private:
    void poll();
    bool matches(const Step& step, const QWidget* widget) const;
    void perform(std::shared_ptr<Step> step, QPointer<QWidget> widget);
    void fail(const QString& message);
    void close(QWidget* widget);
    QString describe(const QWidget* widget) const;

    QTimer timer;
    std::deque<std::shared_ptr<Step>> steps;
    QList<QPointer<QWidget>> acting;
    QPointer<QWidget> scheduled;
    QStringList failures;
    QStringList seenBoxes;
    bool quiet = false;
    bool verified = false;
};

#endif // MODALANSWERER_H
