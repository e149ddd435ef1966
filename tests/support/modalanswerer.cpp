/*
 * Plays the user for modal windows: the builder calls store each step's actions as closures, a
 * timer polls for the active modal widget, and a widget that fits the front step has those
 * closures run on it. Control passes from expect(), which appends a step, through poll(), which
 * matches and removes it, to perform(), which runs it. Polling goes on inside nested event loops,
 * so scheduled and acting mark the widgets already being handled. Failures collect in one list,
 * which verify() judges once the steps are used up or its time is over.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {

// Both sides of a comparison go through here, so "&Save" on the button equals "save" in a step.
QString plainButtonText(QString text)
{
    return text.remove(QLatin1Char('&')).trimmed().toLower();
}

// keyClicks takes ASCII only; other letters (names with accents) go as text.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Control characters such as a tab aren't printable and take the other branch too.
        if (c.unicode() < 128 && c.isPrint()) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            // The key code carries no letter here; the field inserts the text of the event.
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

} // namespace

// ---- Step

ModalAnswerer::Step& ModalAnswerer::Step::titled(const QString& title)
{
    // titleSet tells an expected empty title from no title asked for: titled("") matches only a
    // window without one.
    this->title = title;
    titleSet = true;
    return *this;
}

ModalAnswerer::Step& ModalAnswerer::Step::containing(const QString& text)
{
    // Unlike the title, an empty text here means no condition.
    this->text = text;
    return *this;
}

ModalAnswerer::Step& ModalAnswerer::Step::press(const QString& buttonText)
{
    actionNames << QStringLiteral("press ") + buttonText;
    // The text is captured by value because the closure runs much later, from perform(), when the
    // caller's argument may be gone.
    actions.push_back([buttonText](ModalAnswerer* answerer, QWidget* widget) {
        // The first visible button with the label wins; hidden ones with the same label are passed
        // over.
        for (QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && plainButtonText(button->text()) == plainButtonText(buttonText)) {
                // click() does nothing on a disabled button, so the box would stay open and block
                // its exec(); it is closed instead.
                if (!button->isEnabled()) {
                    answerer->fail(QStringLiteral("Button \"%1\" is disabled in %2").arg(buttonText, answerer->describe(widget)));
                    answerer->close(widget);
                    return;
                }
                // May return only after a nested box was answered, and the widget may be gone by
                // then, so nothing is touched afterwards.
                button->click();
                return;
            }
        }
        answerer->fail(QStringLiteral("No button \"%1\" in %2").arg(buttonText, answerer->describe(widget)));
        answerer->close(widget);
    });
    return *this;
}

ModalAnswerer::Step& ModalAnswerer::Step::press(QMessageBox::StandardButton which)
{
    actionNames << QStringLiteral("press standard button %1").arg(int(which));
    actions.push_back([which](ModalAnswerer* answerer, QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // Null for a widget that isn't a message box as well as for a box without this button;
        // both end in the same failure.
        QAbstractButton* button = box ? box->button(which) : nullptr;
        if (!button) {
            answerer->fail(QStringLiteral("No standard button %1 in %2").arg(int(which)).arg(answerer->describe(widget)));
            answerer->close(widget);
            return;
        }
        button->click();
    });
    return *this;
}

ModalAnswerer::Step& ModalAnswerer::Step::fill(const QString& objectName, const QString& text)
{
    actionNames << QStringLiteral("fill %1 with \"%2\"").arg(objectName, text);
    // A failure here leaves the box open, and the step's later actions still run, so a following
    // press can close it. A missing field is null, fails every cast and reaches the last branch.
    actions.push_back([objectName, text](ModalAnswerer* answerer, QWidget* widget) {
        QWidget* field = widget->findChild<QWidget*>(objectName);
        if (auto* date = qobject_cast<QDateTimeEdit*>(field)) {
            // The text must follow the widget's own format: with dd.MM.yyyy, "05.10.2024" is read
            // and "2024-10-05" is not.
            const QDateTime value = QDateTime::fromString(text, date->displayFormat());
            if (!value.isValid())
                answerer->fail(QStringLiteral("\"%1\" does not read as %2 for %3").arg(text, date->displayFormat(), objectName));
            date->setDateTime(value);
        } else if (auto* spin = qobject_cast<QSpinBox*>(field)) {
            // Text that isn't a number counts as 0, and the spin box limits the value to its
            // range.
            spin->setValue(text.toInt());
        } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(field)) {
            spin->setValue(text.toDouble());
        } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
            // With everything selected, the first key replaces the old text. Real key events also
            // pass the field's validator and length limit, which setText() would not do for the
            // validator.
            line->setFocus();
            line->selectAll();
            // Empty text has no key that could replace the selection, so Backspace deletes it.
            if (text.isEmpty())
                QTest::keyClick(line, Qt::Key_Backspace);
            else
                typeText(line, text);
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(field)) {
            edit->setPlainText(text);
        } else if (auto* edit = qobject_cast<QTextEdit*>(field)) {
            edit->setPlainText(text);
        } else {
            answerer->fail(QStringLiteral("No field \"%1\" to fill in %2").arg(objectName, answerer->describe(widget)));
        }
    });
    return *this;
}

ModalAnswerer::Step& ModalAnswerer::Step::pick(const QString& objectName, const QString& itemText)
{
    actionNames << QStringLiteral("pick \"%1\" in %2").arg(itemText, objectName);
    actions.push_back([objectName, itemText](ModalAnswerer* answerer, QWidget* widget) {
        auto* combo = widget->findChild<QComboBox*>(objectName);
        // The whole entry must match, case included; -1 also stands for a missing combo box.
        const int index = combo ? combo->findText(itemText) : -1;
        if (index < 0) {
            answerer->fail(QStringLiteral("No entry \"%1\" in combo box \"%2\" of %3").arg(itemText, objectName, answerer->describe(widget)));
            return;
        }
        // Emits currentIndexChanged when the entry differs, but not activated, which Qt keeps for
        // user interaction.
        combo->setCurrentIndex(index);
    });
    return *this;
}

ModalAnswerer::Step& ModalAnswerer::Step::pick(const QString& objectName, int index)
{
    actionNames << QStringLiteral("pick entry %1 in %2").arg(index).arg(objectName);
    actions.push_back([objectName, index](ModalAnswerer* answerer, QWidget* widget) {
        auto* combo = widget->findChild<QComboBox*>(objectName);
        // Checked here so that a wrong index is reported: with 3 entries, 0 to 2 pass.
        if (!combo || index < 0 || index >= combo->count()) {
            answerer->fail(QStringLiteral("No entry %1 in combo box \"%2\" of %3").arg(index).arg(objectName, answerer->describe(widget)));
            return;
        }
        combo->setCurrentIndex(index);
    });
    return *this;
}

ModalAnswerer::Step& ModalAnswerer::Step::tick(const QString& objectName, bool checked)
{
    actionNames << QStringLiteral("tick %1 %2").arg(objectName, checked ? "on" : "off");
    actions.push_back([objectName, checked](ModalAnswerer* answerer, QWidget* widget) {
        auto* button = widget->findChild<QAbstractButton*>(objectName);
        if (!button || !button->isCheckable()) {
            answerer->fail(QStringLiteral("No check box \"%1\" in %2").arg(objectName, answerer->describe(widget)));
            return;
        }
        // A click toggles, so a button already in the wanted state must be left alone.
        if (button->isChecked() != checked)
            button->click();
    });
    return *this;
}

ModalAnswerer::Step& ModalAnswerer::Step::chooseFile(const QString& path)
{
    actionNames << QStringLiteral("choose file ") + path;
    actions.push_back([path](ModalAnswerer* answerer, QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog) {
            answerer->fail(QStringLiteral("Not a file dialog: ") + answerer->describe(widget));
            answerer->close(widget);
            return;
        }
        dialog->selectFile(path);
        // The dialog's model fills in the background; the typed name counts.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the file
        // dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
        // Still visible means that the dialog refused the path; closing it lets its exec() return.
        if (dialog->isVisible()) {
            answerer->fail(QStringLiteral("The file dialog did not take ") + path);
            answerer->close(widget);
        }
    });
    return *this;
}

ModalAnswerer::Step& ModalAnswerer::Step::reject()
{
    actionNames << QStringLiteral("reject");
    actions.push_back([](ModalAnswerer*, QWidget* widget) {
        // Escape makes a message box return its escape button, as it would for a user.
        if (qobject_cast<QMessageBox*>(widget))
            QTest::keyClick(widget, Qt::Key_Escape);
        else if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
        else
            widget->close();
    });
    return *this;
}

ModalAnswerer::Step& ModalAnswerer::Step::accept()
{
    actionNames << QStringLiteral("accept");
    actions.push_back([](ModalAnswerer* answerer, QWidget* widget) {
        // Calls the dialog's accept() directly: no button is clicked, so neither a button's state
        // nor its slots play a part.
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->accept();
        else
            answerer->fail(QStringLiteral("Cannot accept ") + answerer->describe(widget));
    });
    return *this;
}

ModalAnswerer::Step& ModalAnswerer::Step::run(const std::function<void(QWidget*)>& action)
{
    actionNames << QStringLiteral("run");
    actions.push_back([action](ModalAnswerer*, QWidget* widget) { action(widget); });
    return *this;
}

// Used in failure messages: expect("ErrorBox").titled("Error").press("OK") reads as ErrorBox
// titled "Error" (press OK).
QString ModalAnswerer::Step::describe() const
{
    QString out = className.isEmpty() ? QStringLiteral("any box") : className;
    if (titleSet)
        out += QStringLiteral(" titled \"%1\"").arg(title);
    if (!text.isEmpty())
        out += QStringLiteral(" with \"%1\"").arg(text);
    if (!actionNames.isEmpty())
        out += QStringLiteral(" (") + actionNames.join(QStringLiteral(", ")) + QLatin1Char(')');
    return out;
}

// ---- ModalAnswerer

ModalAnswerer::ModalAnswerer(QObject* parent)
    : QObject(parent)
{
    // The timer needs a running event loop, so steps listed right after construction are complete
    // before the first poll.
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer.start();
}

ModalAnswerer::~ModalAnswerer()
{
    timer.stop();
    // After verify() the leftover steps are already in the failures and must not be reported
    // twice.
    if (!verified && !steps.empty()) {
        QStringList left;
        for (const auto& step : steps)
            left << step->describe();
        failures << QStringLiteral("Boxes that never came: ") + left.join(QStringLiteral("; "));
        if (!quiet)
            QTest::qFail(qPrintable(failures.last()), __FILE__, __LINE__);
    }
}

ModalAnswerer::Step& ModalAnswerer::expect(const QString& className)
{
    // Shared ownership keeps a step alive while its actions run, after poll() has taken it off the
    // queue.
    steps.push_back(std::make_shared<Step>());
    steps.back()->className = className;
    return *steps.back();
}

bool ModalAnswerer::verify(int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    // An empty queue isn't enough: the last step leaves it before its actions run, and scheduled
    // covers that gap. With waitMs 0 the loop is skipped and remaining steps fail at once.
    while ((!steps.empty() || scheduled) && clock.elapsed() < waitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    verified = true;
    if (!steps.empty()) {
        QStringList left;
        for (const auto& step : steps)
            left << step->describe();
        // Recorded without fail(), so Qt Test hears of it only through the caller's check of the
        // result.
        failures << QStringLiteral("Boxes that never came: ") + left.join(QStringLiteral("; "));
    }
    return failures.isEmpty();
}

QString ModalAnswerer::report() const
{
    return failures.join(QLatin1Char('\n'));
}

QString ModalAnswerer::classOf(const QWidget* widget)
{
    int status = 0;
    // typeid gives the dynamic type, so a subclass without Q_OBJECT is named too, where its
    // meta-object would name the base class. The returned buffer comes from malloc and is freed
    // below; on failure it is null, which free() accepts.
    char* name = abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status);
    const QString out = status == 0 && name ? QString::fromLatin1(name) : QString::fromLatin1(widget->metaObject()->className());
    std::free(name);
    return out;
}

QString ModalAnswerer::textOf(const QWidget* widget)
{
    if (auto* box = qobject_cast<const QMessageBox*>(widget)) {
        QString text = box->text();
        if (!box->informativeText().isEmpty())
            text += QLatin1Char('\n') + box->informativeText();
        return text;
    }
    // Labels without text, such as those showing a picture, are left out.
    QStringList parts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            parts << label->text();
    return parts.join(QLatin1Char('\n'));
}

QString ModalAnswerer::describe(const QWidget* widget) const
{
    return QStringLiteral("%1 | %2 | %3").arg(classOf(widget), widget->windowTitle(), textOf(widget));
}

bool ModalAnswerer::matches(const Step& step, const QWidget* widget) const
{
    // inherits() accepts base classes, so "QDialog" fits every dialog. Otherwise the C++ name
    // decides, with or without its namespace: "ErrorBox" fits app::ErrorBox but not MyErrorBox.
    if (!step.className.isEmpty() && !widget->inherits(step.className.toLatin1().constData())) {
        const QString name = classOf(widget);
        if (name != step.className && !name.endsWith(QStringLiteral("::") + step.className))
            return false;
    }
    if (step.titleSet && widget->windowTitle() != step.title)
        return false;
    return step.text.isEmpty() || textOf(widget).contains(step.text);
}

void ModalAnswerer::poll()
{
    QWidget* widget = QApplication::activeModalWidget();
    // A scheduled widget has used up its step but not yet been acted on; without this test the
    // next tick would hold it against the following step.
    if (!widget || !widget->isVisible() || widget == scheduled)
        return;
    // A list, because actions nest: a dialog whose button opened an error box is still acting
    // while that box is answered.
    for (const QPointer<QWidget>& busy : acting)
        if (busy == widget)
            return;
    // The front step stays in the queue after a mismatch, so the right box can still meet it
    // later.
    if (steps.empty() || !matches(*steps.front(), widget)) {
        QString message = QStringLiteral("Unexpected box: ") + describe(widget);
        if (!steps.empty())
            message += QStringLiteral("\n  expected: ") + steps.front()->describe();
        seenBoxes << describe(widget);
        fail(message);
        close(widget);
        return;
    }
    // Removed before its actions run, so that a nested box meets the following step.
    std::shared_ptr<Step> step = steps.front();
    steps.pop_front();
    seenBoxes << describe(widget);
    scheduled = widget;
    // Act from a fresh call: a click that opens a nested box must not block
    // this poll, which answers that box.
    QPointer<QWidget> target(widget);
    // With this as context, the call is dropped when the answerer is destroyed first.
    QTimer::singleShot(0, this, [this, step, target] {
        scheduled = nullptr;
        perform(step, target);
    });
}

void ModalAnswerer::perform(std::shared_ptr<Step> step, QPointer<QWidget> widget)
{
    acting.append(widget);
    for (const auto& action : step->actions) {
        // An earlier action may have destroyed the widget; the QPointer is null then.
        if (!widget) {
            fail(QStringLiteral("The box went away before all actions ran: ") + step->describe());
            break;
        }
        action(this, widget);
    }
    // From here on the widget can be matched again: if the actions left it open, the next poll
    // holds it against the next step.
    acting.removeAll(widget);
    acting.removeAll(QPointer<QWidget>());
}

void ModalAnswerer::fail(const QString& message)
{
    // Recorded even when quiet, so verify() returns false either way. The caller carries on after
    // this and has to close the box itself where needed.
    failures << message;
    if (!quiet)
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

void ModalAnswerer::close(QWidget* widget)
{
    if (qobject_cast<QMessageBox*>(widget)) {
        QTest::keyClick(widget, Qt::Key_Escape);
        // A message box without an escape button ignores the key; it is still visible then and
        // gets reject() below.
        if (!widget->isVisible())
            return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(widget))
        dialog->reject();
    else
        widget->close();
}
