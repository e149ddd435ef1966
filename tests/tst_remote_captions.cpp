#include "about.h"
#include "clocksource.h"
#include "controlpanel.h"
#include "errorbox.h"
#include "federationserver.h"
#include "fontsubstitutes.h"
#include "game.h"
#include "gamehandler.h"
#include "gamepassport.h"
#include "gamewindow.h"
#include "goaliechangeinfo.h"
#include "goaliechangetab.h"
#include "goalinfo.h"
#include "goaltab.h"
#include "infobox.h"
#include "installsettings.h"
#include "modalanswerer.h"
#include "officialinfo.h"
#include "onlinestate.h"
#include "penaltyinfo.h"
#include "penaltytab.h"
#include "periodbreaks.h"
#include "playerinfo.h"
#include "playertab.h"
#include "preferences.h"
#include "questionbox.h"
#include "refereetab.h"
#include "gameofficialtab.h"
#include "refreshgameofficials.h"
#include "refreshplayers.h"
#include "refreshreferees.h"
#include "refreshteamofficials.h"
#include "scoreboard.h"
#include "settings.h"
#include "team.h"
#include "teammember.h"
#include "screenshot.h"
#include "settingswindow.h"
#include "signature.h"
#include "signatureinfo.h"
#include "signaturestab.h"
#include "spectators.h"
#include "startinggoalies.h"
#include "statusdialog.h"
#include "tab.h"
#include "tavlon.h"
#include "teamofficialtab.h"
#include "testfolder.h"
#include "timeoutinfo.h"
#include "timeouttab.h"
#include "unfinishedgame.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <memory>
#include <tuple>

