#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace DesignKit {

// The framed card of one inspector section: an optional header (the title in capitals and, when both a reset
// title and a reset action are given, a small reset button at the trailing end), then the section's content.
// It fills the offered width; the content starts 10 pt inside the border and 8 pt below the header.
class InspectorCard : public QWidget {
    Q_OBJECT
public:
    InspectorCard(std::optional<QString> title, std::optional<QString> resetTitle,
                  std::function<void()> onReset, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // The header, or null when the card has no title.
    QWidget* header() const { return header_; }
    // The reset button, or null when the card shows none.
    QAbstractButton* resetButton() const { return reset_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
    QWidget* header_ = nullptr;
    QAbstractButton* reset_ = nullptr;
    QWidget* border_;
};

} // namespace DesignKit
