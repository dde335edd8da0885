#pragma once

#include <FoundationKit/Uuid.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

// Work on recordings that runs for seconds: putting one recording into another, adding an angle, lining one up.
namespace EditorFeature {

// What is put into or added to a recording.
struct Guest {
    struct Recording {
        FoundationKit::Uuid id;
        bool operator==(const Recording&) const = default;
    };
    // Brought in as a recording of its own first.
    struct File {
        std::filesystem::path file;
        bool operator==(const File&) const = default;
    };

    std::variant<Recording, File> value;

    static Guest recording(FoundationKit::Uuid id) { return {Recording{id}}; }
    static Guest file(std::filesystem::path file) { return {File{std::move(file)}}; }

    bool operator==(const Guest&) const = default;
};

struct PutInWork {
    // The recording that receives the guest.
    FoundationKit::Uuid host;
    // Absent while a file is still being brought in, then the recording made of it.
    std::optional<FoundationKit::Uuid> guest;
    // The recording's name, or the file's name without its extension.
    std::string name;
    bool importing = false;
    // 0 ... 1 in hundredths: of the import while importing, of the splice after it.
    double progress = 0;

    bool operator==(const PutInWork&) const = default;
};

struct AngleWork {
    FoundationKit::Uuid host;
    std::string name;
    bool importing = false;
    // Of the import; keeps its last value afterwards, 0 when nothing was imported.
    double progress = 0;

    bool operator==(const AngleWork&) const = default;
};

// The work under way in the whole editor.
struct EditWork {
    std::optional<PutInWork> puttingIn;
    std::optional<AngleWork> angling;

    static EditWork idle() { return {}; }

    bool operator==(const EditWork&) const = default;
};

struct PutInOutcome {
    // Seconds of the joined recording the guest takes; from is the time asked for.
    struct Joined {
        double from = 0;
        double to = 0;
        bool operator==(const Joined&) const = default;
    };
    // Refused, or one of the recordings was gone.
    struct NotPutIn {
        bool operator==(const NotPutIn&) const = default;
    };
    // The file was not brought in, or the splice failed.
    struct Failed {
        bool operator==(const Failed&) const = default;
    };

    std::variant<Joined, NotPutIn, Failed> value;

    static PutInOutcome joined(double from, double to) { return {Joined{from, to}}; }
    static PutInOutcome notPutIn() { return {NotPutIn{}}; }
    static PutInOutcome failed() { return {Failed{}}; }

    bool operator==(const PutInOutcome&) const = default;
};

enum class AngleOutcome { linedUp, notLinedUp, notAdded };

} // namespace EditorFeature
