#pragma once

#include <QColor>
#include <QWidget>

#include <filesystem>
#include <functional>

class QHBoxLayout;
class QAbstractButton;

namespace VantrelApp {

// The card in the window's bottom trailing corner: a dot in the notice's tint, what it says, and a close
// button. Always 400 wide; a long text makes it taller, never wider. It keeps no state and has no timer:
// the window makes and removes it as the notices change.
class CornerNotice : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 400;
    // The card's distance from the window's bottom and trailing edges.
    static constexpr int margin = 18;

    // `fill` lays the content into the card's row, between the dot and the close button, 10 pt apart.
    CornerNotice(const QColor& tint, std::function<void()> dismiss, const std::function<void(QHBoxLayout&)>& fill,
                 QWidget* parent = nullptr);

    // A problem text, wrapped onto as many lines as it needs and selectable, in the alert tint.
    static CornerNotice* problem(const QString& text, std::function<void()> dismiss, QWidget* parent = nullptr);
    // "Saved <file name>", the name shortened in the middle when it does not fit, and "Show in Files", which
    // reveals the file and then dismisses; in the ok tint.
    static CornerNotice* saved(const std::filesystem::path& file, std::function<void()> dismiss,
                               std::function<void(const std::filesystem::path&)> reveal, QWidget* parent = nullptr);

    const QColor& tint() const { return tint_; }
    QAbstractButton* closeButton() const { return closeButton_; }

    // The card's height at its width.
    int cardHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint_;
    std::function<void()> dismiss_;
    QAbstractButton* closeButton_;
};

} // namespace VantrelApp
