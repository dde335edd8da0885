/*
 * Describes how a file's first sound track is stored and names what prevents copying it unchanged.
 * SoundShape::of() takes the track list, rate and channels from MediaReader, and the descriptions
 * and edits from the file's boxes; the helpers above it turn a sample entry into one format code.
 * refusal() then judges the filled fields alone, without going back to the file.
 */
#include <MediaKit/SoundShape.h>

#include <MediaKit/Importer.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/VideoShape.h>

namespace MediaKit {

namespace {

// The first character lands in the highest byte, so "mp4a" gives 0x6D703461. A code of another
// length gives 0.
uint32_t fourCharacters(std::string_view code)
{
    if (code.size() != 4) return 0;
    uint32_t value = 0;
    // The cast keeps a character above 127 from being sign-extended over the earlier ones.
    for (char c : code) value = value << 8 | uint8_t(c);
    return value;
}

// The MPEG-4 audio object type of an AudioSpecificConfig: 5 bits, or 6 more after the escape 31.
int objectType(const std::vector<uint8_t>& config)
{
    if (config.empty()) return 0;
    const int type = config[0] >> 3;
    if (type != 31) return type;
    if (config.size() < 2) return 0;
    // Bytes F9 40 hold the escape 31, then the six bits 001010, which is 10: type 42.
    return 32 + ((config[0] & 7) << 3 | config[1] >> 5);
}

// The format code of a sound description: AAC by its object type (LC, HE, HE v2), anything else by its
// sample entry.
uint32_t formatOf(const MovieBoxes::SampleEntry& entry)
{
    if (entry.type != "mp4a") return fourCharacters(entry.type);
    const std::vector<uint8_t>* esds = entry.box("esds");
    std::optional<std::vector<uint8_t>> nested;
    if (!esds)  // QuickTime keeps it one level down
        if (const auto* wave = entry.box("wave"))
            for (const auto& box : MovieBoxes::boxes(*wave, 0, wave->size()))
                if (box.type == "esds") {
                    nested.emplace(wave->begin() + std::ptrdiff_t(box.body), wave->begin() + std::ptrdiff_t(box.end));
                    // Points into nested, which therefore has to outlive the reading of the config
                    // below.
                    esds = &*nested;
                    break;
                }
    const auto config = esds ? MovieBoxes::audioSpecificConfig(*esds) : std::nullopt;
    switch (config ? objectType(*config) : 0) {
    case 2: return SoundShape::aacLC;
    case 5: return fourCharacters("aach");
    case 29: return fourCharacters("aacp");
    // Also reached when no config was found; the code differs from aacLC, so refusal() turns it
    // down.
    default: return fourCharacters("mp4a");
    }
}

} // namespace

std::optional<SoundShape> SoundShape::of(const std::filesystem::path& file)
{
    const MediaReader reader(file);
    if (reader.soundTracks().empty()) return std::nullopt;
    const auto& first = reader.soundTracks().front();
    SoundShape shape;
    shape.tracks = int(reader.soundTracks().size());
    const auto track = MovieBoxes::track(first.id, file);
    // descriptions stays 0 here, which refusal() does not accept.
    if (!track) return shape;  // not a movie of boxes: no description that can be copied
    shape.enabled = track->enabled();
    shape.descriptions = int(track->descriptions.size());
    if (!track->descriptions.empty()) {
        shape.format = formatOf(track->descriptions.front());
        shape.rate = first.sampleRate;
        shape.channels = uint32_t(first.channels);
    }
    // Without edits oneEdit stays true, but delaySaid below becomes false, so such a track is
    // still refused.
    if (track->edits) {
        const auto segments = track->segments();
        shape.oneEdit = segments && VideoShape::oneEditOf(*segments);
    }
    shape.delaySaid = track->edits && MovieBoxes::edit(first.id, file) && Importer::lateness(first.id, file) == 0;
    return shape;
}

std::optional<std::string> SoundShape::refusal() const
{
    // The order matters: the format comes from the first description only, so it speaks for the
    // whole track only once there is known to be exactly one.
    if (tracks != 1) return std::to_string(tracks) + " sound tracks";
    if (!enabled) return "a sound track that is not played";
    if (descriptions != 1) return "several kinds of sound in one track";
    if (format != aacLC) return "sound other than AAC-LC";
    if (rate != 48000) return "sound at " + std::to_string(int64_t(rate)) + " Hz";
    if (channels != 2) return "sound in " + std::to_string(channels) + " channels";
    if (!oneEdit) return "its sound edited inside the file";
    if (!delaySaid) return "nothing said of where its sound begins";
    return std::nullopt;
}

} // namespace MediaKit
