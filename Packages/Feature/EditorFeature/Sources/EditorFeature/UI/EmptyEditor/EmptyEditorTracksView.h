#pragma once

#include "EditorFeature/UI/EmptyEditor/EmptyEditorReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace EditorFeature {

// A still picture of the timeline that comes once a recording is open: a dimmed transport line, and a name
// column beside a ruler over one empty row per placeholder track. Nothing here takes the pointer; it sends
// only the width of its lanes, from which the ruler's ticks are laid out.
class EmptyEditorTracksView : public QWidget {
public:
    explicit EmptyEditorTracksView(StoreKit::ScopedStore<EmptyEditorReducer::State, EmptyEditorReducer::Action> store,
                                   QWidget* parent = nullptr);

private:
    void drawTracks(const std::vector<EmptyEditorTrackViewModel>& tracks);

    StoreKit::ScopedStore<EmptyEditorReducer::State, EmptyEditorReducer::Action> store_;
    QWidget* block_ = nullptr;
    QVBoxLayout* names_ = nullptr;
    QVBoxLayout* lanes_ = nullptr;
    QWidget* ruler_ = nullptr;
    std::vector<QWidget*> trackWidgets_;
};

} // namespace EditorFeature
