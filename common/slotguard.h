#ifndef SLOTGUARD_H
#define SLOTGUARD_H

#include <functional>

#include <QString>

class ErrorBox;
class Exceptions;
class QWidget;

// The one way a slot reaches the model, the handler or the federation.
//
// An exception that leaves a Qt slot ends the program (abort, exit 134). A
// `try` around a dialog's exec() is no remedy: the exception still crosses
// Qt's event handling and the program dies later. So every slot that can raise
// runs its body here:
//
//     void GoalTab::deleteSelected()
//     {
//         SlotGuard::run(&errorBox, [&] {
//             handler->deleteGoal(goal, visiting);   // may throw Exceptions
//             removeRow(row);                        // only after the write
//         });
//     }
//
// The body is run; an `Exceptions` (or subclass) it raises is caught, its
// message is shown in the error box and a line is logged (the exception has
// logged itself when it was built). Returns true when the body finished,
// false when it was stopped. Other exception types are not caught.
class SlotGuard
{
public:
    // Shows the error in a fresh ErrorBox (no parent, like every box);
    // window is the one whose slot runs, named in the log line, may be null.
    static bool run(QWidget* window, const std::function<void()>& body);

    // Shows the error in the caller's own box (tabs and dialogs keep one with
    // their font size); a null box falls back to a fresh one.
    static bool run(ErrorBox* box, const std::function<void()>& body);

    // As above, with the shown text built from the error, for the messages
    // that add a sentence to it ("...\nThe game wasn't created!").
    static bool run(ErrorBox* box, const std::function<void()>& body,
                    const std::function<QString(const Exceptions&)>& text);

private:
    static bool guard(ErrorBox* box, const QString& where, const std::function<void()>& body,
                      const std::function<QString(const Exceptions&)>& text);
};

#endif // SLOTGUARD_H
