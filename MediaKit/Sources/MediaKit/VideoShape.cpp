/*
 * Reads how the first video track of a file is stored and judges whether its samples may be kept
 * unchanged. of() fills a VideoShape from MediaReader and, for a movie of boxes, from the first
 * sample description, the track matrix and the edit list. The small parsers it calls return none
 * or keep the field's default for a box that is absent or too short. refusal() then reads only the
 * filled fields, so a shape has to be complete before it is asked.
 */
#include <MediaKit/VideoShape.h>

#include <MediaKit/MediaReader.h>

#include <FoundationKit/NumberText.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace MediaKit {

namespace {

// The colour tag names of the codes of ITU-T H.273 that a "colr" box carries; 2 (unspecified) is no tag.
std::optional<std::string> primariesName(uint64_t code)
{
    // An unlisted code still becomes a tag, such as "code 4", which neither colour check accepts,
    // while 2 leaves the track untagged, which usualColours() may let pass.
    switch (code) {
    case 1: return std::string(VideoShape::bt709);
    case 5: return "EBU_3213";
    case 6: return "SMPTE_C";
    case 9: return std::string(VideoShape::bt2020);
    case 11: return "DCI_P3";
    case 12: return std::string(VideoShape::p3D65);
    case 2: return std::nullopt;
    default: return "code " + std::to_string(code);
    }
}

std::optional<std::string> transferName(uint64_t code)
{
    switch (code) {
    case 1: return std::string(VideoShape::bt709);
    case 7: return "SMPTE_240M_1995";
    case 8: return "Linear";
    case 13: return "IEC_sRGB";
    case 14:
    // This name is not among the transfers convertibleColours() accepts, so codes 14 and 15 end in
    // a refusal.
    case 15: return "ITU_R_2020";
    case 16: return std::string(VideoShape::st2084);
    case 17: return "SMPTE_ST_428_1";
    case 18: return std::string(VideoShape::hlg);
    case 2: return std::nullopt;
    default: return "code " + std::to_string(code);
    }
}

std::optional<std::string> matrixName(uint64_t code)
{
    switch (code) {
    case 1: return std::string(VideoShape::bt709);
    case 5:
    // Both codes share one name, which is not usual but is convertible.
    case 6: return std::string(VideoShape::matrix601);
    case 7: return "SMPTE_240M_1995";
    case 9: return std::string(VideoShape::matrix2020);
    case 2: return std::nullopt;
    default: return "code " + std::to_string(code);
    }
}

void readColours(VideoShape& shape, const std::vector<uint8_t>& colr)
{
    const std::string kind = MovieBoxes::type(colr, 0);
    // The three codes fill bytes 4 to 9 after the four-letter kind, hence at least 10 bytes. Any
    // other kind leaves the track untagged.
    if ((kind != "nclx" && kind != "nclc") || colr.size() < 10) return;
    shape.primaries = primariesName(MovieBoxes::number(colr, 4, 2));
    shape.transfer = transferName(MovieBoxes::number(colr, 6, 2));
    shape.matrix = matrixName(MovieBoxes::number(colr, 8, 2));
    // Only "nclx" has the range flag, the top bit of byte 10. "nclc", or an "nclx" without that
    // byte, counts as video range.
    shape.fullRange = kind == "nclx" && colr.size() >= 11 && (colr[10] & 0x80) != 0;
}

bool squarePixelsOf(const std::vector<uint8_t>* pasp)
{
    // The box holds horizontal and vertical spacing, 4 bytes each. Only their equality matters, so
    // 2:2 is as square as 1:1, and an absent or short box means square.
    if (!pasp || pasp->size() < 8) return true;
    return MovieBoxes::number(*pasp, 0, 4) == MovieBoxes::number(*pasp, 4, 4);
}

// A clean aperture ("clap": width, height, horizontal and vertical offset, each a numerator and a
// denominator) that shows the whole picture of that size.
bool wholeApertureOf(const std::vector<uint8_t>* clap, FoundationKit::Size size)
{
    if (!clap) return true;
    auto fraction = [&](std::size_t at, bool isSigned) -> std::optional<double> {
        if (clap->size() < at + 8) return std::nullopt;
        const auto top = MovieBoxes::number(*clap, at, 4);
        const auto bottom = MovieBoxes::number(*clap, at + 4, 4);
        if (bottom == 0) return std::nullopt;
        // Offsets may be negative, so the 32 bits are read again as a signed number: 0xFFFFFFFE
        // over 1 gives -2, not 4294967294.
        return (isSigned ? double(int32_t(uint32_t(top))) : double(top)) / double(bottom);
    };
    const auto width = fraction(0, false), height = fraction(8, false);
    // An unreadable width or height counts as a cropped picture. Half a pixel absorbs fractions:
    // 1080 against 1080.4 passes, 1080 against 1088 does not.
    if (!width || !height || std::abs(*width - size.width) >= 0.5 || std::abs(*height - size.height) >= 0.5)
        return false;
    const auto across = fraction(16, true), down = fraction(24, true);
    // Unlike the sides, an unreadable offset is taken as no offset.
    return (!across || *across == 0) && (!down || *down == 0);
}

// Sets the codec only once its configuration box has been parsed. Otherwise Codec::other stays,
// which refusal() reports before anything else.
void readCodec(VideoShape& shape, const MovieBoxes::SampleEntry& entry)
{
    if (entry.type == "avc1")
        if (const auto* avcC = entry.box("avcC"))
            if (const auto profile = VideoShape::avc(*avcC)) {
                shape.codec = VideoShape::Codec::h264;
                shape.profile = *profile;
                shape.chroma = 1;
                shape.bits = 8;
                return;
            }
    if (entry.type == "hvc1")
        if (const auto* hvcC = entry.box("hvcC"))
            if (const auto found = VideoShape::hevc(*hvcC)) {
                shape.codec = VideoShape::Codec::hevc;
                shape.profile = found->profile;
                shape.chroma = found->chroma;
                shape.bits = found->bits;
            }
}

// The shortest text that reads back as the same float, with ".0" when whole: "120.0", "59.94006".
std::string floatText(float value) { return FoundationKit::decimalText(value); }

} // namespace

