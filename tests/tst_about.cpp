/*
 * Builds the About dialog from different installation files and checks its title, fixed size,
 * wording and links. Each test writes its file through the TestFolder first, creates the dialog
 * afterwards and reads the text out of the child named textBrowser. Qt Test calls init and cleanup
 * around each data row as well, so a row has a folder of its own.
 */
#include "about.h"
#include "fontsubstitutes.h"
#include "screenshot.h"
#include "testfolder.h"
#include "urlrecorder.h"

#include <QTextBrowser>
#include <QtTest>

#include <memory>

class TestAbout : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder;

private slots:
    void initTestCase() { FontSubstitutes::install(); }
    void init() { folder.reset(new TestFolder); }
    // Without this reset, init would build the next TestFolder while the old one still stood; the
    // old destructor would then run last and undo the new paths.
    void cleanup() { folder.reset(); }

    // cleanPath resolves the .. steps as text: with /src/tests/data the file is
    // /src/resources/tavlon.example.ini.
    void versionAndWording()
    {
        // Beside the tests' data folder, which need not exist itself.
        QFile example(QDir::cleanPath(qEnvironmentVariable("TAVLON_TEST_DATA")
                                      + QStringLiteral("/../../resources/tavlon.example.ini")));
        QVERIFY(example.open(QIODevice::ReadOnly));
        folder->writeInstallSettings(QString::fromUtf8(example.readAll()));
        About about(nullptr);
        QCOMPARE(about.windowTitle(), QStringLiteral("About Tavlon"));
        QCOMPARE(about.size(), QSize(385, 455));
        QCOMPARE(about.minimumSize(), about.maximumSize());
        const QString text = about.findChild<QTextBrowser*>("textBrowser")->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Version: 1.3.0.2")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("%version%")));
        QVERIFY(text.startsWith(QStringLiteral("Tavlon\\n")) || text.startsWith(QStringLiteral("Tavlon\n")));
        QVERIFY2(text.contains(QStringLiteral("without any warranty. The maker")), qPrintable(text));
        QVERIFY(!Screenshot::grab(&about, QStringLiteral("about")).isEmpty());
    }

    // Installation texts are shown as text, never as markup.
    void wordingIsEscaped()
    {
        // The doubled backslash puts an escape of two characters into the file, which has to come
        // out as the line break checked below.
        folder->writeInstallSettings(QStringLiteral("[about]\nname=\"<b>Club</b> & Co\"\norganisation=Line one\\nline two\n"));
        About about(nullptr);
        const QString text = about.findChild<QTextBrowser*>("textBrowser")->toPlainText();
        QVERIFY2(text.startsWith(QStringLiteral("<b>Club</b> & Co")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Line one\nline two")) || text.contains(QChar(0x2028)), qPrintable(text));
    }

    void links_data()
    {
        QTest::addColumn<QString>("site");
        // An empty value stands for two things at once: no href in the page, and nothing opened.
        QTest::addColumn<QString>("opened");
        QTest::newRow("web site") << "https://127.0.0.1/club" << "https://127.0.0.1/club";
        QTest::newRow("file address is no link") << "file:///etc/passwd" << "";
        QTest::newRow("script is no link") << "javascript:alert(1)" << "";
    }
    void links()
    {
        QFETCH(QString, site);
        QFETCH(QString, opened);
        folder->writeInstallSettings(QStringLiteral("[about]\norganisation=The club\norganisationSite=\"%1\"\n").arg(site));
        About about(nullptr);
        auto* browser = about.findChild<QTextBrowser*>("textBrowser");
        const QString before = browser->toHtml();
        QCOMPARE(before.contains(QStringLiteral("href")), !opened.isEmpty());
        UrlRecorder recorder;
        // What a click on the link hands over; any address goes through the opener.
        emit browser->anchorClicked(QUrl(site));
        if (opened.isEmpty())
            QVERIFY(recorder.urls.isEmpty());
        else
            QCOMPARE(recorder.urls, QList<QUrl>{QUrl(opened)});
        // The text must survive the click, so the dialog may not load the address as its new page.
        QCOMPARE(browser->toHtml(), before);
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
