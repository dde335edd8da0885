#pragma once

#include "EditorFeature/UI/EmptyEditor/EmptyEditorReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

namespace EditorFeature {

using EmptyEditorStore = StoreKit::ScopedStore<EmptyEditorReducer::State, EmptyEditorReducer::Action>;

// The editor's place while no recording is open, and its one drop target: files dragged anywhere over it are
// taken here (its children take no drops). It tells the screen each time it is shown.
class EmptyEditorView : public QWidget {
public:
    explicit EmptyEditorView(EmptyEditorStore store, QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void send(EmptyEditorReducer::View action);

    EmptyEditorStore store_;
};

// The editor's layout without a recording: header and stage on the left, the steps in the inspector's column,
// the placeholder tracks under all of it.
class EmptyEditorContentView : public QWidget {
public:
    explicit EmptyEditorContentView(EmptyEditorStore store, QWidget* parent = nullptr);

private:
    EmptyEditorStore store_;
};

} // namespace EditorFeature