std::optional<std::string> VideoShape::transferNameOf(uint64_t code)
{
    // Makes the file-local table reachable from outside, so both use the same names.
    return transferName(code);
}

std::optional<VideoShape> VideoShape::of(const std::filesystem::path& file)
{
    const MediaReader reader(file);
    if (reader.videoTracks().empty()) return std::nullopt;
    const auto& first = reader.videoTracks().front();
    VideoShape shape;
    shape.tracks = int(reader.videoTracks().size());
    shape.size = first.naturalSize;
    shape.frameRate = float(first.frameRate);
    const auto track = MovieBoxes::track(first.id, file);
    if (!track) {
        // Not a movie of boxes: nothing of its kind can be kept.
        shape.descriptions = 1;
        shape.turns = first.turns;
        return shape;
    }
    shape.descriptions = int(track->descriptions.size());
    if (!track->descriptions.empty()) {
        const auto& entry = track->descriptions.front();
        readCodec(shape, entry);
        if (const auto* colr = entry.box("colr")) readColours(shape, *colr);
        if (const auto* fiel = entry.box("fiel"); fiel && !fiel->empty()) shape.fields = (*fiel)[0];
        shape.squarePixels = squarePixelsOf(entry.box("pasp"));
        shape.wholeAperture = wholeApertureOf(entry.box("clap"), shape.size);
        shape.layered = entry.box("lhvC") != nullptr;
    }
    const auto& m = track->matrix;
    // The matrix holds 16.16 fixed-point numbers, so 65536 is 1.0. Entries 2 and 5 belong to the
    // perspective column and are skipped.
    shape.turns = turnsOf(m[0] / 65536.0, m[1] / 65536.0, m[3] / 65536.0, m[4] / 65536.0);
    if (track->edits) {
        const auto segments = track->segments();
        // An edit list that yields no segments counts as edited; a track without a list keeps the
        // default, true.
        shape.oneEdit = segments && oneEditOf(*segments);
    }
    return shape;
}

