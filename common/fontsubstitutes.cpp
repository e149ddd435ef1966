/*
 * Registers one fallback family with Qt for each of four Windows font names, for the whole
 * process, so forms can keep asking for the Windows names.
 */
#include "fontsubstitutes.h"

#include <QFont>
#include <QString>

void FontSubstitutes::install()
{
    // Liberation Sans is metric-compatible with Arial.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Shell Dlg 2"), QStringLiteral("DejaVu Sans"));
}
