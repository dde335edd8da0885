#pragma once

#include "EditorFeature/UI/EmptyEditor/EmptyEditorReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

namespace EditorFeature {

// The editor's place while no recording is open.
class EmptyEditorView : public QWidget {
public:
    explicit EmptyEditorView(StoreKit::ScopedStore<EmptyEditorReducer::State, EmptyEditorReducer::Action> store,
                             QWidget* parent = nullptr);

private:
    StoreKit::ScopedStore<EmptyEditorReducer::State, EmptyEditorReducer::Action> store_;
};

} // namespace EditorFeature
