/*
 * Checks the person classes through their constructors, setters and texts: name tidying, licence
 * and shirt number limits, identifiers written and read back, captain and assistant marks, and the
 * age category. Most rules are tables: a slot ending in _data fills rows, and Qt Test runs the
 * slot of the same name once per row. Refused input is caught as an exception, whose message and
 * code are then compared. The clock is fixed around every test, so ages do not depend on the day
 * of the run.
 */
#include "official.h"
#include "clocksource.h"
#include "personexception.h"
#include "player.h"
#include "playerexception.h"
#include "referee.h"
#include "teammember.h"

#include <QBuffer>
#include <QPixmap>
#include "expect.h"

#include <QtTest>

// Runs a statement that must throw E and returns the error.
class PersonsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row. It also
    // undoes the day that an earlier row of category() has set.
    void init()
    {
        ClockSource::setFixedNow(QDateTime(QDate(2023, 3, 1), QTime(19, 30)));
    }

    // Runs after a failed row too, because a failing QCOMPARE only returns from the test function.
    // No fixed day outlives the test that set it.
    void cleanup()
    {
        ClockSource::setFixedNow(QDateTime());
    }

    void normalizeName_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("mixed case") << "mÜLLER" << "Müller";
        // Only the ends are trimmed; the double blank inside stays. Each word longer than one
        // letter gets a capital and small letters, while the single "a" is kept as typed.
        QTest::newRow("ends, double blank, one letter")
            << "  van  der a BERG " << "Van  Der a Berg";
        // Words end at blanks, not at hyphens, so the second half of a double name becomes small.
        QTest::newRow("hyphen is one word") << "jean-PIERRE" << "Jean-pierre";
        QTest::newRow("one letter stays") << "x" << "x";
        // Trimming covers other white space as well as blanks.
        QTest::newRow("tab at the end") << "anna\t" << "Anna";
    }

    void normalizeName()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Person::normalizeName(input), expected);
    }

    // The constructor must apply the same name tidying as normalizeName and the same licence check
    // as the setter, so that no person exists with a licence below 1.
    void constructorNormalisesAndChecksLicence()
    {
        const Person p(Person::Coach, 4711, " SMITH ", "john");
        QCOMPARE(p.lastName, QString("Smith"));
        QCOMPARE(p.firstName, QString("John"));
        // The number behind Person::Coach is pinned because identifiers are computed from it: type
        // 3 becomes the letter D.
        QCOMPARE(p.type, 3);
        QCOMPARE(p.licenseNumber, 4711);
        QVERIFY(!p.photo);

        // Zero and a negative number stand for the two sides of the rule "greater than 0".
        for (int bad : {0, -5}) {
            const PersonException e = expectThrow<PersonException>([bad] { Person(1, bad, "A", "B"); });
            QCOMPARE(e.message, QString("The license number of this person is not valid!"));
            QCOMPARE(e.code, 0);
        }
        // The setter has to check before it assigns: after the refused 0 the person still holds
        // 12.
        Person q(1, 12, "A", "B");
        expectThrow<PersonException>([&q] { q.setLicenseNumber(0); });
        QCOMPARE(q.licenseNumber, 12);
    }

    // The short name is the family name, a blank and the initial with a dot, leaving out what is
    // missing. The full name joins both parts with a blank whatever they hold, so two empty names
    // still give one blank.
    void names_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("fullName");
        QTest::newRow("both") << "Meier" << "Peter" << "Meier P." << "Meier Peter";
        // Here the two forms differ: the short name drops the blank before the initial, the full
        // name keeps it in front.
        QTest::newRow("no family name") << "" << "Peter" << "P." << " Peter";
        QTest::newRow("no given name") << "Meier" << "" << "Meier " << "Meier ";
        QTest::newRow("none") << "" << "" << "" << " ";
    }

    // The names in the rows are already in tidied form, so the constructor's normalisation leaves
    // them alone and only the joining is tested.
    void names()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, shortName);
        QFETCH(QString, fullName);
        const Person p(0, 1, last, first);
        QCOMPARE(p.getShortName(), shortName);
        QCOMPARE(p.getFullName(), fullName);
    }

    // Two persons are equal when their licences are, whatever their class, type or name. Code that
    // searches for a person with == therefore finds whoever holds the licence.
    void equalityByLicenceOnly()
    {
        const Player player(Person::Forward, 4711, 7, true, "Meier", "Peter");
        const Referee referee(17, 4711, "Other", "Name");
        // Same names as the player but licence 4712 instead of 4711: the names must not make them
        // equal.
        const Official official(12, 4712, "Meier", "Peter");
        QVERIFY(player == referee);
        // The comparison is repeated with the sides exchanged, since the operands have different
        // static types and equality has to be symmetric.
        QVERIFY(referee == player);
        QVERIFY(!(player != referee));
        QVERIFY(player != official);
        QCOMPARE(official.type, 12);
        // The classes of the game side do not look at the type.
        const Official odd(2, 5, "A", "B");
        QCOMPARE(odd.type, 2);
    }

    // A person owns the pixmap it is given as a pointer: it frees the old one on replacement and
    // the last one when it is destroyed. Callers must pass a heap object and must not delete it
    // afterwards.
    void photoOwnership()
    {
        Person p(1, 1, "A", "B");
        QPixmap source(4, 3);
        source.fill(Qt::red);
        QByteArray png;
        // The picture is encoded as PNG in memory, so that the byte array overload gets real data
        // to decode without a file on disk.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(source.save(&buffer, "PNG"));
        p.setPhoto(png);
        QVERIFY(p.photo);
        QCOMPARE(p.photo->size(), QSize(4, 3));
        p.setPhoto(QByteArray("not a picture"));
        // Bytes that can't be decoded leave a pixmap object that is null inside, not a null
        // pointer. Whoever shows a photo has to test both photo and photo->isNull().
        QVERIFY(p.photo && p.photo->isNull());
        p.setPhoto(new QPixmap(2, 2));
        QCOMPARE(p.photo->size(), QSize(2, 2));
        // Without a check for the same pointer the setter would delete the picture and then keep
        // the dangling address.
        p.setPhoto(p.photo); // the same picture again stays alive
        QCOMPARE(p.photo->size(), QSize(2, 2));
        // The cast names the pointer overload. A null pointer removes the photo altogether, unlike
        // the undecodable bytes above.
        p.setPhoto(static_cast<QPixmap*>(nullptr));
        QVERIFY(!p.photo);
        p.setPhoto(new QPixmap(1, 1)); // freed with the person
    }

    // The first letter is 'A' plus the type, so 3 gives D and 10 gives K. The licence follows with
    // zeros up to six digits; a player has the two-digit shirt number before it and the status
    // letter after it. Number 0 marks the rows for a plain team member.
    void identifiers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("license");
        QTest::addColumn<int>("number");
        QTest::addColumn<QChar>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("coach") << 3 << 4711 << 0 << QChar() << "D004711";
        QTest::newRow("last official place") << 10 << 1 << 0 << QChar() << "K000001";
        // Six digits are a minimum width: a longer licence is written in full and the text grows
        // to eight characters.
        QTest::newRow("seven-digit licence") << 4 << 1234567 << 0 << QChar() << "E1234567";
        QTest::newRow("captain forward") << 2 << 4711 << 7 << QChar('C') << "C07004711C";
        QTest::newRow("assistant defender") << 1 << 4711 << 23 << QChar('A') << "B23004711A";
        // A status other than C or A ends up as S, the letter of a player without a rank.
        QTest::newRow("plain goalie") << 0 << 4711 << 1 << QChar('x') << "A01004711S";
    }

    void identifiers()
    {
        QFETCH(int, type);
        QFETCH(int, license);
        QFETCH(int, number);
        QFETCH(QChar, status);
        QFETCH(QString, expected);
        // 0 is free to select the plain member, because a Player refuses it as a shirt number.
        if (number == 0) {
            const TeamMember m(type, license, "A", "B");
            QCOMPARE(m.number, 0);
            QCOMPARE(m.getIdentifier(), expected);
            return;
        }
        Player p(type, license, number, false, "A", "B");
        p.setStatus(status);
        // Calling through the base reference fails the test if getIdentifier is no longer virtual,
        // which a call on the Player itself would not show.
        const TeamMember& asMember = p;
        QCOMPARE(asMember.getIdentifier(), expected); // the player's own text wins
    }

    // The reverse of the seven-character identifier: the first letter minus 'A' is the type and
    // the remaining six characters are the licence. The length has to be exactly seven.
    void parseLicenseText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("license");
        QTest::addColumn<QString>("error");
        QTest::newRow("coach") << "D004711" << 3 << 4711 << "";
        // Z is 90 and A is 65, which gives type 25. A team member takes it although the
        // application's roles do not reach that far.
        QTest::newRow("type not checked") << "Z000012" << 25 << 12 << "";
        // The euro sign has no Latin-1 form and converts to 0, so the type is 0 - 65 = -65.
        QTest::newRow("non-Latin-1 letter") << QString(QChar(0x20AC)) + "000012" << -65 << 12 << "";
        // 0xE9 is 233, which reads as -23 in a signed char; -23 - 65 = -88. The row relies on a
        // platform where char is signed.
        QTest::newRow("Latin-1 high letter is signed") << QString(QChar(0xE9)) + "000012" << -88 << 12 << "";
        QTest::newRow("six characters") << "D00471" << 0 << 0 << "Not enough data is given!";
        QTest::newRow("eight characters") << "D0047110" << 0 << 0 << "Not enough data is given!";
        QTest::newRow("zero licence") << "D000000" << 0 << 0 << "The license number of this person is not valid!";
        // Text that is no number converts to 0, so it is refused by the licence check and not by a
        // message of its own.
        QTest::newRow("no number") << "Dabcdef" << 0 << 0 << "The license number of this person is not valid!";
    }

    void parseLicenseText()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(int, license);
        QFETCH(QString, error);
        if (!error.isEmpty()) {
            const PersonException e = expectThrow<PersonException>([&text] { TeamMember(text, "a", "b"); });
            QCOMPARE(e.message, error);
            QCOMPARE(e.code, 0);
            return;
        }
        const TeamMember m(text, "  mEIER ", "hans");
        QCOMPARE(m.type, type);
        QCOMPARE(m.licenseNumber, license);
        QCOMPARE(m.number, 0);
        QCOMPARE(m.lastName, QString("Meier"));
        QCOMPARE(m.firstName, QString("Hans"));
        QVERIFY(!m.photo);
    }

    // Ten characters: type letter, two digits of shirt number, six of licence, status letter.
    // "C07004711A" reads as type 2, number 7, licence 4711, assistant.
    void parsePlayerIdentifier_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("license");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("error");
        // Type and shirt number faults arrive as PlayerException, length and licence faults as
        // PersonException; the column tells which class to catch.
        QTest::addColumn<bool>("playerError");
        QTest::newRow("assistant forward") << "C07004711A" << 2 << 7 << 4711 << "A" << "" << false;
        QTest::newRow("captain defender") << "B99000001C" << 1 << 99 << 1 << "C" << "" << false;
        QTest::newRow("other status letter") << "A01004711X" << 0 << 1 << 4711 << "S" << "" << false;
        QTest::newRow("coach letter") << "D07004711A" << 0 << 0 << 0 << "" << "The type of the player isn't valid!" << true;
        QTest::newRow("number 0") << "C00004711S" << 0 << 0 << 0 << "" << "The number of this player is not valid!" << true;
        QTest::newRow("licence 0") << "C07000000S" << 0 << 0 << 0 << "" << "The license number of this person is not valid!" << false;
        // This row and the next hold several faults at once and so fix the order of the checks:
        // type, then shirt number, then licence.
        QTest::newRow("type before number") << "D00000000S" << 0 << 0 << 0 << "" << "The type of the player isn't valid!" << true;
        QTest::newRow("number before licence") << "C00000000S" << 0 << 0 << 0 << "" << "The number of this player is not valid!" << true;
        QTest::newRow("nine characters") << "C07004711" << 0 << 0 << 0 << "" << "Not enough data is given!" << false;
        QTest::newRow("eleven characters") << "C070047110S" << 0 << 0 << 0 << "" << "Not enough data is given!" << false;
    }

    void parsePlayerIdentifier()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(int, number);
        QFETCH(int, license);
        QFETCH(QString, status);
        QFETCH(QString, error);
        QFETCH(bool, playerError);
        if (!error.isEmpty()) {
            auto build = [&text] { Player(text, true, "a", "b"); };
            // The conditional needs one type for both branches. Converting to Exceptions gives
            // that, and the message and code are still there to compare.
            const Exceptions e = playerError ? Exceptions(expectThrow<PlayerException>(build))
                                             : Exceptions(expectThrow<PersonException>(build));
            QCOMPARE(e.message, error);
            QCOMPARE(e.code, 0);
            return;
        }
        const Player p(text, true, "müller", "ANNA");
        QCOMPARE(p.type, type);
        QCOMPARE(p.number, number);
        QCOMPARE(p.licenseNumber, license);
        QCOMPARE(p.getStatus(), status);
        QVERIFY(!(p.captain && p.assistant));
        QCOMPARE(p.lastName, QString("Müller"));
        QCOMPARE(p.firstName, QString("Anna"));
        QVERIFY(p.ice);
        QVERIFY(p.sex);
        QVERIFY(p.dateOfBirth.isNull());
        // The identifier is rebuilt from the parsed fields. The last letter comes from the status
        // column, since an unknown one is not kept: "A01004711X" returns as "A01004711S".
        QCOMPARE(p.getIdentifier(), text.left(9) + status);
    }

    // Shirt numbers run from 1 to 99 and player types from 0 to 2. The rows sit on both sides of
    // each limit, and each refused row breaks just one rule.
    void shirtNumberAndTypeRules_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("error");
        QTest::newRow("number 1") << 1 << 2 << "";
        QTest::newRow("number 99") << 99 << 2 << "";
        QTest::newRow("number 0") << 0 << 2 << "The number of this player is not valid!";
        QTest::newRow("number 100") << 100 << 2 << "The number of this player is not valid!";
        QTest::newRow("type -1") << 5 << -1 << "The type of the player isn't valid!";
        QTest::newRow("type 3") << 5 << 3 << "The type of the player isn't valid!";
    }

    void shirtNumberAndTypeRules()
    {
        QFETCH(int, number);
        QFETCH(int, type);
        QFETCH(QString, error);
        if (error.isEmpty()) {
            const Player p(type, 10, number, false, "A", "B");
            QCOMPARE(p.number, number);
            return;
        }
        const PlayerException e =
            expectThrow<PlayerException>([&] { Player(type, 10, number, false, "A", "B"); });
        QCOMPARE(e.message, error);
        QCOMPARE(e.code, 0);

        // A refused setter leaves the player as it was.
        Player p(Person::Defense, 10, 5, false, "A", "B");
        // The rows with a bad type all use number 5, which is also the number p has, so any other
        // number means that setNumber is the setter to try.
        expectThrow<PlayerException>([&] {
            if (number != 5)
                p.setNumber(number);
            else
                p.setType(type);
        });
        QCOMPARE(p.number, 5);
        QCOMPARE(p.type, 1);
    }

    // Captain and assistant exclude each other: setStatus sets the flag for its letter and drops
    // the other one. toString adds the letter in brackets only for a player with a rank.
    void statusAndText()
    {
        Player p(Person::Forward, 4711, 7, false, "Meier", "Peter");
        QCOMPARE(p.getStatus(), QString("S"));
        QCOMPARE(p.toString(), QString("Meier Peter"));
        p.setStatus('C');
        QVERIFY(p.captain && !p.assistant);
        QCOMPARE(p.toString(), QString("Meier Peter (C)"));
        p.setStatus('A');
        QVERIFY(!p.captain && p.assistant);
        QCOMPARE(p.toString(), QString("Meier Peter (A)"));
        // An unknown letter is no error. It takes away the A set just before and leaves a player
        // without rank.
        p.setStatus('c'); // case matters
        QVERIFY(!p.captain && !p.assistant);
        p.setStatus('C');
        p.clearStatus();
        QCOMPARE(p.getStatus(), QString("S"));
    }

    // Goalies, players with sex false and those under 18 get 1; a missing, invalid or future date
    // of birth gives 0. From 18 on it is 2 or 3: with ice true, 3 means born before 1975; with ice
    // false, 3 starts at the 21st birthday.
    void category_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ice");
        QTest::addColumn<bool>("sex");
        QTest::addColumn<QDate>("born");
        QTest::addColumn<int>("category");
        const QDate today(2023, 3, 1);
        QTest::newRow("goalie born 1960") << today << 0 << true << true << QDate(1960, 1, 1) << 1;
        // The goalie rule comes before the date check, otherwise this row would give 0.
        QTest::newRow("goalie without date") << today << 0 << false << true << QDate() << 1;
        QTest::newRow("sex false, veteran age") << today << 2 << true << false << QDate(1960, 1, 1) << 1;
        QTest::newRow("no date") << today << 2 << true << true << QDate() << 0;
        QTest::newRow("invalid date") << today << 2 << true << true << QDate(2001, 2, 30) << 0;
        QTest::newRow("born tomorrow") << today << 2 << false << true << today.addDays(1) << 0;
        QTest::newRow("born today") << today << 2 << false << true << today << 1;
        QTest::newRow("ice, 31 Dec 1974") << today << 2 << true << true << QDate(1974, 12, 31) << 3;
        QTest::newRow("ice, 1 Jan 1975") << today << 2 << true << true << QDate(1975, 1, 1) << 2;
        QTest::newRow("ice, 1 Jan 1975 defender") << today << 1 << true << true << QDate(1975, 1, 1) << 2;
        QTest::newRow("no ice, 21 today") << today << 2 << false << true << QDate(2002, 3, 1) << 3;
        QTest::newRow("no ice, 21 tomorrow") << today << 2 << false << true << QDate(2002, 3, 2) << 2;
        // The birthday itself counts: 1 March 2023 less 18 years is 1 March 2005, and a birth on
        // that day is not later.
        QTest::newRow("18 today") << today << 2 << false << true << QDate(2005, 3, 1) << 2;
        QTest::newRow("18 tomorrow") << today << 2 << true << true << QDate(2005, 3, 2) << 1;
        // Today 29 February: the years fall back to 28 February.
        QTest::newRow("today 29 Feb, 18 since 28 Feb") << QDate(2024, 2, 29) << 2 << false << true << QDate(2006, 2, 28) << 2;
        // 29 February 2024 less 18 years falls back to 28 February 2006. A birth on 1 March 2006
        // is later, so the player is still under age.
        QTest::newRow("today 29 Feb, born 1 Mar") << QDate(2024, 2, 29) << 2 << false << true << QDate(2006, 3, 1) << 1;
        QTest::newRow("today 29 Feb, 21 since 28 Feb") << QDate(2024, 2, 29) << 2 << false << true << QDate(2003, 2, 28) << 3;
        // Born 29 February: of age only from 1 March of a common year.
        QTest::newRow("born 29 Feb, on 28 Feb") << QDate(2022, 2, 28) << 2 << false << true << QDate(2004, 2, 29) << 1;
        // 1 March 2022 less 18 years is 1 March 2004, past 29 February. One day earlier the result
        // was 28 February 2004, before the birth.
        QTest::newRow("born 29 Feb, on 1 Mar") << QDate(2022, 3, 1) << 2 << false << true << QDate(2004, 2, 29) << 2;
    }

    void category()
    {
        QFETCH(QDate, today);
        QFETCH(int, type);
        QFETCH(bool, ice);
        QFETCH(bool, sex);
        QFETCH(QDate, born);
        QFETCH(int, category);
        // Replaces the day set by init(). It has to happen before updateCategory, which measures
        // the age from this clock.
        ClockSource::setFixedNow(QDateTime(today, QTime(12, 0)));
        Player p(type, 10, 5, ice, "A", "B");
        // Both fields are written directly, which recalculates nothing; only the updateCategory
        // call below brings category up to date.
        p.dateOfBirth = born;
        p.sex = sex;
        p.updateCategory();
        QCOMPARE(p.category, category);
    }

    // The constructor and setType both recalculate the category, so a player who changes position
    // needs no extra call.
    void categoryFollowsType()
    {
        Player p(Person::Goalie, 10, 5, false, "A", "B");
        QCOMPARE(p.category, 1); // goalie
        Player q(Person::Forward, 11, 6, false, "A", "B");
        QCOMPARE(q.category, 0); // no date of birth yet
        p.dateOfBirth = QDate(1990, 5, 5);
        p.setType(Person::Forward);
        // On the fixed day, 1 March 2023, he is 32, and with ice false everyone from 21 on gets 3.
        // The date assigned two lines above takes effect only through setType.
        QCOMPARE(p.category, 3);
        p.setType(Person::Goalie);
        QCOMPARE(p.category, 1);
    }
};

// Provides the application object that QPixmap needs in photoOwnership.
QTEST_MAIN(PersonsTest)
#include "tst_persons.moc"
