#pragma once

#include "RecordingFakes.h"

#include <RecordingFeature/UI/NewRecording/NewRecordingStore.h>

#include <StoreKit/Store.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace RecordingTests {

// The new-recording reducer, noting every action it applies, so a view test can see what a click sent.
struct NotingReducer {
    using State = RecordingFeature::NewRecordingReducer::State;
    using Action = RecordingFeature::NewRecordingReducer::Action;

    RecordingFeature::NewRecordingReducer reducer{"Ctrl+Alt+Meta+R", true};
    std::shared_ptr<std::vector<Action>> applied = std::make_shared<std::vector<Action>>();

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const
    {
        applied->push_back(action);
        return reducer.reduce(state, action);
    }
};

// A screen's store over the fakes, for views to hold.
struct ScreenHarness {
    RecordingFakes fakes;
    std::unique_ptr<StoreKit::Store<NotingReducer>> store;
    std::shared_ptr<std::vector<NotingReducer::Action>> applied;

    explicit ScreenHarness(RecordingFeature::NewRecordingReducer::State state);
    RecordingFeature::NewRecordingStore view() const { return store->view(); }
    // The actions applied since the last call, in order.
    std::vector<NotingReducer::Action> take();
};

// States to draw: the sources listed with thumbnails, each kind.
RecordingFeature::SourceListing sampleListing();
std::shared_ptr<const QImage> samplePicture(int width, int height, QColor color, const QString& label);
RecordingFeature::NewRecordingReducer::State stateFor(RecordingFeature::SourceKind kind,
                                                      const RecordingFeature::SourceListing& listing,
                                                      std::optional<RecordingFeature::SourceID> chosen,
                                                      std::optional<RecordingFeature::PermissionsViewModel> permissions);

// Shows a widget in a window of its own at that size and lets it lay out.
void showAt(QWidget& widget, int width, int height);
// Saves the widget's picture under the test snapshots folder.
void saveSnapshot(QWidget& widget, const std::string& name);

} // namespace RecordingTests
