#pragma once

#include "EditorFeature/UI/Export/ExportReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

namespace EditorFeature {

// The export sheet of one recording.
class ExportView : public QWidget {
public:
    explicit ExportView(StoreKit::ScopedStore<ExportReducer::State, ExportReducer::Action> store,
                        QWidget* parent = nullptr);

private:
    StoreKit::ScopedStore<ExportReducer::State, ExportReducer::Action> store_;
};

} // namespace EditorFeature
