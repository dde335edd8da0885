#pragma once

#include "RecordingFeature/Data/LocalDataSource/CaptureChoicesLocalDataSourcing.h"

#include <FoundationKit/DefaultsSuite.h>

#include <filesystem>
#include <optional>
#include <string>

namespace RecordingFeature {

// The options kept under "fps", "countdown", "recordsSystemSound", "recordsMicrophone" and "webcam" in the
// defaults suite the application names (none: the process's own suite). Safe from any thread: every data
// source of one suite name shares one suite object, so two keeps at once never undo each other.
class CaptureChoicesLocalDataSource : public CaptureChoicesLocalDataSourcing {
public:
    // `folder` places the suite's file elsewhere than the config folder (tests).
    explicit CaptureChoicesLocalDataSource(std::optional<std::string> suiteName,
                                           std::optional<std::filesystem::path> folder = std::nullopt)
        : suiteName(std::move(suiteName)), folder(std::move(folder))
    {
    }

    CaptureChoicesDataModel choices() override;
    void keep(CaptureChoice choice) override;

    const std::optional<std::string> suiteName;
    const std::optional<std::filesystem::path> folder;

private:
    FoundationKit::DefaultsSuite& suite() const;
};

} // namespace RecordingFeature
