#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <filesystem>
#include <string>

namespace EditorFeature {

// The export repository as the use cases see it. GUI thread.
class ExportRepositoring {
public:
    virtual ~ExportRepositoring() = default;

    // The standing now, then every change; a slow reader finds only the newest.
    virtual AsyncKit::AsyncStream<ExportStanding> standing() const = 0;
    // The path of every video written from now on.
    virtual AsyncKit::AsyncStream<std::string> saved() const = 0;
    // False when an export is under way or the recording is not held.
    virtual bool start(const FoundationKit::Uuid& recording, const ExportSettings& settings,
                       const std::filesystem::path& destination) = 0;
    virtual void cancel() = 0;
    // An editor opened the recording: the end of another recording's export is put aside.
    virtual void opened(const FoundationKit::Uuid& recording) = 0;
    // Cancels the export under way, waits until it has ended, then saves the takes.
    virtual AsyncKit::Task<void> finishBeforeQuitting() = 0;
    virtual const ExportSettings& kept() const = 0;
    virtual void keep(const ExportSettings& settings) = 0;
};

} // namespace EditorFeature
