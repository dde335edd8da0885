#pragma once

#include "EditorFeature/Domain/Model/EditWork.h"
#include "EditorFeature/UI/Timeline/JoinedSpan.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <filesystem>
#include <optional>
#include <variant>

namespace EditorFeature {

// Where a carried guest lands: the place, the room's width there in points, the recording's seconds there,
// and the recording put in (none for a file).
struct Landing {
    int place = 0;
    double width = 0;
    double moment = 0;
    std::optional<FoundationKit::Uuid> guest;

    bool operator==(const Landing&) const = default;
    STOREKIT_FIELDS(place, width, moment, guest)
};

// A put-in that went in while the room was still settling, held until it settles.
struct PendingJoin {
    double from = 0;
    double to = 0;

    bool operator==(const PendingJoin&) const = default;
    STOREKIT_FIELDS(from, to)
};

// Puts a guest (another recording, or a video or picture file) into the open recording at its landing's moment,
// after pausing the player, and reports the stretch it then fills. One guest at a time: a put-in asked for while
// one is landing is dropped. The answer is held while the room settles, so the tracks stop moving before the
// changed recording is shown. Only the room sends its actions; it reads the delegates.
//
//   phase      landing  pendingJoin  joined     left by
//   idle       none     none         none       putIn, putInFile
//   putting in set      none         as before  answered
//   held       set      set          as before  roomSettling(false)
//   joined     set      none         set        arrived
//   arriving   none     none         set        arrivalOver
class JoinReducer {
public:
    struct State {
        // The recording guests are put into; never changes.
        FoundationKit::Uuid id;
        // Set when a put-in starts; cleared by `Arrived`, or when the put-in is refused or fails. An answer
        // that finds none is dropped.
        std::optional<Landing> landing;
        // The span last reported; cleared by `ArrivalOver`.
        std::optional<JoinedSpan> joined;
        std::optional<PendingJoin> pendingJoin;
        bool isRoomSettling = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, landing, joined, pendingJoin, isRoomSettling)
    };

    // A carried guest let go in the room; `count` is the places the tracks offered, for the log.
    struct PutIn {
        Landing landing;
        Guest guest;
        int count = 0;
        bool operator==(const PutIn&) const = default;
        STOREKIT_FIELDS(landing, guest, count)
    };
    // A file chosen from the add menu, for the place nearest the playhead.
    struct PutInFile {
        std::filesystem::path url;
        int place = 0;
        double moment = 0;
        bool operator==(const PutInFile&) const = default;
        STOREKIT_FIELDS(url, place, moment)
    };
    // From the put-in's own effect.
    struct Answered {
        PutInOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    struct RoomSettling {
        bool settling = false;
        bool operator==(const RoomSettling&) const = default;
        STOREKIT_FIELDS(settling)
    };
    // The changed recording shows and the room has closed.
    struct Arrived {
        bool operator==(const Arrived&) const = default;
    };
    // The joined stretch has opened out.
    struct ArrivalOver {
        bool operator==(const ArrivalOver&) const = default;
    };
    // Escape while the put-in runs: it stops, and the recording stays as it was.
    struct CancelPutIn {
        bool operator==(const CancelPutIn&) const = default;
    };
    using Internal = std::variant<PutIn, PutInFile, Answered, RoomSettling, Arrived, ArrivalOver, CancelPutIn>;

    struct Joined {
        JoinedSpan span;
        bool operator==(const Joined&) const = default;
        STOREKIT_FIELDS(span)
    };
    // Refused or failed: the recording is as it was.
    struct NotPutIn {
        bool operator==(const NotPutIn&) const = default;
    };
    using Delegate = std::variant<Joined, NotPutIn>;

    using Action = std::variant<Internal, Delegate>;

    static State make(FoundationKit::Uuid id);

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

    enum class CancelID { puttingIn };

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const PutIn& action) const;
    Effect on(State& state, const PutInFile& action) const;
    Effect on(State& state, const Answered& action) const;
    Effect on(State& state, const RoomSettling& action) const;
    Effect on(State& state, const Arrived& action) const;
    Effect on(State& state, const ArrivalOver& action) const;
    Effect on(State& state, const CancelPutIn& action) const;
    // The delegates are the room's to read.
    Effect on(State&, const Joined&) const { return {}; }
    Effect on(State&, const NotPutIn&) const { return {}; }

    static Effect puttingIn(Guest guest, double moment, FoundationKit::Uuid host);
    static Effect reporting(State& state, double from, double to);
};

} // namespace EditorFeature
