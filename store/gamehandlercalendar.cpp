#include "gamehandler.h"

#include "databaseexception.h"
#include "errorcodes.h"
#include "game.h"
#include "gamedatabase.h"
#include "official.h"
#include "query.h"
#include "gamehandlerhelpers.h"
#include "team.h"

#include <QIODevice>

using namespace GameHandlerHelpers;

namespace {
// The federation's calendar row has score columns for these periods only.
const int scoredPeriods = 4;

const QString sheetUpload = QStringLiteral("UPDATE v2_cal SET `Tavlon`=:tavlonPdf, `TavlonPublication`=now(), "
                                           "`TavlonPublicationLic`=:lic WHERE nr=:gameNr AND season=:season");
}

// ---------------------------------------------------------------- calendar row

void GameHandler::updatePeriodScore(int period, int home, int visiting)
{
    // Neither the game file nor the federation has columns for later
    // periods; a statement naming one would be refused for good and hold
    // back the queue behind it.
    if (period < 1 || period > scoredPeriods)
        return;
    const QString n = QString::number(period);
    const QString sql = QStringLiteral("UPDATE v2_cal SET `ScoreH_P") + n + QStringLiteral("`=:scoreH, `ScoreV_P") + n
                        + QStringLiteral("`=:scoreV WHERE nr=:gameNr AND season=:season");
    auto values = calendarValues();
    values[QStringLiteral(":scoreH")] = home;
    values[QStringLiteral(":scoreV")] = visiting;
    insertSheetRow(sql, values);
}

void GameHandler::bindPeriodScores(QMap<QString, QVariant>& values, const QString& prefix, QVector<int> goals)
{
    for (int i = 0; i < scoredPeriods; ++i)
        values[prefix + QString::number(i + 1)] = i < goals.size() ? goals.at(i) : 0;
}

void GameHandler::endGame(Game* game, int spectators, float endTime)
{
    if (!game)
        return;
    auto values = calendarValues();
    values[QStringLiteral(":time")] = timeOfDay();
    values[QStringLiteral(":end")] = QString(game->getEnd());
    values[QStringLiteral(":home")] = game->teamA->goals.size();
    values[QStringLiteral(":visit")] = game->teamB->goals.size();
    values[QStringLiteral(":spec")] = spectators;
    bindPeriodScores(values, QStringLiteral(":scoreH"), game->teamA->goalsPerPeriod(game->settings));
    bindPeriodScores(values, QStringLiteral(":scoreV"), game->teamB->goalsPerPeriod(game->settings));
    const QString calendar = QStringLiteral(
        "UPDATE v2_cal SET `ScoreH_P1`=:scoreH1, `ScoreH_P2`=:scoreH2, `ScoreH_P3`=:scoreH3, `ScoreH_P4`=:scoreH4, "
        "`ScoreV_P1`=:scoreV1, `ScoreV_P2`=:scoreV2, `ScoreV_P3`=:scoreV3, `ScoreV_P4`=:scoreV4, "
        "`score_home`=:home, `score_visit`=:visit, `GameEnd`=:time, `end`=:end, `spectators`=:spec WHERE "
        "nr=:gameNr AND `GameEnd` IS NULL AND season=:season");
    // The file first: the federation must not learn of an end the file lacks.
    insertSheetRow(calendar, values);

    auto penalties = sheetValues();
    penalties[QStringLiteral(":timeOut")] = timeValue(endTime);
    insertSheetRow(QStringLiteral("UPDATE `v4_Tavlon` SET `Time_Out`=:timeOut WHERE `Sport`=:sport AND "
                                  "`Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND `Duration` > 10"),
                   penalties);
}

bool GameHandler::uploadSheetPdf(Game* game, QIODevice* pdf)
{
    if (!pdf || !sync)
        return true;
    if (!pdf->open(QIODevice::ReadOnly))
        throw DatabaseException(QStringLiteral("The game sheet couldn't be read for the upload!"), ErrorCode::General);
    const QByteArray bytes = pdf->readAll();
    pdf->close();
    // An empty file (a full disk) would replace the published sheet with nothing.
    if (bytes.isEmpty())
        throw DatabaseException(QStringLiteral("The game sheet couldn't be read for the upload!"), ErrorCode::General);
    auto values = calendarValues();
    values[QStringLiteral(":tavlonPdf")] = bytes;
    values[QStringLiteral(":lic")] = licenceOf(game ? game->officialScorer : nullptr);
    // One sheet waits at most: the new one takes the place of a sheet that
    // the queue could not take yet, in the same transaction. A mark handed
    // to the queue stays until the federation has the sheet.
    const auto waiting = [this] {
        return QMap<QString, QVariant>{{QStringLiteral(":upload"), sheetUpload}, {QStringLiteral(":after"), handedMark}};
    };
    record(QStringLiteral("DELETE FROM `outbox` WHERE `query`=:upload AND `id`>:after"), waiting(),
           [&](const QVariant&) { return Statement{sheetUpload, values}; });
    // Asked after the record: it may have handed the new mark over.
    Query query(database);
    query.prepareAndBind(QStringLiteral("SELECT `id` FROM `outbox` WHERE `query`=:upload AND `id`>:after"),
                         waiting());
    if (!query.exec())
        return true;
    while (query.next()) {
        if (!queuedMarks.contains(query.value(0).toLongLong()))
            return false;
    }
    return true;
}
