#pragma once

#include <AsyncKit/Task.h>

#include <filesystem>
#include <vector>

namespace ImportFeature {

// Lets the user choose files to bring in.
class PickedFilesLocalDataSourcing {
public:
    virtual ~PickedFilesLocalDataSourcing() = default;

    // The chosen files in the dialog's order; empty when the user cancels. Any task; the dialog is shown on
    // the GUI thread.
    virtual AsyncKit::Task<std::vector<std::filesystem::path>> pick() = 0;
};

} // namespace ImportFeature
