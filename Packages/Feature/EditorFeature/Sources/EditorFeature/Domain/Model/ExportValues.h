#pragma once

#include <FoundationKit/EnumText.h>
#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <MediaKit/Exporter.h>
#include <RodeDid/CaseList.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// An export as the editor sees it: what the user chose, the sizes the export sheet offers, where it stands.
namespace EditorFeature {

// Raw values are the exporter's codec names.
enum class ExportCodec { h264, hevc };

// Each stands for a length of the output's shorter side; original keeps the canvas.
enum class ExportSize { original, uhd, fullHD, hd };

} // namespace EditorFeature

namespace RodeDid {

template <>
struct CaseList<EditorFeature::ExportCodec> {
    static constexpr std::array values{EditorFeature::ExportCodec::h264, EditorFeature::ExportCodec::hevc};
};
template <>
struct CaseList<EditorFeature::ExportSize> {
    static constexpr std::array values{EditorFeature::ExportSize::original, EditorFeature::ExportSize::uhd,
                                       EditorFeature::ExportSize::fullHD, EditorFeature::ExportSize::hd};
};

} // namespace RodeDid

namespace EditorFeature {

std::string_view toString(ExportCodec value);
std::optional<ExportCodec> fromString(FoundationKit::EnumTag<ExportCodec>, std::string_view text);
std::string_view toString(ExportSize value);
std::optional<ExportSize> fromString(FoundationKit::EnumTag<ExportSize>, std::string_view text);

// The exporter's codec of the same name.
MediaKit::Exporter::Settings::Codec exporterCodec(ExportCodec codec);

struct ExportSettings {
    // Pixels of the output's shorter side; absent keeps the canvas size.
    std::optional<int> height;
    int fps = 60;
    ExportCodec codec = ExportCodec::h264;
    bool sound = true;

    bool operator==(const ExportSettings&) const = default;
};

// The shorter side a size stands for; absent for original.
std::optional<int> shorterSide(ExportSize size);
// Original, then each smaller standard size the canvas's shorter side is strictly larger than.
std::vector<ExportSize> offeredSizes(FoundationKit::Size canvas);
// The offered size of that height, else original.
ExportSize chosenSize(std::optional<int> height, FoundationKit::Size canvas);
// The size the exporter really writes: the shorter side brought down to the limit, both sides even and at
// least 2, never enlarged.
MediaKit::Exporter::OutputSize fitSize(int width, int height, std::optional<int> within);

struct ExportStanding {
    struct Running {
        FoundationKit::Uuid recording;
        // The recording's name when the export started.
        std::string name;
        // 0 ... 1.
        double fraction = 0;
        bool operator==(const Running&) const = default;
    };
    struct Done {
        FoundationKit::Uuid recording;
        std::string path;
        bool operator==(const Done&) const = default;
    };
    struct Failed {
        FoundationKit::Uuid recording;
        std::string reason;
        bool operator==(const Failed&) const = default;
    };
    // No export yet, one cancelled, or a finished one put aside.
    struct Idle {
        bool operator==(const Idle&) const = default;
    };

    std::variant<Running, Done, Failed, Idle> value = Idle{};

    static ExportStanding idle() { return {}; }

    bool operator==(const ExportStanding&) const = default;
};

} // namespace EditorFeature
