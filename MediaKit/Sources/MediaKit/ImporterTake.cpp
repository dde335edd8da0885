/*
 * Turns a picture or a video into a take: claims a folder, writes screen.mov into it, describes it
 * in a Take and saves that. A picture is read by libheif or Qt, fitted to an even size and written
 * as a still video. A video is first tried with keep, which can carry its picture over as it is,
 * and is written again only when keep gives nothing. A failure while writing or saving, or a
 * cancel noticed between the two, removes the folder again, so the order of claim, write, sync and
 * save matters.
 */
#include "MediaKit/Importer.h"

#include <MediaKit/Frame.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/Splicer.h>

#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Task.h>

#include <FoundationKit/NumberText.h>

#include <RodeDid/TakeLibrary.h>

#include <QImageReader>
#include <QPainter>

#include <libheif/heif.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MediaKit {

namespace fs = std::filesystem;

namespace {

// The longer side of a still video at most.
constexpr int stillSide = 3840;

// The ending without its dot and in lower case: "photo.HEIC" gives "heic", a name without an
// ending gives an empty string.
std::string lowerEnding(const fs::path& path)
{
    std::string ending = path.extension().string();
    if (!ending.empty()) ending.erase(0, 1);
    // tolower is undefined for negative values, which a plain char from a UTF-8 name can have;
    // hence the unsigned char.
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ending;
}

// The size a picture is read at: the longer side at most stillSide, the aspect kept.
QSize readSize(QSize stored)
{
    const int longer = std::max(stored.width(), stored.height());
    if (longer <= stillSide) return stored;
    // 8064 x 6048 gives a scale of 0.476 and so 3840 x 2880. The lower bound of 1 keeps very thin
    // pictures: 10000 x 1 would otherwise round to a height of 0.
    const double s = double(stillSide) / longer;
    return {std::max(1, int(std::lround(stored.width() * s))), std::max(1, int(std::lround(stored.height() * s)))};
}

// HEIC and HEIF, which Qt cannot read: the primary picture with its turns and mirrors applied.
std::optional<QImage> readHeif(const fs::path& source)
{
    // A function's static is set up once even when several threads arrive together, so libheif is
    // initialised a single time.
    static const bool ready = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)ready;
    // Context, handle and image are each owned from the moment they exist, and are released in
    // reverse order on every return.
    std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(), heif_context_free);
    if (!context || heif_context_read_from_file(context.get(), source.c_str(), nullptr).code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) return std::nullopt;
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)> handle(rawHandle, heif_image_handle_release);
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
        heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image, void (*)(const heif_image*)> image(rawImage, heif_image_release);
    int stride = 0;
    const uint8_t* data = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!data || width < 1 || height < 1) return std::nullopt;
    // The QImage built on data only borrows libheif's memory and its stride. copy() gives it
    // pixels of its own before the heif_image is released.
    QImage picture = QImage(data, width, height, stride, QImage::Format_RGBA8888).copy();
    const QSize wanted = readSize(picture.size());
    if (wanted != picture.size()) picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

// Errors are swallowed because the callers are already reporting a failure or a cancel, which a
// failed clean-up must not replace.
void removeFolder(const fs::path& folder)
{
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The video is on disk before the take's file names it: a crash leaves a folder without take.json.
void syncToDisk(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + path.string());
    const int status = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (status != 0) throw std::system_error(error, std::generic_category(), "fsync " + path.string());
}

RodeDid::Take::Source sourceOf(FoundationKit::Size pixels, const std::string& title, RodeDid::Take::Source::Origin origin)
{
    RodeDid::Take::Source source;
    source.kind = RodeDid::Take::Source::Kind::display;
    source.title = title;
    // Above 2200 pixels wide, two pixels count as one unit: 3840 x 2160 is noted as 1920 x 1080
    // with its pixel size kept beside it, while 1920 x 1080 stays as it is.
    const double scale = pixels.width > 2200 ? 2 : 1;
    source.width = pixels.width / scale;
    source.height = pixels.height / scale;
    source.pixelWidth = static_cast<int64_t>(pixels.width);
    source.pixelHeight = static_cast<int64_t>(pixels.height);
    source.origin = origin;
    return source;
}

