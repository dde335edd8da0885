#include <MediaKit/Exporter.h>

#include <RodeDid/CursorStyle.h>
#include <RodeDid/Take.h>

#include <AsyncKit/Executor.h>

namespace MediaKit {

namespace {

AsyncKit::Task<void> onPool(std::shared_ptr<Exporter> exporter, RodeDid::Take take, RodeDid::CursorStyle style,
                            Exporter::Settings settings, std::filesystem::path destination,
                            Exporter::Progress progress)
{
    co_await AsyncKit::onPool();
    exporter->exportTake(take, style, settings, destination, progress);
}

} // namespace

AsyncKit::Task<void> Exporter::run(std::shared_ptr<Exporter> exporter, RodeDid::Take take, RodeDid::CursorStyle style,
                                   Settings settings, std::filesystem::path destination, Progress progress)
{
    // The handler may run on another thread after this frame is gone: it owns the exporter it stops.
    auto stop = [exporter] { exporter->cancel(); };
    AsyncKit::Task<void> work =
        onPool(exporter, std::move(take), std::move(style), settings, std::move(destination), std::move(progress));
    co_await AsyncKit::withCancellationHandler(std::move(work), stop);
}

} // namespace MediaKit
