#pragma once

#include <CaptureKit/PointerRecord.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace CaptureKit {

// The pointer record of a take as it grows, appended to a file in the take's folder a line at a time, so a
// program that ends without finishing the take leaves its pointer behind. Each line holds what the record
// gained since the line before (presses from the first one still held, which may yet be let go); a line cut
// short by the end is left out when read.
class PointerJournal {
public:
    struct Read {
        PointerRecord record;
        // Host-clock seconds of the movie's time 0, when it was noted.
        std::optional<double> start;
    };

    // A file that cannot be opened is logged; nothing is written then.
    explicit PointerJournal(const std::filesystem::path& file);
    ~PointerJournal();
    PointerJournal(const PointerJournal&) = delete;
    PointerJournal& operator=(const PointerJournal&) = delete;

    void append(const PointerRecord& record);
    void noteStart(double hostTime);

    // Nothing when the file is missing or its first line cannot be read.
    static std::optional<Read> read(const std::filesystem::path& file);

private:
    void writeLine(const std::string& line);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::size_t samples_ = 0;
    std::size_t looks_ = 0;
    std::set<std::string> pictures_;
    // Per press list: where the next line starts it again.
    std::array<std::size_t, 3> pressesFrom_{};
};

} // namespace CaptureKit
