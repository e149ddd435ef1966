// The demo federation of scripts/demo: its rows for the current season and
// today, and the codes a newcomer needs to try it (access codes, signature
// PINs, the unlock code). Works only on the demo's own settings file and
// federation: with a real installation it prints nothing.
//
//   demoinfo season          the season code of today
//   demoinfo seed            the demo's rows as SQL, for today
//   demoinfo info            the demo games and their codes
//   demoinfo unlock          the unlock code valid now

#include "clocksource.h"
#include "codes.h"
#include "databaseexception.h"
#include "exceptions.h"
#include "installsettings.h"
#include "query.h"
#include "remotedatabase.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QStringList>
#include <QTextStream>

namespace {

const QString demoMark = QStringLiteral("; demo federation of scripts/demo");
const int unlockLicense = 990009;
const int unlockClub = 99;

QTextStream& out()
{
    static QTextStream stream(stdout);
    stream.setCodec("UTF-8");
    return stream;
}

int seasonOf(const QDate& day)
{
    const int first = day.month() >= 7 ? day.year() : day.year() - 1;
    return (first % 100) * 100 + (first + 1) % 100;
}

struct Club {
    int number;
    int leagueTeam;
    QString name;
    QStringList lastNames;
    QStringList firstNames;
};

// Invented names only.
const QList<Club>& clubs()
{
    static const QList<Club> list = {
        {201, 11, QStringLiteral("EHC Ålvik Bären"),
         {QStringLiteral("Brändli"), QStringLiteral("Østergaard"), QStringLiteral("Keller"), QStringLiteral("Zürcher"),
          QStringLiteral("Nørby"), QStringLiteral("Gächter"), QStringLiteral("Lindqvist"), QStringLiteral("Rüegg"),
          QStringLiteral("Söderholm"), QStringLiteral("Fässler"), QStringLiteral("Jäggi"), QStringLiteral("Würsch"),
          QStringLiteral("Brunner"), QStringLiteral("Hämmerli"), QStringLiteral("Åkesson"), QStringLiteral("Tobler")},
         {QStringLiteral("Jonas"), QStringLiteral("Linnéa"), QStringLiteral("Reto"), QStringLiteral("Mikaël"),
          QStringLiteral("Sören"), QStringLiteral("Noé"), QStringLiteral("Elias"), QStringLiteral("Aurélie"),
          QStringLiteral("Björn"), QStringLiteral("Luca"), QStringLiteral("Zoë"), QStringLiteral("Andrin"),
          QStringLiteral("Beat"), QStringLiteral("Ursula"), QStringLiteral("Timo"), QStringLiteral("Lars")}},
        {202, 12, QStringLiteral("HC Côte-Blanche"),
         {QStringLiteral("Lefèvre"), QStringLiteral("Girardin"), QStringLiteral("Dubœuf"), QStringLiteral("Mérillat"),
          QStringLiteral("Châtelain"), QStringLiteral("Rochat"), QStringLiteral("Béguelin"), QStringLiteral("Cuénod"),
          QStringLiteral("Pélichet"), QStringLiteral("Voirol"), QStringLiteral("Crélerot"), QStringLiteral("Maître"),
          QStringLiteral("Jaquet"), QStringLiteral("Gonçalves"), QStringLiteral("Étienne"), QStringLiteral("Sandoz")},
         {QStringLiteral("Théo"), QStringLiteral("Maëlle"), QStringLiteral("Loïc"), QStringLiteral("Jérôme"),
          QStringLiteral("Anaïs"), QStringLiteral("Cédric"), QStringLiteral("Amélie"), QStringLiteral("Rémi"),
          QStringLiteral("Joël"), QStringLiteral("Inès"), QStringLiteral("Gaël"), QStringLiteral("Hélène"),
          QStringLiteral("Benoît"), QStringLiteral("Chloé"), QStringLiteral("Félix"), QStringLiteral("Léa")}},
        {203, 13, QStringLiteral("SC Nordmoos"),
         {QStringLiteral("Moosbrugger"), QStringLiteral("Kälin"), QStringLiteral("Übersax"), QStringLiteral("Frick"),
          QStringLiteral("Grünig"), QStringLiteral("Holzer"), QStringLiteral("Schärer"), QStringLiteral("Bösch"),
          QStringLiteral("Rütimann"), QStringLiteral("Zgraggen"), QStringLiteral("Müller-Bär"), QStringLiteral("Höhn"),
          QStringLiteral("Egli"), QStringLiteral("Spörri"), QStringLiteral("Näf"), QStringLiteral("Wyss")},
         {QStringLiteral("Fabienne"), QStringLiteral("Severin"), QStringLiteral("Jürg"), QStringLiteral("Nadja"),
          QStringLiteral("Dominik"), QStringLiteral("Mätthi"), QStringLiteral("Flurina"), QStringLiteral("Gian"),
          QStringLiteral("Ronja"), QStringLiteral("Kilian"), QStringLiteral("Seraina"), QStringLiteral("Urs"),
          QStringLiteral("Heidi"), QStringLiteral("Corsin"), QStringLiteral("Tanja"), QStringLiteral("Mauro")}},
        {204, 14, QStringLiteral("Lugaresi Ticino"),
         {QStringLiteral("Bernasconi"), QStringLiteral("Pedrazzini"), QStringLiteral("Cattaneo"),
          QStringLiteral("Lurà"), QStringLiteral("Foletti"), QStringLiteral("Scipioni"), QStringLiteral("Gianella"),
          QStringLiteral("Canepa"), QStringLiteral("Piffaretti"), QStringLiteral("Rossetti"), QStringLiteral("Nicolò"),
          QStringLiteral("Balestra"), QStringLiteral("Conti"), QStringLiteral("Sassi"), QStringLiteral("Pellandini"),
          QStringLiteral("Ferrà")},
         {QStringLiteral("Niccolò"), QStringLiteral("Chiara"), QStringLiteral("Mattia"), QStringLiteral("Gioele"),
          QStringLiteral("Ilaria"), QStringLiteral("Tiziano"), QStringLiteral("Noemi"), QStringLiteral("Davide"),
          QStringLiteral("Aurora"), QStringLiteral("Elia"), QStringLiteral("Sofia"), QStringLiteral("Michele"),
          QStringLiteral("Paolo"), QStringLiteral("Greta"), QStringLiteral("Fabio"), QStringLiteral("Ludovica")}},
    };
    return list;
}

struct DemoGame {
    int number;
    int league;
    QString leagueName;
    int home;  // index into clubs()
    int visit;
    QTime time;
    QString officials;  // calendar columns and values
    bool started;
};

const QList<DemoGame>& games()
{
    static const QList<DemoGame> list = {
        {1001, 31, QStringLiteral("DEMO"), 0, 1, QTime(18, 0),
         QStringLiteral("RefereeA,OfficialScorer,TimeKeeper|990001,990006,990007"), false},
        {1002, 32, QStringLiteral("LIGA"), 2, 3, QTime(19, 30),
         QStringLiteral("RefereeA,RefereeB,LinesmanA,LinesmanB,SupervisorA,OfficialScorer,TimeKeeper|"
                        "990001,990002,990003,990004,990005,990006,990007"),
         false},
        {1003, 32, QStringLiteral("LIGA"), 1, 2, QTime(17, 15),
         QStringLiteral("RefereeA,RefereeB,OfficialScorer,TimeKeeper|990002,990001,990006,990007"), true},
    };
    return list;
}

int license(const Club& club, int index) { return club.number * 1000 + index + 1; }

// 22 player places and 8 official places: goalies 1 and 2, defence 3-6,
// forwards 7-12; coach and assistant coach. The first forward is captain,
// the first defender assistant.
QString memberList(const Club& club)
{
    QStringList places;
    for (int i = 0; i < 12; ++i) {
        const int type = i < 2 ? 0 : i < 6 ? 1 : 2;
        const QChar mark = i == 6 ? QLatin1Char('C') : i == 2 ? QLatin1Char('A') : QLatin1Char('S');
        places << QString(QChar('A' + type)) + QStringLiteral("%1%2").arg(i < 2 ? i + 1 : i + 10, 2, 10, QChar('0'))
                             .arg(license(club, i), 6, 10, QChar('0'))
                      + mark;
    }
    while (places.size() < 22)
        places << QStringLiteral("Z0000000S");
    places << QStringLiteral("D%1").arg(license(club, 12), 6, 10, QChar('0'));
    places << QStringLiteral("E%1").arg(license(club, 13), 6, 10, QChar('0'));
    while (places.size() < 30)
        places << QStringLiteral("Z00000");
    return places.join(QLatin1Char(','));
}

QString quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// A small passport picture drawn here: a head and shoulders on a tinted ground.
QString picture(int seed)
{
    QImage image(60, 75, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 47) % 360, 40, 235));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((seed * 47 + 180) % 360, 90, 120));
    painter.drawEllipse(QPointF(30, 27), 13, 15);
    painter.drawEllipse(QPointF(30, 82), 28, 30);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
}

