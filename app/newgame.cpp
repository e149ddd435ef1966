/*
 * Asks for a game number and, for a synchronised game, an access code, and then checks or
 * downloads that game. submit() validates the input, runs the attempt and turns exceptions into
 * messages; a game that isn't found gets one more attempt. gameDatabase is the shared state:
 * removeGameDatabase() clears it after a failure, after a local check and in the destructor, and
 * deletes the file only if it wasn't there before. gameNumber and sync hold values for the caller
 * only after success.
 */
#include "newgame.h"

#include "fittingsize.h"
#include "databaseexception.h"
#include "databaselock.h"
#include "errorcodes.h"
#include "gamedatabase.h"
#include "loadexception.h"
#include "logger.h"
#include "progresswidget.h"
#include "query.h"
#include "remotedatabase.h"
#include "ui_newgame.h"

#include <QDir>
#include <QSqlDatabase>

namespace {
// The extra height of the progress display.
const int progressHeight = 63;

// A file without a calendar row is what a download cut off half-way leaves,
// and a file without any table what one cut off before its first table was
// made: neither holds a game, and neither may block the download for good.
// A file that can't be read is left alone.
bool holdsNoGame(GameDatabase* database)
{
    database->open();
    Query query(database);
    // Stays false when the first query fails, and the second one yields true only for a count that
    // was really read as 0. A failed query thus never marks a file as empty.
    bool empty = false;
    if (query.execText(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && query.next()) {
        empty = query.value(0).toInt() == 0;
        query.finish();
        if (!empty)
            empty = query.execText(QStringLiteral("SELECT COUNT(*) FROM v2_cal")) && query.next()
                    && query.value(0).toInt() == 0;
    }
    // The statement is finished before closing, as an active one would keep hold of the
    // connection.
    query.finish();
    database->close();
    return empty;
}
} // namespace

NewGame::NewGame(RemoteDatabase* remote, SettingsHandler* settingsHandler, QWidget* parent)
    : QDialog(parent)
    , remoteDatabase(remote)
    , settingsHandler(settingsHandler)
{
    // Checked before anything is allocated: the destructor doesn't run for a constructor that
    // throws.
    if (!remote || !settingsHandler)
        throw DatabaseException(QStringLiteral("The given database doesn't exist."), ErrorCode::General);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui = new Ui::NewGame;
    ui->setupUi(this);
    progress = new ProgressWidget(nullptr);
    ui->progress->addWidget(progress);
    progress->hide();
    connect(ui->pushButton_2, &QPushButton::clicked, this, &QDialog::reject);
    // clicked carries a bool. The overload without arguments is chosen so that the button's
    // checked state isn't taken for firstTry, which would switch off the second attempt.
    connect(ui->create, &QPushButton::clicked, this, QOverload<>::of(&NewGame::submit));
    connect(ui->sync, &QCheckBox::stateChanged, this, &NewGame::syncChanged);
    // textEdited reports only the user's typing, so the setText() in toUpperCase() doesn't call
    // the slot again.
    connect(ui->accessCode, &QLineEdit::textEdited, this, &NewGame::toUpperCase);
    // A number typed at once goes into its field, not to the check box.
    ui->gameNr->setFocus();
    if (parent) {
        // Centres the dialog on its parent: with a parent at x 100, 800 wide, and a dialog 264
        // wide, x becomes 100 + 400 - 132 = 368.
        const QRect area = parent->geometry();
        move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
    }
}

NewGame::~NewGame()
{
    // Does nothing when the caller took gameDatabase over and set it to null.
    removeGameDatabase();
    sync = false;
    gameNumber = 0;
    delete progress;
    delete ui;
}

void NewGame::setFontSize(const float& points)
{
    QFont labels = ui->label->font();
    labels.setBold(true);
    labels.setPointSizeF(points + 1);
    ui->label->setFont(labels);
    ui->label_2->setFont(labels);
    // The size grows with the font: 8.25 points give 264 x 111, 11.25 points give 300 x 129.
    // showProgress(false) then applies it.
    fixedWidth = int((points - 8.25f) * 12 + 264);
    fixedHeight = int((points - 8.25f) * 6 + 111);
    showProgress(false);
}

void NewGame::showProgress(bool shown)
{
    progress->setVisible(shown);
    // The window grows by the height of the display, for instance from 111 to 174, and shrinks
    // back when it is hidden.
    FittingSize::fix(this, QSize(fixedWidth, fixedHeight + (shown ? progressHeight : 0)));
    layout()->invalidate();
    layout()->activate();
}

void NewGame::syncChanged(int state)
{
    // Unchecking also clears the code, so none is left over for a later attempt.
    if (state == Qt::Unchecked) {
        ui->accessCode->setEnabled(false);
        ui->accessCode->clear();
    } else if (state == Qt::Checked) {
        ui->accessCode->setEnabled(true);
    }
}

void NewGame::toUpperCase(const QString& content)
{
    if (auto* field = qobject_cast<QLineEdit*>(sender()))
        field->setText(content.toUpper());
}

void NewGame::submit()
{
    submit(true);
}

void NewGame::submit(bool firstTry)
{
    bool ok = false;
    // Empty text, letters and numbers too large for an int all clear ok. Zero is accepted.
    const int number = ui->gameNr->text().toInt(&ok, 10);
    if (!ok || number < 0) {
        errorBox.exec(QStringLiteral("The given game number isn't valid!"));
        return;
    }
    gameNumber = number;
    const QString accessCode = ui->accessCode->text();
    sync = ui->sync->isChecked();
    if (sync && accessCode.isEmpty()) {
        errorBox.exec(QStringLiteral("Please enter an access code!"));
        return;
    }

    int code = 0;
    QString message;
    try {
        if (sync) {
            synchronisedGame(number, accessCode);
        } else {
            // Only the check: the main window makes the local game's file.
            gameDatabase = new GameDatabase(number, QString());
            gameDatabase->checkDownloaded();
            // The object was needed for the check alone; the caller finds gameDatabase null for a
            // local game.
            removeGameDatabase();
        }
        accept();
        return;
    } catch (const Exceptions& e) {
        // Copied out so that the cleanup and the second attempt run after the handler has ended.
        code = e.code;
        message = e.message;
    }

    // Must come before another attempt, which would overwrite the pointer and leak the object with
    // its connection.
    removeGameDatabase();
    sync = false;
    gameNumber = 0;
    if (firstTry && code == ErrorCode::GameNotFound) {
        progress->setProgress(0, QStringLiteral("Download failed! Retrying..."));
        {
            // The inner braces release the mutex before the second attempt starts.
            QMutexLocker lock(&DatabaseLock::mutex());
            remoteDatabase->close();
        }
        // With false the same failure can't lead here again, so there are at most two attempts.
        submit(false);
        return;
    }
    showProgress(false);
    progress->reset();
    showFailure(code, message, number);
}

void NewGame::synchronisedGame(int number, const QString& accessCode)
{
    progress->setProgress(0, QStringLiteral("Creating database..."));
    showProgress(true);
    gameDatabase = new GameDatabase(number, accessCode);
    if (gameDatabase->getExisted() && holdsNoGame(gameDatabase)) {
        // Whatever it holds, the file is the user's: it goes only when asked.
        const QString path = QDir::toNativeSeparators(gameDatabase->getDatabaseName());
        // On refusal the exception leads to removeGameDatabase(), which keeps the file because it
        // existed before.
        if (questionBox.exec(QStringLiteral("The file ") + path
                             + QStringLiteral(" holds no game.\nDelete it and download the game again?"))
            != QMessageBox::Yes)
            throw LoadException(gameDatabase->noGameFileText(), ErrorCode::GameFileRefused);
        Logger::instance()->log(QStringLiteral("The stored file of game ") + QString::number(number)
                                    + QStringLiteral(" holds no game; it is downloaded again."),
                                QStringLiteral("DB"));
        // Removed explicitly, since removeGameDatabase() leaves a file that was there before. The
        // new object then starts without it.
        gameDatabase->removeFile();
        removeGameDatabase();
        gameDatabase = new GameDatabase(number, accessCode);
    }
    QString problems;
    if (!gameDatabase->getExisted()) {
        // The download connects on a connection of its own, off this thread.
        progress->setProgress(10, QStringLiteral("Connecting to federation..."));
        problems = gameDatabase->download(remoteDatabase, settingsHandler, progress, QStringLiteral("Downloading..."));
    } else {
        // A stored game isn't downloaded again, only checked.
        gameDatabase->checkStoredGame();
    }
    progress->setProgress(100, QStringLiteral("Done!"));
    reportProblems(problems);
}

// Rows of the sheet that the file refused are not silently lost: the
// secretary sees which, and the log keeps them.
void NewGame::reportProblems(const QString& problems)
{
    if (problems.trimmed().isEmpty())
        return;
    const QString text = QStringLiteral("The game was downloaded, but these rows of its sheet couldn't be stored:\n")
                         + problems.trimmed();
    // The copy is changed, not the text for the user: the log gets the rows on one line, divided
    // by bars.
    Logger::instance()->log(QString(text).replace(QLatin1Char('\n'), QStringLiteral(" | ")), QStringLiteral("DB"));
    errorBox.exec(text);
}

void NewGame::showFailure(int code, const QString& message, int number)
{
    switch (code) {
    case ErrorCode::NoConnection:
        errorBox.exec(QStringLiteral("An error occurred while downloading the game data.\nPlease make sure you have a "
                                     "working internet connection!"));
        break;
    case ErrorCode::CannotOpen:
        errorBox.exec(QStringLiteral("An error occurred while connecting to the database.\nPlease make sure you have "
                                     "a working internet connection!"));
        break;
    case ErrorCode::GameNotFound:
        errorBox.exec(QStringLiteral("You don't have the needed access rights for this game or the game (")
                      + QString::number(number)
                      + QStringLiteral(") doesn't exist. Please make sure you have the correct game number!\nIf you "
                                       "should have rights for this game, contact your secretariat."));
        break;
    // These messages already tell the user what to do, so they appear without the advice to
    // contact the administrator.
    case ErrorCode::NeedsSynchronization:
    case ErrorCode::GameFileRefused:
        errorBox.exec(message);
        break;
    default:
        errorBox.exec(message + QStringLiteral("\nPlease contact the system administrator and give him the message "
                                               "above!"));
    }
}

void NewGame::removeGameDatabase()
{
    if (!gameDatabase)
        return;
    // Both values are read now because the object is gone when they are needed.
    const bool existed = gameDatabase->getExisted();
    const QString connection = gameDatabase->getConnectionName();
    if (!existed)
        gameDatabase->removeFile();
    delete gameDatabase;
    gameDatabase = nullptr;
    // Qt wants no open use of a connection when it is removed, so this follows the delete.
    QSqlDatabase::removeDatabase(connection);
}
