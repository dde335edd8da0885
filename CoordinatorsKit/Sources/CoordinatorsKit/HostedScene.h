#pragma once

#include "CoordinatorsKit/SceneID.h"

#include <functional>
#include <memory>

class QWidget;

namespace CoordinatorsKit {

// One screen's view together with its identity. Copies share the view; the view is deleted when the last
// copy goes (later, through the event loop, so a view may end its own scene from inside one of its events).
class HostedScene {
public:
    // Calls `build` once; the scene owns what it returns (which may be null for a screen without a view).
    explicit HostedScene(const std::function<QWidget*()>& build);

    const SceneID& id() const { return id_; }
    QWidget* content() const { return content_.get(); }

    // False for a scene the user must answer: its sheet ignores Escape and its close button.
    bool isClosableByUser() const { return closableByUser_; }
    void setClosableByUser(bool closable) { closableByUser_ = closable; }

    bool operator==(const HostedScene& other) const { return id_ == other.id_; }

private:
    SceneID id_;
    std::shared_ptr<QWidget> content_;
    bool closableByUser_ = true;
};

} // namespace CoordinatorsKit
