#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"

namespace EditorFeature {

// The inspector tab last chosen, kept in memory so that an editor opened later shows it too. Any thread.
class PanelTabLocalDataSourcing {
public:
    virtual ~PanelTabLocalDataSourcing() = default;

    virtual PanelTab tab() const = 0;
    virtual void keep(PanelTab tab) = 0;
};

} // namespace EditorFeature