namespace {

// The widest line of a text in a font.
int textWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Every caption of a window that does not get the room its text needs, as
// "window: widget 'text' needs n, has m".
QStringList cutCaptions(QWidget* window, const QString& name, const QStringList& skipped = {})
{
    QStringList cut;
    const auto report = [&](QWidget* widget, const QString& text, int needs, int has) {
        if (needs > has)
            cut << QStringLiteral("%1: %2 '%3' needs %4, has %5")
                       .arg(name, widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                                 : widget->objectName(),
                            text)
                       .arg(needs)
                       .arg(has);
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(window) && widget != window)
            continue;
        if (skipped.contains(widget->objectName()))
            continue;
        // Editors inside tables are the table's business.
        if (qobject_cast<QAbstractItemView*>(widget->parentWidget()) && !qobject_cast<QHeaderView*>(widget))
            continue;
        QStyle* style = widget->style();
        const QFontMetrics metrics = widget->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
                continue;
            int room = label->contentsRect().width() - 2 * label->margin();
            if (label->indent() > 0)
                room -= label->indent();
            else if (label->indent() < 0 && label->frameWidth() > 0)
                room -= metrics.horizontalAdvance(QLatin1Char('x')) / 2;
            report(label, label->text(), textWidth(metrics, label->text()), room);
        } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
            auto* box = static_cast<QAbstractButton*>(widget);
            if (box->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            const QRect contents = style->subElementRect(qobject_cast<QCheckBox*>(box) ? QStyle::SE_CheckBoxContents
                                                                                       : QStyle::SE_RadioButtonContents,
                                                         &option, box);
            report(box, box->text(), textWidth(metrics, withoutMnemonic(box->text())), contents.width());
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.features = button->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
            const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            int needs = textWidth(metrics, withoutMnemonic(button->text()));
            if (!button->icon().isNull())
                needs += button->iconSize().width() + 4;
            report(button, button->text(), needs, contents.width());
        } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            QString text = field->text();
            QString shown = text;
            if (field->echoMode() == QLineEdit::Password) {
                // A PIN field shows all its dots.
                if (field->maxLength() > 8)
                    continue;
                shown = QString(field->maxLength(),
                                QChar(style->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field)));
                text = QStringLiteral("%1 dots").arg(field->maxLength());
            } else if (text.isEmpty() || field->echoMode() != QLineEdit::Normal) {
                continue;
            }
            const int frame = field->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) : 0;
            const QMargins margins = field->textMargins();
            // Two pixels on either side are the line edit's own.
            const int room = field->width() - 2 * frame - margins.left() - margins.right() - 4;
            report(field, text, metrics.horizontalAdvance(shown), room);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            if (combo->isEditable() || combo->currentText().isEmpty())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.frame = combo->hasFrame();
            const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            int needs = metrics.horizontalAdvance(combo->currentText());
            if (!combo->itemIcon(combo->currentIndex()).isNull())
                needs += combo->iconSize().width() + 4;
            report(combo, combo->currentText(), needs, field.width());
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            const int space = style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            const QList<QToolButton*> arrows = bar->findChildren<QToolButton*>();
            const bool scrolls = std::any_of(arrows.cbegin(), arrows.cend(),
                                             [](QToolButton* arrow) { return arrow->isVisible(); });
            for (int i = 0; i < bar->count(); ++i) {
                const QRect tab = bar->tabRect(i);
                // A tab scrolled away or under the scroll buttons is reached
                // by scrolling; without them every tab is whole.
                const bool whole = bar->rect().contains(tab)
                                   && std::none_of(arrows.cbegin(), arrows.cend(), [&](QToolButton* arrow) {
                                          return arrow->isVisible() && arrow->geometry().intersects(tab);
                                      });
                if (!whole && scrolls)
                    continue;
                const QString text = withoutMnemonic(bar->tabText(i));
                report(bar, text, metrics.horizontalAdvance(text) + space, whole ? tab.width() : 0);
            }
        } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
            QHeaderView* header = table->horizontalHeader();
            const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            // A cell's text keeps the focus frame's margin and one pixel on
            // either side, and the grid line takes one.
            const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1)
                                   + (table->showGrid() ? 1 : 0);
            for (int column = 0; column < table->columnCount(); ++column) {
                if (table->isColumnHidden(column))
                    continue;
                const int has = header->sectionSize(column);
                // The header's own measure: its font, margins and sort indicator.
                QTableWidgetItem* title = table->horizontalHeaderItem(column);
                if (title && !header->isHidden())
                    report(header, title->text(), header->sectionSizeHint(column), has);
                // Every row, also those scrolled away.
                for (int row = 0; row < table->rowCount(); ++row) {
                    QTableWidgetItem* cell = table->item(row, column);
                    if (!cell || cell->text().isEmpty())
                        continue;
                    const QVariant own = cell->data(Qt::FontRole);
                    // The cell elides a text a fraction of a pixel wider than its room.
                    const QFontMetricsF cells(own.canConvert<QFont>() ? own.value<QFont>() : table->font());
                    qreal widest = 0;
                    for (const QString& line : cell->text().split(QLatin1Char('\n')))
                        widest = qMax(widest, cells.horizontalAdvance(line));
                    report(table, cell->text(), static_cast<int>(std::ceil(widest)) + cellMargin, has);
                }
            }
            // A table reaches no further than its window.
            const int right = table->mapTo(window, QPoint(table->width(), 0)).x();
            report(table, QStringLiteral("its right edge"), right, window->width());
            // The row numbers: in the table's font, and whole.
            QHeaderView* numbers = table->verticalHeader();
            if (!numbers->isHidden() && table->rowCount() > 0) {
                if (numbers->font().pointSizeF() != table->font().pointSizeF())
                    cut << QStringLiteral("%1: %2 row numbers in %3 points, the table in %4")
                               .arg(name, table->objectName().isEmpty() ? QStringLiteral("table") : table->objectName())
                               .arg(numbers->font().pointSizeF())
                               .arg(table->font().pointSizeF());
                const QString last = QString::number(table->rowCount());
                report(numbers, last, numbers->fontMetrics().horizontalAdvance(last) + 2 * margin, numbers->width());
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            if (!group->title().isEmpty())
                report(group, group->title(), metrics.horizontalAdvance(withoutMnemonic(group->title())) + 16,
                       group->width());
        }
    }
    return cut;
}

} // namespace

