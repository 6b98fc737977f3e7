/*
 * Doubles each ampersand so that a menu shows it instead of taking it as a mnemonic mark: "R&D"
 * becomes "R&&D".
 */
#include "LuMenuText.h"

QString LuMenuItemText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return shown;
}