double secondsFrom(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Makes and returns a new folder under root, creating root if needed. Slashes and colons become
// dashes, so the name stays a single path component: "a/b" gives "a-b".
fs::path Importer::newFolder(const std::string& name, const fs::path& root)
{
    std::string base = name;
    std::replace(base.begin(), base.end(), '/', '-');
    std::replace(base.begin(), base.end(), ':', '-');
    if (base.empty()) base = "Imported";
    fs::create_directories(root);
    // mkdir is the claim: two imports of one name never share a folder.
    for (int counter = 1;; ++counter) {
        // The first try is the bare name, then "Clip 2", "Clip 3" and so on.
        const fs::path candidate = root / (counter == 1 ? base : base + " " + std::to_string(counter));
        if (::mkdir(candidate.c_str(), 0777) == 0) return candidate;
        // Only "already exists" is worth another number. Any other error, such as a missing
        // permission, would repeat for each name and is thrown at once.
        if (errno != EEXIST || counter == 100000)
            throw fs::filesystem_error("The take's folder could not be made", candidate,
                                       std::error_code(errno, std::generic_category()));
    }
}

// Gives nullopt when the picture cannot be read. The ending only singles out HEIC and HEIF; the
// rest is left to Qt.
std::optional<QImage> Importer::readPicture(const fs::path& source)
{
    const std::string ending = lowerEnding(source);
    if (ending == "heic" || ending == "heif") return readHeif(source);
    QImageReader reader(QString::fromStdString(source.string()));
    reader.setAutoTransform(true);
    // Large photos are decoded at the size they are shown at, never in full (the size is before turning).
    const QSize stored = reader.size();
    // Must be set before read(). Working on the unturned size is enough, since the limit is on the
    // longer side: 6000 x 4000 is read at 3840 x 2560 and may then be turned to 2560 x 3840.
    if (stored.isValid() && readSize(stored) != stored) reader.setScaledSize(readSize(stored));
    QImage picture = reader.read();
    if (picture.isNull()) return std::nullopt;
    // A reader that ignored the scaled size.
    const QSize wanted = readSize(picture.size());
    if (wanted != picture.size()) picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

FoundationKit::Size Importer::picture(const fs::path& source, const fs::path& destination)
{
    const auto image = readPicture(source);
    if (!image) throw Failure::notOne(source.filename().string());
    // Even sides of at least 16: a picture of 1001 x 667 is written at 1000 x 666.
    const FoundationKit::Size size = writtenSize({double(image->width()), double(image->height())});
    Frame frame(int(size.width), int(size.height));
    if (frame.isNull()) throw Failure::writing("there is no room for the picture");
    // Opaque black first, so transparent parts of the picture come out black.
    frame.fill(0, 0, 0, 255);
    {
        // The block ends the painter before the frame is handed to the writer.
        QImage canvas = frame.image();
        QPainter painter(&canvas);
        if (!painter.isActive()) throw Failure::writing("the picture could not be drawn");
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Stretched to the even size: by at most a pixel each way (more only for pictures under 16 pixels).
        painter.drawImage(QRectF(0, 0, size.width, size.height), *image);
    }
    Splicer::write(frame, MediaTime{int64_t(stillLasts * 600), 600}, size, destination);
    return size;
}

namespace {

// A file cut short behind an index that still names every sample would come in at its stated length and stop
// playing where its samples end; neither road notices, as both read only what is there.
void refuseIfCutShort(const fs::path& source, const std::string& fileName)
{
    const auto cut = MediaReader::videoCutAt(source);
    if (!cut) return;
    double stated = 0;
    try {
        stated = MediaReader(source).duration();
    } catch (const ReaderError&) {
        throw Importer::Failure::notOne(fileName);
    }
    // Allows 0.05 s of slack between the two measures: with 10 s stated, samples up to 9.96 s pass
    // and samples up to 9.9 s are refused.
    if (*cut >= stated - 0.05) return;
    throw Importer::Failure::reading(fileName, "it is damaged: only its first " + FoundationKit::fixedText(*cut, 1) +
                                                   " s of the " + FoundationKit::fixedText(stated, 1) +
                                                   " s it says it holds are in the file");
}

} // namespace

RodeDid::Take Importer::take(const fs::path& source, const std::function<void(double)>& progress,
                             const Proof& proving, const fs::path& root, const Saver& saver)
{
    using Origin = RodeDid::Take::Source::Origin;
    const std::string fileName = source.filename().string();
    const std::string name = source.stem().string();
    // Written with its class name because the local variable hides the method of the same name.
    const auto kind = Importer::kind(source);
    // Refused before the folder is made, so there is nothing to remove.
    if (!kind) throw Failure::notOne(fileName);
    const fs::path folder = newFolder(name, root.empty() ? RodeDid::TakeLibrary::root() : root);
    const fs::path destination = folder / "screen.mov";

    FoundationKit::Size pixels;
    Kept road;
    try {
        if (*kind == Kind::picture) {
            pixels = picture(source, destination);
        } else {
            refuseIfCutShort(source, fileName);
            const auto start = std::chrono::steady_clock::now();
            // Used when the caller passes no proof of its own.
            const Proof builtIn = [](const fs::path& kept, const std::vector<Stamp>& written, const fs::path& from) {
                return proves(kept, written, from);
            };
            // Only the second way, video, reports progress along the way; keep is not given the
            // callback.
            auto kept = keep(source, destination, proving ? proving : builtIn);
            const char* how = "its picture kept as it was";
            if (!kept) {
                kept = video(source, destination, progress);
                how = "written again";
            }
            qCInfo(log(), "a video brought in in %s s: %s", FoundationKit::fixedText(secondsFrom(start), 1).c_str(), how);
            road = *kept;
            pixels = road.size;
        }
    } catch (...) {
        removeFolder(folder);
        throw;
    }

    const bool still = *kind == Kind::picture;
    RodeDid::Take take;
    take.name = name;
    take.created = FoundationKit::Date::now();
    take.duration = still ? stillLasts : road.duration;
    take.source = sourceOf(pixels, fileName, still ? Origin::picture : Origin::video);
    take.fps = still ? 30 : road.fps;
    take.style = RodeDid::CursorStyle{};
    RodeDid::ZoomStyle zoom;
    zoom.isOn = false;
    zoom.scale = 1.6;
    take.zoom = zoom;
    if (!still && road.sound) take.sound = RodeDid::Sound{true, false};
    // A still's file runs for stillLasts, but the take is trimmed to end at stillShows.
    if (still) take.trimEnd = stillShows;
    take.original = source.string();
    take.folder = folder;

    // The last look for a cancel. Once saving has begun, the take is kept.
    if (AsyncKit::isCancelled()) {
        removeFolder(folder);
        throw AsyncKit::CancellationError();
    }
    try {
        syncToDisk(destination);
        if (saver) saver(take);
        else RodeDid::TakeLibrary::save(take);
    } catch (const std::exception& error) {
        // No take without its file: the folder goes with the failure.
        removeFolder(folder);
        throw Failure::writing(error.what());
    }
    // Full progress is told only when the take is saved; writing a video again stops at 0.98.
    if (progress) progress(1.0);
    return take;
}

} // namespace MediaKit
