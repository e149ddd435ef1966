/*
 * Builds the main window around the settings database, the federation database and the queue of
 * waiting queries, and turns menu actions into tab switches, scoreboard and log views, preferences
 * and update checks. The constructor's order matters: logging comes first because the later steps
 * log, and the status bar and control panel are handed objects that the database step created. The
 * flag runAllowed links the parts: a failed start or an accepted update clears it, and show() and
 * startThreads() then return at once. The queue and the status object are launched from show(),
 * not while the window is being built.
 */
#include "tavlon.h"
#include "ui_tavlon.h"

#include "about.h"
#include "controlpanel.h"
#include "scoreboard.h"
#include "errorcodes.h"
#include "exceptions.h"
#include "federationwait.h"
#include "game.h"
#include "installsettings.h"
#include "internetnotifier.h"
#include "logger.h"
#include "owneronly.h"
#include "pinthrottle.h"
#include "preferencedialog.h"
#include "preferences.h"
#include "remotedatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "settingswindow.h"
#include "status.h"
#include "statusdialog.h"
#include "progresswidget.h"
#include "synchronizenotifier.h"
#include "tab.h"
#include "tabspacing.h"
#include "waiting.h"
#include "waitingquery.h"
#include "webpageopener.h"
#include "gamedatabase.h"
#include "databaseexception.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTabBar>

#include <memory>

namespace {

void log(const QString& message, const QString& code)
{
    Logger::instance()->log(message, code);
}

// Second argument of log(): gui marks entries about the window, db those about databases and
// synchronisation.
const QString gui = QStringLiteral("GUI");
const QString db = QStringLiteral("DB");

} // namespace

// Runs to its end even when initDatabases() fails, because that method catches the error itself.
// The failure is carried on by runAllowed, which show() checks later.
Tavlon::Tavlon(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::Tavlon)
{
    ui->setupUi(this);
    ui->centralwidget->installEventFilter(this);
    // The team lists' tabs show their whole names, scrolled where the
    // screen has no room for all of them side by side.
    for (QTabWidget* teamTabs : {ui->tabA, ui->tabB}) {
        auto* spacing = new TabSpacing;
        // QWidget::setStyle() does not take ownership, so the window becomes the parent and frees
        // the style. Each of the two tab bars gets its own instance.
        spacing->setParent(this);
        teamTabs->tabBar()->setStyle(spacing);
        teamTabs->setElideMode(Qt::ElideNone);
        teamTabs->setUsesScrollButtons(true);
    }
    // Must come before initDatabases(), which clears the flag on a failed start; set afterwards,
    // it would wipe out that result.
    runAllowed = true;

    initLogger();
    initDatabases();
    // A window that is not ready never runs anything more against the
    // federation: after a failed first start there is no settings handler.
    if (runAllowed)
        checkForUpdates(false);
    initStatusBar();
    initControlpanel();
    applyPreferences();
    log(QStringLiteral("GUI initialised!"), gui);
}

// Takes things down from user to used: whatever holds a pointer to the queue, the handler or a
// database goes before the object it points to. Widgets that sit in a layout or the status bar can
// be deleted here too, since a deleted child leaves its parent and is not freed twice.
Tavlon::~Tavlon()
{
    shuttingDown = true;
    // Resizes during the teardown must no longer reach eventFilter(), which reads ui and calls
    // fitTeamNames().
    ui->centralwidget->removeEventFilter(this);
    deleteTabs();
    closeGame();

    // Status was constructed with the waiting, internetNotifier and synchronizeNotifier pointers,
    // so it goes before all three.
    delete status;
    status = nullptr;
    delete waiting;
    waiting = nullptr;

    delete internetNotifier;
    internetNotifier = nullptr;
    delete synchronizeNotifier;
    synchronizeNotifier = nullptr;

    // PinThrottle was given this handler as its store and has to let go of it before the handler
    // is deleted.
    PinThrottle::stopUsing(settingsHandler);
    delete settingsHandler;
    settingsHandler = nullptr;

    // The handler was built on settingsDatabase, so the connection can be removed only now that
    // the handler is gone.
    removeDatabaseConnection(settingsDatabase);
    removeDatabaseConnection(remoteDatabase);

    // Stays until the databases are closed, so that the steps above can still write to the log.
    delete Logger::instance();

    delete about;
    about = nullptr;
    // The control panel was given the preferences pointer, so it goes before preferences.
    delete controlpanel;
    controlpanel = nullptr;
    delete preferences;
    preferences = nullptr;
    delete ui;
    ui = nullptr;
}

