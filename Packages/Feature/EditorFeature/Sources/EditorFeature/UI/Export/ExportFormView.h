#pragma once

#include "EditorFeature/UI/Export/ExportStore.h"

#include <QWidget>

class QAbstractButton;

namespace DesignKit {
class DotProgressView;
class WrappedText;
} // namespace DesignKit

namespace EditorFeature {

// The export sheet's form, top to bottom 11 pt apart: the title, the description, the size, frame-rate,
// format and (with sound) sound rows, and the standing area at the foot. It draws only the state's view
// model and sends one view action per press; every control is always enabled except the save button under a
// waiting note.
class ExportFormView : public QWidget {
    Q_OBJECT
public:
    explicit ExportFormView(ExportStore store, QWidget* parent = nullptr);
    ~ExportFormView() override;

    // The model last drawn.
    const ExportViewModel& shown() const { return shown_; }

    // The standing area's controls while its case shows them, else null.
    QAbstractButton* saveButton() const;
    QAbstractButton* cancelButton() const;
    QAbstractButton* revealButton() const;
    DesignKit::DotProgressView* progress() const;
    // The saved line's text as drawn, cut in the middle to its width.
    QString savedLine() const;

private:
    class Rows;
    class Standing;

    void draw(const ExportViewModel& model);

    ExportStore store_;
    ExportViewModel shown_;
    DesignKit::WrappedText* description_ = nullptr;
    Rows* rows_;
    Standing* standing_;
};

} // namespace EditorFeature
