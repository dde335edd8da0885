#pragma once

#include <AsyncKit/Task.h>
#include <MediaKit/Exporter.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/Take.h>

#include <filesystem>
#include <functional>

namespace EditorFeature {

// Runs one export. The task ends only once the export has stopped and cleaned up; cancelling the awaiting
// task cancels the export, which then throws MediaKit::Exporter::Failure::cancelled.
class ExportsLocalDataSourcing {
public:
    virtual ~ExportsLocalDataSourcing() = default;

    // Progress is called from the export's own thread with fractions from 0 to 1.
    virtual AsyncKit::Task<void> exportTake(RodeDid::Take take, RodeDid::CursorStyle style,
                                            MediaKit::Exporter::Settings settings, std::filesystem::path destination,
                                            std::function<void(double)> progress) = 0;
};

} // namespace EditorFeature