std::optional<std::string> VideoShape::refusal() const
{
    // The order matters: the first failing check gives the text, and the profile checks below mean
    // something only for a known codec.
    if (codec == Codec::other) return "a codec or kind of sample other than HEVC as hvc1 or H.264 as avc1";
    if (codec == Codec::h264 && std::find(plainH264.begin(), plainH264.end(), profile) == plainH264.end())
        return "an H.264 profile other than Baseline, Main or High";
    if (codec == Codec::hevc && profile != 1 && profile != 2) return "an HEVC profile other than Main or Main 10";
    if (tracks != 1) return std::to_string(tracks) + " video tracks";
    if (descriptions != 1) return "several kinds of sample in one track";
    if (layered) return "more than one view in a picture";
    if (chroma != 1) return "colour not 4:2:0";
    // Zero is how hevc() marks differing depths, so it must be caught before the general depth
    // check, which would say "0-bit".
    if (bits == 0) return "luma and chroma of different depths";
    if (bits != 8 && bits != 10) return std::to_string(bits) + "-bit";
    if (fields != 1) return "interlaced";
    if (!squarePixels || !wholeAperture) return "pixels not square, or a part of the picture hidden";
    if (!turns) return "turned other than by quarters, or mirrored";
    if (!oneEdit) return "edited inside the file";
    // Written as a negated comparison so that not-a-number is refused too. The limit lets 59.94
    // and 60 through.
    if (!(frameRate > 0) || frameRate > 60.5f) return floatText(frameRate) + " pictures a second";
    // Converting a non-finite double to an integer is undefined, so such a side becomes 1 and is
    // refused as odd.
    const auto whole = [](double side) { return std::isfinite(side) ? int64_t(side) : int64_t(1); };
    if (whole(size.width) % 2 != 0 || size.height < 16 || size.width < 16 || whole(size.height) % 2 != 0)
        return "an odd size";
    if (usualColours() || convertibleColours()) return std::nullopt;
    return "colours that cannot be brought to the usual ones";
}

FoundationKit::Size VideoShape::upright() const
{
    // Without known turns the stored size is returned. With one turn, 1920 by 1080 becomes 1080 by
    // 1920.
    if (turns && *turns % 2 == 1) return {size.height, size.width};
    return size;
}

bool VideoShape::usualColours() const
{
    const auto usual = [](const std::optional<std::string>& tag) { return !tag || *tag == bt709; };
    const bool allTagged = primaries && transfer && matrix;
    return bits == 8 && !fullRange && usual(primaries) && usual(transfer) && usual(matrix) &&
           (allTagged || std::min(size.width, size.height) >= 720);
}

bool VideoShape::convertibleColours() const
{
    // Conversion needs every tag, since nothing here guesses a missing one.
    if ((bits != 8 && bits != 10) || fullRange || !primaries || !transfer || !matrix) return false;
    const auto among = [](const std::string& tag, std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), tag) != names.end();
    };
    return among(*primaries, {bt709, bt2020, p3D65}) && among(*transfer, {bt709, hlg, st2084}) &&
           among(*matrix, {bt709, matrix2020, matrix601});
}

std::optional<VideoShape::Hevc> VideoShape::hevc(std::span<const uint8_t> box)
{
    // A second byte above 63 has one of its top two bits set, meaning a nonzero profile space.
    if (box.size() < 23 || box[0] != 1 || box[1] > 63) return std::nullopt;
    const int luma = box[17] & 7, chroma = box[18] & 7;
    // The mask 0x1F drops the tier bit along with the profile space. Depths are stored as steps
    // above 8, so 2 and 2 give 10, while 2 and 0 give 0.
    return Hevc{box[1] & 0x1F, box[16] & 3, luma == chroma ? 8 + luma : 0};
}

std::optional<int> VideoShape::avc(std::span<const uint8_t> box)
{
    if (box.size() <= 3 || box[0] != 1) return std::nullopt;
    return box[1];
}

std::optional<int> VideoShape::turnsOf(double a, double b, double c, double d)
{
    static constexpr double quarters[4][4] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}};
    for (int turn = 0; turn < 4; ++turn) {
        const auto& q = quarters[turn];
        // The tolerance covers about six units of 16.16 rounding. A mirror such as -1, 0, 0, 1
        // matches no row.
        if (std::abs(a - q[0]) < 0.0001 && std::abs(b - q[1]) < 0.0001 && std::abs(c - q[2]) < 0.0001 &&
            std::abs(d - q[3]) < 0.0001)
            return turn;
    }
    return std::nullopt;
}

bool VideoShape::oneEditOf(const std::vector<MovieBoxes::Segment>& segments)
{
    if (segments.size() != 1) return false;
    const auto& only = segments.front();
    // Differing durations mean a speed change: 4 of source shown over 2 fails.
    return !only.empty && std::abs(only.targetStart) < 0.001 &&
           std::abs(only.sourceDuration - only.targetDuration) < 0.001;
}

std::string_view toString(VideoShape::Codec codec)
{
    switch (codec) {
    case VideoShape::Codec::hevc: return "hevc";
    case VideoShape::Codec::h264: return "h264";
    case VideoShape::Codec::other: return "other";
    }
    // Reached only by a value outside the enumeration.
    return "other";
}

std::optional<VideoShape::Codec> fromString(FoundationKit::EnumTag<VideoShape::Codec>, std::string_view text)
{
    return FoundationKit::findCase(VideoShape::allCodecs, text);
}

} // namespace MediaKit
