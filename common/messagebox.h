#ifndef MESSAGEBOX_H
#define MESSAGEBOX_H

#include <QMessageBox>

// Base of the program's boxes: a modal message box without parent window that
// carries the program's icon. A box keeps what it was last given (text, and for
// the four-argument exec also title, buttons and default button), so a reused
// box shows the previous title and buttons until a caller changes them.
class MessageBox : public QMessageBox
{
public:
    MessageBox();
    ~MessageBox() override;

    using QMessageBox::exec;

    // Sets the text, runs the box and returns the standard button that closed it.
    int exec(const QString& text);

    // Sets title, buttons, default button and text in this order, then runs the box.
    int exec(const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
             QMessageBox::StandardButton defaultButton);

    // The owners that follow the font-size preference give their boxes that size.
    void setFontSize(const float& points);
};

#endif // MESSAGEBOX_H
