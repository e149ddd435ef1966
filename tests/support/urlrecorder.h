#ifndef URLRECORDER_H
#define URLRECORDER_H

#include <QList>
#include <QObject>
#include <QUrl>

// Records every address the code opens through QDesktopServices (http, https
// and file) instead of starting a browser or viewer; the handlers go with it.
//
//     UrlRecorder opened;
//     QTest::mouseClick(helpButton, Qt::LeftButton);
//     QCOMPARE(opened.urls, QList<QUrl>{QUrl("http://127.0.0.1/en/help")});
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    UrlRecorder();
    ~UrlRecorder() override;

    QList<QUrl> urls;

public slots:
    void record(const QUrl& url);
};

#endif // URLRECORDER_H
