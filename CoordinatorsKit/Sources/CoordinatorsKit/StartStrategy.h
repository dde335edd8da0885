#pragma once

#include "CoordinatorsKit/HostedScene.h"

#include <functional>
#include <memory>
#include <variant>

namespace CoordinatorsKit {

class Coordinator;
class PresentationSlot;
class ScenePlace;

// Where a scene goes: into a place (replacing what stands there) or presented in a slot (only when empty).
struct SceneTransitionStyle {
    struct Place {
        std::shared_ptr<ScenePlace> place;
    };
    struct Present {
        std::shared_ptr<PresentationSlot> slot;
    };
    std::variant<Place, Present> value;

    static SceneTransitionStyle place(std::shared_ptr<ScenePlace> place) { return {Place{std::move(place)}}; }
    static SceneTransitionStyle present(std::shared_ptr<PresentationSlot> slot) { return {Present{std::move(slot)}}; }
};

// What a coordinator displays: a scene of its own, or a child coordinator that shows the screen.
struct DisplayType {
    struct Scene {
        HostedScene scene;
        SceneTransitionStyle transition;
    };
    struct Child {
        std::shared_ptr<Coordinator> coordinator;
    };
    std::variant<Scene, Child> value;

    static DisplayType scene(HostedScene scene, SceneTransitionStyle transition)
    {
        return {Scene{std::move(scene), std::move(transition)}};
    }
    static DisplayType coordinator(std::shared_ptr<Coordinator> child) { return {Child{std::move(child)}}; }
};

// What build() answers. `onFinish` runs once the display is in place, not when the coordinator finishes.
struct StartStrategy {
    DisplayType display;
    std::function<void()> onFinish;

    static StartStrategy sync(DisplayType display, std::function<void()> onFinish = {})
    {
        return {std::move(display), std::move(onFinish)};
    }
};

} // namespace CoordinatorsKit
