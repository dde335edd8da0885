/*
 * Sorts files dragged over the tracks into kinds and writes whatever is carried as one log line.
 * The words from toString serve both as log text and as the keys the kinds are counted by, so
 * changing one can also change the order within the line.
 */
#include "EditorFeature/Domain/Model/Carrying.h"

#include <FoundationKit/FileKinds.h>

#include <algorithm>
#include <map>

namespace EditorFeature {

std::string_view toString(Carried::FileKind kind)
{
    switch (kind) {
    case Carried::FileKind::video: return "video";
    case Carried::FileKind::picture: return "picture";
    case Carried::FileKind::sound: return "sound";
    case Carried::FileKind::unreadable: return "unreadable";
    case Carried::FileKind::unknown: return "unknown";
    }
    return "unknown";
}

std::vector<Carried::FileKind> Carried::files(const std::vector<std::filesystem::path>& urls, int providers)
{
    using FoundationKit::FileKinds;
    std::vector<FileKind> kinds;
    if (urls.empty()) {
        // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
        // size. The count matters only while there are no paths.
        kinds.assign(std::size_t(std::max(providers, 0)), FileKind::unknown);
        return kinds;
    }
    for (const auto& url : urls) {
        // A name without an ending says nothing of what it holds.
        const auto kind = url.extension().string().size() > 1 ? FileKinds::ofName(url) : std::nullopt;
        // Empty for a missing ending, a bare dot as in "clip.", or a name ofName gives no kind
        // for.
        if (!kind) kinds.push_back(FileKind::unreadable);
        else if (*kind == FileKinds::Kind::video) kinds.push_back(FileKind::video);
        else if (*kind == FileKinds::Kind::picture) kinds.push_back(FileKind::picture);
        else kinds.push_back(FileKind::sound);
    }
    return kinds;
}

std::string Carried::logged() const
{
    if (const auto* facts = std::get_if<Recording>(&value)) {
        std::string line = "a recording (";
        line += facts->isPicture ? "picture" : "video";
        line += facts->hasSound ? ", sound" : ", no sound";
        line += facts->isOpen ? ", open" : ", not open";
        line += facts->angleKey ? ", angle " + std::to_string(*facts->angleKey) : ", not an angle";
        return line + ")";
    }
    const auto& kinds = std::get<std::vector<FileKind>>(value);
    if (kinds.empty()) return "files: none";
    // Counted by name, the names in text order.
    std::map<std::string_view, int> counts;
    // Picture, video, picture gives "files: 2 picture, 1 video". The keys view string literals, so
    // they outlive the map.
    for (auto kind : kinds) ++counts[toString(kind)];
    std::string line = "files: ";
    bool first = true;
    for (const auto& [name, count] : counts) {
        if (!first) line += ", ";
        first = false;
        line += std::to_string(count) + " " + std::string(name);
    }
    return line;
}

} // namespace EditorFeature
