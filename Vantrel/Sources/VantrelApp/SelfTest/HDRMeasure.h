#pragma once

#include <MediaKit/Frame.h>

#include <QImage>

#include <filesystem>
#include <optional>
#include <vector>

// Reading the ramp back from pictures and files, and comparing what was read.
namespace VantrelApp::SelfTest {

// Eight values: the green of the grey ramp at 0.25, 0.5, 0.75 and 0.97 across, height / 4 down, then the red of
// the red ramp at the same places, 0.75 × height down; each the mean of the 3 × 3 pixels there, −1 where that
// can't be read. Empty for no picture.
std::vector<int> ramp(const QImage& picture);
// The file's picture at the time as stored: no turn, no usual look (HDR by its signal). Empty on failure.
std::vector<int> ramp(const std::filesystem::path& ofPictureIn, double at);
// Decoded as if it were BT.709 (its matrix, no transfer or gamut conversion), as stored. Empty on failure.
std::vector<int> relabelled(const std::filesystem::path& ofPictureIn, double at);
// As the application shows it: upright and in the usual colours. Empty on failure.
std::vector<int> uprightRamp(const std::filesystem::path& ofPictureIn, double at);

// A copy of a frame as a picture: 8-bit as it is, a 16-bit one by the top 8 bits of each channel.
QImage image(const MediaKit::Frame& frame);

// The largest channel difference at 16 points (0.2, 0.35, 0.65, 0.8 each way, each picture by its own size);
// an unreadable channel counts as −1.
int picturesApart(const QImage& first, const QImage& second);
// The largest difference of values at the same index, up to the shorter list; none when either is empty.
std::optional<int> mostApart(const std::vector<int>& first, const std::vector<int>& second);

// Milliseconds of one usual-look draw of a width × height HLG picture turned by `turns`: the mean of ten draws
// after an untimed one; 0 when the picture or the draw can't be made.
double drawingTime(int width, int height, int turns);

} // namespace VantrelApp::SelfTest
