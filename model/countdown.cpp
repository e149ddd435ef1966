#include "countdown.h"

CountDown::CountDown() = default;

CountDown::~CountDown() = default;

void CountDown::setTime(float seconds)
{
    reset();
    length = seconds;
}

void CountDown::reset()
{
    Timer::reset();
    length = 0;
}

float CountDown::getTime()
{
    // Subtracted in double so that a long length keeps its milliseconds.
    return static_cast<float>(static_cast<double>(length) - static_cast<double>(elapsedMs()) / 1000.0);
}
