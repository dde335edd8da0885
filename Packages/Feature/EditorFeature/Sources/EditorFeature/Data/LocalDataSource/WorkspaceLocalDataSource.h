#pragma once

#include "EditorFeature/Data/LocalDataSource/WorkspaceLocalDataSourcing.h"

namespace EditorFeature {

// Asks the desktop's file manager to show the file, else opens its folder.
class WorkspaceLocalDataSource final : public WorkspaceLocalDataSourcing {
public:
    void reveal(const std::string& path) override;
};

} // namespace EditorFeature
