#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

class QMimeType;

namespace FoundationKit {

// What a file holds, told by its name's ending: the one table of file kinds, with the desktop's MIME
// database behind it for endings the table does not know.
class FileKinds {
public:
    enum class Kind { video, picture, sound };

    FileKinds() = delete;

    // The table alone; the ending without its dot, in either case. None for an ending it does not list.
    static std::optional<Kind> ofEnding(std::string_view ending);
    // The table's endings of one kind, lower case, without dots, in the table's order.
    static std::vector<std::string_view> endings(Kind kind);
    // A MIME type's kind: video, image or audio; none for anything else.
    static std::optional<Kind> ofType(const QMimeType& type);
    // The table for the name's ending, else the MIME database by the name alone (the file is not read).
    static std::optional<Kind> ofName(const std::filesystem::path& path);
};

} // namespace FoundationKit