void seed()
{
    const QDate today = ClockSource::now().date();
    const int season = seasonOf(today);
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString joined = QStringLiteral("'%1-08-01'").arg(season / 100 + 2000);
    QTextStream& s = out();
    s << "SET NAMES utf8mb4;\n";
    s << "-- The demo federation for season " << season << ", made on " << day << ". Invented names only.\n";
    s << "INSERT INTO v3_vars (id,v1,v2,v3,v4) VALUES ('TAVLONVERSION','1.3.0.2',NULL,NULL,NULL),\n"
         " ('PENCAT01',NULL,'HOOK','Hooking',NULL),('PENCAT02',NULL,'TRIP','Tripping',NULL),\n"
         " ('PENCAT03',NULL,'SLASH','Slashing',NULL),('PENCAT04',NULL,'ROUGH','Roughing',NULL),\n"
         " ('PENCAT05',NULL,'HIST','High sticking',NULL),('PENCAT06',NULL,'MAPN','Match Penalty',NULL),\n"
         " ('PENCAT07',NULL,'GAMI','Game Misconduct',NULL);\n";
    // The member codes: their id order gives the person types 0 to 17.
    const QStringList roles = {"Goalie", "Defence", "Forward", "Coach", "Assistant Coach", "Team Manager",
                               "Team Doctor", "Physiotherapist", "Equipment Manager", "Team Official",
                               "Team Leader", "Timekeeper", "Official Scorer", "Penalty Timekeeper", "Supervisor",
                               "Linesman", "Goal Judge", "Referee"};
    const QStringList short_ = {"GK", "DF", "FW", "CO", "AC", "TM", "DR", "PT", "EM",
                                "TO", "TL", "TK", "OS", "PK", "SV", "LM", "GJ", "RF"};
    s << "INSERT INTO v3_vars (id,v1,v2,v3,v4) VALUES\n";
    for (int i = 0; i < roles.size(); ++i)
        s << QStringLiteral(" ('GMPASSPAR%1',NULL,%2,%3,'%4')%5\n")
                 .arg(i, 2, 10, QChar('0'))
                 .arg(quoted(roles[i]), quoted(short_[i]))
                 .arg(QChar('A' + i))
                 .arg(i + 1 < roles.size() ? "," : ";");
    s << "INSERT INTO v2_leagues (id,season,Sport,name_short,info,PeriodsPlayed,MinPerPeriod,overtime_rule,duration,"
         "GoalLimit,TimeOuts,TimeOut,PenaltyShots,TimeInterval,PeriodRestTime,ClubCostRefA,ClubCostLinA,Template) "
         "VALUES\n"
      << QStringLiteral(" (31,%1,1,'DEMO','Demo league: periods of one minute, overtime and a shoot-out',3,1,'1',1,0,"
                        "1,'00:00:30',1,'00:00:00','1;1',120,60,1),\n")
             .arg(season)
      << QStringLiteral(" (32,%1,1,'LIGA','Regular league',3,20,'0',0,0,1,'00:00:30',0,'00:00:00','15;15',240,120,1),\n")
             .arg(season)
      << QStringLiteral(" (33,%1,2,'INL','Inline league',2,25,'0',0,0,1,'00:01:00',0,'00:10:00','10',90,45,2);\n")
             .arg(season);
    s << QStringLiteral("INSERT INTO address VALUES (70,'Ålvik'),(71,'Côte-Blanche'),(72,'Nordmoos'),(73,'Lugaresi');\n");
    s << "INSERT INTO v2_rinks VALUES (21,70),(22,71),(23,72),(24,73);\n";
    s << "INSERT INTO v2_teams VALUES (201,21),(202,22),(203,23),(204,24),(99,21);\n";
    s << "INSERT INTO v2_leagues_teams VALUES ";
    QStringList teams;
    for (const Club& club : clubs()) {
        teams << QStringLiteral("(%1,%2,31,%3)").arg(club.leagueTeam).arg(club.number).arg(quoted(club.name));
        teams << QStringLiteral("(%1,%2,32,%3)").arg(club.leagueTeam + 10).arg(club.number).arg(quoted(club.name));
    }
    s << teams.join(QLatin1Char(',')) << ";\n";

    QStringList members;
    QStringList memberships;
    int pictureSeed = 0;
    for (const Club& club : clubs()) {
        // 12 players, a coach, an assistant coach and two licences not on
        // the member list (for the refreshes).
        for (int i = 0; i < 16; ++i) {
            const int lic = license(club, i);
            const bool official = i == 12 || i == 13;
            const QString dob = official ? QStringLiteral("'1975-%1-12'").arg(i - 3, 2, 10, QChar('0'))
                                         : QStringLiteral("'%1-%2-%3'")
                                               .arg(2000 + i % 8)
                                               .arg(1 + i % 12, 2, 10, QChar('0'))
                                               .arg(1 + (i * 7) % 27, 2, 10, QChar('0'));
            const QString photo = i % 3 == 0 ? picture(++pictureSeed) : QStringLiteral("NULL");
            members << QStringLiteral("(%1,%2,%3,%4,%5,%6,%7,NULL,NULL,NULL)")
                           .arg(lic)
                           .arg(dob)
                           .arg(i % 4 == 1 ? 0 : 1)
                           .arg(quoted(club.lastNames[i]), quoted(club.firstNames[i]), photo)
                           .arg(club.number);
            memberships << QStringLiteral("(%1,'%2',%3,%4,%5,NULL,NULL)")
                               .arg(lic)
                               .arg(official ? "COA" : "PLR")
                               .arg(club.number)
                               .arg(season)
                               .arg(joined);
        }
    }
    // Referees, linesmen, supervisor, scorer, timekeeper and the unlock
    // person, all of the federation's own club.
    const QList<QPair<QString, QString>> officials = {
        {QStringLiteral("Schiedsrichter"), QStringLiteral("Renée")}, {QStringLiteral("Arbitre"), QStringLiteral("Jérémie")},
        {QStringLiteral("Linienrichter"), QStringLiteral("Ömer")},  {QStringLiteral("Juge-de-Ligne"), QStringLiteral("Noël")},
        {QStringLiteral("Aufseher"), QStringLiteral("Käthi")},      {QStringLiteral("Schreiber"), QStringLiteral("Sébastien")},
        {QStringLiteral("Zeitnehmer"), QStringLiteral("Zoé")},      {QStringLiteral("Strafbank"), QStringLiteral("Pál")},
        {QStringLiteral("Entsperr"), QStringLiteral("Ueli")}};
    for (int i = 0; i < officials.size(); ++i) {
        const int lic = 990001 + i;
        members << QStringLiteral("(%1,'1980-0%2-15',%3,%4,%5,%6,99,NULL,NULL,NULL)")
                       .arg(lic)
                       .arg(1 + i)
                       .arg(i % 2)
                       .arg(quoted(officials[i].first), quoted(officials[i].second),
                            i < 2 ? picture(++pictureSeed) : QStringLiteral("NULL"));
        memberships << QStringLiteral("(%1,'%2',99,%3,%4,NULL,NULL)")
                           .arg(lic)
                           .arg(i < 5 ? "REF" : "OFF")
                           .arg(season)
                           .arg(joined);
    }
    s << "INSERT INTO Members VALUES\n " << members.join(QStringLiteral(",\n ")) << ";\n";
    s << "INSERT INTO v3_memberships (Lic,`Function`,ClubId,season,MembershipDate3,ExtraTeam1,ExtraTeam2) VALUES\n "
      << memberships.join(QStringLiteral(",\n ")) << ";\n";

    for (const DemoGame& game : games()) {
        const Club& home = clubs()[game.home];
        const Club& visit = clubs()[game.visit];
        const int offset = game.league == 31 ? 0 : 10;
        const QStringList officialParts = game.officials.split(QLatin1Char('|'));
        s << "INSERT INTO v2_cal (sport,datum,season,nr,cat,home,visit,TeamHome,TeamVisit,venue,`end`,"
          << officialParts[0] << (game.started ? ",GameStart" : "") << ") VALUES (1,'" << day << " "
          << game.time.toString(QStringLiteral("hh:mm:00")) << "'," << season << "," << game.number << ",'"
          << game.leagueName << "'," << home.leagueTeam + offset << "," << visit.leagueTeam + offset << ",'"
          << memberList(home) << "','" << memberList(visit) << "'," << 21 + game.home << ",'',"
          << officialParts[1] << (game.started ? QStringLiteral(",'%1'").arg(game.time.toString("hh:mm:00")) : "")
          << ");\n";
        if (!game.started)
            continue;
        // A started game: both coaches have signed, two goals, a penalty and
        // the starting goalies; one row was never marked by the program.
        const QString head = QStringLiteral("(1,%1,%2,'%3',").arg(season).arg(game.number).arg(game.leagueName);
        s << "INSERT INTO v4_Tavlon (Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time,Licence_A,Licence_B,TavlonId) "
             "VALUES\n"
          << " " << head << "1,3,'GOIN','00:00:00'," << license(home, 0) << ",NULL,1),\n"
          << " " << head << "2,3,'GOIN','00:00:00'," << license(visit, 0) << ",NULL,2),\n"
          << " " << head << "1,1,'EQ','00:04:12'," << license(home, 6) << "," << license(home, 7) << ",3),\n"
          << " " << head << "2,1,'PP1','00:13:40'," << license(visit, 8) << ",NULL,5),\n"
          << " " << head << "NULL,5,'COCA','" << game.time.addSecs(-900).toString("hh:mm:00") << "',"
          << license(home, 12) << ",NULL,6),\n"
          << " " << head << "NULL,5,'COCB','" << game.time.addSecs(-840).toString("hh:mm:00") << "',"
          << license(visit, 12) << ",NULL,NULL);\n";
        s << "INSERT INTO v4_Tavlon (Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time,Time_In,Time_Out,Licence_A,"
             "Duration,TavlonId) VALUES\n"
          << " " << head << "1,2,'HOOK','00:12:30','00:12:30','00:14:30'," << license(home, 3) << ",2,4);\n";
    }
}

