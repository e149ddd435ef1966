/*
 * Checks the small dialog that shows one person's picture, name and license. The tests look up its
 * labels and button by object name, hand over a person with setPerson() and compare what the
 * labels then hold. Pictures are compared pixel by pixel with the person's own photo or with the
 * placeholder file that belongs to the settings' template number. One dialog is also given several
 * people in turn, to show that nothing of the previous person stays behind.
 */
#include "gamepassport.h"
#include "person.h"
#include "settings.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// Makes the encoded bytes that setPhoto() expects, as one plain area of the given colour.
QByteArray pngOf(const QSize& size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Copies what the picture label holds at this moment, so it has to be called after setPerson().
QImage shown(const GamePassport& passport)
{
    return passport.findChild<QLabel*>(QStringLiteral("picture"))->pixmap(Qt::ReturnByValue).toImage();
}
}

class GamePassportTest : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        Settings settings(1);
        GamePassport passport(&settings, nullptr);
        QCOMPARE(passport.windowTitle(), QStringLiteral("Game Passport"));
        QCOMPARE(passport.minimumSize(), QSize(175, 250));
        QCOMPARE(passport.maximumSize(), QSize(176, 257));
        QVERIFY(!(passport.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(!passport.windowIcon().isNull());
        auto* picture = passport.findChild<QLabel*>(QStringLiteral("picture"));
        QCOMPARE(picture->minimumSize(), QSize(150, 150));
        QCOMPARE(picture->maximumSize(), QSize(150, 150));
        // Without a person the call is refused by its return value, not by an exception.
        QVERIFY(!passport.setPerson(nullptr));

        passport.show();
        passport.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        // A dialog's result starts as Rejected, so Accepted can only come from the click. The cast
        // is needed because QCOMPARE wants the same type on both sides and result() returns an
        // int.
        QCOMPARE(passport.result(), int(QDialog::Accepted));
    }

    // A photo shows as it is; without one (or with one that can't be
    // decoded) the placeholder of the league's template shows.
    void picture_data()
    {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QString>("expected");  // "photo" or the placeholder file
        QTest::newRow("photo") << 1 << pngOf(QSize(120, 140), Qt::red) << "photo";
        // A null QByteArray means that picture() never calls setPhoto(). The rows with bytes that
        // aren't an image do call it and must end at the same placeholder.
        QTest::newRow("no photo, template 1") << 1 << QByteArray() << ":/Images/placeholder-1.png";
        QTest::newRow("no photo, template 2") << 2 << QByteArray() << ":/Images/placeholder-2.png";
        QTest::newRow("undecodable photo") << 1 << QByteArray("xx") << ":/Images/placeholder-1.png";
        QTest::newRow("empty photo") << 2 << QByteArray("") << ":/Images/placeholder-2.png";
    }

    void picture()
    {
        QFETCH(int, templateNumber);
        QFETCH(QByteArray, photo);
        QFETCH(QString, expected);
        Settings settings(1);
        // Set before the dialog is built; 1 and 2 lead to placeholder-1.png and placeholder-2.png.
        settings.templateNumber = templateNumber;
        GamePassport passport(&settings, nullptr);
        Person person(17, 4711, QStringLiteral("Smith"), QStringLiteral("John"));
        if (!photo.isNull())
            person.setPhoto(photo);
        QVERIFY(passport.setPerson(&person));
        const QImage want = expected == QLatin1String("photo") ? person.photo->toImage() : QImage(expected);
        // Without this check a missing resource could pass, because two null images compare as
        // equal.
        QVERIFY(!want.isNull());
        // QImage also compares the pixel format, so both sides are brought to one format first.
        QCOMPARE(shown(passport).convertToFormat(QImage::Format_ARGB32), want.convertToFormat(QImage::Format_ARGB32));
    }

    void labels()
    {
        Settings settings(1);
        GamePassport passport(&settings, nullptr);
        auto* name = passport.findChild<QLabel*>(QStringLiteral("name"));
        auto* license = passport.findChild<QLabel*>(QStringLiteral("license"));
        Person first(17, 4711, QStringLiteral("Smith"), QStringLiteral("John"));
        first.setPhoto(pngOf(QSize(100, 100), Qt::blue));
        QVERIFY(passport.setPerson(&first));
        QCOMPARE(name->text(), QStringLiteral("Smith John"));
        QCOMPARE(license->text(), QStringLiteral("License 4711"));

        // Every label follows the next person; a name is never read as markup.
        Person second(17, 12, QString(), QString());
        second.firstName = QStringLiteral("<img src=\"/etc/x.png\">");
        QVERIFY(passport.setPerson(&second));
        // The text is last name, space, first name, and the space stays when either part is empty:
        // here it leads, and for the third person it trails.
        QCOMPARE(name->text(), QStringLiteral(" <img src=\"/etc/x.png\">"));
        // A QLabel guesses by default whether its text is rich text, so the format has to be set
        // to plain explicitly.
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(license->text(), QStringLiteral("License 12"));
        // The first person had a 100 x 100 photo and this one has none, so the old picture must
        // give way to the placeholder.
        QCOMPARE(shown(passport).size(), QImage(QStringLiteral(":/Images/placeholder-1.png")).size());

        Person third(17, 13, QStringLiteral("Lone"), QString());
        QVERIFY(passport.setPerson(&third));
        QCOMPARE(name->text(), QStringLiteral("Lone "));
    }
};

QTEST_MAIN(GamePassportTest)
#include "tst_gamepassport.moc"
