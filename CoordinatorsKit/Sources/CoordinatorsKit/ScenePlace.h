#pragma once

// Qt first: moc cannot read the standard library's <compare> unless Qt's headers came before it.
#include <QObject>

#include "CoordinatorsKit/HostedScene.h"


#include <memory>
#include <optional>
#include <string>

namespace CoordinatorsKit {

class Coordinator;

// A region of a window that shows one scene at a time. Views redraw on sceneChanged(); the place owns its
// scene but not the coordinator that put it there. GUI thread only.
class ScenePlace : public QObject {
    Q_OBJECT

public:
    explicit ScenePlace(std::string name, QObject* parent = nullptr);

    const std::string& name() const { return name_; }
    const std::optional<HostedScene>& scene() const { return scene_; }
    // The coordinator whose scene stands here, while it exists.
    std::shared_ptr<Coordinator> occupant() const { return occupant_.lock(); }
    bool isEmpty() const { return !scene_; }

    // Puts the scene in for `by`; answers the previous occupant, which the caller finishes (none when the
    // place was empty, its occupant is gone, or it is `by` itself).
    std::shared_ptr<Coordinator> put(HostedScene scene, const std::shared_ptr<Coordinator>& by);
    // Empties the place, only while it still shows the scene with this identity.
    void vacate(const SceneID& id);

signals:
    void sceneChanged();

private:
    std::string name_;
    std::optional<HostedScene> scene_;
    std::weak_ptr<Coordinator> occupant_;
};

} // namespace CoordinatorsKit
