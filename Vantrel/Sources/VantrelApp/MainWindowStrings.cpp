/*
 * Defines the fixed texts and builds the progress texts, which share one percentage helper so that
 * they round alike. The constants are visible to other files only because the included header
 * declares them extern; a const at namespace scope is otherwise private to its file.
 */
#include "VantrelApp/MainWindowStrings.h"

#include <FoundationKit/NumberText.h>

#include <string>

namespace VantrelApp::MainWindowStrings {

const QString backToEditorHelp = QStringLiteral("Leave recording for later and go back to the editor (Esc)");
const QString permissionsHelp =
    QStringLiteral("The system has not let Vantrel see the screen yet: it is needed to record, and for nothing else");
const QString recordHelp = QStringLiteral("Record the screen: choose what to record, and start (Ctrl+N)");
const QString settingsHelp = QStringLiteral("Settings (Ctrl+,)");
const QString hideListHelp = QStringLiteral("Hide the list of recordings, for more room (Ctrl+Meta+S)");
const QString showListHelp = QStringLiteral("Show the list of recordings (Ctrl+Meta+S)");
const QString showInFiles = QStringLiteral("Show in Files");
const QString stopPuttingIn = QStringLiteral("Cancel");
const QString stopPuttingInHelp = QStringLiteral("Stop putting it in: the recording stays as it was (Esc)");

namespace {

// Goes through a whole number, so 0.289 reads "28%" with no decimals.
QString percentage(double fraction)
{
    return QString::fromStdString(std::to_string(FoundationKit::wholePercent(fraction))) + QLatin1Char('%');
}

} // namespace

QString exporting(double fraction) { return QStringLiteral("Exporting ") + percentage(fraction); }

QString importing(const QString& name, double fraction)
{
    // Joined piece by piece rather than with QString::arg, so a name that itself contains "%1"
    // comes out unchanged.
    return QStringLiteral("Importing ") + name + QLatin1Char(' ') + percentage(fraction);
}

QString adding(const QString& name, double fraction)
{
    return QStringLiteral("Adding ") + name + QLatin1Char(' ') + percentage(fraction);
}

} // namespace VantrelApp::MainWindowStrings
