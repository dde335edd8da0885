#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace DesignKit {

// Plain text that wraps onto as many lines as it needs, with extra space between lines, and is never cut off:
// its height follows its width.
class WrappedText : public QWidget {
    Q_OBJECT
public:
    WrappedText(const QString& text, const QFont& font, const QColor& color, double lineSpacing,
                Qt::Alignment alignment = Qt::AlignLeft, QWidget* parent = nullptr);
    ~WrappedText() override;

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const QColor& color() const { return color_; }
    // The height the text needs at a width, and the number of lines it takes there.
    double heightFor(double width) const;
    int lineCountFor(double width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Lines;
    Lines layOut(double width) const;

    // Layouts ask the height at a few widths again and again (at every relayout of a panel, whatever changed):
    // shaping the text anew each time was dear. Forgotten when the text changes.
    mutable std::vector<std::pair<double, double>> heights_;
    mutable std::optional<QSize> natural_;
    std::unique_ptr<Lines> painted_;
    int paintedWidth_ = 0;

    QString text_;
    QFont font_;
    QColor color_;
    double lineSpacing_;
    Qt::Alignment alignment_;
};

} // namespace DesignKit
