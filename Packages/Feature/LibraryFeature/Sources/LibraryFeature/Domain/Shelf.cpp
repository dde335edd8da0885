#include "Shelf.h"

#include "FoldedText.h"

#include <algorithm>
#include <cstddef>

namespace LibraryFeature {

using FoundationKit::Uuid;

namespace {

// Angle lists are short; beyond this a set keeps the walk linear.
constexpr std::size_t kShortMadeOf = 8;

using Pictures = std::unordered_map<std::string, Thumbnail>;
using Marks = std::unordered_map<Uuid, CopyMark>;

ShelfRecording row(const Recording& recording, const Pictures& pictures, const Marks* marks)
{
    ShelfRecording made{recording, std::nullopt, std::nullopt};
    if (const auto picture = pictures.find(recording.video.path); picture != pictures.end()) {
        made.picture = picture->second;
    }
    if (marks) {
        if (const auto mark = marks->find(recording.id); mark != marks->end()) made.mark = mark->second;
    }
    return made;
}

} // namespace

std::vector<Uuid> Shelf::sources(const Recording& recording, const std::unordered_set<Uuid>& present)
{
    std::vector<Uuid> kept;
    std::unordered_set<Uuid> seen;
    const bool useSet = recording.madeOf.size() > kShortMadeOf;
    for (const auto& id : recording.madeOf) {
        if (id == recording.id || !present.contains(id)) continue;
        if (useSet) {
            if (!seen.insert(id).second) continue;
        } else if (std::find(kept.begin(), kept.end(), id) != kept.end()) {
            continue;
        }
        kept.push_back(id);
    }
    return kept;
}

Shelf::Shelf(const std::vector<Recording>& recordings, std::vector<IncomingFile> incomingFiles,
             const std::optional<CloudCopiesSnapshot>& snapshot, const Pictures& pictures,
             ProjectCatalog projectCatalog, bool catalogUnavailable)
    : incoming(std::move(incomingFiles))
    , catalog(std::move(projectCatalog))
    , isCatalogUnavailable(catalogUnavailable)
{
    // A recording still being made shows only as its incoming file's row.
    std::unordered_set<Uuid> beingMade;
    for (const auto& file : incoming) beingMade.insert(file.made.begin(), file.made.end());

    std::vector<const Recording*> present;
    present.reserve(recordings.size());
    std::unordered_set<Uuid> presentIds;
    presentIds.reserve(recordings.size());
    for (const auto& recording : recordings) {
        if (beingMade.contains(recording.id)) continue;
        present.push_back(&recording);
        presentIds.insert(recording.id);
    }

    std::vector<std::vector<Uuid>> sourcesOf(present.size());
    std::unordered_set<Uuid> composites;
    std::unordered_set<Uuid> severalCameras;
    std::unordered_map<Uuid, const Recording*> byId;
    byId.reserve(present.size());
    for (std::size_t i = 0; i < present.size(); ++i) {
        const Recording& recording = *present[i];
        sourcesOf[i] = sources(recording, presentIds);
        if (!sourcesOf[i].empty()) composites.insert(recording.id);
        if (recording.cameras >= 2) severalCameras.insert(recording.id);
        byId.try_emplace(recording.id, &recording);
    }

    // The newest recording made of a source lists it; on equal moments the first one given keeps it.
    // Composites and recordings with several cameras are never listed under another: one level deep.
    std::unordered_map<Uuid, std::size_t> owners; // source -> index in present
    for (std::size_t i = 0; i < present.size(); ++i) {
        for (const auto& source : sourcesOf[i]) {
            if (composites.contains(source) || severalCameras.contains(source)) continue;
            const auto [owner, isNew] = owners.try_emplace(source, i);
            if (!isNew && present[owner->second]->created < present[i]->created) owner->second = i;
        }
    }

    const bool copiesOn = snapshot && snapshot->isOn;
    const Marks* marks = copiesOn ? &snapshot->marks : nullptr;

    entries.reserve(present.size() - std::min(present.size(), owners.size()));
    for (std::size_t i = 0; i < present.size(); ++i) {
        const Recording& recording = *present[i];
        if (owners.contains(recording.id)) continue;
        ShelfEntry entry{row(recording, pictures, marks), {}};
        for (const auto& source : sourcesOf[i]) {
            const auto owner = owners.find(source);
            if (owner == owners.end() || owner->second != i) continue;
            entry.under.push_back(row(*byId.at(source), pictures, marks));
        }
        entries.push_back(std::move(entry));
    }

    if (copiesOn) {
        copies = CopiesFoot{snapshot->roomLeft, snapshot->trouble, snapshot->onItsWay, snapshot->noRoom,
                            snapshot->failed};
    }
    counts = ShelfCounts(entries, catalog.assignments);
}

Shelf Shelf::narrowed(std::string_view text) const
{
    const std::string trimmed = trimmedText(text);
    if (trimmed.empty()) {
        Shelf whole = *this;
        whole.search.clear();
        return whole;
    }

    const FoldedText needle(trimmed);
    Shelf result;
    result.incoming = incoming;
    result.copies = copies;
    result.catalog = catalog;
    result.isCatalogUnavailable = isCatalogUnavailable;
    result.counts = counts;
    result.search = trimmed;
    for (const auto& entry : entries) {
        if (needle.isContainedIn(entry.main.recording.name)) {
            result.entries.push_back(entry);
            continue;
        }
        std::vector<ShelfRecording> matching;
        for (const auto& under : entry.under) {
            if (needle.isContainedIn(under.recording.name)) matching.push_back(under);
        }
        if (!matching.empty()) result.entries.push_back(ShelfEntry{entry.main, std::move(matching)});
    }
    return result;
}

} // namespace LibraryFeature
