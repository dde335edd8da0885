#pragma once

#include <QWidget>

namespace DesignKit {

// Sets content on a raised, framed panel: 10 pt padding, the full offered width with the content at the leading
// edge, raised fill with 8 pt corners and a line-coloured border drawn over the content.
class RaisedBox : public QWidget {
    Q_OBJECT
public:
    explicit RaisedBox(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
    QWidget* border_;
};

// The content on a raised panel.
RaisedBox* raisedBox(QWidget* content);

} // namespace DesignKit
