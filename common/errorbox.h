#ifndef ERRORBOX_H
#define ERRORBOX_H

#include "messagebox.h"

// An error with one Ok button, titled "Error"; Escape closes it with Ok.
class ErrorBox : public MessageBox
{
public:
    ErrorBox();
    ~ErrorBox() override;
};

#endif // ERRORBOX_H
