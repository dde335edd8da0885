#include "VantrelApp/MainWindowStrings.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace VantrelApp::MainWindowStrings {

const QString backToEditorHelp = QStringLiteral("Leave recording for later and go back to the editor (Esc)");
const QString permissionsHelp =
    QStringLiteral("The system has not let Vantrel see the screen yet: it is needed to record, and for nothing else");
const QString recordHelp = QStringLiteral("Record the screen: choose what to record, and start (Ctrl+N)");
const QString settingsHelp = QStringLiteral("Settings (Ctrl+,)");
const QString hideListHelp = QStringLiteral("Hide the list of recordings, for more room (Ctrl+Meta+S)");
const QString showListHelp = QStringLiteral("Show the list of recordings (Ctrl+Meta+S)");
const QString showInFiles = QStringLiteral("Show in Files");

namespace {

QString percentage(double fraction)
{
    const double hundredfold = std::trunc(fraction * 100);
    std::int64_t whole = 0;
    // Beyond 64 bits the value is held at the ends.
    if (!std::isfinite(hundredfold)) whole = 0;
    else if (hundredfold >= 9.2e18) whole = INT64_MAX;
    else if (hundredfold <= -9.2e18) whole = INT64_MIN;
    else whole = static_cast<std::int64_t>(hundredfold);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    return QString::fromLatin1(digits, int(end - digits)) + QLatin1Char('%');
}

} // namespace

QString exporting(double fraction) { return QStringLiteral("Exporting ") + percentage(fraction); }

QString importing(const QString& name, double fraction)
{
    return QStringLiteral("Importing ") + name + QLatin1Char(' ') + percentage(fraction);
}

} // namespace VantrelApp::MainWindowStrings
