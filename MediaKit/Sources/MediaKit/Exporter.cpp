#include <MediaKit/Exporter.h>

#include <AsyncKit/Cores.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace MediaKit {

namespace {
std::string failureText(Exporter::Failure::Kind kind, const std::string& detail)
{
    switch (kind) {
    case Exporter::Failure::Kind::reading: return "The recording could not be read: " + detail;
    case Exporter::Failure::Kind::writing: return "The video could not be written: " + detail;
    case Exporter::Failure::Kind::noVideo: return "The recording has no video to export.";
    case Exporter::Failure::Kind::cancelled: return "The export was cancelled.";
    }
    return {};
}
} // namespace

Exporter::Failure::Failure(Kind kind, std::string detail)
    : kind_(kind), detail_(std::move(detail)), message_(failureText(kind_, detail_))
{
}

Exporter::OutputSize Exporter::fit(int width, int height, std::optional<int> limit)
{
    OutputSize result{width, height};
    if (limit && width > 0 && height > 0 && *limit < std::min(width, height)) {
        const double scale = double(*limit) / std::min(width, height);
        result.width = static_cast<int>(std::round(scale * width)) & ~1;
        result.height = static_cast<int>(std::round(scale * height)) & ~1;
    }
    // Encoders take only even sides of at least 2; a tiny limit or an odd canvas must still give such a size.
    return {evenSide(result.width), evenSide(result.height)};
}

Exporter::Settings::Codec Exporter::codecFor(const Settings& settings, OutputSize output)
{
    if (settings.codec == Settings::Codec::hevc || output.width > 4096 || output.height > 2304)
        return Settings::Codec::hevc;
    return Settings::Codec::h264;
}

int64_t Exporter::bitRate(Settings::Codec codec, int fps, OutputSize output)
{
    const double factor = codec == Settings::Codec::hevc ? 0.065 : 0.1;
    const double rate = double(fps < 1 ? 1 : fps) * output.width * output.height * factor;
    return static_cast<int64_t>(std::clamp(rate, 2'000'000.0, 60'000'000.0));
}

MediaWriter::Settings Exporter::writerSettings(const Settings& settings, OutputSize output, bool withSound)
{
    const int fps = settings.writtenFps();
    const Settings::Codec codec = codecFor(settings, output);
    MediaWriter::Settings writer;
    writer.container = MediaWriter::Container::mp4;
    MediaWriter::Video video;
    video.codec = codec == Settings::Codec::hevc ? MediaWriter::Codec::hevc : MediaWriter::Codec::h264;
    video.width = output.width;
    video.height = output.height;
    video.bitRate = bitRate(codec, fps, output);
    video.expectedFrameRate = fps;
    video.maxKeyFrameInterval = double(keyFrameInterval(fps)) / fps;
    video.timeBase = {1, fps};
    video.constantFrameRate = true;
    writer.video = video;
    if (withSound) writer.sounds = {MediaWriter::Sound{48000, 2, 192000}};
    writer.indexAtFront = true;
    // Encoder threads for three cores in four: the encoder would take one and a half a core, and each of its
    // threads holds more 1080p frames in memory, for no gain while the export's drawing and decoding share
    // the cores.
    writer.threads = std::max(1, AsyncKit::usableCores() * 3 / 4);
    return writer;
}

std::string_view toString(Exporter::Settings::Codec codec)
{
    return codec == Exporter::Settings::Codec::hevc ? "hevc" : "h264";
}

std::optional<Exporter::Settings::Codec> fromString(FoundationKit::EnumTag<Exporter::Settings::Codec>,
                                                    std::string_view text)
{
    return FoundationKit::findCase(Exporter::Settings::allCodecs, text);
}

} // namespace MediaKit
