#pragma once

// Qt first: moc cannot read the standard library's <compare> unless Qt's headers came before it.
#include <QObject>

#include "CoordinatorsKit/HostedScene.h"


#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CoordinatorsKit {

class Coordinator;

// A slot in which one scene at a time is presented over the window, as a sheet or a popover. A slot must be
// empty before it presents again. GUI thread only.
class PresentationSlot : public QObject {
    Q_OBJECT

public:
    // What a sheet or popover reads and writes: the scene it was made for while the slot still shows it.
    // Writing none reports the user's closing of that scene.
    struct Binding {
        std::function<std::optional<HostedScene>()> get;
        std::function<void(std::optional<HostedScene>)> set;
    };

    explicit PresentationSlot(std::string name, QObject* parent = nullptr);

    const std::string& name() const { return name_; }
    const std::optional<HostedScene>& scene() const { return scene_; }
    std::shared_ptr<Coordinator> occupant() const { return occupant_.lock(); }
    bool isEmpty() const { return !scene_; }

    // False, changing nothing, while a scene is shown.
    bool present(HostedScene scene, const std::shared_ptr<Coordinator>& by);
    void vacate(const SceneID& id);
    // The user closed the sheet or popover of that scene: its coordinator finishes (which empties the slot),
    // or, when that coordinator is gone, the slot empties itself. A late report for an older scene is ignored.
    void closedByUser(const SceneID& id);
    Binding presented(std::optional<SceneID> showing);

signals:
    void sceneChanged();

private:
    std::string name_;
    std::optional<HostedScene> scene_;
    std::weak_ptr<Coordinator> occupant_;
};

} // namespace CoordinatorsKit
