#pragma once

#include <AsyncKit/Task.h>
#include <CaptureKit/SelfTestWatch.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace VantrelApp {
class MainWindowCoordinator;
}

namespace VantrelApp::SelfTest {

// The list panel's edge in a BGRA frame at a whole scale: the leftmost thin line in the first 320 points,
// 62 to 112 points down, whose green lies from 44 to 62 over a darker ground 3 pixels to either side. Answers a
// 1-pixel box at its column, or nothing (also for frames too small to hold the band).
std::optional<FoundationKit::Rect> listEdge(const std::uint8_t* pixels, int width, int height,
                                            std::ptrdiff_t bytesPerRow, int scale);

// The film's three lines, from its frames, the moment of the toggle, the GUI thread's beats and the list's
// state after it.
std::vector<std::string> filmLines(bool listShown, const std::vector<CaptureKit::SelfTest::Watch::Frame>& frames,
                                   double toggledAt, const std::vector<double>& beats, int scale);

// Films the window while its list panel is toggled once, and prints the three lines (or why it could not).
AsyncKit::Task<void> filmSidebar(QWidget* window, MainWindowCoordinator& shell);

} // namespace VantrelApp::SelfTest
