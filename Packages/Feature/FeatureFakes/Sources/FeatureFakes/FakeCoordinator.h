#pragma once

#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <EditorFeatureInterface/EditorCommanding.h>
#include <SettingsFeatureInterface/SettingsCommanding.h>

#include <QLabel>

#include <optional>
#include <string>
#include <vector>

namespace FeatureFakes {

// A coordinator that places (or presents) a scene named after it, a label whose object name and text are
// the name; made without a target, its build fails, so it finishes on start.
template <class Base = CoordinatorsKit::Coordinator>
class NamedCoordinator : public Base {
public:
    NamedCoordinator(std::string name, std::optional<CoordinatorsKit::SceneTransitionStyle> target)
        : name_(std::move(name)), target_(std::move(target))
    {
    }

    const std::string& name() const { return name_; }

    CoordinatorsKit::StartStrategy build() override
    {
        if (!target_) throw CoordinatorsKit::CoordinatorError();
        CoordinatorsKit::HostedScene scene([name = QString::fromStdString(name_)] {
            auto* label = new QLabel(name);
            label->setObjectName(name);
            label->setTextFormat(Qt::PlainText);
            return label;
        });
        return CoordinatorsKit::StartStrategy::sync(CoordinatorsKit::DisplayType::scene(std::move(scene), *target_));
    }

private:
    std::string name_;
    std::optional<CoordinatorsKit::SceneTransitionStyle> target_;
};

using FakeCoordinator = NamedCoordinator<>;

// An editor coordinator that keeps the commands it was given.
class FakeEditorCoordinator : public NamedCoordinator<EditorFeatureInterface::EditorCommandingCoordinator> {
public:
    using NamedCoordinator::NamedCoordinator;
    void perform(EditorFeatureInterface::EditorCommand command) override { performed.push_back(command); }
    std::vector<EditorFeatureInterface::EditorCommand> performed;
};

// A settings coordinator that keeps the sections it was asked to show.
class FakeSettingsCoordinator : public NamedCoordinator<SettingsFeatureInterface::SettingsCommandingCoordinator> {
public:
    using NamedCoordinator::NamedCoordinator;
    void show(SettingsFeatureInterface::SettingsSection section) override { shown.push_back(section); }
    std::vector<SettingsFeatureInterface::SettingsSection> shown;
};

// Where a fake coordinator goes: into the place, or nowhere when its build is to fail.
inline std::optional<CoordinatorsKit::SceneTransitionStyle> into(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                                 bool failsBuild)
{
    if (failsBuild) return std::nullopt;
    return CoordinatorsKit::SceneTransitionStyle::place(std::move(place));
}
inline std::optional<CoordinatorsKit::SceneTransitionStyle> into(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot,
                                                                 bool failsBuild)
{
    if (failsBuild) return std::nullopt;
    return CoordinatorsKit::SceneTransitionStyle::present(std::move(slot));
}

} // namespace FeatureFakes
