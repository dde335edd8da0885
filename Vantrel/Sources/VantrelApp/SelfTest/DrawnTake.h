#pragma once

#include <MediaKit/Frame.h>
#include <MediaKit/MediaWriter.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

// The self-check's known media: a take drawn without the screen, and the probes that read media back against
// it. Maker and readers share every number here.
namespace VantrelApp::SelfTest {

// A sample's value from its index, counted from the take's start at the sound's rate.
using Voice = std::function<float(std::int64_t index)>;

struct ScreenAt {
    double time = 0;  // seconds
    int screen = 0;
};

// The run's drawn take: screens 1 from 0 s, 2 from 1 s, 3 from 2.5 s and 4 from 4 s.
std::vector<ScreenAt> runnersScreens();

// Makes the folder `name` in `folder` (replacing it): "screen.mov", "cursors", "cursor.json" and "take.json".
// Throws on a failed write, a `lasting` that is negative or not finite, and a cancelled task (the half-written
// folder stays).
RodeDid::Take drawnTake(const std::filesystem::path& folder, const std::string& name, QSize size, double lasting,
                        const std::vector<ScreenAt>& screens, const Voice& voice, MediaKit::MediaWriter::Codec codec,
                        int rate);

// Draws screen n over the whole frame (BGRA).
void drawScreen(int n, MediaKit::Frame& frame);

// The screen the runner's take shows at a time: 1, plus one for each of 1.0, 2.5 and 4.0 reached.
int drawnScreen(double seconds);

// Light marker squares of the drawn screen lying at `region` (fractions of the picture, from its top left).
int screenNumber(const QImage& picture, const QRectF& region = QRectF(0, 0, 1, 1));

struct Colour {
    int red = -1;
    int green = -1;
    int blue = -1;
    bool operator==(const Colour&) const = default;
};
// The mean of the 3 × 3 pixels round a point given in fractions; (-1, -1, -1) outside the picture.
Colour colour(const QImage& picture, QPointF at);

struct Light {
    QRect box;
    int count = 0;
    double red = 0, green = 0, blue = 0;  // means, 0 to 1
};
// Pixels whose brightest colour is above the threshold: their box, count and mean colour.
std::optional<Light> light(const QImage& picture, int threshold);

// Root mean square of the first sound track's 16-bit samples between two times (the whole track when `to` is
// not finite), full scale 1; 0 when nothing can be read.
double loudness(const std::filesystem::path& file, double from, double to);

// A block of sound: interleaved floats, every channel the same.
struct Tone {
    std::vector<float> samples;
    double rate = 0;
    int channels = 0;
    std::int64_t first = 0;  // absolute index of the first sample frame
    int frames() const { return channels > 0 ? int(samples.size()) / channels : 0; }
};
// `seconds` of the voice (or a 440 Hz sine at a quarter of full level) from `start` seconds on.
std::optional<Tone> tone(double start, double seconds, double rate, int channels, const Voice& voice = {});

// A 16-bit mono 44.1 kHz WAV file of a sine at half level. Throws when it cannot be written or is too long.
void toneFile(const std::filesystem::path& file, double seconds, double pitch);

// The picture shown at exactly `seconds` in a video file, row 0 at the top; none on failure.
std::optional<QImage> pictureAt(const std::filesystem::path& file, double seconds);

// The drawn take's pointer track over `lasting` seconds (without pictures).
RodeDid::CursorTrack drawnTrack(double lasting);

} // namespace VantrelApp::SelfTest