void Tavlon::initLogger()
{
    preferences = new Preferences();
    about = new About(nullptr);

    Logger* logger = Logger::instance();
    // The log starts hidden; on_actionShowLog_triggered() shows it and makes room for it.
    logger->hide();
    ui->loggerPos->addWidget(logger);
    log(QStringLiteral("Logger initialised!"), gui);
    // An earlier version left its folders and files open to every user.
    for (const char* own : {"games", "logs", "pdf"}) {
        // The folder names are resolved against the current working directory, and each path that
        // tighten() returns gets its own log entry.
        for (const QString& path : OwnerOnly::tighten(QDir::current().absoluteFilePath(QLatin1String(own))))
            log(QStringLiteral("Made readable by its owner only: ") + path, gui);
    }

    // Needs preferences to exist already, because the scoreboard actions depend on them.
    updateActions();
    setTabButtons();
}

// Creates the objects in order of dependence: settings database, its handler, federation database,
// then the queue that uses both. An error of type Exceptions ends in the catch block, which
// decides whether the program may go on. Having no connection is tolerated if the settings file
// existed before this start: the window then runs on the stored data and runAllowed stays true.
void Tavlon::initDatabases()
{
    gameDatabase = nullptr;
    gameHandler = nullptr;
    try {
        settingsDatabase = new SettingsDatabase();
        log(QStringLiteral("Settings database created!"), db);
        if (!settingsDatabase->damageNotice().isEmpty())
            errorBox.exec(settingsDatabase->damageNotice());
        settingsHandler = new SettingsHandler(settingsDatabase);
        PinThrottle::useStore(settingsHandler);
        log(QStringLiteral("Handler of settings database created!"), db);
        remoteDatabase = RemoteDatabase::fromInstallSettings(&network);
        log(QStringLiteral("Connection to federation database created!"), db);
        waiting = new Waiting(remoteDatabase, settingsHandler, this);
        // QThread emits started and finished from the thread it manages; the queued connection
        // makes both slots run in this window's thread, where the log widget may be touched.
        connect(waiting, &QThread::started, this, &Tavlon::synchronize, Qt::QueuedConnection);
        connect(waiting, &QThread::finished, this, &Tavlon::synchronized, Qt::QueuedConnection);
        log(QStringLiteral("Thread created!"), db);
        QList<WaitingQuery*> earlier = settingsHandler->loadWaitingQueries();
        // Taking from the front keeps the order in which loadWaitingQueries() returned the
        // queries.
        while (!earlier.isEmpty())
            waiting->enqueue(earlier.takeFirst(), false);
        log(QStringLiteral("Waiting queries loaded!"), db);
        runAllowed = true;
        // A federation that hangs costs one timeout here; the user sees why,
        // and the dialog stays painted meanwhile.
        const QString waitingFor =
            QStringLiteral("Waiting for the federation's leagues, penalty codes and team-member codes...");
        log(waitingFor, db);
        // Held by unique_ptr so that an exception from the synchronisation destroys the dialog
        // during unwinding, before the catch block opens an error box.
        std::unique_ptr<StatusDialog> starting(new StatusDialog(QStringLiteral("Starting Tavlon"), nullptr));
        starting->progress->setProgress(50, waitingFor);
        starting->show();
        settingsDatabase->synchronizeInBackground(remoteDatabase);
        starting.reset();
        log(QStringLiteral("Settings database synchronized!"), db);
    } catch (const Exceptions& error) {
        // Read before dropNewSettingsFile(), which deletes the database object and sets the
        // pointer to null.
        const bool newFile = settingsDatabase && !settingsDatabase->getExisted();
        if (error.code == ErrorCode::NoConnection && newFile) {
            dropNewSettingsFile();
            errorBox.exec(QStringLiteral("Can't find/create a settings database!\nPlease run the application when "
                                         "you have an internet connection!\nThis is normally only required the "
                                         "first time you run this application."));
            runAllowed = false;
            close();
        } else if (error.code != ErrorCode::NoConnection) {
            // A start that failed leaves no settings file of its own behind:
            // the next start would run on an empty one without a word.
            if (newFile)
                dropNewSettingsFile();
            errorBox.exec(QStringLiteral("Please contact the system administrator and give him the message "
                                         "below!\n\n")
                          + error.message);
            runAllowed = false;
            close();
        }
        log(QStringLiteral("No database connection!"), db);
    }
}

