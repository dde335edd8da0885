#pragma once

#include <string>

namespace EditorFeature {

// The desktop's file manager. GUI thread.
class WorkspaceLocalDataSourcing {
public:
    virtual ~WorkspaceLocalDataSourcing() = default;

    // Shows the file selected in a file manager window.
    virtual void reveal(const std::string& path) = 0;
};

} // namespace EditorFeature
