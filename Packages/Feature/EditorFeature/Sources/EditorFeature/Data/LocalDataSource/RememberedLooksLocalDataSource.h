#pragma once

#include "EditorFeature/Data/LocalDataSource/RememberedLooksLocalDataSourcing.h"

#include <AsyncKit/Clock.h>
#include <AsyncKit/Executor.h>
#include <FoundationKit/DefaultsSuite.h>

#include <memory>

namespace EditorFeature {

// Writes the looks the user last gave into the looks suite ("cursorStyle", "zoomStyle", "backdrop",
// "webcamLook"), settling bursts: every pending look is written once, 0.35 s after the last change of any
// kind, by one task on `executor`. A look equal to the last one given is skipped and does not postpone the
// write. Releasing the source writes what is pending at once.
class RememberedLooksLocalDataSource final : public RememberedLooksLocalDataSourcing {
public:
    static constexpr double settling = 0.35;

    // The suite outlives the source and its writes.
    explicit RememberedLooksLocalDataSource(FoundationKit::DefaultsSuite& looks = FoundationKit::DefaultsSuite::tavro(),
                                            std::shared_ptr<AsyncKit::Clock> clock = nullptr,
                                            AsyncKit::Executor& executor = AsyncKit::poolExecutor());
    ~RememberedLooksLocalDataSource() override;
    RememberedLooksLocalDataSource(const RememberedLooksLocalDataSource&) = delete;
    RememberedLooksLocalDataSource& operator=(const RememberedLooksLocalDataSource&) = delete;

    void rememberCursor(const RodeDid::CursorStyle& style) override;
    void rememberZoom(const RodeDid::ZoomStyle& zoom) override;
    void rememberBackdrop(const RodeDid::Backdrop& backdrop) override;
    void rememberWebcamLook(const RodeDid::WebcamLook& look) override;

    // What the source and its settling task share; the task keeps it while it lives.
    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace EditorFeature
