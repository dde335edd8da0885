#pragma once

#include <LibraryFeature/UI/List/LibraryListAction.h>

#include <QLineEdit>

#include <functional>

namespace LibraryFeature {

// The one-line field over a row's name while it is renamed. It shows the panel's typed name and sends every
// edit, Return and losing focus (both a submit) and Escape (a cancel); it neither trims nor checks the text.
// Escape is claimed before the window's shortcuts see it, so it only cancels the edit.
class RenameFieldView : public QLineEdit {
public:
    explicit RenameFieldView(std::function<void(const LibraryListAction&)> send, QWidget* parent = nullptr);

    // Shows the typed name without sending it back.
    void showTypedName(const QString& text);
    // Hides the field without a submit: the panel ended the edit itself. A field with the focus gives it to
    // `list`, the list it was opened over.
    void dismiss(QWidget* list);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(const LibraryListAction&)> send_;
    bool dismissing_ = false;
};

} // namespace LibraryFeature