// Undoes the first half of initDatabases() and removes the file, leaving waiting, settingsHandler
// and settingsDatabase null. Code that runs later has to expect these nulls.
void Tavlon::dropNewSettingsFile()
{
    // The replay thread holds the handler; it goes first.
    delete waiting;
    waiting = nullptr;
    PinThrottle::stopUsing(settingsHandler);
    delete settingsHandler;
    settingsHandler = nullptr;
    if (!settingsDatabase)
        return;
    // The path must be copied now, since the next line deletes the object that knows it.
    const QString path = settingsDatabase->getDatabaseName();
    removeDatabaseConnection(settingsDatabase);
    // The empty first suffix stands for the file itself; the others are the side files SQLite
    // keeps next to it. For a path ending in x.db this removes x.db, x.db-wal, x.db-shm and
    // x.db-journal. QFile::remove() just returns false for one that does not exist.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

void Tavlon::initStatusBar()
{
    internetNotifier = new InternetNotifier(nullptr);
    synchronizeNotifier = new SynchronizeNotifier(nullptr);

    noticeLabel = new QLabel();
    noticeLabel->setTextFormat(Qt::RichText);
    // The label renders rich text, so the configured notice is escaped: a less-than sign or an
    // ampersand in it shows as that character instead of being read as markup.
    noticeLabel->setText(QStringLiteral("<b>") + InstallSettings::text(QStringLiteral("web/notice")).toHtmlEscaped()
                         + QStringLiteral("</b>"));

    // Equal stretch of 1 on both notifiers and 0 on the label keeps the notice between two sides
    // that share the remaining width. The status bar becomes the parent of all three widgets.
    ui->statusBar->addPermanentWidget(internetNotifier, 1);
    ui->statusBar->addPermanentWidget(noticeLabel, 0);
    ui->statusBar->addPermanentWidget(synchronizeNotifier, 1);
    ui->statusBar->setSizeGripEnabled(false);
    ui->statusBar->setStyleSheet(QStringLiteral("QStatusBar::item {border: none;}"));

    // After a dropped settings file, waiting is null here.
    status = new Status(&network, internetNotifier, waiting, synchronizeNotifier, this);
}

void Tavlon::initControlpanel()
{
    controlpanel = new Controlpanel(settingsHandler, preferences, this);
}

void Tavlon::startThreads()
{
    // A window that failed to start runs nothing.
    if (!runAllowed)
        return;
    if (waiting)
        waiting->launch();
    if (status)
        status->launch();
}

// QWidget::show() is not virtual, so this version runs only when called on a Tavlon; a call
// through a QWidget pointer would skip both the check and the threads.
void Tavlon::show()
{
    if (!runAllowed)
        return;
    startThreads();
    QWidget::showMaximized();
}

void Tavlon::removeConnection(Database* database)
{
    // The name is copied first because the object is deleted before the connection is removed. Qt
    // wants no QSqlDatabase or query of a connection left in use when removeDatabase() is called.
    const QString name = database->getConnectionName();
    delete database;
    QSqlDatabase::removeDatabase(name);
}

// One overload for each database type, since a reference to a derived pointer can't bind to a
// Database pointer reference. The member is null before the deletion starts, so code running
// meanwhile sees no half-destroyed object, and a second call does nothing.
void Tavlon::removeDatabaseConnection(SettingsDatabase*& database)
{
    Database* kept = database;
    database = nullptr;
    if (kept)
        removeConnection(kept);
}

void Tavlon::removeDatabaseConnection(RemoteDatabase*& database)
{
    Database* kept = database;
    database = nullptr;
    if (kept)
        removeConnection(kept);
}

void Tavlon::removeDatabaseConnection(GameDatabase*& database)
{
    Database* kept = database;
    database = nullptr;
    if (kept)
        removeConnection(kept);
}

void Tavlon::closeEvent(QCloseEvent* event)
{
    // The scoreboard can be shown while the panel is hidden; it must go too,
    // or the program would not end with the main window.
    if (controlpanel) {
        if (controlpanel->isVisible())
            controlpanel->close();
        if (controlpanel->scoreboard && controlpanel->scoreboard->isVisible())
            controlpanel->scoreboard->close();
    }
    if (settingsWindow && settingsWindow->isVisible())
        settingsWindow->close();
    // About has no parent, so it would not close along with this window.
    if (about && about->isVisible())
        about->close();
    event->accept();
}

void Tavlon::synchronize()
{
    log(QStringLiteral("Synchronization started"), db);
}

void Tavlon::synchronized()
{
    log(QStringLiteral("Database is completely synchronized"), db);
}

// ---- Menus and views ----

bool Tavlon::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends the resize event after the geometry has changed, so fitTeamNames() already sees the
    // new width.
    if (event->type() == QEvent::Resize && watched == ui->centralwidget)
        fitTeamNames();
    // The base class returns false here, which lets the event go on to the widget itself.
    return QMainWindow::eventFilter(watched, event);
}

