#include "Shelf.h"

#include "FoldedText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace LibraryFeature {

using FoundationKit::Uuid;

namespace {

// Angle lists are short; beyond this a set keeps the walk linear.
constexpr std::size_t kShortMadeOf = 8;

// Identities are random, so two words folded together spread as well as hashing every byte, at a fraction of
// the cost; the assembly makes tens of thousands of lookups per shelf.
struct IdHash {
    std::size_t operator()(const Uuid& id) const noexcept
    {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::memcpy(&high, id.bytes.data(), 8);
        std::memcpy(&low, id.bytes.data() + 8, 8);
        return static_cast<std::size_t>((high ^ (low * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull >> 7);
    }
};
using shelfIdSet = std::unordered_set<Uuid, IdHash>;
template <class Value>
using IdMap = std::unordered_map<Uuid, Value, IdHash>;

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

// The sources of a recording, asking isPresent about each identity it names.
template <class IsPresent>
std::vector<Uuid> sourcesAmong(const Recording& recording, IsPresent&& isPresent)
{
    std::vector<Uuid> kept;
    std::unordered_set<Uuid> seen;
    const bool useSet = recording.madeOf.size() > kShortMadeOf;
    for (const auto& id : recording.madeOf) {
        if (id == recording.id || !isPresent(id)) continue;
        if (useSet) {
            if (!seen.insert(id).second) continue;
        } else if (std::find(kept.begin(), kept.end(), id) != kept.end()) {
            continue;
        }
        kept.push_back(id);
    }
    return kept;
}

} // namespace

std::vector<Uuid> Shelf::sources(const Recording& recording, const std::unordered_set<Uuid>& present)
{
    return sourcesAmong(recording, [&](const Uuid& id) { return present.contains(id); });
}

Shelf::Shelf(const std::vector<Recording>& recordings, std::vector<IncomingFile> incomingFiles,
             const std::optional<CloudCopiesSnapshot>& snapshot, const Pictures& pictures,
             ProjectCatalog projectCatalog, bool catalogUnavailable)
    : incoming(std::move(incomingFiles))
    , catalog(std::move(projectCatalog))
    , isCatalogUnavailable(catalogUnavailable)
{
    // A recording still being made shows only as its incoming file's row.
    shelfIdSet beingMade;
    for (const auto& file : incoming) beingMade.insert(file.made.begin(), file.made.end());

    // Present recordings in order; by identity the first of each, which also answers what is present. Only
    // recordings made of others ask that: without any, thousands of identities are not hashed.
    std::vector<const Recording*> present;
    present.reserve(recordings.size());
    bool namesSources = false;
    for (const auto& recording : recordings) {
        if (!beingMade.empty() && beingMade.contains(recording.id)) continue;
        present.push_back(&recording);
        namesSources = namesSources || !recording.madeOf.empty();
    }
    IdMap<const Recording*> byId;
    if (namesSources) {
        byId.reserve(present.size());
        for (const Recording* recording : present) byId.try_emplace(recording->id, recording);
    }
    const auto isPresent = [&](const Uuid& id) { return byId.contains(id); };

    std::vector<std::vector<Uuid>> sourcesOf(present.size());
    shelfIdSet composites;
    shelfIdSet severalCameras;
    for (std::size_t i = 0; i < present.size(); ++i) {
        const Recording& recording = *present[i];
        if (!recording.madeOf.empty()) sourcesOf[i] = sourcesAmong(recording, isPresent);
        if (!sourcesOf[i].empty()) composites.insert(recording.id);
        if (recording.cameras >= 2) severalCameras.insert(recording.id);
    }

    // The newest recording made of a source lists it; on equal moments the first one given keeps it.
    // Composites and recordings with several cameras are never listed under another: one level deep.
    IdMap<std::size_t> owners; // source -> index in present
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
        if (!owners.empty() && owners.contains(recording.id)) continue;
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
    result.isReading = isReading;
    // Decide first, so the kept entries are copied once into a list of the right size.
    std::vector<std::uint8_t> wholeEntry(entries.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (needle.isContainedIn(entry.main.recording.name)) {
            wholeEntry[i] = 1;
        } else if (std::any_of(entry.under.begin(), entry.under.end(), [&](const ShelfRecording& under) {
                       return needle.isContainedIn(under.recording.name);
                   })) {
            wholeEntry[i] = 2;
        } else {
            continue;
        }
        ++kept;
    }
    result.entries.reserve(kept);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (wholeEntry[i] == 1) {
            result.entries.push_back(entry);
        } else if (wholeEntry[i] == 2) {
            ShelfEntry partial{entry.main, {}};
            for (const auto& under : entry.under) {
                if (needle.isContainedIn(under.recording.name)) partial.under.push_back(under);
            }
            result.entries.push_back(std::move(partial));
        }
    }
    return result;
}

} // namespace LibraryFeature
