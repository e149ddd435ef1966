/*
 * Builds a rich-text page from settings of the installation, each with a built-in fallback, and
 * shows it in a text browser. aboutText() needs no dialog and leaves a version marker in its
 * result, which the constructor fills in just before the text is shown. Settings pass through
 * html() or linked() on the way, so their characters can't act as markup. A clicked link comes
 * back as a signal and goes to openLink().
 */
#include "about.h"

#include "installsettings.h"
#include "ui_about.h"
#include "webpageopener.h"

#include <QPalette>
#include <QUrl>

namespace {

// The key is looked up in the "about" group: "name" becomes "about/name". The fallback is read as
// UTF-8, so it may hold more than Latin-1.
QString setting(const char* key, const char* fallback)
{
    return InstallSettings::text(QStringLiteral("about/") + QLatin1String(key), QString::fromUtf8(fallback));
}

// Installation text as HTML: escaped, its line breaks kept.
QString html(const QString& text)
{
    // Escaping comes first, or the inserted tags would be escaped too and show as text: "A & B", a
    // line break and "C" become "A &amp; B<br/>C".
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
}

// The text with a link to the address when it is a web address; else plain.
QString linked(const QString& text, const QString& address)
{
    // Strict parsing doesn't tidy up a malformed address, so blanks around it are trimmed
    // beforehand.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!WebPageOpener::isWebAddress(url))
        return html(text);
    // Both values go in with one arg() call. With two calls, an encoded blank (%20) in the address
    // could be taken for a place marker by the second.
    return QStringLiteral("<a href=\"%1\"><span style=\" text-decoration: underline; color:#0000ff;\">%2</span></a>")
        .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), html(text));
}

const char* const body = "margin-top:0px; margin-bottom:15px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
                         "text-indent:0px;";

} // namespace

QString About::aboutText()
{
    // The markers are the style, the point size and the content, filled in a single pass, so a
    // "%1" inside a setting stays as it is.
    const QString paragraph = QStringLiteral("<p align=\"justify\" style=\"%1\"><span style=\" font-size:%2pt;\">%3</span></p>");
    QString text = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">p, li { white-space: pre-wrap; }"
        "</style></head><body style=\" font-family:'MS Shell Dlg 2'; font-size:8.25pt; font-weight:400; font-style:normal;\">");
    text += QStringLiteral("<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
                           "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:18pt; font-weight:600;\">%1</span></p>")
                .arg(html(setting("name", "Tavlon")));
    text += QStringLiteral("<p style=\" margin-top:0px; margin-bottom:20px; margin-left:0px; margin-right:0px; "
                           "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:14pt; font-weight:600;\">"
                           "Version: %version%</span></p>");
    text += paragraph.arg(QLatin1String(body), QStringLiteral("11"),
                          linked(setting("organisation", "Made for the ice and inline hockey federation."),
                                 setting("organisationSite", "")));
    text += paragraph.arg(QLatin1String(body), QStringLiteral("11"),
                          html(setting("notice", "This program may not be passed on without the written consent of "
                                                 "its maker.")));
    text += paragraph.arg(QLatin1String(body), QStringLiteral("11"),
                          linked(setting("maker", "The Tavlon developers") + QStringLiteral(", ")
                                     + setting("year", "2026"),
                                 setting("makerSite", "")));
    text += paragraph.arg(QLatin1String(body), QStringLiteral("8"),
                          html(setting("disclaimer", "This program is provided as it is, without any warranty. The "
                                                     "maker is not liable for any damage arising from its use.")));
    text += QStringLiteral("</body></html>");
    return text;
}

About::About(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::About)
{
    ui->setupUi(this);
    QPalette palette = ui->textBrowser->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(240, 240, 240));
    ui->textBrowser->setPalette(palette);
    connect(ui->pushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->textBrowser, &QTextBrowser::anchorClicked, this, &About::openLink);

    QString text = aboutText();
    // The replacement runs over the finished page, so the marker also works inside a setting. The
    // macro must be a string literal.
    text.replace(QStringLiteral("%version%"), QStringLiteral(TAVLON_VERSION));
    ui->textBrowser->setHtml(text);
}

About::~About()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void About::openLink(const QUrl& url)
{
    WebPageOpener::open(url);
}
