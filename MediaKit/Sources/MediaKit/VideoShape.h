#pragma once

#include <MediaKit/MovieBoxes.h>

#include <FoundationKit/EnumText.h>
#include <FoundationKit/Geometry.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace MediaKit {

// How a file's first video track is stored, and the first reason (a short text) why its samples may not be
// kept unchanged. Read from the file's boxes (sample description, its child boxes, the track header, the edit
// list) where FFmpeg does not tell, the rest from MediaReader. Immutable once read; any thread.
struct VideoShape {
    enum class Codec { hevc, h264, other };
    static constexpr std::array<Codec, 3> allCodecs{Codec::hevc, Codec::h264, Codec::other};

    Codec codec = Codec::other;
    int profile = 0;  // H.264 profile indication, HEVC general profile; 0 for other
    int chroma = 0;   // 1 is 4:2:0 (H.264 counts as 1); 0 for other
    int bits = 0;     // 8 for H.264; HEVC 8 + the luma step when luma and chroma agree, else 0; 0 for other
    std::optional<std::string> primaries;  // colour tags of the "colr" box; none without one, or unspecified
    std::optional<std::string> transfer;
    std::optional<std::string> matrix;
    bool fullRange = false;
    int fields = 1;
    bool squarePixels = true;
    bool wholeAperture = true;
    bool layered = false;  // more than one view in a picture ("lhvC")
    int descriptions = 0;  // sample descriptions of the track
    int tracks = 0;        // video tracks of the file
    FoundationKit::Size size;
    std::optional<int> turns;  // quarter turns of the track's matrix; none for any other transform
    float frameRate = 0;
    bool oneEdit = true;

    bool operator==(const VideoShape&) const = default;

    // The names of the colour tags.
    static constexpr std::string_view bt709 = "ITU_R_709_2";
    static constexpr std::string_view bt2020 = "ITU_R_2020";
    static constexpr std::string_view p3D65 = "P3_D65";
    static constexpr std::string_view hlg = "ITU_R_2100_HLG";
    static constexpr std::string_view st2084 = "SMPTE_ST_2084_PQ";
    static constexpr std::string_view matrix2020 = "ITU_R_2020";
    static constexpr std::string_view matrix601 = "ITU_R_601_4";
    // H.264 profiles that may be kept: Baseline, Main, High.
    static constexpr std::array<int, 3> plainH264{66, 77, 100};

    // The shape of the file's first video track; none when it has none. Throws ReaderError when FFmpeg
    // cannot open the file.
    static std::optional<VideoShape> of(const std::filesystem::path& file);

    std::optional<std::string> refusal() const;
    // The size as the picture is seen: sides exchanged for 1 or 3 turns.
    FoundationKit::Size upright() const;
    bool usualColours() const;
    bool convertibleColours() const;

    struct Hevc {
        int profile = 0;
        int chroma = 0;
        int bits = 0;
        bool operator==(const Hevc&) const = default;
    };
    // The content of an "hvcC" box, or none when it is too short or of another version or profile space.
    static std::optional<Hevc> hevc(std::span<const uint8_t> box);
    // The profile indication of an "avcC" box's content, or none.
    static std::optional<int> avc(std::span<const uint8_t> box);
    // (Named apart from the fields of the same names.)
    // The transfer's name of an ITU-T H.273 code as a "colr" box carries it; none for 2 (unspecified).
    static std::optional<std::string> transferNameOf(uint64_t code);
    // Quarter turns (0 to 3) of a transform's a, b, c, d; none for a mirror, another angle or a scale.
    static std::optional<int> turnsOf(double a, double b, double c, double d);
    // One plain edit: exactly one segment, not empty, starting at 0, neither waiting nor changing speed.
    static bool oneEditOf(const std::vector<MovieBoxes::Segment>& segments);
};

std::string_view toString(VideoShape::Codec codec);
std::optional<VideoShape::Codec> fromString(FoundationKit::EnumTag<VideoShape::Codec>, std::string_view text);

} // namespace MediaKit
