/*
 * Settles whether an outside file counts as a video or a picture, words the import's failures and
 * measures how late FFmpeg presents a track. A file is judged by its ending, then by the desktop's
 * database of names, then by its content, and the answer passes through one narrowing step that
 * drops sound. Lateness compares two readings of the same file: the movie boxes give the start its
 * edit list states, FFmpeg gives the start of the first sample it presents, and a threshold rule
 * decides whether the difference counts.
 */
#include "MediaKit/Importer.h"

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/MovieBoxes.h>

#include <FoundationKit/FileKinds.h>
#include <FoundationKit/Log.h>

#include <QMimeDatabase>

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include <memory>

namespace MediaKit {

namespace {

std::optional<Importer::Kind> importable(std::optional<FoundationKit::FileKinds::Kind> kind)
{
    if (!kind) return std::nullopt;
    switch (*kind) {
    case FoundationKit::FileKinds::Kind::video: return Importer::Kind::video;
    case FoundationKit::FileKinds::Kind::picture: return Importer::Kind::picture;
    // Sound is a known kind that cannot come in as a take, so it gives the same answer as an
    // unknown file.
    case FoundationKit::FileKinds::Kind::sound: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<Importer::Kind> Importer::kind(const std::filesystem::path& file)
{
    using FoundationKit::FileKinds;
    const QString path = QString::fromStdString(file.string());
    QMimeDatabase database;
    // A name the table or the database knows settles it; otherwise the file's own content is asked.
    const QMimeType byName = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!file.extension().empty()) {
        // The table is asked without the dot, "mp4" for "clip.mp4". A sound ending is known too,
        // so it ends here with none and the content is not looked at.
        if (auto known = FileKinds::ofEnding(file.extension().string().substr(1))) return importable(known);
        // The default type means the database does not know the name either; such a file falls
        // through to its content, like one without an ending.
        if (!byName.isDefault()) return importable(FileKinds::ofType(byName));
    }
    return importable(FileKinds::ofType(database.mimeTypeForFile(path, QMimeDatabase::MatchContent)));
}

namespace {
std::string importerFailureText(Importer::Failure::Kind kind, const std::string& name, const std::string& reason)
{
    switch (kind) {
    case Importer::Failure::Kind::notOne: return name + " is not a video or a picture Vantrel can read.";
    case Importer::Failure::Kind::reading: return name + " could not be read: " + reason;
    case Importer::Failure::Kind::writing: return "It could not be written into the library: " + reason;
    case Importer::Failure::Kind::cancelled: return "The import was cancelled.";
    }
    return {};
}

// Where FFmpeg starts presenting the track, in seconds of its presentation; none when it presents nothing.
std::optional<double> presentedStart(int trackId, const std::filesystem::path& file)
{
    detail::quietLibraries();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return std::nullopt;
    // Owned from here on, so each return below closes the file.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> owned(format, [](AVFormatContext* f) {
        avformat_close_input(&f);
    });
    const AVStream* stream = nullptr;
    // The track is matched by the stream's id, as the movie boxes number it, not by its place in
    // the list.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (format->streams[i]->id == trackId) stream = format->streams[i];
    if (!stream) return std::nullopt;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (format->streams[i] != stream) format->streams[i]->discard = AVDISCARD_ALL;
    detail::PacketPtr packet(av_packet_alloc());
    // Samples before the edit's start are handed out only to prime the decoder, marked to be dropped.
    while (av_read_frame(format, packet.get()) >= 0) {
        const bool ours = packet->stream_index == stream->index;
        const bool dropped = packet->flags & AV_PKT_FLAG_DISCARD;
        const int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        // The one packet is used for each read, so what it holds is released before the next.
        if (!ours || dropped || time == AV_NOPTS_VALUE) {
            av_packet_unref(packet.get());
            continue;
        }
        // The side data opens with a little-endian count of samples to skip at the start, which
        // moves the audible start on. With a packet at 0 s, 1024 samples to skip and 48000 a
        // second, the answer is about 0.0213 s.
        double start = time * av_q2d(stream->time_base);
        std::size_t size = 0;
        if (const uint8_t* skip = av_packet_get_side_data(packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
            skip && size >= 4 && stream->codecpar->sample_rate > 0)
            start += double(AV_RL32(skip)) / stream->codecpar->sample_rate;
        return start;
    }
    // The end of the file and a read error both arrive here.
    return std::nullopt;
}
} // namespace

// The message is built from the members, since the parameters have been moved from by then. This
// relies on message_ being declared after the other three.
Importer::Failure::Failure(Kind kind, std::string name, std::string reason)
    : kind_(kind), name_(std::move(name)), reason_(std::move(reason)), message_(importerFailureText(kind_, name_, reason_))
{
}

const std::set<std::string>& Importer::copiedKinds()
{
    static const std::set<std::string> kinds{"mov", "mp4", "m4v"};
    return kinds;
}

const QLoggingCategory& Importer::log() { return FoundationKit::logCategory("import"); }

double Importer::lateness(double difference)
{
    // 0.021 comes back unchanged; 0.0005 and 0.2 themselves give 0, and so does NaN, which fails
    // both comparisons.
    return difference > 0.0005 && difference < 0.2 ? difference : 0;
}

double Importer::lateness(int trackId, const std::filesystem::path& file)
{
    const auto track = MovieBoxes::track(trackId, file);
    if (!track || !MovieBoxes::edit(trackId, file)) return 0;
    // The edit list says the media starts after its leading empty edits.
    double stated = 0;
    if (track->edits && track->movieTimescale > 0) {
        for (const auto& entry : *track->edits) {
            // A media time of -1 marks an empty edit, and only those before the first real one
            // delay the start. One empty edit of 300 at a time scale of 600 states 0.5 s; if
            // FFmpeg presents from 0.521 s, the lateness is 0.021 s.
            if (entry.mediaTime != -1) break;
            stated += double(entry.duration) / track->movieTimescale;
        }
    }
    const auto presented = presentedStart(trackId, file);
    if (!presented) return 0;
    return lateness(*presented - stated);
}

std::string_view toString(Importer::Kind kind) { return kind == Importer::Kind::video ? "video" : "picture"; }

std::optional<Importer::Kind> fromString(FoundationKit::EnumTag<Importer::Kind>, std::string_view text)
{
    // Only cases listed in allKinds can be found, so a new kind has to be added there as well as
    // to toString, which calls anything but a video "picture".
    return FoundationKit::findCase(Importer::allKinds, text);
}

} // namespace MediaKit
