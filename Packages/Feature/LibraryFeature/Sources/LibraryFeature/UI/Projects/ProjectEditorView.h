#pragma once

#include <LibraryFeature/UI/Projects/ProjectsViewAction.h>
#include <LibraryFeature/UI/Projects/ProjectsViewModel.h>

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace DesignKit {
class InkButton;
class LineButton;
class WrappedText;
} // namespace DesignKit

namespace LibraryFeature {

// The small editor at the foot of the projects popover that completes making, renaming or removing a project:
// title, the name field (which takes the focus when shown), the explanation, the error line, Cancel and the
// confirming button, on the raised colour. It is built for one operation; another operation needs a new view.
// Escape cancels while the editor holds the focus; Return submits from the name field only. While a save runs
// the whole editor is disabled.
class ProjectEditorView : public QWidget {
public:
    using Send = std::function<void(const ProjectsViewAction&)>;

    ProjectEditorView(const ProjectEditorViewModel& editor, Send send, QWidget* parent = nullptr);

    const ProjectEditorViewModel& editor() const { return editor_; }
    // The screen's typed name, its last error and whether it is saving.
    void setState(const QString& name, const std::optional<QString>& error, bool isSaving);

    // Null for an editor without a name field.
    QLineEdit* nameField() const { return field_; }
    DesignKit::WrappedText* explanation() const { return explanation_; }
    QWidget* errorLine() const { return errorLine_; }
    DesignKit::WrappedText* errorText() const { return errorText_; }
    DesignKit::LineButton* cancelButton() const { return cancel_; }
    DesignKit::InkButton* submitButton() const { return submit_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ProjectEditorViewModel editor_;
    Send send_;
    QLineEdit* field_ = nullptr;
    DesignKit::WrappedText* explanation_ = nullptr;
    QWidget* errorLine_;
    DesignKit::WrappedText* errorText_;
    DesignKit::LineButton* cancel_;
    DesignKit::InkButton* submit_;
};

} // namespace LibraryFeature
