#ifndef ERRORCODES_H
#define ERRORCODES_H

// The codes of Exceptions that callers tell apart; every other error has
// ErrorCode::General.
namespace ErrorCode {
// Nothing particular: the message says it all.
constexpr int General = 0;
// A place of the game sheet is full.
constexpr int PlaceFull = 1;
// The prefixes of the team-member codes can't be read from the settings file.
constexpr int TeamCodesUnreadable = 22;
// The same goalie given as leaving and entering.
constexpr int SameGoalie = 40;
// A list couldn't be refreshed from the federation.
constexpr int RefreshFailed = 44;
// The federation returned nothing for a refresh of a list.
constexpr int NothingToRefresh = 45;
// No connection: a statement on a closed connection, or a federation that
// can't be reached for the league synchronisation.
constexpr int NoConnection = 66;
// A game file that is damaged, holds no game or can't be written: the
// message names the file and says which.
constexpr int GameFileRefused = 77;
// A downloaded game opened without synchronisation.
constexpr int NeedsSynchronization = 88;
// The requested game wasn't found with its access code.
constexpr int GameNotFound = 99;
// A connection couldn't be opened.
constexpr int CannotOpen = 100;
// A captain or assistant rule stopped the adding of a player.
constexpr int CaptainRule = 401;
constexpr int AssistantRule = 402;
// Notice: the player was added, but without captain or assistant status.
constexpr int AddedWithoutStatus = 666;
}

#endif // ERRORCODES_H
