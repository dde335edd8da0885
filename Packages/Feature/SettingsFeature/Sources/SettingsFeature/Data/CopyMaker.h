#pragma once

#include "SettingsFeature/Data/LocalDataSource/CloudDriveLocalDataSourcing.h"
#include "SettingsFeature/Domain/CopyRecording.h"

#include <memory>
#include <vector>

namespace SettingsFeature {

// Which file of a recording is copied and under what name: the brought-in file itself while it is a regular
// file that opens for reading, else the recording's own video named after the recording.
class CopyMaker {
public:
    struct Source {
        std::filesystem::path url;
        std::string name;
        bool operator==(const Source&) const = default;
    };

    explicit CopyMaker(std::shared_ptr<const CloudDriveLocalDataSourcing> drive);

    // Blocks briefly on the file system (one look at the brought-in file).
    Source source(const CopyRecording& recording) const;
    // Total bytes of the recordings' source files, an unsizable one counting 0; on the pool.
    AsyncKit::Task<std::int64_t> weight(std::vector<CopyRecording> recordings) const;
    // Picks the source and copies it in one stretch on the low-priority pool.
    AsyncKit::Task<CloudDriveKit::CopyOutcome> copy(CopyRecording recording, std::filesystem::path folder,
                                                    std::optional<std::int64_t> room, std::stop_token stop = {}) const;

    // The file name a recording's own video is copied under.
    static std::string videoName(const std::string& recordingName);

private:
    std::shared_ptr<const CloudDriveLocalDataSourcing> drive_;
};

} // namespace SettingsFeature
