#pragma once

#include "RecordingFeature/UI/NewRecording/NewRecordingStore.h"

#include <QScrollArea>

#include <vector>

namespace DesignKit {
class ContentUnavailableView;
class InkButton;
class LineButton;
class WrappedText;
}

namespace RecordingFeature {

// The welcome page, in place of the form while the screen may not be recorded: the title and message, the
// allow, permissions and camera-only buttons, and the numbered steps (with the note for a program run without
// a bundle). It reads nothing from the store; it only sends its three actions.
class ScreenAccessView : public QScrollArea {
    Q_OBJECT
public:
    ScreenAccessView(NewRecordingStore store, const ScreenAccessViewModel& access, QWidget* parent = nullptr);

    DesignKit::ContentUnavailableView* header() const { return header_; }
    DesignKit::InkButton* allowButton() const { return allow_; }
    DesignKit::LineButton* permissionsButton() const { return permissions_; }
    DesignKit::LineButton* cameraOnlyButton() const { return cameraOnly_; }
    QWidget* stepsColumn() const { return steps_; }
    // The rows under the buttons: one per step, then the note when there is one.
    const std::vector<QWidget*>& rows() const { return rows_; }

private:
    NewRecordingStore store_;
    DesignKit::ContentUnavailableView* header_ = nullptr;
    DesignKit::InkButton* allow_ = nullptr;
    DesignKit::LineButton* permissions_ = nullptr;
    DesignKit::LineButton* cameraOnly_ = nullptr;
    QWidget* steps_ = nullptr;
    std::vector<QWidget*> rows_;
};

} // namespace RecordingFeature
