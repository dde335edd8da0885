#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace CoordinatorsKit {

class ScenePlace;

// Draws whatever its place shows, and nothing when the place is empty; follows the place's changes.
class PlaceView : public QWidget {
    Q_OBJECT

public:
    explicit PlaceView(std::shared_ptr<ScenePlace> place, QWidget* parent = nullptr);
    ~PlaceView() override;

    // The view shown now, if any.
    QWidget* shown() const { return shown_; }

private:
    void redraw();

    std::shared_ptr<ScenePlace> place_;
    QVBoxLayout* layout_;
    QPointer<QWidget> shown_;
};

} // namespace CoordinatorsKit
