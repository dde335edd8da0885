/*
 * Connects the import feature to the take keeper and to an importer handed in as a function.
 * make() packs the feature's callbacks, which share ownership of the keeper. A recording is made
 * by running the importer on the pool while the keeper is held, then going back to the main
 * executor to add the take. Cancelling is passed on to the import and checked once more before
 * anything is added.
 */
#include "VantrelApp/ImportEnvironment.h"

#include "VantrelApp/ScriptedVariables.h"

#include <AsyncKit/AsyncKit.h>
#include <FoundationKit/NumberText.h>
#include <MediaKit/Importer.h>
#include <MediaKit/MediaReader.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <cmath>
#include <stdexcept>

namespace VantrelApp {

using namespace ImportFeatureInterface;
using namespace ScriptedVariables;

namespace {

// Turns the handle of a running import into a task, the form in which makeRecording() hands it to
// the cancellation handler.
AsyncKit::Task<RodeDid::Take> awaitTake(AsyncKit::TaskHandle<RodeDid::Take> import)
{
    co_return co_await import;
}

// The feature wants only the new recording's id, so the take is dropped here once the keeper has
// it. The parameters are taken by value because the coroutine may still be running after the
// caller's own variables are gone.
AsyncKit::Task<FoundationKit::Uuid> makeRecordingId(std::filesystem::path file,
                                                    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                    std::function<void(double)> progress,
                                                    ImportEnvironment::TakeMaker take)
{
    auto made = co_await ImportEnvironment::makeRecording(std::move(file), std::move(keeper), std::move(progress),
                                                          std::move(take));
    co_return made.id;
}

} // namespace

ImportFeatureIntegration::Environment ImportEnvironment::make(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                              const std::shared_ptr<IntegrationKit::NoticeRelay>& notices,
                                                              const Variables& environment, TakeMaker take)
{
    ImportFeatureIntegration::Environment made;
    made.scriptedAnswer = scriptedAnswer(environment);
    made.describe = [](std::filesystem::path file) { return describe(std::move(file)); };
    made.makeRecording = [keeper, take](std::filesystem::path file, std::function<void(double)> progress) {
        return makeRecordingId(std::move(file), keeper, std::move(progress), take);
    };
    made.showNotice = notices->showNotice(IntegrationKit::NoticeRelay::Source::importer);
    return made;
}

// "together:2" gives the sound of index 2, while "together" and "together:x" give index 0. With
// the variable unset, a self-check run answers together with index 0 and other runs get no
// scripted answer; an unknown word gives none even in a self-check.
std::optional<ImportScriptedAnswer> ImportEnvironment::scriptedAnswer(const Variables& environment)
{
    if (environment.empty()) return std::nullopt;
    const auto answer = value(environment, "VANTREL_ANSWER");
    if (!answer) {
        if (has(environment, "VANTREL_SELFTEST")) return ImportScriptedAnswer::together(0);
        return std::nullopt;
    }
    if (*answer == "apart") return ImportScriptedAnswer::apart();
    if (!answer->starts_with("together")) return std::nullopt;
    // Whatever follows "together" up to the first ":" is not read, nor anything after the second part.
    const auto found = parts(*answer, ':');
    if (found.size() < 2) return ImportScriptedAnswer::together(0);
    // The index is not compared with the number of videos here.
    return ImportScriptedAnswer::together(FoundationKit::readWholeNumber(found[1]).value_or(0));
}

AsyncKit::Task<std::optional<ImportFileDescription>> ImportEnvironment::describe(std::filesystem::path file)
{
    const auto kind = MediaKit::Importer::kind(file);
    if (!kind) co_return std::nullopt;
    if (*kind == MediaKit::Importer::Kind::picture) {
        // A picture has no length of its own: it is described as 4 seconds without sound, and no
        // reader is opened for it.
        co_return ImportFileDescription{ImportFileDescription::Kind::picture, 4.0, false};
    }
    try {
        const MediaKit::MediaReader reader(file);
        const double seconds = reader.duration();
        // The test for a finite number is needed beside the comparison, since NaN is not <= 0 and
        // would pass as a length.
        if (!std::isfinite(seconds) || seconds <= 0) co_return std::nullopt;
        if (reader.videoTracks().empty()) co_return std::nullopt;
        co_return ImportFileDescription{ImportFileDescription::Kind::video, seconds, !reader.soundTracks().empty()};
    } catch (const MediaKit::ReaderError&) {
        co_return std::nullopt;
    }
}

AsyncKit::Task<RodeDid::Take> ImportEnvironment::makeRecording(std::filesystem::path file,
                                                               std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                               std::function<void(double)> progress, TakeMaker take)
{
    // The keeper is held and added to from the main executor, so the work starts there whatever
    // executor the caller is on.
    co_await AsyncKit::onMain();
    // No rereads of the library while the new take's folder fills.
    auto hold = keeper->hold();
    auto import = AsyncKit::spawn(AsyncKit::poolExecutor(),
                                  [file, progress, take]() -> AsyncKit::Task<RodeDid::Take> {
                                      co_return co_await take(file, progress);
                                  });
    // The import was spawned separately, so this carries a cancelling of the waiting task over to
    // it.
    auto stop = [import] { import.cancel(); };
    std::optional<RodeDid::Take> made;
    try {
        auto waiting = awaitTake(import);
        made = co_await AsyncKit::withCancellationHandler(std::move(waiting), stop);
    } catch (...) {
        hold.reset();
        throw;
    }
    // Back to the main executor before the keeper is touched again.
    co_await AsyncKit::onMain();
    // Catches a cancel that came too late to stop the importer: its take is finished but is not
    // added.
    if (AsyncKit::isCancelled()) {
        hold.reset();
        throw std::runtime_error("The import was cancelled.");
    }
    // Added while the hold still stands, so rereads resume only once the keeper has the take.
    keeper->add(*made, true);
    hold.reset();
    co_return std::move(*made);
}

} // namespace VantrelApp