void Tavlon::resizeEvent(QResizeEvent* event)
{
    // The fraction is cut off: a width of 1024 gives 824 / 51.5 = 16, a width of 1920 gives 33.
    // The minimum width set in applyPreferences() keeps the result positive.
    maxNameLength = static_cast<int>((width() - 200) / 51.5);
    // The labels follow the width once the central widget has its new size
    // (eventFilter): nothing is written or logged.
    event->accept();
}

// Moves both teams to the same list, so that their tabs stay side by side. An index outside 0 to
// TimeOutsTabIndex changes nothing.
void Tavlon::syncTab(int tabIndex)
{
    if (tabIndex < 0 || tabIndex > TimeOutsTabIndex)
        return;
    ui->mainTabs->setCurrentIndex(0);
    ui->tabA->setCurrentIndex(tabIndex);
    ui->tabB->setCurrentIndex(tabIndex);
}

void Tavlon::gameTab(int tabIndex)
{
    if (tabIndex < 0 || tabIndex > RefereesTabIndex)
        return;
    ui->mainTabs->setCurrentIndex(1);
    ui->tab->setCurrentIndex(tabIndex);
}

// These slots are wired by name: setupUi() calls connectSlotsByName(), which matches
// on_object_signal. Renaming an action in the form without its slot leaves the menu entry dead,
// with no compile error.
void Tavlon::on_actionGoals_triggered() { syncTab(GoalsTabIndex); }
void Tavlon::on_actionPenalties_triggered() { syncTab(PenaltiesTabIndex); }
void Tavlon::on_actionGoalieChanges_triggered() { syncTab(GoalieChangesTabIndex); }
void Tavlon::on_actionTime_Outs_triggered() { syncTab(TimeOutsTabIndex); }
void Tavlon::on_actionPlayers_triggered() { syncTab(PlayersTabIndex); }
void Tavlon::on_actionTeamOfficials_triggered() { syncTab(TeamOfficialsTabIndex); }
void Tavlon::on_actionSignatures_triggered() { gameTab(SignaturesTabIndex); }
void Tavlon::on_actionGameOfficials_triggered() { gameTab(GameOfficialsTabIndex); }
void Tavlon::on_actionReferees_triggered() { gameTab(RefereesTabIndex); }

void Tavlon::on_actionControlpanel_triggered()
{
    if (!controlpanel)
        return;
    // The qualified call goes straight to the base class, past any show() that Controlpanel
    // declares itself.
    controlpanel->QMainWindow::show();
    controlpanel->raise();
}

void Tavlon::on_actionShowScoreBoard_triggered()
{
    if (!controlpanel)
        return;
    controlpanel->scoreboard->show();
    ui->actionShowScoreBoard->setEnabled(false);
    ui->actionHideScoreboard->setEnabled(true);
    ui->menuFullscreen->setEnabled(true);
}

