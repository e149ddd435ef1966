/*
 * Hands the path of the horn file to the player set through setPlayer, or without one plays it
 * with QSound.
 */
#include "horn.h"

#include <QDir>
#include <QSound>

namespace {
std::function<void(const QString&)>& replacement()
{
    static std::function<void(const QString&)> player;
    return player;
}
}

QString Horn::file()
{
    return QDir::currentPath() + QStringLiteral("/sounds/horn.wav");
}

void Horn::sound()
{
    const QString path = file();
    // A set player is called even when the file is missing.
    if (replacement()) {
        replacement()(path);
        return;
    }
    if (QFile::exists(path))
        QSound::play(path);
}

void Horn::setPlayer(std::function<void(const QString&)> player)
{
    replacement() = std::move(player);
}
