#pragma once

#include <QString>

namespace VantrelApp::MainWindowStrings {

// The header's and status line's texts that are not written in place. Words changed for this platform:
//
// | text                      | here                    |
// |---------------------------|-------------------------|
// | "(⌘N)"                    | "(Ctrl+N)"              |
// | "(⌃⌘S)"                   | "(Ctrl+Meta+S)"         |
// | "(⌘,)"                    | "(Ctrl+,)"              |
// | "macOS has not let …"     | "The system has not let …" |
// | "Show in Finder"          | "Show in Files"         |
//
// "(Esc)" stays: Escape is the same key everywhere.

extern const QString backToEditorHelp;
extern const QString permissionsHelp;
extern const QString recordHelp;
extern const QString settingsHelp;
// The list button's tooltip while the list is shown and while it is hidden.
extern const QString hideListHelp;
extern const QString showListHelp;
extern const QString showInFiles;
extern const QString stopPuttingIn;
extern const QString stopPuttingInHelp;

// "Exporting 28%": the fraction as a whole percentage, truncated; a fraction that is not finite reads 0%.
QString exporting(double fraction);
// "Importing screen.mov 99%", the percentage as for exporting.
QString importing(const QString& name, double fraction);
// "Adding screen 45%": a recording or file being put into the open one, the percentage as for exporting.
QString adding(const QString& name, double fraction);

} // namespace VantrelApp::MainWindowStrings
