#include "VantrelApp/SelfTest/WebcamChecks.h"

#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/Executor.h>
#include <CaptureKit/WebcamRecorder.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/Splicer.h>
#include <MediaKit/Upright.h>
#include <RodeDid/CursorStyle.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

namespace VantrelApp::SelfTest {

namespace fs = std::filesystem;

namespace {

constexpr double canvasWidth = 1600;
constexpr double canvasHeight = 1000;

struct Rgb {
    int red, green, blue;
};
constexpr Rgb redPicture{220, 40, 40};
constexpr Rgb greenPicture{40, 200, 60};
constexpr Rgb bluePicture{40, 60, 220};

// The camera take: the drawn take with its zooms off and the made-up file as its camera.
RodeDid::Take cameraTakeOf(RodeDid::Take take)
{
    RodeDid::ZoomStyle zoom;
    zoom.isOn = false;
    zoom.scale = 1.6;
    take.zoom = zoom;
    take.webcam = RodeDid::Webcam{"camera.mov", 0};
    return take;
}

// A failed removal of an old copy is of no matter: the copy over it is what counts, and its failure throws.
void placeCameraFile(const fs::path& madeUp, const fs::path& folder)
{
    std::error_code ignored;
    fs::remove(folder / "camera.mov", ignored);
    fs::copy_file(madeUp, folder / "camera.mov");
}

AsyncKit::Task<RodeDid::Take> splicedOnPool(RodeDid::Take guest, RodeDid::Take into, double at)
{
    co_await AsyncKit::onPool();
    const auto nothing = [](double) {};
    RodeDid::Take made = MediaKit::Splicer::splice(guest, into, at, nothing);
    co_await AsyncKit::onMain();
    co_return made;
}

AsyncKit::Task<RodeDid::Take> twinOnPool(fs::path folder)
{
    co_await AsyncKit::onPool();
    const std::vector<ScreenAt> screens{{0, 3}};
    RodeDid::Take take =
        drawnTake(folder, "Drawn twin", QSize(1600, 1000), 2, screens, {}, MediaKit::MediaWriter::Codec::hevc, 48000);
    co_await AsyncKit::onMain();
    co_return take;
}

std::string joined(const std::vector<std::string>& texts, const std::string& between)
{
    std::string text;
    for (const auto& part : texts) text += (text.empty() ? "" : between) + part;
    return text;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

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

std::string hue(Colour rgb)
{
    const int r = rgb.red, g = rgb.green, b = rgb.blue;
    if (r >= 191 && g >= 191 && b >= 191) return "white";
    if (r >= 151 && g <= 119 && b <= 119) return "red";
    if (r <= 119 && g >= 141 && b <= 139) return "green";
    if (r <= 119 && g <= 129 && b >= 141) return "blue";
    return "other";
}

std::string printed(const std::vector<std::string>& texts)
{
    std::string text = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) text += (i ? ", \"" : "\"") + texts[i] + "\"";
    return text + "]";
}

Finding judgeMadeUp(const MadeUpMeasures& measures)
{
    const std::vector<std::string> wanted{"red", "green", "green", "blue", "blue"};
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.2f", measures.duration);
    return {measures.finished && std::abs(measures.duration - 6) < 0.05 && measures.classes == wanted,
            std::string(duration) + " s; " + joined(measures.classes, " ") + " at 0, 1, 2.8, 3.5 and 5.8 s"};
}

AsyncKit::Task<MadeUpMeasures> madeUpCamera(fs::path file)
{
    MadeUpMeasures measures;
    auto recorder = std::make_shared<CaptureKit::WebcamRecorder>();
    recorder->prepare(file);
    const auto feed = [&](Rgb colour, double at) {
        if (auto made = picture(colour.red, colour.green, colour.blue)) recorder->feed(std::move(*made), at);
    };
    // Before the take begins: the last of these is the take's picture at time 0.
    feed(redPicture, 999.7);
    feed(redPicture, 999.8);
    recorder->begin(1000.0);
    feed(greenPicture, 1000.1);
    co_await pause(0.004);
    for (int n = 2; n <= 59; ++n) {
        const double at = 1000.0 + n / 10.0;
        feed(n < 30 ? greenPicture : bluePicture, at);
        co_await pause(0.004);
    }
    auto finishing = recorder->finish(1006.0);
    const CaptureKit::WebcamRecorder::Ending ending = co_await std::move(finishing);
    co_await AsyncKit::onMain();
    measures.finished = ending.written && !ending.failure;
    try {
        measures.duration = MediaKit::MediaReader(file).duration();
    } catch (...) {
        measures.duration = 0;
    }
    const auto generator = MediaKit::Upright::generator(file, std::nullopt);
    for (double at : {0.03, 1.0, 2.8, 3.5, 5.8}) {
        const auto read = generator->picture(at, 0, 0);
        if (!read) throw std::runtime_error("the made-up camera file gave no picture at " + std::to_string(at) + " s");
        measures.classes.push_back(hue(colour(read->image(), QPointF(0.25, 0.5))));
    }
    co_return measures;
}

Finding judgeWebcamExports(const WebcamExportMeasures& m)
{
    const auto& camera = m.cameraPlaced.frame;
    const auto& square = m.squarePlaced.frame;
    const bool cameraPlaced = camera.x() + camera.size.width < canvasWidth &&
                              camera.y() + camera.size.height < canvasHeight && camera.x() > 1120 &&
                              std::abs(camera.size.width - 288) <= 1;
    const bool squarePlaced = square.x() < 80 && square.y() < 80 && std::abs(square.size.width - 480) <= 1;
    const bool offShowsNone = !m.off.empty() && !has(m.off.front(), "green") && !has(m.off.front(), "white");
    const bool passed = m.camera == std::vector<std::string>{"white|green|other", "white|blue|other"} &&
                        m.square == std::vector<std::string>{"green|white|other", "blue|white|other"} &&
                        offShowsNone && cameraPlaced && squarePlaced;
    return {passed, "mirrored " + printed(m.camera) + ", square and straight " + printed(m.square) +
                        ", switched off " + printed(m.off)};
}

Finding judgeWebcamCut(const std::vector<std::string>& texts)
{
    return {texts == std::vector<std::string>{"white|green|other", "white|blue|other"}, printed(texts)};
}

Finding judgeWebcamJoins(const WebcamJoinMeasures& m)
{
    const bool joinedOwnFile = m.joinedFile && m.joinedFile->rfind("camera-", 0) == 0;
    const bool joinedTexts = m.joined.size() == 3 && m.joined[0] == "white|green|other" && !has(m.joined[1], "white") &&
                             m.joined[2] == "white|blue|other";
    const bool guestTexts = m.guest.size() == 3 && !has(m.guest[0], "white") && m.guest[1] == "white|green|other" &&
                            !has(m.guest[2], "white");
    return {joinedOwnFile && joinedTexts && m.guestHasCamera && guestTexts && m.hostCameraStays,
            "host's camera " + printed(m.joined) + ", guest's camera " + printed(m.guest)};
}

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
    const RodeDid::WebcamLook look = take.webcamLook.value_or(RodeDid::WebcamLook{});
    const auto frame = look.place({canvasWidth, canvasHeight}).frame;
    const double x = frame.x(), y = frame.y(), w = frame.size.width, h = frame.size.height;
    const QPointF left((x + 0.3 * w) / canvasWidth, (y + 0.5 * h) / canvasHeight);
    const QPointF right((x + 0.7 * w) / canvasWidth, (y + 0.5 * h) / canvasHeight);
    const QPointF above((x + 0.5 * w) / canvasWidth, (y - 0.12 * h) / canvasHeight);
    std::vector<std::string> texts;
    for (double at : times) {
        const auto read = generator->picture(at, 0, 0);
        if (!read) throw std::runtime_error(name + ".mp4 gave no picture at " + std::to_string(at) + " s");
        const QImage image = read->image();
        texts.push_back(hue(colour(image, left)) + "|" + hue(colour(image, right)) + "|" + hue(colour(image, above)));
    }
    co_return texts;
}

AsyncKit::Task<void> checkWebcam(RodeDid::Take take, fs::path folder)
{
    // 1. The camera file on the take's clock.
    const fs::path madeUp = folder / "camera-made-up.mov";
    const MadeUpMeasures made = co_await madeUpCamera(madeUp);
    const Finding madeFinding = judgeMadeUp(made);
    check("camera: what it sends is written on the take's clock, from the moment the take begins", madeFinding.passed,
          madeFinding.detail);

    // 2. The camera in exports: place, shape, mirroring and switching off.
    const RodeDid::Take cameraTake = cameraTakeOf(take);
    placeCameraFile(madeUp, take.folder);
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
    exports.cameraPlaced = cameraLook.place({canvasWidth, canvasHeight});
    exports.squarePlaced = square.place({canvasWidth, canvasHeight});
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
    RodeDid::Take twin = co_await twinOnPool(folder);
    const RodeDid::Take joinedTake = co_await splicedOnPool(twin, cameraTake, 2);
    WebcamJoinMeasures joins;
    if (joinedTake.webcam) joins.joinedFile = joinedTake.webcam->file;
    joins.joined = co_await looked(joinedTake, folder, joinedName, acrossTheJoin);
    placeCameraFile(madeUp, twin.folder);
    RodeDid::Take twinWithCamera = twin;
    twinWithCamera.webcam = RodeDid::Webcam{"camera.mov", 0};
    RodeDid::Take plainHost = cameraTakeOf(take);
    plainHost.webcam.reset();
    const RodeDid::Take guestTake = co_await splicedOnPool(twinWithCamera, plainHost, 2);
    joins.guestHasCamera = guestTake.webcam.has_value();
    joins.guest = co_await looked(guestTake, folder, guestName, acrossTheJoin);
    std::error_code ignored;
    joins.hostCameraStays = fs::exists(take.folder / "camera.mov", ignored);
    const Finding joinsFinding = judgeWebcamJoins(joins);
    check("camera: put together, each recording keeps its own camera, and there is none where it had none",
          joinsFinding.passed, joinsFinding.detail);
}

} // namespace VantrelApp::SelfTest
