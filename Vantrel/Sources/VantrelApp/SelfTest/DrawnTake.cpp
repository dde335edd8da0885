/*
 * Draws a known take from plain numbers and measures pictures and sound so that they can be held
 * against it. drawnTake renders numbered screens into a movie, fills the sound in blocks of a
 * tenth of a second, and puts a computed pointer track beside it. The probes go the other way,
 * from a picture or file back to a number, and answer with an empty, zero or -1 result where they
 * cannot measure, while the file makers throw. Drawing and marker reading meet in one 1600 by 1000
 * design space, so a marker square moved in drawScreen has to move in screenNumber too.
 */
#include "VantrelApp/SelfTest/DrawnTake.h"

#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Task.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/SoundReader.h>
#include <MediaKit/Upright.h>
#include <RodeDid/TakeLibrary.h>

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace VantrelApp::SelfTest {

namespace {

// Layout units, scaled to the real frame: an 800 by 500 frame halves every length. Other
// proportions stretch the drawing and leave no border.
constexpr double designWidth = 1600;
constexpr double designHeight = 1000;

QColor grey(double level, double opacity = 1)
{
    QColor colour = QColor::fromRgbF(float(level), float(level), float(level));
    colour.setAlphaF(float(opacity));
    return colour;
}

// Called between pictures and sound blocks, so a cancelled take stops at the next step instead of
// running to its end.
void throwIfCancelled()
{
    if (AsyncKit::isCancelled()) throw AsyncKit::CancellationError();
}

// Eases from 0 to 1 with no speed at either end: 0.25 gives 0.15625 and 0.5 gives 0.5. The clamp
// holds the ends for input outside that range.
double smoothstep(double u)
{
    u = std::clamp(u, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

// The pointer's place at a time, in fractions of the picture. The legs must stay in time order
// without overlap: the first leg not yet begun means the pointer rests where the leg before ended.
// At 1.3 s the first leg is over and the second waits for 1.5, so the answer is (0.44, 0.5).
QPointF pathAt(double t)
{
    struct Leg {
        double from, to;
        QPointF start, move;
    };
    // Each start is the end of the leg before, as 0.12 + 0.32 = 0.44 shows, so the pointer never
    // jumps between legs.
    static const Leg legs[] = {
        {0.3, 1.1, {0.12, 0.18}, {0.32, 0.32}},
        {1.5, 1.9, {0.44, 0.5}, {0.31, 0.2}},
        {2.2, 2.5, {0.75, 0.7}, {-0.01, -0.5}},
        {2.5, 3.1, {0.74, 0.2}, {0.16, 0.18}},
    };
    QPointF at(0.12, 0.18);
    for (const Leg& leg : legs) {
        if (t < leg.from) return at;
        if (t < leg.to) return leg.start + leg.move * smoothstep((t - leg.from) / (leg.to - leg.from));
        at = leg.start + leg.move;
    }
    return at;
}

// The key ties three places together: the looks in drawnTrack name it, and drawnTake uses it both
// for the PNG's file name and for the entry in the track's images.
struct PointerPicture {
    const char* key;
    QImage image;  // drawn at twice the size in points
    QPointF hot;   // points
};

// Our own pointers, drawn the same on every machine: X11 has no pictures of the system's named ones.
std::vector<PointerPicture> pointerPictures()
{
    // Takes points and allocates twice as many pixels. The fill is needed because a new QImage
    // starts with undefined contents.
    auto canvas = [](int width, int height) {
        QImage image(width * 2, height * 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    };
    // The white outline keeps the black shape visible on dark ground. The painter ends with the
    // call, before the image is copied into the list.
    auto ink = [](QImage& image, const QPainterPath& shape) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        painter.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::black);
        painter.drawPath(shape);
    };
    std::vector<PointerPicture> pictures;

    QImage arrow = canvas(17, 25);
    QPainterPath arrowShape;
    arrowShape.moveTo(1, 1);
    arrowShape.lineTo(1, 20);
    arrowShape.lineTo(5.5, 15.5);
    arrowShape.lineTo(9, 23);
    arrowShape.lineTo(12, 21.5);
    arrowShape.lineTo(8.5, 14.5);
    arrowShape.lineTo(14.5, 14.5);
    arrowShape.closeSubpath();
    ink(arrow, arrowShape);
    pictures.push_back({"arrow", arrow, {1, 1}});

    QImage beam = canvas(9, 18);
    QPainterPath beamShape;
    beamShape.addRect(1, 1, 7, 1.6);
    beamShape.addRect(3.7, 1, 1.6, 16);
    beamShape.addRect(1, 15.4, 7, 1.6);
    // Under the default odd-even rule the overlaps of the three bars would become holes.
    // simplified() then merges them into one outline, so the pen draws no inner edges.
    beamShape.setFillRule(Qt::WindingFill);
    ink(beam, beamShape.simplified());
    // The beam's hot spot is the middle of its 9 by 18 points; the arrow points with its tip and
    // the hand with the top of its finger.
    pictures.push_back({"text", beam, {4.5, 9}});

    QImage hand = canvas(18, 22);
    QPainterPath handShape;
    handShape.addRoundedRect(6, 1, 3.4, 12, 1.7, 1.7);
    handShape.addRoundedRect(3, 9, 13, 12, 3, 3);
    handShape.addRoundedRect(1, 10, 4, 6, 2, 2);
    handShape.setFillRule(Qt::WindingFill);
    ink(hand, handShape.simplified());
    pictures.push_back({"link", hand, {7.5, 1}});
    return pictures;
}

} // namespace

// drawnScreen holds the same change times as plain numbers, so the two must be changed together.
std::vector<ScreenAt> runnersScreens()
{
    return {{0, 1}, {1, 2}, {2.5, 3}, {4, 4}};
}

int drawnScreen(double seconds)
{
    // Written as a negated test so that NaN lands here along with negative times. Below, 2.5 gives
    // 1 + 1 + 1 + 0 = 3.
    if (!(seconds >= 0)) return 1;
    return 1 + int(seconds >= 1.0) + int(seconds >= 2.5) + int(seconds >= 4.0);
}

// A null frame or one in another format is left untouched, without an error. Otherwise the
// background covers the whole frame first, so nothing of its former contents remains.
void drawScreen(int n, MediaKit::Frame& frame)
{
    if (frame.isNull() || frame.format() != MediaKit::Frame::Format::bgra8) return;
    QImage target = frame.image();
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(target.width() / designWidth, target.height() / designHeight);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(0, 0, designWidth, designHeight), grey(0.047));
    painter.setBrush(grey(1, 0.12));
    // 57 columns by 36 rows of dots, drawn before the panels so that those cover the dots beneath
    // them.
    for (double y = 14; y < designHeight; y += 28)
        for (double x = 14; x < designWidth; x += 28) painter.drawEllipse(QRectF(x - 1, y - 1, 3, 3));
    painter.setBrush(grey(0.11));
    painter.drawRoundedRect(QRectF(110, 110, 880, 640), 22, 22);
    painter.setBrush(grey(0.24));
    const double bars[][2] = {{250, 700}, {312, 700}, {374, 420}, {436, 700}, {498, 700}, {560, 420}, {622, 700}};
    for (const auto& bar : bars) painter.drawRoundedRect(QRectF(170, bar[0], bar[1], 16), 8, 8);
    painter.setBrush(grey(0.93));
    painter.drawRoundedRect(QRectF(1070, 110, 420, 400), 22, 22);
    painter.setBrush(QColor::fromRgbF(1, 0.45f, 0.3f));
    painter.drawRoundedRect(QRectF(1070, 630, 260, 120), 60, 60);
    // Screen n lights the first n squares: 2 lights those at x 130 and 200 and leaves 270 and 340
    // dark. The greys come to about 199 and 41 of 255, well to either side of the 110 that
    // screenNumber tests against. An n above 4 looks like 4 in the squares; only the label
    // differs.
    for (int k = 1; k <= 4; ++k) {
        painter.setBrush(grey(n >= k ? 0.78 : 0.16));
        painter.drawRoundedRect(QRectF(130 + 70 * (k - 1), 860, 50, 50), 8, 8);
    }
    QFont font("JetBrains Mono");
    // Asks for a monospaced substitute where the named font is not installed. The squares, not
    // this label, are what screenNumber reads.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(34);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    painter.setFont(font);
    // Text is drawn with the pen, which was switched off for the shapes above.
    painter.setPen(grey(0.96));
    painter.drawText(QRectF(170, 160, 1200, 60), Qt::AlignLeft | Qt::AlignTop, QString("SCREEN %1").arg(n));
}

// Samples pathAt 120 times a second but keeps only the first sample, each one that moved, and the
// last still one before a move. Samples 0 to 36 (0.3 s) stand still, so 0 is kept at once and 36
// only when 37 moves. Without that held sample, joining the points would turn the pause into a
// slow drift.
RodeDid::CursorTrack drawnTrack(double lasting)
{
    RodeDid::CursorTrack track;
    // Rounds down, so no sample lies past the end: 0.51 s gives 61, at about 0.508 s. A length of
    // 0 still yields the sample at 0.
    const int last = int(lasting * 120);
    std::optional<QPointF> previous;
    bool pending = false;
    double pendingTime = 0;
    QPointF pendingAt;
    auto keep = [&](double t, QPointF at) {
        track.t.push_back(t);
        track.x.push_back(at.x());
        track.y.push_back(at.y());
    };
    for (int i = 0; i <= last; ++i) {
        const double t = i / 120.0;
        const QPointF at = pathAt(t);
        if (!previous) {
            keep(t, at);
        } else if (at == *previous) {
            // The end of a still stretch waits for the next move; a stretch still at the end stays open.
            pending = true;
            pendingTime = t;
            pendingAt = at;
        } else {
            if (pending) keep(pendingTime, pendingAt);
            pending = false;
            keep(t, at);
        }
        previous = at;
    }
    // Clicks and looks are fixed and not cut to `lasting`. Their places follow pathAt: the first
    // two clicks fall in its rests, and the third spans its last leg, from 2.5 to 3.1 s, starting
    // where that leg starts. Changing the legs means changing these too.
    track.clicks = {{1.2, 1.28, 0, 0.44, 0.5}, {2.0, 2.1, 0, 0.75, 0.7}, {2.5, 3.1, 0, 0.74, 0.2}};
    using RodeDid::CursorKind;
    track.looks = {{0, CursorKind::arrow, "arrow"}, {0.5, CursorKind::text, "text"}, {1.0, CursorKind::arrow, "arrow"},
                   {1.8, CursorKind::link, "link"}, {2.3, CursorKind::arrow, "arrow"}};
    return track;
}

// The arguments are checked before anything is deleted, so a refused length or rate leaves an
// earlier take of that name in place. The movie is finished first, then come the pointer pictures
// and the track, and the take itself is saved last.
RodeDid::Take drawnTake(const std::filesystem::path& folder, const std::string& name, QSize size, double lasting,
                        const std::vector<ScreenAt>& screens, const Voice& voice, MediaKit::MediaWriter::Codec codec,
                        int rate)
{
    if (!std::isfinite(lasting) || lasting < 0)
        throw std::invalid_argument("A drawn take needs a length of 0 s or more.");
    if (rate <= 0) throw std::invalid_argument("A drawn take needs a sound rate above 0.");
    const std::filesystem::path takeFolder = folder / name;
    std::error_code ignored;
    // Errors are ignored here; create_directories below throws if the folders cannot be made.
    std::filesystem::remove_all(takeFolder, ignored);
    std::filesystem::create_directories(takeFolder / "cursors");

    MediaKit::MediaWriter::Settings settings;
    settings.container = MediaKit::MediaWriter::Container::mov;
    MediaKit::MediaWriter::Video video;
    video.codec = codec;
    video.width = size.width();
    video.height = size.height();
    video.bitRate = 12'000'000;
    // Pictures kept in their order: with reordering the writer cannot stretch the last one to the session's end,
    // and the video would stop short of the take's length.
    // x265 on two cores also gave the first packet of a few pictures seconds apart a decode time the muxer
    // refuses.
    video.allowFrameReordering = false;
    settings.video = video;
    settings.sounds = {MediaKit::MediaWriter::Sound{rate, 2, 192'000}};
    MediaKit::MediaWriter writer(takeFolder / "screen.mov", settings);
    // Picture times and the session's end use the same 600 ticks a second, on which the runner's
    // changes fall exactly: 2.5 s is tick 1500.
    writer.startSession(MediaKit::MediaTime{0, 600});
    // One picture for each change of screen, not one for each sixtieth of a second: a picture
    // stands until the next, and the last until the session ends.
    for (const ScreenAt& entry : screens) {
        throwIfCancelled();
        MediaKit::Frame frame(size.width(), size.height());
        frame.tags = MediaKit::ColorTags::bt709Rgb();
        drawScreen(entry.screen, frame);
        // A refused frame (a time not after the last) is left out, as the writer says.
        writer.appendVideo(frame, MediaKit::MediaTime::fromSeconds(entry.time, 600));
    }
    // Only whole tenths get sound: 2.55 s gives 25 blocks, so the sound ends at 2.5 s while the
    // session runs on to 2.55.
    const int blocks = int(lasting * 10);
    for (int i = 0; i < blocks; ++i) {
        throwIfCancelled();
        // Worked out afresh from i, so rounding does not add up from block to block. At 44100
        // block 3 starts at frame 13230. The product is taken in 64 bits so that long takes do not
        // overflow it.
        const std::int64_t first = std::int64_t(i) * rate / 10;
        auto block = tone(double(first) / rate, 0.1, double(rate), 2, voice);
        if (block) writer.appendSound(0, block->samples.data(), block->frames(), MediaKit::MediaWriter::SampleFormat::f32,
                                      double(first) / rate);
    }
    throwIfCancelled();
    writer.endSession(MediaKit::MediaTime::fromSeconds(lasting, 600));
    writer.finish();

    RodeDid::CursorTrack track = drawnTrack(lasting);
    for (const auto& picture : pointerPictures()) {
        const std::string file = std::string(picture.key) + ".png";
        const QString path = QString::fromStdString((takeFolder / "cursors" / file).string());
        if (!picture.image.save(path, "PNG")) throw std::runtime_error("The pointer picture " + file + " could not be written.");
        // Pixels are halved back into points, the unit of the hot spot: the arrow's 34 by 50
        // pixels are entered as 17 by 25.
        track.images[picture.key] = {file, picture.image.width() / 2.0, picture.image.height() / 2.0, picture.hot.x(),
                                     picture.hot.y()};
    }

    RodeDid::Take take;
    take.name = name;
    take.duration = lasting;
    take.source.kind = RodeDid::Take::Source::Kind::display;
    take.source.title = "Drawn screen";
    // The drawn screen passes for a display at scale 2, so 1600 pixels count as 800 points.
    take.source.width = size.width() / 2.0;
    take.source.height = size.height() / 2.0;
    take.source.pixelWidth = size.width();
    take.source.pixelHeight = size.height();
    take.fps = 60;
    take.sound = RodeDid::Sound{true, false};
    take.folder = takeFolder;
    // The track's path is asked of the take, so the take is filled in before the track is written.
    track.write(take.trackURL());
    RodeDid::TakeLibrary::save(take);
    return take;
}

// Cuts out the strip round the four squares, shrinks it and counts the light ones. A null picture
// or a strip wholly outside it gives 0, the same answer as four dark squares.
int screenNumber(const QImage& picture, const QRectF& region)
{
    if (picture.isNull()) return 0;
    const double width = picture.width(), height = picture.height();
    const double unitX = region.width() * width / designWidth;
    const double unitY = region.height() * height / designHeight;
    // In design units the strip starts at (120, 850) and measures 300 by 70, which leaves a margin
    // round the squares. `region` places and scales the whole design within the picture.
    const QRectF strip(region.x() * width + 120 * unitX, region.y() * height + 850 * unitY, 300 * unitX, 70 * unitY);
    const QRect cut = strip.toRect().intersected(picture.rect());
    if (cut.isEmpty()) return 0;
    const QImage small = picture.copy(cut)
                             .convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                             .scaled(64, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int lit = 0;
    // Square centres counted from the strip's left edge: 130 + 25 - 120 = 35, then 70 further each
    // time. Scaled to 64 columns they are 7, 22, 37 and 52. Row 20 of 40 is design height 885, the
    // middle of the squares.
    for (int x : {35, 105, 175, 245})
        if (qRed(small.pixel(x * 64 / 300, 20)) > 110) ++lit;
    return lit;
}

Colour colour(const QImage& picture, QPointF at)
{
    if (picture.isNull()) return {};
    // Starts one pixel up and left of the point: 0.5 of 100 pixels covers 49 to 51. At an edge the
    // square is cut, so (0, 0) averages four pixels, and the mean divides by what is left.
    const QRect square = QRect(int(at.x() * picture.width() - 1), int(at.y() * picture.height() - 1), 3, 3)
                             .intersected(picture.rect());
    if (square.isEmpty()) return {};
    const QImage pixels = picture.copy(square).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    long red = 0, green = 0, blue = 0;
    const int count = pixels.width() * pixels.height();
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = pixels.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    return {int(std::lround(double(red) / count)), int(std::lround(double(green) / count)),
            int(std::lround(double(blue) / count))};
}

std::optional<Light> light(const QImage& picture, int threshold)
{
    if (picture.isNull()) return std::nullopt;
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The box starts inside out, so the first bright pixel sets all four edges.
    int left = pixels.width(), top = pixels.height(), right = -1, bottom = -1, count = 0;
    double red = 0, green = 0, blue = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        // Reading a row as QRgb relies on the conversion above to a 32-bit format.
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = row[x];
            if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) <= threshold) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            ++count;
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    }
    // Past this point the means divide by count and the box needs at least one pixel.
    if (count == 0) return std::nullopt;
    return Light{QRect(left, top, right - left + 1, bottom - top + 1), count, red / (count * 255.0),
                 green / (count * 255.0), blue / (count * 255.0)};
}

// Failures are swallowed, so 0 can mean silence, no sound track or an unreadable file.
double loudness(const std::filesystem::path& file, double from, double to)
{
    try {
        MediaKit::MediaReader reader(file);
        if (reader.soundTracks().empty()) return 0;
        const auto& track = reader.soundTracks().front();
        MediaKit::SoundReader::Options options;
        options.track = 0;
        // The track's own rate and channel count are asked for, so that resampling or mixing has
        // no part in the measured level.
        options.sampleRate = track.sampleRate;
        options.channels = track.channels;
        options.format = MediaKit::SoundReader::SampleFormat::s16;
        MediaKit::SoundReader sound(file, options);
        // Both ends are rounded to the 600 ticks drawnTake writes with: 1.0004 s becomes 1 s. When
        // `to` is not finite, `from` is not used either.
        if (std::isfinite(to)) sound.setRange(std::round(from * 600) / 600, std::round(to * 600) / 600);
        double sum = 0;
        std::int64_t count = 0;
        while (auto chunk = sound.next()) {
            const std::size_t samples = chunk->bytes.size() / 2;
            const auto* values = reinterpret_cast<const std::int16_t*>(chunk->bytes.data());
            for (std::size_t i = 0; i < samples; ++i) sum += double(values[i]) * values[i];
            count += std::int64_t(samples);
        }
        // Samples of all channels go into one mean. A sine at half level gives about 0.354.
        return count > 0 ? std::sqrt(sum / double(count)) / 32768 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::optional<Tone> tone(double start, double seconds, double rate, int channels, const Voice& voice)
{
    // The negated comparisons also refuse NaN.
    if (!(rate > 0) || channels <= 0 || !(seconds >= 0) || !std::isfinite(start)) return std::nullopt;
    const double frames = std::trunc(seconds * rate);
    // Keeps frames times channels within an int, which Tone::frames() relies on; two channels
    // allow 1073741823 frames.
    if (frames > double(std::numeric_limits<int>::max() / channels)) return std::nullopt;
    Tone block;
    block.rate = rate;
    block.channels = channels;
    block.first = std::llround(rate * start);
    const int n = int(frames);
    block.samples.resize(std::size_t(n) * channels);
    for (int k = 0; k < n; ++k) {
        // A voice gets the absolute index and so runs on across blocks. The built-in sine starts
        // again at 0 in each block; blocks of a tenth of a second still join smoothly, as 440 Hz
        // makes 44 whole turns in one.
        const float value = voice ? voice(block.first + k) : float(std::sin(k * 2 * M_PI * 440 / rate) * 0.25);
        for (int c = 0; c < channels; ++c) block.samples[std::size_t(k) * channels + c] = value;
    }
    return block;
}

void toneFile(const std::filesystem::path& file, double seconds, double pitch)
{
    constexpr std::uint32_t rate = 44100;
    const double frames = std::trunc(seconds * rate);
    // Tested while still a double, because converting NaN, a negative or an oversized value to an
    // integer is undefined. Both length checks come before the old file is removed; the second
    // allows about 13.5 hours.
    if (!std::isfinite(frames) || frames < 0 || frames > double(std::numeric_limits<std::uint32_t>::max()))
        throw std::invalid_argument("A tone file of that length does not fit.");
    const std::uint64_t count = std::uint64_t(frames);
    // WAV keeps its sizes in 32 bits.
    if (count * 2 + 36 > std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument("A tone file of that length does not fit.");
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error("The tone file " + file.string() + " cannot be made.");
    // Writes the low byte first whatever the machine's own order, as WAV demands: 44100 in four
    // bytes is 44 AC 00 00.
    auto word = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xff));
    };
    const std::uint32_t data = std::uint32_t(count * 2);
    out.write("RIFF", 4);
    // This size leaves out the first 8 bytes of the file: 36 bytes of header follow it, then the
    // samples.
    word(36 + data, 4);
    out.write("WAVEfmt ", 8);
    word(16, 4);
    word(1, 2);  // integer PCM
    word(1, 2);  // one channel
    word(rate, 4);
    // Bytes a second, bytes a frame and bits a sample all follow from one 16-bit channel: 88200, 2
    // and 16. They change together.
    word(rate * 2, 4);
    word(2, 2);
    word(16, 2);
    out.write("data", 4);
    word(data, 4);
    for (std::uint64_t i = 0; i < count; ++i) {
        const double value = std::sin(2 * M_PI * pitch * double(i) / rate) * 0.5;
        // Peaks reach 16384. Negative samples go out in two's complement, so -1 is FF FF.
        word(std::uint32_t(std::uint16_t(std::int16_t(std::lround(value * 32767)))), 2);
    }
    // A full disk may show only when the buffer is written out, so the flush has to come before
    // the last test.
    out.flush();
    if (!out) throw std::runtime_error("The tone file " + file.string() + " could not be written.");
}

std::optional<QImage> pictureAt(const std::filesystem::path& file, double seconds)
{
    try {
        MediaKit::Upright::Generator generator(file, std::nullopt);
        auto frame = generator.picture(seconds, 0, 0);
        if (!frame) return std::nullopt;
        // A deep copy, so the answer does not depend on the frame, which ends with this call.
        return frame->image().copy();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace VantrelApp::SelfTest
