#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace FoundationKit {

class FileError : public std::exception {
public:
    enum class Kind { cannotCreate, cannotWrite, cannotReplace, cannotRead };

    FileError(Kind kind, std::filesystem::path path, std::string detail);

    Kind kind() const { return kind_; }
    const std::filesystem::path& path() const { return path_; }
    // The text meant for the user.
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    Kind kind_;
    std::filesystem::path path_;
    std::string message_;
};

// Writes the bytes to a temporary file in the target's folder, flushes it to disk and renames it over the
// target. The old file stays as it was on any failure. Throws FileError.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The whole file; throws FileError when it cannot be read.
std::string readFile(const std::filesystem::path& path);

} // namespace FoundationKit