// The demo's own settings file, and a federation that holds the demo games.
bool isDemo()
{
    QFile file(InstallSettings::path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return QString::fromUtf8(file.readLine()).trimmed() == demoMark;
}

// A game's state as the calendar holds it: ended once its end is written.
QString state(const QVariant& start, const QVariant& end, const QString& endType)
{
    if (!end.isNull() || !endType.isEmpty())
        return QStringLiteral(", ended");
    return start.isNull() ? QString() : QStringLiteral(", already started");
}

int info()
{
    if (!isDemo())
        return 0;
    const int season = seasonOf(ClockSource::now().date());
    RemoteDatabase* remote = RemoteDatabase::fromInstallSettings(nullptr);
    const QString connection = remote->getConnectionName();
    QTextStream& s = out();
    try {
        remote->open();
        Query query(remote);
        if (!query.execText(QStringLiteral(
                "SELECT c.nr, h.name, v.name, c.datum, c.cat, h.team_id, v.team_id, c.GameStart, c.GameEnd, c.`end` "
                "FROM v2_cal c "
                "JOIN v2_leagues_teams h ON h.id=c.home JOIN v2_leagues_teams v ON v.id=c.visit "
                "WHERE c.nr BETWEEN 1001 AND 1003 AND c.season=") + QString::number(season)
                + QStringLiteral(" ORDER BY c.nr")))
            throw DatabaseException(query.errorText(), 0);
        s << "Demo games (season " << season << "); open them with File > Open, synchronised:\n";
        while (query.next()) {
            const int number = query.value(0).toInt();
            const QDateTime datum = query.value(3).toDateTime();
            s << "\n  game " << number << ": " << query.value(1).toString() << " - " << query.value(2).toString()
              << ", " << datum.toString(QStringLiteral("yyyy-MM-dd hh:mm")) << ", league " << query.value(4).toString()
              << state(query.value(7), query.value(8), query.value(9).toString()) << "\n";
            s << "    access code: " << accessCodeFromTime(number, datum) << "\n";
            const char* slotCodes[] = {"COCA", "COCB", "SCOF", "REFA", "REFB", "SUPA"};
            s << "    signature PINs:";
            for (int slot = 0; slot < 6; ++slot)
                s << " " << slotCodes[slot] << " "
                  << slotPin(slot, number, season, query.value(5).toInt(), query.value(6).toInt());
            s << "\n";
        }
        s << "\n  unlock: licence " << unlockLicense << "; its code of the moment: "
          << "scripts/demo unlock\n";
        s << "  clubs for a local game's licence refresh: 201, 202, 203, 204\n";
    } catch (const Exceptions& error) {
        QTextStream(stderr) << "demoinfo: " << error.message << "\n";
    }
    s.flush();
    delete remote;
    QSqlDatabase::removeDatabase(connection);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.value(1);
    try {
        if (command == QLatin1String("season")) {
            out() << seasonOf(ClockSource::now().date()) << "\n";
        } else if (command == QLatin1String("seed")) {
            seed();
        } else if (command == QLatin1String("info")) {
            return info();
        } else if (command == QLatin1String("unlock")) {
            if (isDemo())
                out() << "licence " << unlockLicense << ", unlock code " << unlockCode(unlockLicense, unlockClub)
                      << "\n";
        } else {
            QTextStream(stderr) << "usage: demoinfo season|seed|info|unlock\n";
            return 2;
        }
    } catch (const Exceptions& error) {
        QTextStream(stderr) << "demoinfo: " << error.message << "\n";
        return 1;
    }
    out().flush();
    return 0;
}