void Tavlon::on_actionHideScoreboard_triggered()
{
    // Leaving full screen first resets the two full-screen actions as well, so the next showing
    // starts from a normal window with matching menu entries.
    on_actionDisableFullscreen_triggered();
    if (controlpanel)
        controlpanel->scoreboard->hide();
    ui->actionShowScoreBoard->setEnabled(true);
    ui->actionHideScoreboard->setEnabled(false);
    ui->menuFullscreen->setEnabled(false);
}

void Tavlon::hideScoreboard()
{
    on_actionHideScoreboard_triggered();
}

void Tavlon::on_actionEnableFullscreen_triggered()
{
    if (!controlpanel)
        return;
    controlpanel->scoreboard->showFullScreen();
    ui->actionEnableFullscreen->setEnabled(false);
    ui->actionDisableFullscreen->setEnabled(true);
}

void Tavlon::on_actionDisableFullscreen_triggered()
{
    // showNormal() also makes a hidden window visible, so it is called only when the scoreboard
    // really is full screen.
    if (controlpanel && controlpanel->scoreboard->isFullScreen())
        controlpanel->scoreboard->showNormal();
    ui->actionEnableFullscreen->setEnabled(true);
    ui->actionDisableFullscreen->setEnabled(false);
}

void Tavlon::on_actionShowLog_triggered()
{
    // The log's room, but never taller than the screen gives.
    int room = 768;
    // The difference between frame and inner height is the title bar and borders. With 720 pixels
    // available and a frame of 30, room becomes 690; with 1080 it stays 768.
    if (QScreen* shown = screen())
        room = qMin(room, shown->availableGeometry().height() - (frameGeometry().height() - height()));
    setMinimumHeight(qMax(minimumHeight(), room));
    Logger::instance()->show();
    // Applies the new constraints at once instead of on the next pass of the event loop.
    if (layout())
        layout()->activate();
    ui->actionShowLog->setEnabled(false);
    ui->actionHideLog->setEnabled(true);
}

void Tavlon::on_actionHideLog_triggered()
{
    // Takes back the minimum raised for the log. The window may be made smaller again but is not
    // shrunk here.
    setMinimumHeight(588);
    Logger::instance()->hide();
    if (layout())
        layout()->activate();
    ui->actionShowLog->setEnabled(true);
    ui->actionHideLog->setEnabled(false);
}

void Tavlon::on_actionClose_triggered()
{
    close();
}

void Tavlon::on_actionAbout_triggered()
{
    if (about)
        about->show();
}

void Tavlon::on_actionHelp_triggered()
{
    WebPageOpener::open(WebPageOpener::Help);
}

void Tavlon::on_actionKnownIssues_triggered()
{
    WebPageOpener::open(WebPageOpener::SupportTickets);
}

void Tavlon::on_actionLicense_triggered()
{
    WebPageOpener::open(WebPageOpener::LicenseAgreement);
}

void Tavlon::on_actionCheck_for_updates_triggered()
{
    checkForUpdates(true);
}

// ---- Actions for the state of the window ----

void Tavlon::updateActions()
{
    const bool open = game != nullptr;
    // The control panel needs both an open game and the scoreboard preference; losing either one
    // disables its actions and closes it below.
    const bool panel = open && preferences && preferences->scoreboard;
    ui->actionTavlon->setEnabled(open);
    ui->printer->setEnabled(open);
    ui->actionSettings->setEnabled(open);
    // An ended game never starts, even one stopped before its start.
    ui->actionStart->setEnabled(open && !game->started && !game->ended);
    ui->menuScoreboard->setEnabled(panel);
    ui->actionControlpanel->setEnabled(panel);
    if (controlpanel && !panel)
        controlpanel->close();
}

void Tavlon::setTabButtons()
{
    if (!game)
        return;
    applyTabRules();
}

// ---- Preferences ----

