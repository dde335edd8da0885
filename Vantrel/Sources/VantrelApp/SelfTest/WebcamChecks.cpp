/*
 * Makes a camera recording from drawn colour pictures and follows it through writing, export,
 * cutting, splicing, the editor's player and the on-screen bubble. The checking coroutine runs
 * these stages in order, gathers measures and hands them to judge functions, which touch no media
 * and return a verdict with a printable detail. The made-up file comes first because the export,
 * splice and player stages use copies of it, placed in a take's folder as camera.mov. Its pictures
 * have a coloured left half and a white right half, so reading two spots tells the moment, by
 * colour, and the mirroring, by side.
 */
#include "VantrelApp/SelfTest/WebcamChecks.h"

#include "VantrelApp/SelfTest/Runner.h"
#include "VantrelApp/SelfTest/Shell.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Executor.h>
#include <CaptureKit/OverlayWindow.h>
#include <CaptureKit/RecordingHUD.h>
#include <CaptureKit/WebcamBubble.h>
#include <CaptureKit/WebcamRecorder.h>
#include <FoundationKit/NumberText.h>
#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/EnginePlayer.h>
#include <MediaKit/TakePlayer.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/Splicer.h>
#include <MediaKit/Upright.h>
#include <RodeDid/CursorStyle.h>

#include <QGuiApplication>
#include <QImageWriter>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace VantrelApp::SelfTest {

namespace fs = std::filesystem;

