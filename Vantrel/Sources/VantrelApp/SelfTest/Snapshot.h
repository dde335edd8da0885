#pragma once

#include "VantrelApp/ScriptedVariables.h"

#include <AsyncKit/Task.h>

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace VantrelApp::SelfTest {

// The window's content size from VANTREL_SIZE: two decimal numbers joined by a lower-case "x" (empty pieces and
// pieces that are no number left out), rounded to whole points; anything else, or a size not finite and
// positive, gives 1280 × 820.
QSize snapshotSize(const std::optional<std::string>& text);

// What is wrong with VANTREL_SIZE or VANTREL_SHOW, said for the user; none when both are usable (absent or empty
// counts as usable: the defaults). A size under the window's least size is wrong too: it would be enlarged.
std::optional<std::string> snapshotRefusal(const ScriptedVariables::Variables& environment);

// Where the sheet's picture goes: the path without its last extension, then "-sheet.png".
std::filesystem::path sheetPath(const std::filesystem::path& picture);

// What VANTREL_SHOW asks for, matched exactly; the main window ("") otherwise.
std::string shownContent(const ScriptedVariables::Variables& environment);

// The kind of source VANTREL_KIND names; display otherwise.
std::string outlineKind(const ScriptedVariables::Variables& environment);

// Seconds of a VANTREL_WAIT-like value: none when it is no decimal number, 0 when negative or not finite.
std::optional<double> secondsFrom(const std::optional<std::string>& text);

// The share (0 to 1) of one pixel row that is warm orange; 0 for a row outside the picture.
double warmth(int row, const QImage& picture);

// The widget drawn by itself, as PNG bytes; none when it cannot be drawn.
std::optional<QByteArray> drawn(QWidget* widget);

// The window's PNG: its shot when the screen may be recorded, else drawn.
std::optional<QByteArray> pictureOf(QWidget* window);

// Writes the PNG of our first titled window (no overlay, tool window, popup or dialog) to `path`, and its
// window-modal sheet's next to it. Answers whether the window's PNG was written.
AsyncKit::Task<bool> snapshot(std::filesystem::path path);

// The snapshot mode: builds the window, arranges, waits, films, measures, pictures, and ends the process.
[[noreturn]] void picture(const std::filesystem::path& path, const ScriptedVariables::Variables& environment);

} // namespace VantrelApp::SelfTest
