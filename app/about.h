#ifndef ABOUT_H
#define ABOUT_H

#include <QDialog>

class QUrl;

namespace Ui {
class About;
}

// Help > About: the program's name, version and origin. The wording and the
// links are settings of the installation ([about] in tavlon.ini); a link opens
// through the web-page opener, so only http(s) addresses reach the browser.
class About : public QDialog
{
    Q_OBJECT

public:
    explicit About(QWidget* parent);
    ~About() override;

    // The rich text with "%version%" still in it.
    static QString aboutText();

private:
    void openLink(const QUrl& url);

    Ui::About* ui;
};

#endif // ABOUT_H
