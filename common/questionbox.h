#ifndef QUESTIONBOX_H
#define QUESTIONBOX_H

#include "messagebox.h"

// A yes/no confirmation titled "Confirm". Enter answers Yes; Escape and the
// window's close button answer No, and every caller takes anything but Yes as
// a refusal.
class QuestionBox : public MessageBox
{
public:
    QuestionBox();
    ~QuestionBox() override;
};

#endif // QUESTIONBOX_H
