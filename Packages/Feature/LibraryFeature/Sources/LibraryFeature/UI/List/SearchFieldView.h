#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLineEdit;

namespace LibraryFeature {

// The search box of the list: a magnifying glass, a frameless field and, while there is text, the clear
// button. It owns no text: it shows what it is given and writes every edit, and the clear button's empty
// text, through `write`.
class SearchFieldView : public QWidget {
public:
    explicit SearchFieldView(std::function<void(const QString&)> write, QWidget* parent = nullptr);

    // The bound text, as it stands now.
    void setText(const QString& text);

    QLineEdit* field() const { return field_; }
    QAbstractButton* clearButton() const { return clear_; }

private:
    std::function<void(const QString&)> write_;
    QLineEdit* field_;
    QAbstractButton* clear_;
};

} // namespace LibraryFeature