// Every dialog and window of the program at each of the four font sizes:
// each caption, button, field, tab and column gets the room its text needs.
class TestRemoteCaptions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FederationServer> server;
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<Tavlon> window;
    QStringList cut;
    bool screenshots = false;
    QString shotPrefix = QStringLiteral("captions-");
    bool longNames = false;

    // Shows the window as it stands (hidden again after), checks it and at
    // Normal size keeps a picture of it.
    void look(QWidget* widget, const QString& name, const QStringList& skipped = {})
    {
        QVERIFY2(widget, qPrintable(name));
        const bool hidden = !widget->isVisible();
        if (hidden) {
            widget->show();
            QVERIFY(QTest::qWaitForWindowExposed(widget));
        }
        QCoreApplication::processEvents();
        cut << cutCaptions(widget, name, skipped);
        if (screenshots)
            Screenshot::grab(widget, shotPrefix + name);
        if (hidden)
            widget->hide();
    }

    // A dialog that runs modally: looked at once it is up, then cancelled.
    void lookModal(const QString& className, const QString& name, const std::function<void()>& open)
    {
        ModalAnswerer answer;
        answer.expect(className).run([&](QWidget* dialog) { look(dialog, name); }).reject();
        open();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    template <typename T>
    T* tab(const QVector<Tab*>& tabs, int index)
    {
        auto* found = dynamic_cast<T*>(tabs.value(index));
        Q_ASSERT(found);
        return found;
    }

    // Team names as long as the federation and the game file hold them
    // (30): the settings window's fields keep 25 of them, so the loaded
    // game's names have 25, the longest the program takes. And a long
    // player's name.
    void useLongNames(bool on)
    {
        longNames = on;
        QVERIFY(server->rootExec(
            on ? QStringLiteral("UPDATE v2_leagues_teams SET name='EHC Oberthurgau-Wölfe Arbon 1' WHERE id=11; "
                                "UPDATE v2_leagues_teams SET name='SC Nordrhein-Westfalen Adler 2' WHERE id=12; "
                                "UPDATE Members SET Lastname='Schwarzenberger-Lüdenscheid', FirstName='Maximiliane' "
                                "WHERE LicenceNumber=1;")
               : QStringLiteral("UPDATE v2_leagues_teams SET name='Home Team' WHERE id=11; "
                                "UPDATE v2_leagues_teams SET name='Visitors' WHERE id=12; "
                                "UPDATE Members SET Lastname='Muster', FirstName='Max' WHERE LicenceNumber=1;")));
    }

    // The font size chosen in the preferences, with the built-in scoreboard.
    void choose(const QString& size)
    {
        ModalAnswerer answer;
        answer.expect("PreferenceDialog").pick("fontSize", size).tick("checkBox", true).press("Ok");
        GameWindow::action(window.get(), "actionPreferences")->trigger();
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
    }

    // Every page of the main window, the tabs' entry dialogs, the dialogs
    // that are built when needed and the message boxes, as they stand.
    void lookAtAll(Tavlon* w)
    {
        Game* game = w->game;
        QVERIFY(game);

        // The header's names are elided by design; their tool tips are whole.
        look(w, QStringLiteral("mainwindow"), {QStringLiteral("teamA"), QStringLiteral("teamB")});
        for (int page = 0; page < 6; ++page) {
            w->findChild<QTabWidget*>(QStringLiteral("tabA"))->setCurrentIndex(page);
            look(w, QStringLiteral("mainwindow-teams-%1").arg(page), {QStringLiteral("teamA"), QStringLiteral("teamB")});
        }
        w->findChild<QTabWidget*>(QStringLiteral("mainTabs"))->setCurrentIndex(1);
        for (int page = 0; page < 4; ++page) {
            w->findChild<QTabWidget*>(QStringLiteral("tab"))->setCurrentIndex(page);
            look(w, QStringLiteral("mainwindow-game-%1").arg(page), {QStringLiteral("teamA"), QStringLiteral("teamB")});
        }
        w->hide();

        // A name field scrolls a name longer than itself, as any field.
        look(w->settingsWindow, QStringLiteral("settingswindow"),
             longNames ? QStringList{QStringLiteral("nameTeamA"), QStringLiteral("nameTeamB")} : QStringList());
        look(w->about, QStringLiteral("about"));
        // The panel and the scoreboard keep their designed fonts; their
        // names shrink or elide as the header's.
        look(w->controlpanel, QStringLiteral("controlpanel"));
        look(w->controlpanel->scoreboard, QStringLiteral("scoreboard"));
        checkBoardNames(w);

        // The tabs' entry dialogs, with the size the window gave them.
        for (const auto& side : {std::make_pair(&w->teamTabsA, QStringLiteral("A")),
                                 std::make_pair(&w->teamTabsB, QStringLiteral("B"))}) {
            const QVector<Tab*>& tabs = *side.first;
            look(tab<PlayerTab>(tabs, 0)->playerInfo, QStringLiteral("playerinfo") + side.second);
            look(tab<TeamOfficialTab>(tabs, 1)->officialInfo, QStringLiteral("teamofficialinfo") + side.second);
            look(tab<GoalTab>(tabs, 2)->goalInfo, QStringLiteral("goalinfo") + side.second);
            look(tab<PenaltyTab>(tabs, 3)->penaltyInfo, QStringLiteral("penaltyinfo") + side.second);
            look(tab<GoalieChangeTab>(tabs, 4)->goalieChangeInfo, QStringLiteral("goaliechangeinfo") + side.second);
            look(tab<TimeOutTab>(tabs, 5)->timeOutInfo, QStringLiteral("timeoutinfo") + side.second);
        }
        look(tab<SignaturesTab>(w->gameTabs, 1)->signatureInfo, QStringLiteral("signatureinfo"));
        look(tab<GameOfficialTab>(w->gameTabs, 2)->officialInfo, QStringLiteral("gameofficialinfo"));
        look(tab<RefereeTab>(w->gameTabs, 3)->officialInfo, QStringLiteral("refereeinfo"));

        // The dialogs their callers build when they are needed.
        lookModal(QStringLiteral("NewGame"), QStringLiteral("newgame"),
                  [&] { GameWindow::action(w, "actionOpen")->trigger(); });
        lookModal(QStringLiteral("PreferenceDialog"), QStringLiteral("preferencedialog"),
                  [&] { GameWindow::action(w, "actionPreferences")->trigger(); });
        {
            GamePassport passport(game->settings, nullptr);
            look(&passport, QStringLiteral("gamepassport"));
        }
        {
            StartingGoalies dialog(w->teamA, w->teamB, w);
            look(&dialog, QStringLiteral("startinggoalies"));
        }
        {
            Spectators dialog(nullptr);
            look(&dialog, QStringLiteral("spectators"));
        }
        {
            UnfinishedGame dialog(game, w->preferences, nullptr);
            look(&dialog, QStringLiteral("unfinishedgame"));
        }
        {
            SignatureInfo dialog(game, true, w);
            look(&dialog, QStringLiteral("unlock"));
        }
        {
            // As the settings window builds it, with the game's breaks.
            PeriodBreaks dialog(game->settings->periods, w->settingsWindow);
            dialog.setBreaks(game->settings->periodBreaks);
            look(&dialog, QStringLiteral("periodbreaks"));
        }
        {
            StatusDialog dialog(QStringLiteral("Checking for updates"), w);
            look(&dialog, QStringLiteral("statusdialog"));
        }
        {
            RefreshPlayers dialog(QStringLiteral("Are you sure you want to refresh the player list of ")
                                      + w->teamA->name + QStringLiteral("?"),
                                  game, w->gameHandler, false);
            look(&dialog, QStringLiteral("refreshplayers"));
        }
        {
            RefreshTeamOfficials dialog(QStringLiteral("Are you sure you want to refresh the team official list of ")
                                            + w->teamB->name + QStringLiteral("?"),
                                        game, w->gameHandler, true);
            look(&dialog, QStringLiteral("refreshteamofficials"));
        }
        {
            RefreshReferees dialog(QStringLiteral("Are you sure you want to refresh the list of referees?"), game,
                                   w->gameHandler);
            look(&dialog, QStringLiteral("refreshreferees"));
        }
        {
            RefreshGameOfficials dialog(QStringLiteral("Are you sure you want to refresh the list of game officials?"),
                                        game, w->gameHandler);
            look(&dialog, QStringLiteral("refreshgameofficials"));
        }
        // The message boxes size themselves; their buttons are checked too.
        {
            ErrorBox error;
            error.setText(QStringLiteral("The entered license isn't valid! The license has to be a positive number."));
            look(&error, QStringLiteral("errorbox"));
            QuestionBox question;
            question.setText(QStringLiteral("Are you sure you want to refresh the list of referees?"));
            look(&question, QStringLiteral("questionbox"));
            InfoBox info;
            info.setWindowTitle(QStringLiteral("New Update available"));
            info.setText(QStringLiteral("A new update is available!\nDo you want to download it now?"));
            info.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            look(&info, QStringLiteral("infobox"));
        }
    }

    // A team name whole, or elided with the whole name as its tool tip;
    // inside its label either way.
    void checkName(QLabel* label, const QString& whole, const QString& name)
    {
        QVERIFY2(label, qPrintable(name));
        const bool shown = label->text() == whole
                           || (label->text().endsWith(QChar(0x2026)) && label->toolTip() == whole);
        const int needs = label->fontMetrics().horizontalAdvance(label->text());
        if (!shown || needs > label->contentsRect().width())
            cut << QStringLiteral("%1: %2 '%3' (tool tip '%4') for '%5' needs %6, has %7")
                       .arg(name, label->objectName(), label->text(), label->toolTip(), whole)
                       .arg(needs)
                       .arg(label->contentsRect().width());
    }

    // Both names on the control panel and on the scoreboard.
    void checkBoardNames(Tavlon* w)
    {
        for (QWidget* board : {static_cast<QWidget*>(w->controlpanel), static_cast<QWidget*>(w->controlpanel->scoreboard)}) {
            checkName(board->findChild<QLabel*>(QStringLiteral("teamA")), w->teamA->name, board->objectName());
            checkName(board->findChild<QLabel*>(QStringLiteral("teamB")), w->teamB->name, board->objectName());
        }
    }

    void verifyNothingCut()
    {
        for (const QString& line : cut)
            qWarning("%s", qPrintable(line));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 captions without room").arg(cut.size())));
    }

private slots:
    void initTestCase()
    {
        FontSubstitutes::install();
        server.reset(new FederationServer);
        QVERIFY2(server->start(), qPrintable(server->lastError()));
    }

    void init()
    {
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
        folder.reset(new TestFolder);
        server->use();
        InstallSettings::reload();
        Tavlon::interfaceLocked = false;
        OnlineState::setForcedOffline(false);
        cut.clear();
        screenshots = false;
        shotPrefix = QStringLiteral("captions-");
    }

    void cleanup()
    {
        window.reset();
        if (longNames)
            useLongNames(false);
        folder.reset();
        ClockSource::setFixedNow(QDateTime());
    }

    void cleanupTestCase() { server.reset(); }

    void captions_data()
    {
        QTest::addColumn<QString>("size");
        for (const char* size : {"Small", "Normal", "Big", "Huge"})
            QTest::newRow(size) << QString::fromLatin1(size);
    }
    void captions()
    {
        QFETCH(QString, size);
        screenshots = size == QLatin1String("Normal");
        window = std::make_unique<Tavlon>(nullptr);
        QVERIFY(window->runAllowed);
        choose(size);
        QString report;
        QVERIFY2(GameWindow::open(window.get(), &report), qPrintable(report));
        window->resize(window->minimumSize());
        lookAtAll(window.get());
        verifyNothingCut();
    }

    // The font size changed in a running window with a started game, up
    // through every size and back: each time every text is whole, as in a
    // window built at that size, and the window comes back to its size.
    void fontChanges()
    {
        window = std::make_unique<Tavlon>(nullptr);
        Tavlon* w = window.get();
        QVERIFY(w->runAllowed);
        choose(QStringLiteral("Normal"));
        QString report;
        useLongNames(true);
        QVERIFY2(GameWindow::open(w, &report), qPrintable(report));
        w->game->addSignature(new Signature(Signature::CoachA, w->teamA->coach), true);
        w->game->addSignature(new Signature(Signature::CoachB, w->teamB->coach), true);
        QVERIFY2(GameWindow::start(w, &report), qPrintable(report));
        // Every penalty type and a goalie change on each side.
        const char* codes[] = {"Hooking", "Slashing", "Roughing", "Hooking", "Roughing"};
        for (int type = 0; type < 5; ++type) {
            auto* tab = dynamic_cast<PenaltyTab*>(w->teamTabsA.value(PenaltiesTabIndex));
            QVERIFY(tab && tab->addButton->isEnabled());
            ModalAnswerer answer;
            answer.expect(QStringLiteral("PenaltyInfo"))
                .pick(QStringLiteral("type"), type)
                .pick(QStringLiteral("code"), QString::fromLatin1(codes[type]))
                .pick(QStringLiteral("nr"), QStringLiteral("9"))
                .press(QStringLiteral("Ok"));
            tab->addButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QCOMPARE(w->teamA->penalties.size(), 5);
        for (const auto& side : {std::make_pair(&w->teamTabsA, QStringLiteral("1")),
                                 std::make_pair(&w->teamTabsB, QStringLiteral("30"))}) {
            auto* tab = dynamic_cast<GoalieChangeTab*>(side.first->value(GoalieChangesTabIndex));
            QVERIFY(tab && tab->addButton->isEnabled());
            ModalAnswerer answer;
            answer.expect(QStringLiteral("GoalieChangeInfo"))
                .pick(QStringLiteral("out"), side.second)
                .press(QStringLiteral("Ok"));
            tab->addButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        // Beside the starting goalies.
        QCOMPARE(w->teamA->goalieChanges.size() + w->teamB->goalieChanges.size(), 2 + 2);

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(w->minimumSize());
        QCoreApplication::processEvents();
        const QSize normal = w->size();
        for (const char* size : {"Small", "Normal", "Big", "Huge", "Normal"}) {
            const QString name = QString::fromLatin1(size);
            choose(name);
            QCOMPARE(w->preferences->fontSize, 8.25f + QStringList({"Small", "Normal", "Big", "Huge"}).indexOf(name));
            screenshots = name == QLatin1String("Huge");
            shotPrefix = QStringLiteral("fontchange-huge-");
            const int before = cut.size();
            lookAtAll(w);
            for (int i = before; i < cut.size(); ++i)
                cut[i].prepend(name + QStringLiteral(" | "));
            if (!w->isVisible()) {
                w->show();
                QVERIFY(QTest::qWaitForWindowExposed(w));
            }
        }
        // Back at the first size, the window has its first size again.
        QCoreApplication::processEvents();
        if (w->size() != normal)
            cut << QStringLiteral("mainwindow: %1 x %2 back at Normal, was %3 x %4")
                       .arg(w->width())
                       .arg(w->height())
                       .arg(normal.width())
                       .arg(normal.height());
        verifyNothingCut();
    }

    // The rink's 1024 x 768 screen at the "Huge" size, chosen before the
    // window is built or changed to in the running window: the window stays
    // inside, the names are whole or elided with their whole text as tool
    // tip, and every tab bar shows its tabs whole or scrolls.
    void smallScreen_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("built at Huge") << false;
        QTest::newRow("changed to Huge") << true;
    }
    void smallScreen()
    {
        QFETCH(bool, changed);
        // The offscreen screen of Qt 5.15 has a size of its own that no
        // test can set: the window is given the rink's screen instead.
        const QRect screen(0, 0, 1024, 768);
        window = std::make_unique<Tavlon>(nullptr);
        Tavlon* w = window.get();
        choose(changed ? QStringLiteral("Normal") : QStringLiteral("Huge"));
        useLongNames(true);
        QString report;
        QVERIFY2(GameWindow::open(w, &report), qPrintable(report));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->setGeometry(screen);
        QCoreApplication::processEvents();
        if (changed)
            choose(QStringLiteral("Huge"));
        QCOMPARE(w->preferences->fontSize, 11.25f);
        QCoreApplication::processEvents();

        QVERIFY2(w->size().width() <= screen.width() && w->size().height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
        // Nothing of the window needs more than the screen.
        QVERIFY2(w->minimumSizeHint().width() <= screen.width(), qPrintable(QString::number(w->minimumSizeHint().width())));
        QVERIFY(w->minimumWidth() <= screen.width());

        // Each name whole, or elided with the whole name as its tool tip,
        // inside the window and clear of its score.
        const auto child = [w](const char* name) { return w->findChild<QLabel*>(QString::fromLatin1(name)); };
        const auto placed = [w](QWidget* widget) { return QRect(widget->mapTo(w, QPoint(0, 0)), widget->size()); };
        for (const auto& side : {std::make_tuple(child("teamA"), child("scoreA"), w->teamA->name),
                                 std::make_tuple(child("teamB"), child("scoreB"), w->teamB->name)}) {
            QLabel* label = std::get<0>(side);
            const QString& whole = std::get<2>(side);
            checkName(label, whole, QStringLiteral("mainwindow"));
            QVERIFY(w->rect().contains(placed(label)));
            QVERIFY(!placed(label).intersects(placed(std::get<1>(side))));
        }

        // Every page, its tab bars whole or scrolling, every text whole.
        screenshots = true;
        shotPrefix = QStringLiteral("smallscreen-") + (changed ? QStringLiteral("changed-") : QStringLiteral("built-"));
        const QStringList names = {QStringLiteral("teamA"), QStringLiteral("teamB")};
        for (int page = 0; page < 6; ++page) {
            w->findChild<QTabWidget*>(QStringLiteral("tabA"))->setCurrentIndex(page);
            look(w, QStringLiteral("mainwindow-teams-%1").arg(page), names);
        }
        w->findChild<QTabWidget*>(QStringLiteral("mainTabs"))->setCurrentIndex(1);
        for (int page = 0; page < 4; ++page) {
            w->findChild<QTabWidget*>(QStringLiteral("tab"))->setCurrentIndex(page);
            look(w, QStringLiteral("mainwindow-game-%1").arg(page), names);
        }
        // The panel's and the scoreboard's names too.
        look(w->controlpanel, QStringLiteral("controlpanel"));
        look(w->controlpanel->scoreboard, QStringLiteral("scoreboard"));
        checkBoardNames(w);
        QCOMPARE(w->size(), screen.size());
        verifyNothingCut();
    }

    // The scoreboard on a wider display gives the longest names their own
    // font again, and takes it back on its own width.
    void scoreboardWidth()
    {
        window = std::make_unique<Tavlon>(nullptr);
        Tavlon* w = window.get();
        useLongNames(true);
        QString report;
        QVERIFY2(GameWindow::open(w, &report), qPrintable(report));
        Scoreboard* board = w->controlpanel->scoreboard;
        auto* home = board->findChild<QLabel*>(QStringLiteral("teamA"));
        auto* visiting = board->findChild<QLabel*>(QStringLiteral("teamB"));
        const QFont designed = Scoreboard(nullptr, nullptr).findChild<QLabel*>(QStringLiteral("teamA"))->font();
        board->show();
        QVERIFY(QTest::qWaitForWindowExposed(board));
        QCOMPARE(board->width(), 1280);
        QVERIFY(home->font().pointSize() < designed.pointSize());
        board->resize(1920, 1080);
        QCoreApplication::processEvents();
        for (QLabel* label : {home, visiting}) {
            QCOMPARE(label->text(), label == home ? w->teamA->name : w->teamB->name);
            QCOMPARE(label->font().pointSize(), designed.pointSize());
            QVERIFY(label->toolTip().isEmpty());
        }
        board->resize(1280, 800);
        QCoreApplication::processEvents();
        QVERIFY(home->font().pointSize() < designed.pointSize());
        checkBoardNames(w);
        board->hide();
        verifyNothingCut();
    }

    // The texts of the forms as the secretary reads them.
    void spelling()
    {
        window = std::make_unique<Tavlon>(nullptr);
        auto* tabB = window->findChild<QTabWidget*>(QStringLiteral("tabB"));
        QCOMPARE(tabB->tabText(tabB->indexOf(window->findChild<QWidget*>(QStringLiteral("OfficalsB")))),
                 QStringLiteral("Officials"));
        QString report;
        QVERIFY2(GameWindow::open(window.get(), &report), qPrintable(report));
        auto* penalties = dynamic_cast<PenaltyTab*>(window->teamTabsA.value(3));
        QVERIFY(penalties);
        QCOMPARE(penalties->penaltyInfo->findChild<QLabel*>(QStringLiteral("label_9"))->text(),
                 QStringLiteral("Length: "));
    }
};

QTEST_MAIN(TestRemoteCaptions)
#include "tst_remote_captions.moc"
