-- The federation's tables as far as the program reads and writes them.
-- Columns the program never names (surrogate ids) are kept minimal.
-- Types follow the local game and settings files where those name them.

CREATE TABLE `v2_cal` (
  `id`            INT NOT NULL AUTO_INCREMENT,
  `sport`         INT(1)  NOT NULL DEFAULT 1,
  `datum`         DATETIME NOT NULL,
  `season`        INT(4)  NOT NULL,
  `nr`            INT(5)  NOT NULL,
  `cat`           VARCHAR(5) NOT NULL DEFAULT '',
  `home`          INT NOT NULL,
  `visit`         INT NOT NULL,
  `TeamHome`      VARCHAR(512) NULL DEFAULT NULL,
  `TeamVisit`     VARCHAR(512) NULL DEFAULT NULL,
  `venue`         INT NOT NULL,
  `ScoreH_P1`     INT(2) NULL DEFAULT 0,
  `ScoreH_P2`     INT(2) NULL DEFAULT 0,
  `ScoreH_P3`     INT(2) NULL DEFAULT 0,
  `ScoreH_P4`     INT(2) NULL DEFAULT 0,
  `score_home`    TINYINT(2) NULL DEFAULT 0,
  `ScoreV_P1`     INT(2) NULL DEFAULT 0,
  `ScoreV_P2`     INT(2) NULL DEFAULT 0,
  `ScoreV_P3`     INT(2) NULL DEFAULT 0,
  `ScoreV_P4`     INT(2) NULL DEFAULT 0,
  `score_visit`   TINYINT(2) NULL DEFAULT 0,
  `end`           CHAR(1) NOT NULL DEFAULT '',
  `spectators`    INT(11) NULL DEFAULT 0,
  `GameStart`     TIME NULL DEFAULT NULL,
  `GameEnd`       TIME NULL DEFAULT NULL,
  `RefereeA`      INT(11) NULL DEFAULT NULL,
  `RefereeB`      INT(11) NULL DEFAULT NULL,
  `LinesmanA`     INT(11) NULL DEFAULT NULL,
  `LinesmanB`     INT(11) NULL DEFAULT NULL,
  `GoalJudgeA`    INT(11) NULL DEFAULT NULL,
  `GoalJudgeB`    INT(11) NULL DEFAULT NULL,
  `SupervisorA`   INT(11) NULL DEFAULT NULL,
  `SupervisorB`   INT(11) NULL DEFAULT NULL,
  `OfficialScorer` INT(11) NULL DEFAULT NULL,
  `TimeKeeper`    INT(11) NULL DEFAULT NULL,
  `PenaltyOfficialA` INT(11) NULL DEFAULT NULL,
  `PenaltyOfficialB` INT(11) NULL DEFAULT NULL,
  `HeartBeat`     DATETIME NULL DEFAULT NULL,
  `Tavlon`        LONGBLOB NULL DEFAULT NULL,     -- the PDF game sheet
  `TavlonPublication`    DATETIME NULL DEFAULT NULL,
  `TavlonPublicationLic` INT(11) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `game` (`nr`, `season`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `v2_leagues_teams` (
  `id`        INT NOT NULL,
  `team_id`   INT(3) NOT NULL DEFAULT 0,          -- club number
  `league_id` INT(3) NOT NULL DEFAULT 0,
  `name`      VARCHAR(30) NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `v2_rinks` (
  `id`  INT NOT NULL,
  `aid` INT NOT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `address` (
  `aid`  INT NOT NULL,
  `city` VARCHAR(255) NOT NULL,
  PRIMARY KEY (`aid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `v2_teams` (
  `id`      INT NOT NULL,                         -- club number
  `rink_id` INT NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rink` (`rink_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `v3_memberships` (
  `id`              INT NOT NULL AUTO_INCREMENT,
  `Lic`             INT(11) NOT NULL,
  `Function`        VARCHAR(10) NOT NULL,
  `ClubId`          INT(3) NOT NULL,
  `season`          INT(4) NOT NULL,
  `MembershipDate3` DATE NULL DEFAULT NULL,
  `ExtraTeam1`      INT NULL DEFAULT NULL,
  `ExtraTeam2`      INT NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `lic` (`Lic`),
  KEY `season_club` (`season`, `ClubId`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Members` (
  `LicenceNumber`   INT(11) NOT NULL,
  `DOB`             DATE NOT NULL,
  `Sex`             TINYINT(1) NOT NULL DEFAULT 1,
  `Lastname`        VARCHAR(63) NULL DEFAULT NULL,
  `FirstName`       VARCHAR(63) NULL DEFAULT NULL,
  `PassportPicture` MEDIUMBLOB NULL DEFAULT NULL,
  `Club`            INT NULL DEFAULT NULL,
  `ClubLoan`        INT NULL DEFAULT NULL,
  `ILClub`          INT NULL DEFAULT NULL,
  `ILClubLoan`      INT NULL DEFAULT NULL,
  PRIMARY KEY (`LicenceNumber`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `v4_Tavlon` (
  `SheetId`    INT NOT NULL AUTO_INCREMENT,
  `Sport`      INT(1) NOT NULL DEFAULT 1,
  `Season`     INT(4) NOT NULL,
  `GameNumber` INT(5) NOT NULL,
  `Comp`       VARCHAR(5) NULL DEFAULT NULL,
  `Team`       INT(1) NULL DEFAULT NULL,
  `Tab`        INT(1) NOT NULL,
  `CodeId`     VARCHAR(5) NULL DEFAULT NULL,
  `Time`       TIME NULL DEFAULT NULL,
  `Time_In`    TIME NULL DEFAULT NULL,
  `Time_Out`   TIME NULL DEFAULT NULL,
  `Licence_A`  INT(11) NULL DEFAULT NULL,
  `Licence_B`  INT(11) NULL DEFAULT NULL,
  `Licence_C`  INT(11) NULL DEFAULT NULL,
  `Duration`   DECIMAL(3) NULL DEFAULT NULL,
  `TavlonId`   BIGINT NULL DEFAULT NULL,          -- the local row id of the sheet row
  PRIMARY KEY (`SheetId`),
  KEY `game` (`Season`, `GameNumber`),
  KEY `tavlon` (`Season`, `GameNumber`, `TavlonId`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `v2_leagues` (
  `id`             INT(3) NOT NULL,
  `season`         INT(4) NOT NULL,
  `Sport`          INT(1) NOT NULL DEFAULT 1,
  `name_short`     VARCHAR(5) NOT NULL DEFAULT '',
  `info`           TEXT NULL,
  `PeriodsPlayed`  INT(1) NOT NULL DEFAULT 3,
  `MinPerPeriod`   INT(2) NOT NULL DEFAULT 20,
  `overtime_rule`  CHAR(1) NULL DEFAULT '0',
  `duration`       INT(3) NOT NULL DEFAULT 120,
  `GoalLimit`      INT(3) NULL DEFAULT 0,
  `TimeOuts`       INT(1) NOT NULL,
  `TimeOut`        TIME NOT NULL,
  `PenaltyShots`   INT(1) NOT NULL DEFAULT 0,
  `TimeInterval`   TIME NOT NULL,
  `PeriodRestTime` VARCHAR(20) NOT NULL,
  `ClubCostRefA`   INT(3) NULL DEFAULT 0,
  `ClubCostLinA`   INT(3) NULL DEFAULT 0,
  `Template`       INT(1) NULL DEFAULT 1,
  PRIMARY KEY (`id`),
  KEY `season` (`season`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `v3_vars` (
  `id` VARCHAR(40) NOT NULL,
  `v1` VARCHAR(255) NULL DEFAULT NULL,
  `v2` VARCHAR(255) NULL DEFAULT NULL,
  `v3` VARCHAR(255) NULL DEFAULT NULL,
  `v4` VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  -- A covering index by value, as a server may well have: with it the server
  -- is free to hand rows back in value order instead of id order.
  KEY `byvalue` (`v3`, `v2`, `v4`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
