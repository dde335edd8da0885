#pragma once

#include "EditorFeature/UI/Carrying/AwaitingFiles.h"
#include "EditorFeature/UI/Carrying/FilesOverViewModel.h"

#include <FoundationKit/Geometry.h>
#include <StoreKit/StoreKit.h>

#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

namespace EditorFeature {

// Files dragged in from outside while they are over the tracks: their addresses and kinds (the kinds from the
// names alone; no file is opened), or how many while the drag has not shown the addresses yet. While files are
// over the tracks, and after they left, the primary button is asked after every 0.03 s: the X server reports it
// even while the file manager holds the pointer for its drag, so a let-go is seen even when the drop itself
// never reaches us. Files that leave are kept 0.6 s, so a let-go seen just after still knows them.
class FilesOverReducer {
public:
    static constexpr double watchEvery = 0.03;
    static constexpr double lastFilesKept = 0.6;

    struct State {
        std::optional<FilesOverViewModel> filesOver;
        // As they were when they last left the tracks.
        std::optional<FilesOverViewModel> lastFiles;
        bool isLastFilesRecent = false;
        std::optional<AwaitingFiles> awaitingFiles;
        // The addresses are being read from the drag's items.
        bool isLookingAtFiles = false;
        bool isWatchingFiles = false;

        // The addresses are awaited and nobody reads them yet.
        bool wantsLookedAt() const { return !isLookingAtFiles && awaitingFiles.has_value(); }

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(filesOver, lastFiles, isLastFilesRecent, awaitingFiles, isLookingAtFiles, isWatchingFiles)
    };

    // The drag at a point over the tracks: the addresses read so far, how many items carry a file address,
    // and whether a recording from the list is carried on the same drag.
    struct Over {
        FoundationKit::Point point;
        std::vector<std::filesystem::path> urls;
        int fileCount = 0;
        bool hasRecording = false;
        bool operator==(const Over&) const = default;
        STOREKIT_FIELDS(point, urls, fileCount, hasRecording)
    };
    struct LookedAt {
        std::vector<std::filesystem::path> urls;
        bool operator==(const LookedAt&) const = default;
        STOREKIT_FIELDS(urls)
    };
    // Let go before the kinds were known, at that point.
    struct AwaitLetGo {
        std::optional<FoundationKit::Point> point;
        bool operator==(const AwaitLetGo&) const = default;
        STOREKIT_FIELDS(point)
    };
    struct LookingAt {
        bool operator==(const LookingAt&) const = default;
    };
    struct Left {
        bool operator==(const Left&) const = default;
    };
    // Let go on the tracks; the parent has taken the addresses.
    struct Taken {
        bool operator==(const Taken&) const = default;
    };
    struct MouseUp {
        bool operator==(const MouseUp&) const = default;
    };
    struct LastFilesStale {
        bool operator==(const LastFilesStale&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal =
        std::variant<Over, LookedAt, AwaitLetGo, LookingAt, Left, Taken, MouseUp, LastFilesStale, SceneFinished>;

    struct OverPoint {
        FoundationKit::Point point;
        bool operator==(const OverPoint&) const = default;
        STOREKIT_FIELDS(point)
    };
    struct LookedAfterLetGo {
        std::optional<FoundationKit::Point> point;
        std::vector<std::filesystem::path> urls;
        bool operator==(const LookedAfterLetGo&) const = default;
        STOREKIT_FIELDS(point, urls)
    };
    // The button came up with files over the tracks or just gone; their addresses, maybe none.
    struct MouseLetGo {
        std::vector<std::filesystem::path> urls;
        bool operator==(const MouseLetGo&) const = default;
        STOREKIT_FIELDS(urls)
    };
    struct CarryingChanged {
        bool operator==(const CarryingChanged&) const = default;
    };
    // The kinds of the files over the tracks became known.
    struct Known {
        bool operator==(const Known&) const = default;
    };
    using Delegate = std::variant<OverPoint, LookedAfterLetGo, MouseLetGo, CarryingChanged, Known>;

    using Action = std::variant<Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { watch, lastFiles };
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const Over& action) const;
    Effect on(State& state, const LookedAt& action) const;
    Effect on(State& state, const AwaitLetGo& action) const;
    Effect on(State& state, const LookingAt& action) const;
    Effect on(State& state, const Left& action) const;
    Effect on(State& state, const Taken& action) const;
    Effect on(State& state, const MouseUp& action) const;
    Effect on(State& state, const LastFilesStale& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    static Effect watching();
    static FilesOverViewModel known(std::vector<std::filesystem::path> urls);
};

} // namespace EditorFeature
