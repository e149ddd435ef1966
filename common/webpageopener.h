#ifndef WEBPAGEOPENER_H
#define WEBPAGEOPENER_H

#include <QString>
#include <QUrl>

// The one way the program opens a web page. Addresses are built from the
// installation's site (setting "web/site") and a fixed path, or come from the
// installation's own texts (About); only http and https addresses with a host
// are opened, through QDesktopServices. Anything else is logged, not opened;
// an address that the desktop can't open is shown in a box.
class WebPageOpener
{
public:
    enum Page { Help, SupportTickets, LicenseAgreement, Download };

    // The address of a page, or an empty QUrl when the site setting is unusable.
    static QUrl address(Page page);
    static QString path(Page page);

    // Open a page of the site; false when nothing was opened.
    static bool open(Page page);

    // Open an address that the installation's settings hold (links of About).
    static bool open(const QUrl& url);

    static bool isWebAddress(const QUrl& url);
};

#endif // WEBPAGEOPENER_H
