/*
 * Asks for confirmation, then reloads with a progress bar and at most two tries for each press of
 * Yes. A try refreshes the licences and then calls the subclass's download(); errors travel up as
 * exceptions to exectue(bool), which either starts the second try or has them shown with the text
 * from messageOf(). Success accepts the dialog and a final error rejects it, while a second
 * failure with a retried code leaves it open for another press.
 */
#include "refresh.h"

#include "database.h"
#include "databaselock.h"
#include "exceptions.h"
#include "gamehandler.h"
#include "progresswidget.h"
#include "remotedatabase.h"
#include "slotguard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString hint = QStringLiteral("\nPlease make sure you have a working internet connection and try again.");

bool isRetried(int code)
{
    return code == 44 || code == 45;
}
}

Refresh::Refresh(const QString& question, Game* game, GameHandler* handler, QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/Images/logo.ico")));
    this->game = game;
    this->handler = handler;
    initUi(question);
}

Refresh::~Refresh()
{
    delete questionLabel;
    delete cautionLabel;
    delete yesButton;
    delete noButton;
    delete progress;
    // The inner layout goes before the outer one, which would otherwise delete it as its own item
    // and leave this pointer dangling.
    delete buttonLayout;
    delete mainLayout;
}

void Refresh::initUi(const QString& question)
{
    questionLabel = new QLabel(question);
    // The question may name a team: never read as markup.
    questionLabel->setTextFormat(Qt::PlainText);
    cautionLabel = new QLabel(QStringLiteral("<b>Caution: </b>This will undo all the changes you made!!"));
    cautionLabel->setTextFormat(Qt::RichText);
    yesButton = new QPushButton(QStringLiteral("Yes"));
    noButton = new QPushButton(QStringLiteral("No"));
    progress = new ProgressWidget();
    progress->hide();

    buttonLayout = new QHBoxLayout();
    buttonLayout->addStretch();
    buttonLayout->addWidget(yesButton);
    buttonLayout->addWidget(noButton);
    mainLayout = new QVBoxLayout();
    mainLayout->addWidget(questionLabel);
    mainLayout->addWidget(cautionLabel);
    mainLayout->addLayout(buttonLayout);
    mainLayout->addWidget(progress);
    setLayout(mainLayout);

    // The overload without argument is chosen on purpose: clicked() carries a bool, usually false,
    // which the other overload would take as firstTry and so skip the retry.
    connect(yesButton, &QPushButton::clicked, this, qOverload<>(&Refresh::exectue));
    connect(noButton, &QPushButton::clicked, this, &Refresh::reject);
}

void Refresh::exectue()
{
    exectue(true);
}

void Refresh::reload()
{
    progress->setProgress(0, QStringLiteral("Downloading..."));
    progress->show();
    // The licences come before the list; if this throws, download() is not reached.
    handler->refreshLicenses(game, progress);
    progress->setProgress(45, QStringLiteral("Downloading..."));
    download();
    progress->setProgress(100, QStringLiteral("Done!"));
}

QString Refresh::messageOf(const Exceptions& error)
{
    // For example, 66 gives the connection text, 45 gives its own message with the hint, and any
    // other code, say 7, gives the admin text with "Code:7".
    if (error.code == 66 || error.code == 100)
        return QStringLiteral("Can't establish a connection to the database.") + hint;
    if (isRetried(error.code))
        return error.message + hint;
    return QStringLiteral("An error occurred. Please give the admin the following message:\nCode:")
           + QString::number(error.code) + QStringLiteral("\nError:") + error.message;
}

void Refresh::exectue(bool firstTry)
{
    bool retry = false;
    int code = 0;
    const bool done = SlotGuard::run(
        &errorBox,
        [&] {
            try {
                reload();
            } catch (const Exceptions& e) {
                if (!firstTry || !isRetried(e.code))
                    throw;
                // The error is swallowed here and the guarded step ends normally, which is why
                // retry has to be tested before done.
                retry = true;
            }
        },
        [&](const Exceptions& e) {
            // run() returns just a bool, so the code is kept for the decision at the end.
            code = e.code;
            return messageOf(e);
        });
    if (retry) {
        {
            // The inner block frees the mutex before the second try starts, so this function
            // doesn't hold it during the reload.
            QMutexLocker lock(&DatabaseLock::mutex());
            if (handler->remote)
                handler->remote->close();
        }
        exectue(false);
        return;
    }
    if (done)
        accept();
    else if (!isRetried(code))
        reject();
}
