#pragma once

#include <QWidget>

namespace EditorFeature {

// Holds the place of a part of the editor that is not built yet, at that part's size, and names it.
class EditorPlaceholder : public QWidget {
    Q_OBJECT
public:
    // A height of 0 lets the placeholder take whatever height it is given.
    EditorPlaceholder(QString name, int height, QWidget* parent = nullptr);
    const QString& name() const { return name_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
};

} // namespace EditorFeature
