/*
 * Turns a page or an address into a browser call, with checks before anything is opened. A page
 * goes through address, which joins the configured site and a fixed path and returns an empty QUrl
 * if either check fails; open then passes the result to the overload for addresses, which checks
 * again because it is also called directly. Refusals are logged, and a failed launch shows the
 * address in a box.
 */
#include "webpageopener.h"

#include "infobox.h"
#include "installsettings.h"
#include "logger.h"

#include <QDesktopServices>

QString WebPageOpener::path(Page page)
{
    switch (page) {
    case Help:
        return QStringLiteral("/en/help");
    case SupportTickets:
        return QStringLiteral("/en/support/tickets");
    case LicenseAgreement:
        return QStringLiteral("/en/license-agreement");
    case Download:
        return QStringLiteral("/en/download");
    }
    return QString();
}

bool WebPageOpener::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // User information is refused as well: a name before "@" can make an address look like that of
    // another host.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty() && url.userInfo().isEmpty();
}

QUrl WebPageOpener::address(Page page)
{
    QString site = InstallSettings::text(QStringLiteral("web/site")).trimmed();
    // The paths begin with a slash, so those at the end of the site are removed to avoid a doubled
    // one.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    // Strict mode makes a malformed setting invalid, where the tolerant mode would try to repair
    // it.
    const QUrl base(site, QUrl::StrictMode);
    // The site is a bare origin (and perhaps a folder): no query or fragment
    // that would swallow the page's path.
    if (!isWebAddress(base) || base.hasQuery() || base.hasFragment())
        return QUrl();
    const QUrl url(site + path(page), QUrl::StrictMode);
    // Checked again after joining: the page must still be on the host that the setting names.
    if (!isWebAddress(url) || url.host() != base.host())
        return QUrl();
    return url;
}

bool WebPageOpener::open(Page page)
{
    const QUrl url = address(page);
    if (url.isEmpty()) {
        // The path is logged rather than an address, since none could be built.
        Logger::instance()->log(QStringLiteral("The web site of this installation isn't a valid http(s) address; ")
                                    + path(page) + QStringLiteral(" was not opened."),
                                QStringLiteral("GUI"));
        return false;
    }
    return open(url);
}

bool WebPageOpener::open(const QUrl& url)
{
    if (!isWebAddress(url)) {
        Logger::instance()->log(QStringLiteral("Not a web address, not opened: ")
                                    + url.toString(QUrl::RemoveUserInfo),
                                QStringLiteral("GUI"));
        return false;
    }
    if (QDesktopServices::openUrl(url))
        return true;
    // Without a browser the user can still type the address elsewhere.
    InfoBox box;
    box.exec(QStringLiteral("Web page"),
             QStringLiteral("No web browser could open the page. Its address is:\n") + url.toString(QUrl::RemoveUserInfo),
             QMessageBox::Ok, QMessageBox::Ok);
    return false;
}
