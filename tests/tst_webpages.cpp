#include "testfolder.h"
#include "urlrecorder.h"
#include "webpageopener.h"

#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(WebPageOpener::Page)

class TestWebPages : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder;

private slots:
    void init() { folder.reset(new TestFolder); }
    void cleanup() { folder.reset(); }

    void pageAddress_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<WebPageOpener::Page>("page");
        QTest::addColumn<QString>("opened");
        QTest::newRow("help") << "http://127.0.0.1" << WebPageOpener::Help << "http://127.0.0.1/en/help";
        QTest::newRow("tickets, trailing slash") << "https://127.0.0.1/" << WebPageOpener::SupportTickets
                                                 << "https://127.0.0.1/en/support/tickets";
        QTest::newRow("licence") << "http://127.0.0.1:8080" << WebPageOpener::LicenseAgreement
                                 << "http://127.0.0.1:8080/en/license-agreement";
        QTest::newRow("download, site in a folder") << "https://127.0.0.1/tavlon" << WebPageOpener::Download
                                                    << "https://127.0.0.1/tavlon/en/download";
        QTest::newRow("empty site") << "" << WebPageOpener::Help << "";
        QTest::newRow("file site") << "file:///etc" << WebPageOpener::Help << "";
        QTest::newRow("relative site") << "www.example.org" << WebPageOpener::Help << "";
        QTest::newRow("other scheme") << "ftp://127.0.0.1" << WebPageOpener::Help << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << WebPageOpener::Help << "";
        QTest::newRow("query swallows the path") << "http://127.0.0.1/?go=" << WebPageOpener::Help << "";
        QTest::newRow("fragment swallows the path") << "http://127.0.0.1/#" << WebPageOpener::Help << "";
        QTest::newRow("user info") << "http://user:secret@127.0.0.1" << WebPageOpener::Help << "";
    }
    void pageAddress()
    {
        QFETCH(QString, site);
        QFETCH(WebPageOpener::Page, page);
        QFETCH(QString, opened);
        folder->writeInstallSettings(QStringLiteral("[web]\nsite=\"%1\"\n").arg(site));
        UrlRecorder recorder;
        QCOMPARE(WebPageOpener::open(page), !opened.isEmpty());
        if (opened.isEmpty())
            QVERIFY(recorder.urls.isEmpty());
        else
            QCOMPARE(recorder.urls, QList<QUrl>{QUrl(opened)});
    }

    void linkAddress_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://127.0.0.1/club" << true;
        QTest::newRow("https") << "https://127.0.0.1" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("mail") << "mailto:a@127.0.0.1" << false;
        QTest::newRow("relative") << "/en/help" << false;
    }
    void linkAddress()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        UrlRecorder recorder;
        QCOMPARE(WebPageOpener::open(QUrl(link)), opened);
        QCOMPARE(recorder.urls.size(), opened ? 1 : 0);
    }
};

QTEST_MAIN(TestWebPages)
#include "tst_webpages.moc"
