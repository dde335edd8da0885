/*
 * Reads the colour codes of each sample description in a file's first video track and tells their
 * transfers and whether the track can do without the usual look. MediaReader supplies the track's
 * id and MovieBoxes the descriptions under it; names and tags grow together, one of each per
 * description. Without a video track or its boxes both stay empty, so usual is false and the text
 * counts 0 kinds.
 */
#include "VantrelApp/SelfTest/HDRKinds.h"

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/UsualLook.h>
#include <MediaKit/VideoShape.h>

#include <vector>

namespace VantrelApp::SelfTest {

ColourKinds colourKinds(const std::filesystem::path& of)
{
    const MediaKit::MediaReader reader(of);
    std::vector<std::string> names;
    std::vector<MediaKit::ColorTags> tags;
    if (!reader.videoTracks().empty()) {
        const auto track = MediaKit::MovieBoxes::track(reader.videoTracks().front().id, of);
        for (const auto& entry : track ? track->descriptions : std::vector<MediaKit::MovieBoxes::SampleEntry>{}) {
            const std::vector<uint8_t>* colr = entry.box("colr");
            // Four bytes of type, then three two-byte codes at 4, 6 and 8, so a shorter box can't
            // be read. Otherwise the codes below fall back to 2, the standard value for
            // unspecified.
            const bool coded = colr && colr->size() >= 10 &&
                               (MediaKit::MovieBoxes::type(*colr, 0) == "nclx" ||
                                MediaKit::MovieBoxes::type(*colr, 0) == "nclc");
            const uint64_t primaries = coded ? MediaKit::MovieBoxes::number(*colr, 4, 2) : 2;
            const uint64_t transfer = coded ? MediaKit::MovieBoxes::number(*colr, 6, 2) : 2;
            const uint64_t matrix = coded ? MediaKit::MovieBoxes::number(*colr, 8, 2) : 2;
            names.push_back(MediaKit::VideoShape::transferNameOf(transfer).value_or("nothing said"));
            tags.push_back(MediaKit::detail::tagsOf(AVColorPrimaries(primaries), AVColorTransferCharacteristic(transfer),
                                                    AVColorSpace(matrix), AVCOL_RANGE_MPEG, 1080));
        }
    }
    std::string list = "[";
    for (std::size_t i = 0; i < names.size(); ++i) list += (i ? ", \"" : "\"") + names[i] + "\"";
    list += "]";
    return {!tags.empty() && !MediaKit::UsualLook::isNeeded(tags),
            std::to_string(names.size()) + " kinds of picture in its track, " + list};
}

} // namespace VantrelApp::SelfTest
