#pragma once

#include <LibraryFeature/Domain/CloudCopiesSnapshot.h>
#include <LibraryFeature/Domain/IncomingFile.h>
#include <LibraryFeature/Domain/ProjectCatalog.h>
#include <LibraryFeature/Domain/Recording.h>
#include <LibraryFeature/Domain/ShelfCounts.h>
#include <LibraryFeature/Domain/ShelfEntry.h>
#include <LibraryFeature/Domain/Thumbnail.h>

#include <FoundationKit/Uuid.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace LibraryFeature {

// Everything the library panel shows, assembled in full from its inputs on every change. The repository
// sends a shelf only when it differs from the last one sent, so equality must stay exact and cheap.
struct Shelf {
    std::vector<ShelfEntry> entries; // in the order of the recordings given
    std::vector<IncomingFile> incoming;
    std::optional<CopiesFoot> copies; // absent when copies are off or their status is unknown
    ProjectCatalog catalog;
    bool isCatalogUnavailable = false;
    ShelfCounts counts; // those of the whole shelf, also after narrowing
    std::string search; // the trimmed text it was narrowed by
    // The recordings are still being read: entries and counts are those read so far.
    bool isReading = false;

    Shelf() = default;
    // pictures are keyed by the path of a video file.
    Shelf(const std::vector<Recording>& recordings, std::vector<IncomingFile> incoming,
          const std::optional<CloudCopiesSnapshot>& copies,
          const std::unordered_map<std::string, Thumbnail>& pictures, ProjectCatalog catalog,
          bool isCatalogUnavailable);

    // The identities a recording's madeOf contributes: present ones, not itself, each once, in order.
    static std::vector<FoundationKit::Uuid> sources(const Recording& recording,
                                                    const std::unordered_set<FoundationKit::Uuid>& present);

    // The entries whose name, or the name of a row under them, contains the trimmed text; an entry matched
    // only by rows under it keeps just those rows. Incoming files and counts stay as they are.
    Shelf narrowed(std::string_view text) const;

    bool operator==(const Shelf&) const = default;
};

} // namespace LibraryFeature
