#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace EditorFeature {

// One line of plain text that is cut with an ellipsis where it does not fit, in the middle (file names) or at
// its end. It asks for the whole text's width and takes as little as it is given; its text() is what is shown,
// fullText() what was given.
class EmptyEditorLine : public QLabel {
public:
    EmptyEditorLine(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode mode,
                    QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }
    void setColor(const QColor& color);
    QColor color() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit();

    QString full_;
    Qt::TextElideMode mode_;
};

} // namespace EditorFeature
