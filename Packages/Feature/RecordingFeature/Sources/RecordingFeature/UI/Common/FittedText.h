#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace RecordingFeature {

// One line of plain text that never wraps: when it does not fit it may first shrink down to `minimumScale`
// of its size, then it is shortened with an ellipsis where `elide` says. Painted, so text from outside is
// never read as markup.
class FittedText : public QWidget {
    Q_OBJECT
public:
    FittedText(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode elide,
               double minimumScale = 1, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    const QColor& color() const { return color_; }

    // What is drawn at a width: the font (perhaps shrunk) and the text (perhaps shortened).
    struct Fit {
        QFont font;
        QString text;
    };
    static Fit fit(const QString& text, const QFont& font, double width, Qt::TextElideMode elide, double minimumScale);
    Fit shown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QFont font_;
    QColor color_;
    Qt::TextElideMode elide_;
    double minimumScale_;
};

} // namespace RecordingFeature