namespace {

// Looks are placed on a canvas of this size and the result is divided by it, so a spot becomes a
// fraction that also fits the smaller exported picture. The pixel bounds in judgeWebcamExports
// belong to this size: a width of 288 is 0.18 of 1600, and 480 is 0.3 of it.
constexpr double webcamCanvasWidth = 1600;
constexpr double webcamCanvasHeight = 1000;

struct WebcamRgb {
    int red, green, blue;
};
// These three must keep falling into their own classes in hue(), with room for what encoding does
// to a colour. Red marks the time before the take begins, green the first three seconds and blue
// the rest.
constexpr WebcamRgb redPicture{220, 40, 40};
constexpr WebcamRgb greenPicture{40, 200, 60};
constexpr WebcamRgb bluePicture{40, 60, 220};

// The camera take: the drawn take with its zooms off and the made-up file as its camera.
RodeDid::Take webcamTakeOf(RodeDid::Take take)
{
    RodeDid::ZoomStyle zoom;
    zoom.isOn = false;
    zoom.scale = 1.6;
    take.zoom = zoom;
    take.webcam = RodeDid::Webcam{"camera.mov", 0};
    return take;
}

// A failed removal of an old copy is of no matter: the copy over it is what counts, and its failure throws.
void placeWebcamFile(const fs::path& madeUp, const fs::path& folder)
{
    std::error_code ignored;
    // copy_file without options fails when the target exists, so the old copy has to go first.
    fs::remove(folder / "camera.mov", ignored);
    fs::copy_file(madeUp, folder / "camera.mov");
}

// The takes come in by value because the coroutine goes on running on another thread after the
// call. The splice runs on the pool to keep the main thread free, and the result is handed back on
// the main one, where the caller carries on.
AsyncKit::Task<RodeDid::Take> webcamSplicedOnPool(RodeDid::Take guest, RodeDid::Take into, double at)
{
    co_await AsyncKit::onPool();
    const auto nothing = [](double) {};
    RodeDid::Take made = MediaKit::Splicer::splice(guest, into, at, nothing);
    co_await AsyncKit::onMain();
    co_return made;
}

// Draws the second recording for the splices, without a camera of its own. It has the canvas's
// size, 1600 by 1000.
AsyncKit::Task<RodeDid::Take> webcamTwinOnPool(fs::path folder)
{
    co_await AsyncKit::onPool();
    const std::vector<ScreenAt> screens{{0, 3}};
    RodeDid::Take take =
        drawnTake(folder, "Drawn twin", QSize(1600, 1000), 2, screens, {}, MediaKit::MediaWriter::Codec::hevc, 48000);
    co_await AsyncKit::onMain();
    co_return take;
}

// The separator depends on the text gathered so far, not on the position, so empty parts at the
// front bring none: "", "a", "b" with a space between gives "a b".
std::string webcamJoined(const std::vector<std::string>& texts, const std::string& between)
{
    std::string text;
    for (const auto& part : texts) text += (text.empty() ? "" : between) + part;
    return text;
}

bool webcamHas(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string webcamFormatted(const char* format, double value)
{
    // A longer text is cut to 63 characters by snprintf, never written past the end.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

QPointF webcamMiddle(const QRectF& rect) { return {rect.x() + rect.width() / 2, rect.y() + rect.height() / 2}; }

// Without a camera player this gives -1, which lies outside the tolerance round the 4 s that
// judgeWebcamPlayer wants at rest.
double webcamTime(const std::shared_ptr<MediaKit::TakePlayer>& player)
{
    return player->webcam() ? player->webcam()->currentTime() : -1;
}

// The editor's player over the camera take, muted.
std::shared_ptr<MediaKit::TakePlayer> mutedCameraPlayer(const RodeDid::Take& take)
{
    // Never destroyed: a closing player's engine threads may still read the clock as the process ends.
    static auto* clock = new AsyncKit::ContinuousClock();
    MediaKit::TakePlayer::Engine engine{clock, [] { return std::make_shared<MediaKit::DecodingPlayer>(*clock); }, {}, {}};
    auto player = MediaKit::TakePlayer::make(take, std::nullopt, engine);
    player->player()->setMuted(true);
    return player;
}

// Measures the camera player beside the playhead in three states: scrubbed and still, rolling, and
// paused again. The pauses give the asynchronous player time to settle before a reading;
// shortening them makes the readings depend on the machine's speed.
AsyncKit::Task<WebcamPlayerMeasures> playedCamera(RodeDid::Take cameraTake)
{
    const auto player = mutedCameraPlayer(cameraTake);
    // The camera's spans are not there at once. The wait ends after 50 looks, about 5 s, and the
    // measures are then taken anyway, so a camera that never loads ends as a failed finding and
    // not as a hang.
    for (int looks = 0; looks < 50 && player->webcamSpans().empty(); ++looks) co_await pause(0.1);
    WebcamPlayerMeasures m;
    player->scrub(4);
    co_await pause(0.5);
    m.still = webcamTime(player);
    player->scrub(1);
    player->toggle();
    co_await pause(1.2);
    // The playhead is read right before the camera's time. Both move on between the two readings,
    // which is one reason the judge allows 0.15 s here and 0.05 s at rest.
    m.playhead = player->now();
    m.playing = webcamTime(player);
    m.rolling = player->webcam() && player->webcam()->rate() == 1;
    player->toggle();
    co_await pause(0.4);
    m.resting = webcamTime(player);
    m.hasCamera = player->webcam() != nullptr;
    m.seesAtTwo = player->sees(2);
    m.seesAtNine = player->sees(9);
    m.time = player->time();
    m.restingRate = player->webcam() ? player->webcam()->rate() : -1;
    player->close();
    co_return m;
}

// Handed to the bubble when it is shown, so that the check can tell whether showing turns the look
// on by itself: judgeWebcamOnScreen wants it on afterwards.
RodeDid::WebcamLook webcamSwitchedOff()
{
    RodeDid::WebcamLook look;
    look.isOn = false;
    return look;
}

} // namespace

// Draws a 640 by 360 picture with the given colour left of x = 320 and near-white (245) right of
// it. Gives none when the memory is not to be had, and callers then feed nothing.
std::optional<MediaKit::Frame> picture(int red, int green, int blue)
{
    MediaKit::Frame frame;
    try {
        frame = MediaKit::Frame::unfilled(640, 360);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (frame.isNull()) return std::nullopt;
    for (int y = 0; y < frame.height(); ++y) {
        std::uint8_t* row = frame.row(y);
        for (int x = 0; x < frame.width(); ++x) {
            // Four bytes a pixel in the order blue, green, red, alpha. The row pointer is fetched
            // anew for each line, so nothing is assumed about padding between rows.
            std::uint8_t* p = row + x * 4;
            const bool left = x < 320;
            p[0] = std::uint8_t(left ? blue : 245);
            p[1] = std::uint8_t(left ? green : 245);
            p[2] = std::uint8_t(left ? red : 245);
            p[3] = 255;
        }
    }
    return frame;
}

// Sorts a colour into a class wide enough to survive encoding and scaling. The ranges do not
// overlap: green needs blue at most 139, blue needs it at least 141. So 40, 200, 60 is green, 245
// three times is white, and a mid grey such as 128 three times is "other".
std::string hue(Colour rgb)
{
    const int r = rgb.red, g = rgb.green, b = rgb.blue;
    if (r >= 191 && g >= 191 && b >= 191) return "white";
    if (r >= 151 && g <= 119 && b <= 119) return "red";
    if (r <= 119 && g >= 141 && b <= 139) return "green";
    if (r <= 119 && g <= 129 && b >= 141) return "blue";
    return "other";
}

// Writes a list as it would stand in source: two texts a and b give ["a", "b"], and an empty list
// gives []. Quotes inside a text are not escaped.
std::string printed(const std::vector<std::string>& texts)
{
    std::string text = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) text += (i ? ", \"" : "\"") + texts[i] + "\"";
    return text + "]";
}

// Wants a finished file of 6 s, give or take 0.05, and the five colours in the order madeUpCamera
// reads them. The first reading is taken at 0.03 s though the detail calls it 0.
Finding judgeMadeUp(const MadeUpMeasures& measures)
{
    const std::vector<std::string> wanted{"red", "green", "green", "blue", "blue"};
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.2f", measures.duration);
    return {measures.finished && std::abs(measures.duration - 6) < 0.05 && measures.classes == wanted,
            std::string(duration) + " s; " + webcamJoined(measures.classes, " ") + " at 0, 1, 2.8, 3.5 and 5.8 s"};
}

// Feeds the recorder pictures on a made-up clock where the take runs from 1000 to 1006, then reads
// the written file back. Throws when the file gives no picture at one of the moments read; an
// unfinished recording is reported in the measures.
AsyncKit::Task<MadeUpMeasures> madeUpCamera(fs::path file)
{
    MadeUpMeasures measures;
    auto recorder = std::make_shared<CaptureKit::WebcamRecorder>();
    recorder->prepare(file);
    const auto feed = [&](WebcamRgb colour, double at) {
        auto made = picture(colour.red, colour.green, colour.blue);
        if (made) recorder->feed(std::move(*made), at);
        return made.has_value();
    };
    // Written and dropped together count the pictures the recorder has dealt with. A change in
    // this sum is the sign that the last one fed has been answered.
    const auto settled = [&] { return recorder->framesWritten() + recorder->framesDropped(); };
    // Before the take begins: the last of these is the take's picture at time 0.
    feed(redPicture, 999.7);
    feed(redPicture, 999.8);
    recorder->begin(1000.0);
    // Waits for the take's opening picture to be dealt with before more are fed, for at most 500
    // rounds of 4 ms.
    for (int waited = 0; waited < 500 && settled() < 1; ++waited) co_await pause(0.004);
    std::vector<std::pair<WebcamRgb, double>> after{{greenPicture, 1000.1}};
    // One picture every tenth of a second up to 1005.9. Green lasts through n = 29, at 2.9 s of
    // the take, and blue starts at n = 30, at 3.0 s; hence green is wanted at 2.8 s and blue at
    // 3.5 s.
    for (int n = 2; n <= 59; ++n) after.push_back({n < 30 ? greenPicture : bluePicture, 1000.0 + n / 10.0});
    // The recorder drops a picture that finds its encoder busy, as it must for a live camera; fed this fast on
    // a busy machine, pictures went missing. Each is fed again until it is written. A recorder that neither
    // writes nor drops (its writer failed) is fed on without waiting: the file then tells.
    bool answering = true;
    for (const auto& [colour, at] : after) {
        for (int tries = 0; tries < 50; ++tries) {
            // Both counts must be taken before feeding, or a quick answer would already be in them
            // and the wait below would run its full length. A written count that has grown means
            // this picture is in; one that has not means it was dropped and is tried again, up to
            // 50 times.
            const std::int64_t written = recorder->framesWritten();
            const std::int64_t before = settled();
            // The order matters: the picture is fed first and the flag looked at after, so a
            // recorder that stopped answering still gets each remaining picture once, without the
            // wait.
            if (!feed(colour, at) || !answering) break;
            for (int waited = 0; waited < 500 && settled() == before; ++waited) co_await pause(0.004);
            answering = settled() != before;
            if (!answering || recorder->framesWritten() > written) break;
        }
        co_await pause(0.004);
    }
    auto finishing = recorder->finish(1006.0);
    const CaptureKit::WebcamRecorder::Ending ending = co_await std::move(finishing);
    co_await AsyncKit::onMain();
    measures.finished = ending.written && !ending.failure;
    // A file that cannot be opened counts as 0 s long, which judgeMadeUp turns down.
    try {
        measures.duration = MediaKit::MediaReader(file).duration();
    } catch (...) {
        measures.duration = 0;
    }
    const auto generator = MediaKit::Upright::generator(file, std::nullopt);
    // The first moment lies before the picture at 0.1 s, so it shows what the recorder kept from
    // before the take began and must be red.
    for (double at : {0.03, 1.0, 2.8, 3.5, 5.8}) {
        const auto read = generator->picture(at, 0, 0);
        if (!read) throw std::runtime_error("the made-up camera file gave no picture at " + std::to_string(at) + " s");
        // A quarter across and half way down is the middle of the coloured half.
        measures.classes.push_back(hue(colour(read->image(), QPointF(0.25, 0.5))));
    }
    co_return measures;
}

// Each text reads left spot, right spot, spot above the frame. A mirrored camera has white on the
// left, the straight one has its colour there; green belongs to 1 s and blue to 4 s. Switched off,
// neither may show up. The placing is checked apart from the pixels: the usual frame near the
// right edge but inside the canvas, the square one near the top left.
Finding judgeWebcamExports(const WebcamExportMeasures& m)
{
    const auto& camera = m.cameraPlaced.frame;
    const auto& square = m.squarePlaced.frame;
    const bool cameraPlaced = camera.x() + camera.size.width < webcamCanvasWidth &&
                              camera.y() + camera.size.height < webcamCanvasHeight && camera.x() > 1120 &&
                              std::abs(camera.size.width - 288) <= 1;
    const bool squarePlaced = square.x() < 80 && square.y() < 80 && std::abs(square.size.width - 480) <= 1;
    const bool offShowsNone = !m.off.empty() && !webcamHas(m.off.front(), "green") && !webcamHas(m.off.front(), "white");
    const bool passed = m.camera == std::vector<std::string>{"white|green|other", "white|blue|other"} &&
                        m.square == std::vector<std::string>{"green|white|other", "blue|white|other"} &&
                        offShowsNone && cameraPlaced && squarePlaced;
    return {passed, "mirrored " + printed(m.camera) + ", square and straight " + printed(m.square) +
                        ", switched off " + printed(m.off)};
}

// The cut takes out 1.5 to 3.5 s, so 1 s of the export is still 1 s of the take, green, while 2 s
// is 1.5 + 0.5 and comes from 4 s of the take, blue. A camera that ignored the cut would show
// green twice.
Finding judgeWebcamCut(const std::vector<std::string>& texts)
{
    return {texts == std::vector<std::string>{"white|green|other", "white|blue|other"}, printed(texts)};
}

// The three moments lie before, inside and after the recording put in at 2 s. White stands for the
// camera's right half, so its absence from a text means no camera there. The joined take's file
// must begin with "camera-", which the host's own camera.mov does not.
Finding judgeWebcamJoins(const WebcamJoinMeasures& m)
{
    const bool joinedOwnFile = m.joinedFile && m.joinedFile->rfind("camera-", 0) == 0;
    const bool joinedTexts = m.joined.size() == 3 && m.joined[0] == "white|green|other" && !webcamHas(m.joined[1], "white") &&
                             m.joined[2] == "white|blue|other";
    const bool guestTexts = m.guest.size() == 3 && !webcamHas(m.guest[0], "white") && m.guest[1] == "white|green|other" &&
                            !webcamHas(m.guest[2], "white");
    return {joinedOwnFile && joinedTexts && m.guestHasCamera && guestTexts && m.hostCameraStays,
            "host's camera " + printed(m.joined) + ", guest's camera " + printed(m.guest)};
}

// Compares position and size separately, each within one pixel, to allow for rounding to whole
// pixels.
bool near(const QRectF& a, const QRectF& b)
{
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1 && std::abs(a.width() - b.width()) <= 1 &&
           std::abs(a.height() - b.height()) <= 1;
}

// Fractions are cut off, not rounded, so two rectangles that near() tells apart may print alike.
std::string text(const QRectF& rect)
{
    const auto whole = [](double value) { return std::to_string(static_cast<long long>(value)); };
    return whole(rect.x()) + "," + whole(rect.y()) + " " + whole(rect.width()) + "×" + whole(rect.height());
}

// Turns a rectangle measured down from the top into one measured up from the bottom of the first
// screen. At a height of 1000, a top of 100 and a height of 200 give 700. Applying it twice gives
// the first rectangle back.
QRectF bottomLeft(const QRectF& rect, double firstScreenHeight)
{
    return {rect.x(), firstScreenHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

QRectF bottomLeft(const QRectF& rect)
{
    const auto screens = QGuiApplication::screens();
    return bottomLeft(rect, screens.isEmpty() ? 0.0 : double(screens.front()->geometry().height()));
}

// Where the look should put the bubble, counted from the bottom like the measured spots. place()
// answers from the display's top left corner, so the display's own offset is added across and the
// vertical is flipped: on a display at 0 with a first screen of 1000, a frame from 700 to 900
// starts at 100.
QRectF expectedSpot(const RodeDid::WebcamLook& look, const QRectF& display, double firstScreenHeight)
{
    const auto placed = look.place({display.width(), display.height()}).frame;
    return {display.x() + placed.x(), firstScreenHeight - display.y() - (placed.y() + placed.size.height),
            placed.size.width, placed.size.height};
}

// Playing starts from 1 s and lasts about 1.2 s, so a playhead past 1.5 proves that it moved at
// all; without that, two stopped players would agree. The camera must be seen at 2 s and not at 9
// s, which is past the 6 s of its file.
Finding judgeWebcamPlayer(const WebcamPlayerMeasures& m)
{
    const bool passed = m.hasCamera && m.seesAtTwo && !m.seesAtNine && std::abs(m.still - 4) < 0.05 &&
                        m.playhead > 1.5 && std::abs(m.playing - m.playhead) < 0.15 && m.rolling &&
                        std::abs(m.resting - m.time) < 0.05 && m.restingRate == 0;
    return {passed, "at " + webcamFormatted("%.2f", m.still) + " for 4.00; playing, " + webcamFormatted("%.2f", m.playing) +
                        " beside " + webcamFormatted("%.2f", m.playhead) + "; at rest " + webcamFormatted("%.2f", m.resting) +
                        " for " + webcamFormatted("%.2f", m.time)};
}

// The classes are the mirrored halves, white then green, followed by two spots close to opposite
// corners. Those must be "other", so the picture may not fill the corners of its square.
Finding judgeWebcamOnScreen(const WebcamOnScreenMeasures& m)
{
    const double displayRight = m.display.x() + m.display.width();
    const bool passed = m.shown && m.windowVisible && m.lookOn && near(m.spot, m.expected) &&
                        m.spot.x() + m.spot.width() < displayRight && m.spot.width() > 0.17 * m.display.width() &&
                        m.classes == "white|green|other|other";
    return {passed, "at " + text(m.spot) + " of a screen " + std::to_string(static_cast<long long>(m.display.width())) +
                        "×" + std::to_string(static_cast<long long>(m.display.height())) + "; it shows " + m.classes};
}

// Checks the bubble's spots on the screen against the looks it reports, and the second look
// against its place in the video. Exact comparisons are used where a limit must be hit precisely:
// 0 and 1 for the corners, 0.5 and 0.08 for the sizes.
Finding judgeWebcamCarry(const WebcamCarryMeasures& m)
{
    const QRectF& d = m.display;
    const double h = m.firstScreenHeight;
    // The second carry starts from the spot the first one ended at, not from the far point it was
    // pulled to. The vertical step changes sign because the carry counts downwards and the spots
    // upwards.
    const QPointF wanted = webcamMiddle(m.spot1) + QPointF(0.4 * d.width(), -0.3 * d.height());
    const QPointF middle2 = webcamMiddle(m.spot2);
    const auto video = m.look2.place({webcamCanvasWidth, webcamCanvasHeight}).frame;
    const double videoX = (video.x() + video.size.width / 2) / webcamCanvasWidth;
    const double videoY = (video.y() + video.size.height / 2) / webcamCanvasHeight;
    const bool passed =
        m.look1.x == 0 && m.look1.y == 0 && near(m.spot1, expectedSpot(m.look1, d, h)) && m.spot1.x() > d.x() &&
        m.spot1.y() + m.spot1.height() < h - d.y() && std::abs(middle2.x() - wanted.x()) <= 1.5 &&
        std::abs(middle2.y() - wanted.y()) <= 1.5 && near(m.spot2, expectedSpot(m.look2, d, h)) &&
        std::abs(videoX - m.look2.x) < 0.001 && std::abs(videoY - m.look2.y) < 0.001 &&
        std::abs(m.grownSize - 0.27) < 0.0001 && std::abs(m.grown.width() - 0.27 * d.width()) <= 1 &&
        std::abs(webcamMiddle(m.grown).x() - middle2.x()) <= 1 && m.largest == 0.5 && m.smallest == 0.08 &&
        m.look3.x == 1 && m.look3.y == 1 && d.x() + d.width() - (m.spot3.x() + m.spot3.width()) > 1 &&
        near(m.spot3, expectedSpot(m.look3, d, h)) && m.hasWindow && !m.windowVisible;
    char video2[96];
    std::snprintf(video2, sizeof video2, "%.3f, %.3f for %.3f, %.3f", videoX, videoY, m.look2.x, m.look2.y);
    return {passed, "top left " + text(m.spot1) + ", then " + text(m.spot2) + " for a middle at " +
                        std::to_string(static_cast<long long>(wanted.x())) + "," +
                        std::to_string(static_cast<long long>(wanted.y())) + ", " + text(m.grown) + " grown; sizes " +
                        FoundationKit::shortestText(m.largest) + " to " + FoundationKit::shortestText(m.smallest) +
                        "; bottom right " + text(m.spot3) + "; in the video at " + video2};
}

// Exports the take at 720 lines and reads three spots at each of the times, which are seconds of
// the export. Throws what the export throws, and a runtime_error when a moment gives no picture.
AsyncKit::Task<std::vector<std::string>> looked(RodeDid::Take take, fs::path folder, std::string name,
                                                std::vector<double> times)
{
    const fs::path file = folder / (name + ".mp4");
    auto exporter = std::make_shared<MediaKit::Exporter>();
    MediaKit::Exporter::Settings settings;
    settings.fps = 30;
    settings.codec = MediaKit::Exporter::Settings::Codec::h264;
    settings.height = 720;
    settings.sound = true;
    const MediaKit::Exporter::Progress nothing = [](double) {};
    const RodeDid::CursorStyle style;
    co_await MediaKit::Exporter::run(exporter, take, style, settings, file, nothing);
    co_await AsyncKit::onMain();

    const auto generator = MediaKit::Upright::generator(file, std::nullopt);
    // The spots follow the take's own look, or the default one. A look that is switched off is
    // placed all the same, so the spots read are those the camera would have covered.
    const RodeDid::WebcamLook look = take.webcamLook.value_or(RodeDid::WebcamLook{});
    const auto frame = look.place({webcamCanvasWidth, webcamCanvasHeight}).frame;
    const double x = frame.x(), y = frame.y(), w = frame.size.width, h = frame.size.height;
    // Inside the frame the spots lie at 0.3 and 0.7 of its width, one on either side of the colour
    // border. In a frame 480 wide that is 144 and 336 from its left edge. The third lies above the
    // frame by 0.12 of its height and should show the screen.
    const QPointF left((x + 0.3 * w) / webcamCanvasWidth, (y + 0.5 * h) / webcamCanvasHeight);
    const QPointF right((x + 0.7 * w) / webcamCanvasWidth, (y + 0.5 * h) / webcamCanvasHeight);
    const QPointF above((x + 0.5 * w) / webcamCanvasWidth, (y - 0.12 * h) / webcamCanvasHeight);
    std::vector<std::string> texts;
    for (double at : times) {
        const auto read = generator->picture(at, 0, 0);
        if (!read) throw std::runtime_error(name + ".mp4 gave no picture at " + std::to_string(at) + " s");
        const QImage image = read->image();
        texts.push_back(hue(colour(image, left)) + "|" + hue(colour(image, right)) + "|" + hue(colour(image, above)));
    }
    co_return texts;
}

// Runs the stages one after another on the same drawn take. A failed judgement is reported and the
// next stage still runs, but an error thrown by an export, a splice or a reading ends the whole
// run.
AsyncKit::Task<void> checkWebcam(RodeDid::Take take, fs::path folder)
{
    // 1. The camera file on the take's clock.
    const fs::path madeUp = folder / "camera-made-up.mov";
    const MadeUpMeasures made = co_await madeUpCamera(madeUp);
    const Finding madeFinding = judgeMadeUp(made);
    check("camera: what it sends is written on the take's clock, from the moment the take begins", madeFinding.passed,
          madeFinding.detail);

    // 2. The camera in exports: place, shape, mirroring and switching off.
    const RodeDid::Take cameraTake = webcamTakeOf(take);
    // The camera takes name the file without a folder, so it has to lie in the drawn take's folder
    // before the first export, and stay there until the player stage is over.
    placeWebcamFile(madeUp, take.folder);
    RodeDid::Take squareTake = cameraTake;
    RodeDid::WebcamLook square;
    square.shape = RodeDid::WebcamLook::Shape::square;
    square.size = 0.3;
    square.x = 0;
    square.y = 0;
    square.mirrored = false;
    squareTake.webcamLook = square;
    RodeDid::Take offTake = cameraTake;
    RodeDid::WebcamLook off;
    off.isOn = false;
    offTake.webcamLook = off;
    // Names and times are named first: a temporary made in a statement that awaits is not to be trusted.
    const std::vector<double> oneAndFour{1, 4}, one{1}, oneAndTwo{1, 2}, acrossTheJoin{1, 3, 6.5};
    const std::string cameraName = "camera", squareName = "camera-square", offName = "camera-off",
                      cutName = "camera-cut", joinedName = "camera-joined", guestName = "camera-guest";
    WebcamExportMeasures exports;
    exports.camera = co_await looked(cameraTake, folder, cameraName, oneAndFour);
    exports.square = co_await looked(squareTake, folder, squareName, oneAndFour);
    exports.off = co_await looked(offTake, folder, offName, one);
    const RodeDid::WebcamLook cameraLook = cameraTake.webcamLook.value_or(RodeDid::WebcamLook{});
    exports.cameraPlaced = cameraLook.place({webcamCanvasWidth, webcamCanvasHeight});
    exports.squarePlaced = square.place({webcamCanvasWidth, webcamCanvasHeight});
    const Finding exportsFinding = judgeWebcamExports(exports);
    check("camera: it goes out in its frame over the screen, where and as it is set, or not at all",
          exportsFinding.passed, exportsFinding.detail);

    // 3. A cut take: each piece keeps the camera of its own moments.
    RodeDid::Take cutTake = cameraTake;
    RodeDid::Cut cut;
    cut.start = 1.5;
    cut.end = 3.5;
    cutTake.cuts = std::vector<RodeDid::Cut>{cut};
    const std::vector<std::string> cutTexts = co_await looked(cutTake, folder, cutName, oneAndTwo);
    const Finding cutFinding = judgeWebcamCut(cutTexts);
    check("camera: in a cut take, each piece has the camera of its own moments", cutFinding.passed, cutFinding.detail);

    // 4. Put together: each recording keeps its own camera, or none.
    RodeDid::Take twin = co_await webcamTwinOnPool(folder);
    const RodeDid::Take joinedTake = co_await webcamSplicedOnPool(twin, cameraTake, 2);
    WebcamJoinMeasures joins;
    if (joinedTake.webcam) joins.joinedFile = joinedTake.webcam->file;
    joins.joined = co_await looked(joinedTake, folder, joinedName, acrossTheJoin);
    // The twin gets its camera file only now, after it was joined as a guest without one.
    placeWebcamFile(madeUp, twin.folder);
    RodeDid::Take twinWithCamera = twin;
    twinWithCamera.webcam = RodeDid::Webcam{"camera.mov", 0};
    // The same settings as the camera take, zooms off included, with just the camera removed, so
    // the two joins differ in who brings the camera.
    RodeDid::Take plainHost = webcamTakeOf(take);
    plainHost.webcam.reset();
    const RodeDid::Take guestTake = co_await webcamSplicedOnPool(twinWithCamera, plainHost, 2);
    joins.guestHasCamera = guestTake.webcam.has_value();
    joins.guest = co_await looked(guestTake, folder, guestName, acrossTheJoin);
    std::error_code ignored;
    // The error code form does not throw; a failed look counts as the file being gone. This is
    // asked after both joins, since neither may have used up the host's file.
    joins.hostCameraStays = fs::exists(take.folder / "camera.mov", ignored);
    const Finding joinsFinding = judgeWebcamJoins(joins);
    check("camera: put together, each recording keeps its own camera, and there is none where it had none",
          joinsFinding.passed, joinsFinding.detail);

    // 5. The camera in the editor's player, still and playing.
    const WebcamPlayerMeasures played = co_await playedCamera(cameraTake);
    const Finding playedFinding = judgeWebcamPlayer(played);
    check("camera: in the editor it is kept where the playhead is, still and playing", playedFinding.passed,
          playedFinding.detail);
    // Removed once the player is closed; the stages below work with live pictures and do not read
    // it.
    fs::remove(take.folder / "camera.mov", ignored);

    // 6. The camera bubble while a take records, under every window so nothing covers what it shows.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        check("camera: on the screen", false, "no screen");
        co_return;
    }
    // Changed after the early return for a missing screen, and set back to the status level at the
    // end of the function.
    CaptureKit::RecordingHUD::level = CaptureKit::OverlayWindow::desktopLevel - 1;
    const QRectF display = QRectF(screen->geometry());
    const auto screens = QGuiApplication::screens();
    const double firstHeight = screens.isEmpty() ? 0.0 : double(screens.front()->geometry().height());
    // Left standing when the checks end, as the runner leaves every window.
    auto* bubble = new CaptureKit::WebcamBubble();
    auto recorder = std::make_shared<CaptureKit::WebcamRecorder>();
    recorder->prepare(folder / "camera-live.mov");
    // The callback holds a plain pointer, so the bubble must outlive the recorder's use of it; it
    // is never deleted.
    recorder->watch([bubble](const CaptureKit::CameraFrame& frame) { bubble->shows(frame.picture); });
    bubble->show(webcamSwitchedOff(), FoundationKit::Rect(display.x(), display.y(), display.width(), display.height()));
    const FoundationKit::Rect shownSpot = bubble->spot();
    const QRectF shownAt(shownSpot.x(), shownSpot.y(), shownSpot.size.width, shownSpot.size.height);
    WebcamOnScreenMeasures onScreen;
    onScreen.spot = bottomLeft(shownAt, firstHeight);
    const auto feedGreen = [&](double at) {
        if (auto made = picture(greenPicture.red, greenPicture.green, greenPicture.blue))
            recorder->feed(std::move(*made), at);
    };
    // This recorder is prepared but never begun: the pictures are there for the watcher, and the
    // recorder is cancelled at the end. Eight are fed with pauses between, so the bubble has time
    // to draw.
    feedGreen(2000.0);
    for (int n = 1; n <= 7; ++n) {
        co_await pause(0.04);
        feedGreen(2000.0 + n / 30.0);
    }
    co_await pause(0.04);
    CaptureKit::OverlayWindow* window = bubble->window();
    const std::optional<QImage> photo = window ? shot(window) : std::nullopt;
    if (photo) {
        // The photo shows the whole window, which is wider than the bubble by the margin on both
        // sides, so a fraction of the bubble is shifted by the margin and divided by the full
        // width. The middle stays the middle: for a width of 200 and a margin of 10, (100 + 10) /
        // 220 is 0.5. The height is divided by the same number, which suits a square window.
        const double across = shownAt.width() + 2 * CaptureKit::WebcamBubble::margin;
        const double m = CaptureKit::WebcamBubble::margin;
        const auto at = [&](double x, double y) {
            return hue(colour(*photo, QPointF((x * shownAt.width() + m) / across, (y * shownAt.height() + m) / across)));
        };
        onScreen.classes = at(0.3, 0.5) + "|" + at(0.7, 0.5) + "|" + at(0.04, 0.04) + "|" + at(0.96, 0.96);
        QImageWriter writer(QString::fromStdString((folder / "camera-on-screen.png").string()), "png");
        (void)writer.write(*photo);
    }
    onScreen.shown = bubble->isShown();
    onScreen.windowVisible = window && window->isVisible();
    onScreen.lookOn = bubble->look().isOn;
    onScreen.expected = expectedSpot(RodeDid::WebcamLook{}, display, firstHeight);
    onScreen.display = display;
    const Finding onScreenFinding = judgeWebcamOnScreen(onScreen);
    check("camera: while it is recorded it is on the screen, live, in the frame and the place the video will have it",
          onScreenFinding.passed, onScreenFinding.detail);

    // 7. Carried past both corners and resized, as a drag and a scroll would.
    const auto spotNow = [&] {
        const auto spot = bubble->spot();
        return bottomLeft(QRectF(spot.x(), spot.y(), spot.size.width, spot.size.height), firstHeight);
    };
    WebcamCarryMeasures carry;
    carry.display = display;
    carry.firstScreenHeight = firstHeight;
    // hold() comes before each carry and sets the point the offset counts from. The offsets of two
    // display sizes reach past the corner from wherever the bubble stands, so the limits are sure
    // to be met.
    bubble->hold();
    bubble->carry({-2 * display.width(), -2 * display.height()});
    carry.look1 = bubble->look();
    carry.spot1 = spotNow();
    bubble->hold();
    bubble->carry({0.4 * display.width(), 0.3 * display.height()});
    carry.look2 = bubble->look();
    carry.spot2 = spotNow();
    bubble->grow(1.5);
    carry.grownSize = bubble->look().size;
    carry.grown = spotNow();
    // The factors multiply the present size: 1.5 is expected to give 0.27, and 100 and 0.001
    // overshoot the limits from there, so the readings show the largest and the smallest size
    // allowed.
    bubble->grow(100);
    carry.largest = bubble->look().size;
    bubble->grow(0.001);
    carry.smallest = bubble->look().size;
    bubble->hold();
    bubble->carry({2 * display.width(), 2 * display.height()});
    carry.look3 = bubble->look();
    carry.spot3 = spotNow();
    bubble->hide();
    recorder->cancel();
    // Read after hiding: the window must still exist and no longer be visible.
    carry.hasWindow = bubble->window() != nullptr;
    carry.windowVisible = bubble->window() && bubble->window()->isVisible();
    const Finding carryFinding = judgeWebcamCarry(carry);
    check("camera: carried and resized on the screen, where it is left is where the take has it, never outside what "
          "is recorded",
          carryFinding.passed, carryFinding.detail);
    CaptureKit::RecordingHUD::level = CaptureKit::OverlayWindow::statusLevel;
}

} // namespace VantrelApp::SelfTest