void Tavlon::applyPreferences()
{
    if (!preferences)
        return;
    const float size = preferences->fontSize;
    QFont font = this->font();
    font.setPointSizeF(size);
    QApplication::setFont(font);
    if (noticeLabel)
        noticeLabel->setFont(font);
    if (internetNotifier)
        internetNotifier->setFontSize(size);
    if (synchronizeNotifier)
        synchronizeNotifier->setFontSize(size);
    if (settingsWindow)
        settingsWindow->setFontSize(size);
    ui->mainTabs->setFont(font);
    ui->tab->setFont(font);
    ui->tabA->setFont(font);
    ui->tabB->setFont(font);
    for (const QVector<Tab*>* tabs : {&gameTabs, &teamTabsA, &teamTabsB})
        for (Tab* tab : *tabs)
            if (tab)
                tab->setFontSize(size);
    // The form's 1024 pixels stay the narrowest, unless the page needs more
    // in this font; never more than the screen gives.
    ui->tabA->tabBar()->updateGeometry();
    ui->tabB->tabBar()->updateGeometry();
    // The layout caches its minimum size; without this, the next line could still return the width
    // for the previous font.
    ui->centralwidget->layout()->invalidate();
    int needed = ui->centralwidget->layout()->totalMinimumSize().width();
    if (QScreen* shown = screen())
        needed = qMin(needed, shown->availableGeometry().width() - (frameGeometry().width() - width()));
    // A window that sat at the narrowest follows it, back down too.
    const bool atNarrowest = width() <= minimumWidth();
    setMinimumWidth(qMax(1024, needed));
    // Shrinks a window that only followed the old minimum: if that was 1264 and is now 1024, a
    // window 1264 wide goes back to 1024. This is why atNarrowest is read before the new minimum
    // is set. A window the user made wider keeps its size.
    if (atNarrowest && !isMaximized() && !isFullScreen() && width() > minimumWidth())
        resize(minimumWidth(), height());
}

void Tavlon::on_actionPreferences_triggered()
{
    PreferenceDialog dialog(preferences, nullptr);
    if (dialog.exec() == QDialog::Accepted) {
        // Remembered because savePreferences() overwrites it; fonts and minimum width are worked
        // out again only if the size really changed.
        const float before = preferences->fontSize;
        dialog.savePreferences(preferences);
        if (preferences->fontSize != before)
            applyPreferences();
    }
    // From here on the steps run after a cancelled dialog too.
    updateActions();
    if (controlpanel)
        controlpanel->useScoreboard(preferences->scoreboard);
    handOverPenalties();
}

// ---- Update check ----

void Tavlon::checkForUpdates(bool interactive)
{
    // A silent check (interactive false) shows neither progress, nor an up-to-date message, nor an
    // error; a newer version is still offered.
    auto* dialog = new StatusDialog(QStringLiteral("Checking for updates"), this);
    dialog->progress->setProgress(0, QString());
    if (interactive)
        dialog->show();
    try {
        // The lambda below uses the handler unchecked, so a missing one has to stop here.
        if (!settingsHandler)
            throw DatabaseException(QStringLiteral("There is no settings database!"), ErrorCode::NoConnection);
        // Waited for off the GUI thread: the progress stays painted.
        bool newer = false;
        // The lambda writes to the local variable newer by reference, so run() must not return
        // before the lambda has finished.
        FederationWait::run(remoteDatabase, [this, dialog, &newer](RemoteDatabase* own) {
            newer = settingsHandler->checkForUpdate(own, dialog);
        });
        if (newer) {
            const int answer = infoBox.exec(QStringLiteral("New Update available"),
                                            QStringLiteral("A new update is available!\nDo you want to download it now?"),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
            if (answer == QMessageBox::Yes) {
                WebPageOpener::open(WebPageOpener::Download);
                // During construction the window is not visible yet, so close() alone would not
                // keep it away; the cleared flag makes the later show() return.
                runAllowed = false;
                close();
            }
        } else if (interactive) {
            infoBox.exec(QStringLiteral("Up to date"), QStringLiteral("You have the latest version of Tavlon."),
                         QMessageBox::Ok, QMessageBox::Ok);
        }
    } catch (const Exceptions&) {
        if (interactive)
            errorBox.exec(QStringLiteral("You need a working internet connection to check for updates!"));
    }
    // Reached after success and after a caught error alike, so the dialog is freed on both paths.
    dialog->hide();
    delete dialog;
}
