#pragma once

#include "EditorFeature/Data/LocalDataSource/ExportsLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/RecordingsLocalDataSourcing.h"
#include "EditorFeature/Data/Repository/EditorBroadcast.h"
#include "EditorFeature/Data/Repository/ExportRepositoring.h"

#include <AsyncKit/TaskHandle.h>
#include <TakeKeeperKit/TakeKeeperHold.h>

#include <exception>
#include <memory>

namespace EditorFeature {

// Runs at most one export at a time for the whole editor and tells how it stands and which files were
// written. The keeper is held from the start of an export to its end, whatever the end; the end is told only
// once the exporter has stopped and cleaned up.
//
// GUI thread only, held in a shared_ptr (its tasks hold it weakly).
class ExportRepository final : public ExportRepositoring, public std::enable_shared_from_this<ExportRepository> {
public:
    static std::shared_ptr<ExportRepository> make(std::shared_ptr<RecordingsLocalDataSourcing> recordings,
                                                  std::shared_ptr<ExportsLocalDataSourcing> exports);

    ExportRepository(const ExportRepository&) = delete;
    ExportRepository& operator=(const ExportRepository&) = delete;

    AsyncKit::AsyncStream<ExportStanding> standing() const override;
    AsyncKit::AsyncStream<std::string> saved() const override;
    bool start(const FoundationKit::Uuid& recording, const ExportSettings& settings,
               const std::filesystem::path& destination) override;
    void cancel() override;
    void opened(const FoundationKit::Uuid& recording) override;
    AsyncKit::Task<void> finishBeforeQuitting() override;
    const ExportSettings& kept() const override { return kept_; }
    void keep(const ExportSettings& settings) override { kept_ = settings; }

    const ExportStanding& current() const { return current_; }
    bool isExporting() const { return work_.isValid(); }

    // True when writing the destination would replace a file the take names in its folder.
    static bool isOwnFile(const RodeDid::Take& take, const std::filesystem::path& destination);

    const std::shared_ptr<RecordingsLocalDataSourcing> recordings;
    const std::shared_ptr<ExportsLocalDataSourcing> exports;

private:
    ExportRepository(std::shared_ptr<RecordingsLocalDataSourcing> recordings,
                     std::shared_ptr<ExportsLocalDataSourcing> exports);

    void set(ExportStanding standing);
    void ended(const std::exception_ptr& failure, const FoundationKit::Uuid& recording,
               const std::filesystem::path& file);

    ExportStanding current_ = ExportStanding::idle();
    ExportSettings kept_;
    AsyncKit::TaskHandle<std::exception_ptr> work_;
    AsyncKit::TaskHandle<void> following_;
    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold_;
    Broadcast<ExportStanding> standings_;
    Broadcast<std::string> savings_;
};

} // namespace EditorFeature
