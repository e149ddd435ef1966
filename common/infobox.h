#ifndef INFOBOX_H
#define INFOBOX_H

#include "messagebox.h"

// A notice whose title and buttons each caller gives with the four-argument exec.
class InfoBox : public MessageBox
{
public:
    InfoBox();
    ~InfoBox() override;
};

#endif // INFOBOX_H
