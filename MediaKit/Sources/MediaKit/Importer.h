#pragma once

#include <filesystem>
#include <optional>

namespace MediaKit {

// Bringing a file from outside the library in as a take. Static operations only; no state.
class Importer {
public:
    // What a file is, as far as bringing it in goes.
    enum class Kind { video, picture };

    Importer() = delete;

    // The file's kind from the table of file kinds, or, when its ending is not known there, from the MIME
    // type the desktop gives it (its content, for a file without an ending). Sound files and anything
    // unreadable have no kind. Any thread; never throws.
    static std::optional<Kind> kind(const std::filesystem::path& file);
};

} // namespace MediaKit
