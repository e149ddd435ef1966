#ifndef HORN_H
#define HORN_H

#include <QString>
#include <functional>

// The rink's horn: sounds/horn.wav of the working folder, played without
// waiting. A missing file or a machine without sound plays nothing and
// reports nothing. Tests put their own player in and count the blasts.
class Horn
{
public:
    static void sound();
    static QString file();

    // Tests: a function called instead of playing the file, or none for sound.
    static void setPlayer(std::function<void(const QString&)> player);
};

#endif // HORN_H
