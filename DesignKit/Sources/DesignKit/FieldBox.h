#pragma once

#include <QWidget>

namespace DesignKit {

// The framed box in which a text field is set: raised fill, 7 pt corners, a line-coloured border, the field
// text style in ink, 9 pt of padding at the sides and 6 pt above and below. The content is usually a QLineEdit,
// whose own frame and background are switched off.
class FieldBox : public QWidget {
    Q_OBJECT
public:
    explicit FieldBox(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
    QWidget* border_;
};

} // namespace DesignKit
