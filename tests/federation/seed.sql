-- One game of season 2425 between clubs 101 and 102, the leagues of three
-- seasons, the penalty and team-member codes and the latest version text.

INSERT INTO v2_leagues_teams VALUES (11,101,7,'Home Team'),(12,102,7,'Visitors');
INSERT INTO address VALUES (50,'Testtown'),(60,'Otherville');
INSERT INTO v2_rinks VALUES (5,50),(6,60);
INSERT INTO v2_teams VALUES (101,5),(102,6),(103,5);

INSERT INTO v2_cal (sport,datum,season,nr,cat,home,visit,TeamHome,TeamVisit,venue,RefereeA,RefereeB,OfficialScorer)
 VALUES (1,'2024-10-05 19:30:00',2425,1234,'NLA',11,12,
 'A0100001CS,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,Z0000000S,D000003,Z00000,Z00000,Z00000,Z00000,Z00000,Z00000,Z00000',
 NULL,5,900001,900002,900010);

INSERT INTO Members VALUES
 (1,'2000-01-02',1,'Muster','Max',NULL,101,NULL,NULL,NULL),
 (3,'1970-03-04',1,'Coach','Carl',NULL,101,NULL,NULL,NULL),
 (4,'2001-05-06',0,'Lent','Lea',NULL,104,102,NULL,NULL),
 (6,'2002-07-08',1,'Visit','Vic',NULL,102,NULL,NULL,NULL),
 (900001,'1980-01-01',1,'Ref','One',NULL,NULL,NULL,NULL,NULL),
 (900002,'1981-01-01',1,'Ref','Two',NULL,NULL,NULL,NULL,NULL),
 (900010,'1990-01-01',0,'Scorer','Sue',NULL,103,NULL,NULL,NULL),
 (5,'1999-01-01',1,'Other','Club',NULL,105,NULL,NULL,NULL);

INSERT INTO v3_memberships (Lic,`Function`,ClubId,season,MembershipDate3,ExtraTeam1,ExtraTeam2) VALUES
 (1,'PLR',101,2425,'2024-08-01',NULL,NULL),
 (3,'COA',101,2425,'2024-08-01',NULL,NULL),
 (4,'PLR',102,2425,'2024-08-01',NULL,NULL),
 (6,'PLR',102,2425,'2024-08-01',NULL,NULL),
 (900001,'REF',99,2425,'2024-08-01',NULL,NULL),
 (900002,'CRF',98,2425,'2024-08-01',NULL,NULL),
 (900010,'OFF',103,2425,'2024-08-01',NULL,NULL),
 (5,'PLR',105,2425,'2024-08-01',NULL,NULL),
 (1,'TRANSFER',101,2425,'2024-08-01',NULL,NULL);

INSERT INTO v4_Tavlon (Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time,Licence_A,TavlonId) VALUES
 (1,2425,1234,'NLA',1,1,'EQ','00:05:10',1,7),
 (1,2425,1234,'NLA',2,4,'TOUT','00:30:00',NULL,NULL);

-- Leagues: three of season 2425 (one inline, one without info), one each of
-- the seasons before and after.
INSERT INTO v2_leagues (id,season,Sport,name_short,info,PeriodsPlayed,MinPerPeriod,overtime_rule,duration,GoalLimit,TimeOuts,TimeOut,PenaltyShots,TimeInterval,PeriodRestTime,ClubCostRefA,ClubCostLinA,Template) VALUES
 (7,2425,1,'NLA','Top league\\nice',3,20,'1',5,0,1,'00:00:30',1,'00:00:00','15;15',100,50,1),
 (8,2425,2,'INL','Inline league',2,25,'0',0,10,1,'00:01:00',0,'00:10:00','10',60,30,2),
 (9,2425,1,'U20',NULL,3,15,'0',0,0,1,'00:00:30',0,'00:00:00','15;15',80,40,1),
 (3,2324,1,'NLA','old',3,20,'1',5,0,1,'00:00:30',1,'00:00:00','15;15',100,50,1),
 (12,2526,1,'NLA','next',3,20,'1',5,0,1,'00:00:30',1,'00:00:00','15;15',100,50,1);

INSERT INTO v3_vars (id,v1,v2,v3,v4) VALUES
 ('TAVLONVERSION','1.3.0.2',NULL,NULL,NULL),
 ('PENCAT01',NULL,'HOOK','Hooking',NULL),
 ('PENCAT02',NULL,'---','x',NULL),
 ('PENCAT03',NULL,'','y',NULL),
 ('PENCAT04',NULL,'TRIP','--- Empty ---',NULL),
 ('PENCAT05',NULL,'MAPN','Match Penalty',NULL),
 ('PENCAT06',NULL,'GAMI','Game Misconduct',NULL),
 ('PENCAT07',NULL,'SLASH','Slashing',NULL),
 ('PENCAT08',NULL,'HOOK','Hooking twice',NULL),
 ('PENCAT09',NULL,'ROUGH','Roughing',NULL),
-- Team-member codes: the id order gives the person types 0 to 17; the code
-- order is a different one on purpose.
 ('GMPASSPAR00',NULL,'Goalie','GK','A'),
 ('GMPASSPAR01',NULL,'Defence','DF','B'),
 ('GMPASSPAR02',NULL,'Forward','FW','C'),
 ('GMPASSPAR03',NULL,'Coach','CO','D'),
 ('GMPASSPAR04',NULL,'Assistant Coach','AC','E'),
 ('GMPASSPAR05',NULL,'Team Manager','TM','F'),
 ('GMPASSPAR06',NULL,'Team Doctor','DR','G'),
 ('GMPASSPAR07',NULL,'Physiotherapist','PT','H'),
 ('GMPASSPAR08',NULL,'Equipment Manager','EM','I'),
 ('GMPASSPAR09',NULL,'Team Official','TO','J'),
 ('GMPASSPAR10',NULL,'Team Leader','TL','K'),
 ('GMPASSPAR11',NULL,'Timekeeper','TK','L'),
 ('GMPASSPAR12',NULL,'Official Scorer','OS','M'),
 ('GMPASSPAR13',NULL,'Penalty Timekeeper','PK','N'),
 ('GMPASSPAR14',NULL,'Supervisor','SV','O'),
 ('GMPASSPAR15',NULL,'Linesman','LM','P'),
 ('GMPASSPAR16',NULL,'Goal Judge','GJ','Q'),
 ('GMPASSPAR17',NULL,'Referee','RF','R'),
 ('GMPASSPAR18',NULL,'Unused','','S');
