/*
 * Turns export choices into text, exporter codecs and pixel limits, and works out which sizes a
 * canvas can offer. shorterSide gives a size its limit, offeredSizes drops the limits the canvas
 * does not exceed, and chosenSize maps a height back to one of the sizes left. No state is kept
 * between calls.
 */
#include "EditorFeature/Domain/Model/ExportValues.h"

#include <algorithm>

namespace EditorFeature {

std::string_view toString(ExportCodec value)
{
    switch (value) {
    case ExportCodec::h264: return "h264";
    case ExportCodec::hevc: return "hevc";
    }
    return "h264";
}

std::optional<ExportCodec> fromString(FoundationKit::EnumTag<ExportCodec>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<ExportCodec>, text);
}

std::string_view toString(ExportSize value)
{
    switch (value) {
    case ExportSize::original: return "original";
    case ExportSize::uhd: return "uhd";
    case ExportSize::fullHD: return "fullHD";
    case ExportSize::hd: return "hd";
    }
    return "original";
}

std::optional<ExportSize> fromString(FoundationKit::EnumTag<ExportSize>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<ExportSize>, text);
}

MediaKit::Exporter::Settings::Codec exporterCodec(ExportCodec codec)
{
    using Codec = MediaKit::Exporter::Settings::Codec;
    // The two enums are matched by spelling alone, so a string changed in toString would still
    // compile and end in the h264 fallback.
    return FoundationKit::enumFromString<Codec>(toString(codec)).value_or(Codec::h264);
}

std::optional<int> shorterSide(ExportSize size)
{
    switch (size) {
    case ExportSize::original: return std::nullopt;
    case ExportSize::uhd: return 2160;
    case ExportSize::fullHD: return 1080;
    case ExportSize::hd: return 720;
    }
    return std::nullopt;
}

std::vector<ExportSize> offeredSizes(FoundationKit::Size canvas)
{
    const double shorter = std::min(canvas.width, canvas.height);
    std::vector<ExportSize> sizes;
    for (ExportSize size : RodeDid::allCases<ExportSize>) {
        const std::optional<int> side = shorterSide(size);
        // A 1920 by 1080 canvas gets original and hd: 1080 > 1080 is false, so fullHD would only
        // repeat original.
        if (!side || shorter > *side) sizes.push_back(size);
    }
    return sizes;
}

ExportSize chosenSize(std::optional<int> height, FoundationKit::Size canvas)
{
    if (!height) return ExportSize::original;
    for (ExportSize size : offeredSizes(canvas)) {
        // original has no side and so never equals a present height; it is reached through the
        // fallback below.
        if (shorterSide(size) == height) return size;
    }
    return ExportSize::original;
}

MediaKit::Exporter::OutputSize fitSize(int width, int height, std::optional<int> within)
{
    // One size rule: the sheet announces what the exporter writes.
    return MediaKit::Exporter::fit(width, height, within);
}

} // namespace EditorFeature
