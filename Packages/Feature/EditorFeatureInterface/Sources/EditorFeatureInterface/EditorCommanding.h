#pragma once

#include "EditorFeatureInterface/EditorCommand.h"

#include <CoordinatorsKit/Coordinator.h>

namespace EditorFeatureInterface {

// An open editor, as the menus reach it. Main thread.
class EditorCommanding {
public:
    virtual ~EditorCommanding() = default;
    virtual void perform(EditorCommand command) = 0;
};

// What the editor feature hands out for an open recording: a coordinator that also takes the menus'
// commands. The application holds the commanding side weakly.
class EditorCommandingCoordinator : public CoordinatorsKit::Coordinator, public EditorCommanding {};

} // namespace EditorFeatureInterface
