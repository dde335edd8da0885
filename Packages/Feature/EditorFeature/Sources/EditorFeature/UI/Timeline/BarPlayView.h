#pragma once

#include "EditorFeature/UI/Playback/PlaybackReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

namespace DesignKit {
class KitLabel;
class RoundSymbol;
} // namespace DesignKit

namespace EditorFeature {

// Play or pause, and the playhead's clock (56 points wide) with the recording's length unless brief.
class BarPlayView : public QWidget {
    Q_OBJECT
public:
    using PlaybackStore = StoreKit::ScopedStore<PlaybackReducer::State, PlaybackReducer::Action>;

    BarPlayView(PlaybackStore store, bool isBrief, QWidget* parent = nullptr);

    DesignKit::RoundSymbol* playButton() const { return play_; }
    DesignKit::KitLabel* clock() const { return clock_; }
    DesignKit::KitLabel* length() const { return length_; }

private:
    void show(const PlaybackViewModel& view);

    PlaybackStore store_;
    DesignKit::RoundSymbol* play_;
    DesignKit::KitLabel* clock_;
    DesignKit::KitLabel* length_ = nullptr;
};

} // namespace EditorFeature
