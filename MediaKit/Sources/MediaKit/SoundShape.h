#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace MediaKit {

// How a file's first sound track is stored, and the first reason why it may not be copied unchanged.
struct SoundShape {
    int tracks = 0;
    bool enabled = true;
    int descriptions = 0;
    uint32_t format = 0;  // four-character code; aacLC for AAC-LC
    double rate = 0;
    uint32_t channels = 0;
    bool oneEdit = true;
    bool delaySaid = false;  // the file's own edit list states where the sound begins, and FFmpeg starts there

    bool operator==(const SoundShape&) const = default;

    static constexpr uint32_t aacLC = 0x61616320;  // "aac "

    // The shape of the file's first sound track; none when it has none. Throws ReaderError when FFmpeg
    // cannot open the file.
    static std::optional<SoundShape> of(const std::filesystem::path& file);

    std::optional<std::string> refusal() const;
};

} // namespace MediaKit
