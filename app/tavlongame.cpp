#include "tavlon.h"
#include "ui_tavlon.h"

#include "databaseexception.h"
#include "controlpanel.h"
#include "exceptions.h"
#include "fittedname.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "gamesettingsvalues.h"
#include "invalididexception.h"
#include "loadexception.h"
#include "logger.h"
#include "newgame.h"
#include "preferences.h"
#include "remotedatabase.h"
#include "settings.h"
#include "settingsexception.h"
#include "settingsteamnames.h"
#include "settingswindow.h"
#include "slotguard.h"
#include "tab.h"
#include "team.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QFile>
#include <QTimer>

namespace {

void log(const QString& message, const QString& code)
{
    Logger::instance()->log(message, code);
}

const QString gui = QStringLiteral("GUI");
const QString db = QStringLiteral("DB");
const QString gameCode = QStringLiteral("Game");
const QString notCreated = QStringLiteral("\nThe game wasn't created!");

void removeGameFile(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

} // namespace

bool Tavlon::interfaceLocked = false;

// ---- Opening ----

void Tavlon::on_actionOpen_triggered()
{
    SlotGuard::run(&errorBox, [&] { openGame(); });
}

void Tavlon::openGame()
{
    NewGame dialog(remoteDatabase, settingsHandler, this);
    if (preferences)
        dialog.setFontSize(preferences->fontSize);
    log(QStringLiteral("New game dialog initialised!"), gui);
    if (dialog.exec() != QDialog::Accepted)
        return;

    const int number = dialog.gameNumber;
    const bool sync = dialog.sync;
    SettingsWindow* window = nullptr;
    GameDatabase* database = nullptr;
    GameHandler* handler = nullptr;
    bool existed = false;
    bool accepted = false;
    QString failure;
    try {
        window = new SettingsWindow(settingsHandler, this);
        if (preferences)
            window->setFontSize(preferences->fontSize);
        log(QStringLiteral("Settings window initialised!"), gui);
        if (sync) {
            database = dialog.gameDatabase;
            dialog.gameDatabase = nullptr;
        } else {
            database = new GameDatabase(number, QString());
        }
        existed = database && database->getExisted();
        handler = new GameHandler(waiting, database, sync);
        log(QStringLiteral("Game handler initialised!"), db);

        bool askUser = !sync;
        if (sync || existed) {
            try {
                window->loadGame(handler);
                log(QStringLiteral("Settings and teams loaded from database!"), gameCode);
            } catch (const InvalidIDException& error) {
                if (sync)
                    throw;
                // A local game whose league is gone: the user chooses by hand.
                Q_UNUSED(error)
            }
        }
        accepted = !askUser || window->exec() == QDialog::Accepted;
    } catch (const SettingsException& error) {
        failure = QStringLiteral("Please contact the system administrator and give him the following message:\n\n")
            + error.message + notCreated;
    } catch (const Exceptions& error) {
        failure = error.message + notCreated;
    }
    if (!accepted) {
        if (!failure.isEmpty())
            errorBox.exec(failure);
        dropOpening(handler, database, window, !existed);
        return;
    }

    // The settings go into the new file while the previous game is still
    // open: a refused write leaves that game as it was.
    const bool written = SlotGuard::run(&errorBox, [&] {
        const GameSettingsValues values = window->values();
        if (!sync && !existed)
            handler->createGame(&values);
        else if (!sync)
            handler->updateGameSettings(&values);
        log(QStringLiteral("Settings saved!"), gui);
    });
    if (!written) {
        // A file without its settings cannot be loaded; one made now goes.
        dropOpening(handler, database, window, !existed);
        return;
    }

    closeGame();
    gameDatabase = database;
    gameHandler = handler;
    settingsWindow = window;
    loadGame(number, !existed);
}

void Tavlon::dropOpening(GameHandler*& handler, GameDatabase*& database, SettingsWindow*& window, bool removeFile)
{
    // The handler closes its file when it goes: before the file object.
    delete handler;
    handler = nullptr;
    const QString path = database ? database->getDatabaseName() : QString();
    removeDatabaseConnection(database);
    if (removeFile && !path.isEmpty())
        removeGameFile(path);
    if (window) {
        delete window;
        window = nullptr;
        log(QStringLiteral("Settings window removed!"), gui);
    }
}

void Tavlon::on_actionSettings_triggered()
{
    if (!settingsWindow)
        return;
    settingsWindow->lock(game && game->started);
    if (settingsWindow->exec() != QDialog::Accepted)
        return;
    // Both names with the rest of the settings in one step of the file, and
    // only then in the teams and the header.
    const bool saved = SlotGuard::run(&errorBox, [&] {
        if (gameHandler) {
            const GameSettingsValues values = settingsWindow->values();
            gameHandler->updateGameSettings(&values);
        }
    });
    if (!saved) {
        // The dialog, and the panel that reads its names, show what is stored.
        settingsWindow->restoreShown();
        return;
    }
    updateTeamNames();
}

// ---- Loading and closing ----

void Tavlon::loadGame(int gameNumber, bool newFile)
{
    stopRowWritten = false;
    QString failure;
    bool loaded = false;
    try {
        settings = settingsWindow->getSettings();
        teamA = new Team(settingsWindow->teamNameA, settingsWindow->logoFileA, settingsWindow->clubNumberA, false);
        teamB = new Team(settingsWindow->teamNameB, settingsWindow->logoFileB, settingsWindow->clubNumberB, true);
        game = new Game(gameHandler, settings, teamA, teamB, gameNumber);
        game->load(settingsHandler);
        loaded = true;
    } catch (const LoadException& error) {
        failure = QStringLiteral("Game isn't created, because the following error occurred:\n") + error.message;
    } catch (const Exceptions& error) {
        // A game without its persons or events must not be kept.
        failure = error.message;
    } catch (int) {
    }
    if (!loaded) {
        if (!failure.isEmpty())
            errorBox.exec(failure);
        abandonLoad(newFile);
        return;
    }

    const bool ready = SlotGuard::run(&errorBox, [&] {
        // Known before the panel is set: an ended game never plays on there.
        const bool ended = gameHandler->loadGameEnd(game);
        if (controlpanel) {
            teamNames = new SettingsTeamNames(settingsWindow);
            controlpanel->setGame(game, teamNames);
        }
        createTabs();
        updateActions();
        updateTeamNames();
        log(QStringLiteral("Game between ") + teamA->name + QStringLiteral(" and ") + teamB->name
                + QStringLiteral(" has loaded!"),
            gameCode);
        ui->actionNormal->setEnabled(false);
        ui->actionOvertime->setEnabled(false);
        ui->actionPenalty_Shots->setEnabled(false);
        // A new game never inherits the last one's upload.
        ui->actionSend_Tavlon->setEnabled(false);
        // A stop written before the end write failed is not asked again.
        stopRowWritten = gameHandler->loadGameStop(stopRowTime);
        if (stopRowWritten && !ended && controlpanel)
            controlpanel->stopGame(stopRowTime);
        if (gameHandler->isGameStarted()) {
            gameStarted(false);
            // The panel came back in overtime or the shoot-out before the
            // start turned every end on: those that no longer fit go off.
            if (game->endType == Game::Overtime)
                overtimeStarted();
            else if (game->endType == Game::PenaltyShots)
                penaltyShotsStarted();
        }
        offerOnlyUnfinishedEnd();
        if (ended)
            endGame(false);
        if (gameHandler->sync)
            startHeartBeat();
        setTabButtons();
        if (game->started)
            lockInterface();
    });
    // Half a game is no game: without its tabs, lock or end it would offer
    // a start again.
    if (!ready)
        abandonLoad(newFile);
}

void Tavlon::abandonLoad(bool newFile)
{
    if (!game) {
        // The Game never took them.
        delete teamA;
        delete teamB;
        delete settings;
        teamA = teamB = nullptr;
        settings = nullptr;
    }
    // No lock row for a game that never loaded: the handler goes first.
    dropOpening(gameHandler, gameDatabase, settingsWindow, newFile);
    closeGame();
}

void Tavlon::closeGame()
{
    if (!game)
        return;
    // The next game has a stop row of its own.
    stopRowWritten = false;
    if (controlpanel)
        controlpanel->removeGame();
    delete teamNames;
    teamNames = nullptr;
    if (gameHandler && !interfaceLocked) {
        try {
            gameHandler->addLock();
        } catch (const Exceptions& error) {
            // The close goes on: the next game must not wait for this one.
            log(QStringLiteral("The lock row couldn't be written: ") + error.message, gameCode);
            if (!shuttingDown)
                errorBox.exec(error.message);
        }
    }
    deleteTabs();
    dropOpening(gameHandler, gameDatabase, settingsWindow, false);
    stopHeartBeat();
    delete game;
    game = nullptr;
    teamA = nullptr;
    teamB = nullptr;
    settings = nullptr;

    ui->scoreA->setText(QStringLiteral("-"));
    ui->scoreB->setText(QStringLiteral("-"));
    ui->actionSend_Tavlon->setEnabled(false);
    updateTeamNames();
    updateActions();
    log(QStringLiteral("Game ended!"), gameCode);
}

void Tavlon::deleteTabs()
{
    for (QVector<Tab*>* tabs : {&gameTabs, &teamTabsA, &teamTabsB}) {
        qDeleteAll(*tabs);
        tabs->clear();
    }
}

// ---- Team names ----

void Tavlon::updateTeamNames()
{
    if (!game || !settingsWindow) {
        headerNameA = QStringLiteral("Home Team");
        headerNameB = QStringLiteral("Visiting Team");
        fitTeamNames();
        return;
    }
    SlotGuard::run(&errorBox, [&] {
        for (bool visiting : {false, true}) {
            Team* team = visiting ? teamB : teamA;
            const QString name = visiting ? settingsWindow->teamNameB : settingsWindow->teamNameA;
            const int club = visiting ? settingsWindow->clubNumberB : settingsWindow->clubNumberA;
            // The file has the names already: the sheet and the panel read
            // the teams' own.
            team->name = name;
            team->clubNumber = club;
            log((visiting ? QStringLiteral("New name of the visiting team: ")
                          : QStringLiteral("New name of the home team: "))
                    + name,
                gameCode);
        }
        headerNameA = teamA->name;
        headerNameB = teamB->name;
        fitTeamNames();
        if (controlpanel && teamNames)
            controlpanel->updateTeamNames();
        log(QStringLiteral("Team names have been updated."), gameCode);
    });
}

void Tavlon::fitTeamNames()
{
    // The names share the header's cell with the centred scores: each may
    // reach up to its score, less a small gap.
    const int gap = 6;
    if (!isVisible()) {
        // A hidden window is laid out only when shown: lay it out now for
        // its present size.
        layout()->invalidate();
        layout()->activate();
        ui->centralwidget->layout()->invalidate();
        ui->centralwidget->layout()->activate();
    }
    const QRect cell = ui->namesLayout->geometry();
    // The form's 30 points while the name fits, smaller, then elided.
    const QFont designed = ui->scoreA->font();
    FittedName::show(ui->teamA, headerNameA, designed, ui->scoreA->geometry().left() - cell.left() - gap);
    FittedName::show(ui->teamB, headerNameB, designed, cell.right() - ui->scoreB->geometry().right() - gap);
}

// ---- Heart-beat ----

void Tavlon::startHeartBeat()
{
    stopHeartBeat();
    if (!game)
        return;
    heartBeatTimer = new QTimer(this);
    connect(heartBeatTimer, &QTimer::timeout, this, &Tavlon::sendHeartBeat);
    sendHeartBeat();
    heartBeatTimer->start(60000);
}

void Tavlon::stopHeartBeat()
{
    if (!heartBeatTimer)
        return;
    disconnect(heartBeatTimer, &QTimer::timeout, this, &Tavlon::sendHeartBeat);
    delete heartBeatTimer;
    heartBeatTimer = nullptr;
}

void Tavlon::sendHeartBeat()
{
    if (!game) {
        stopHeartBeat();
        return;
    }
    if (!waiting || !remoteDatabase)
        return;
    QMap<QString, QVariant> values;
    values.insert(QStringLiteral(":nr"), game->gameNumber);
    values.insert(QStringLiteral(":season"), remoteDatabase->getSeason());
    auto* query = new WaitingQuery(
        QStringLiteral("UPDATE v2_cal SET `HeartBeat`=now() WHERE `nr`=:nr AND `season`=:season"), values);
    try {
        waiting->addQuery(query, true);
    } catch (const Exceptions& error) {
        // Not queued: the statement stays ours. The next beat tries again.
        delete query;
        log(QStringLiteral("The heart-beat couldn't be queued: ") + error.message, db);
    }
}

void Tavlon::on_actionTavlon_triggered()
{
    if (game)
        sheetPrinter.printSheet(game);
}
