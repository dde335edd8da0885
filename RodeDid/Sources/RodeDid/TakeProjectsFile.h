#pragma once

#include <FoundationKit/Uuid.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace RodeDid {

// Reads and writes projects.json of one library folder: the projects and which take belongs to which.
// Every read goes to the disk and every write replaces the whole file atomically.
class TakeProjectsFile {
public:
    struct Contents {
        struct Project {
            FoundationKit::Uuid id;
            std::string name;

            bool operator==(const Project&) const = default;
        };

        // In the order the file lists them.
        std::vector<Project> projects;
        // Take id → project id. Nothing checks that either exists.
        std::map<FoundationKit::Uuid, FoundationKit::Uuid> assignments;

        bool operator==(const Contents&) const = default;
    };

    explicit TakeProjectsFile(std::filesystem::path folder) : folder(std::move(folder)) {}

    // A missing file (or folder) gives empty contents. Throws FoundationKit::FileError when the file cannot be
    // read, FoundationKit::Json::Error when it does not decode.
    Contents read() const;
    // Creates the folder when needed. Throws FoundationKit::Json::Error, FoundationKit::FileError or
    // std::filesystem::filesystem_error; the old file stays whole on any failure.
    void write(const Contents& contents) const;

    std::filesystem::path folder;
};

} // namespace RodeDid
