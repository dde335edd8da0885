#include "DesignKit/WrappedText.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <memory>

namespace DesignKit {

struct WrappedText::Lines {
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
};

WrappedText::WrappedText(const QString& text, const QFont& font, const QColor& color, double lineSpacing,
                         Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), text_(text), font_(font), color_(color), lineSpacing_(lineSpacing), alignment_(alignment)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WrappedText::~WrappedText() = default;

void WrappedText::setText(const QString& text)
{
    // Views set their texts again with every new state: an unchanged one must not relay and repaint the panel.
    if (text == text_) return;
    text_ = text;
    heights_.clear();
    natural_.reset();
    painted_.reset();
    setAccessibleName(text);
    updateGeometry();
    update();
}

WrappedText::Lines WrappedText::layOut(double width) const
{
    Lines lines;
    QString shown = text_;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    lines.layout = std::make_unique<QTextLayout>(shown, font_);
    QTextOption option(alignment_ & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lines.layout->setTextOption(option);
    lines.layout->beginLayout();
    double y = 0;
    bool first = true;
    while (true) {
        QTextLine line = lines.layout->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(width, 1.0));
        if (!first) y += lineSpacing_;
        line.setPosition(QPointF(0, y));
        y += line.height();
        first = false;
    }
    lines.layout->endLayout();
    lines.height = y;
    return lines;
}

double WrappedText::heightFor(double width) const
{
    for (const auto& [at, height] : heights_)
        if (at == width) return height;
    const double height = layOut(width).height;
    if (heights_.size() >= 4) heights_.erase(heights_.begin());
    heights_.emplace_back(width, height);
    return height;
}

int WrappedText::lineCountFor(double width) const { return layOut(width).layout->lineCount(); }

int WrappedText::heightForWidth(int width) const { return int(std::ceil(heightFor(width))); }

QSize WrappedText::sizeHint() const
{
    // The natural width of the longest line, wrapped no further.
    if (natural_) return *natural_;
    Lines lines = layOut(std::numeric_limits<int>::max() / 4);
    double widest = 0;
    for (int i = 0; i < lines.layout->lineCount(); ++i)
        widest = std::max(widest, lines.layout->lineAt(i).naturalTextWidth());
    natural_ = QSize(int(std::ceil(widest)), int(std::ceil(lines.height)));
    return *natural_;
}

QSize WrappedText::minimumSizeHint() const
{
    // Layouts ask heightForWidth for the real height; the minimum only keeps one line visible.
    return {0, heightForWidth(std::numeric_limits<int>::max() / 4)};
}

void WrappedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(color_);
    // Shaped once for the width it shows at: a repaint of what lies around it would otherwise shape it again.
    if (!painted_ || paintedWidth_ != width()) {
        painted_ = std::make_unique<Lines>(layOut(width()));
        paintedWidth_ = width();
    }
    painted_->layout->draw(&painter, QPointF(0, 0));
}

} // namespace DesignKit
