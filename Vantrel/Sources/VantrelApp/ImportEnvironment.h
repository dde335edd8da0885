#pragma once

#include <AsyncKit/Task.h>
#include <ImportFeatureIntegration/ImportFeatureIntegration.h>
#include <IntegrationKit/NoticeRelay.h>
#include <RodeDid/Take.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace TakeKeeperKit {
class TakeKeeper;
}

namespace VantrelApp {

// Makes the import feature's environment: describing files, making a recording of one file over the one
// keeper, and the scripted answer to the import question.
class ImportEnvironment {
public:
    using Variables = std::map<std::string, std::string>;
    // Brings one file in as a new take (the importer); the progress is a fraction, told from any thread.
    using TakeMaker = std::function<AsyncKit::Task<RodeDid::Take>(std::filesystem::path, std::function<void(double)>)>;

    ImportEnvironment() = delete;

    static ImportFeatureIntegration::Environment make(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                      const std::shared_ptr<IntegrationKit::NoticeRelay>& notices,
                                                      const Variables& environment, TakeMaker take);

    // VANTREL_ANSWER: "apart", or "together" with an optional ":" and the index of the video giving the sound.
    static std::optional<ImportFeatureInterface::ImportScriptedAnswer> scriptedAnswer(const Variables& environment);
    // A picture, or a video with a positive length and a picture track; none for anything else. Only reads
    // the file, on the caller's executor; never throws.
    static AsyncKit::Task<std::optional<ImportFeatureInterface::ImportFileDescription>> describe(std::filesystem::path file);
    // Holds the keeper while the importer runs on the pool, then adds its take as brought in. A failure is
    // rethrown unchanged and adds nothing; cancelling cancels the import and adds nothing.
    static AsyncKit::Task<RodeDid::Take> makeRecording(std::filesystem::path file,
                                                       std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                       std::function<void(double)> progress, TakeMaker take);
};

} // namespace VantrelApp
