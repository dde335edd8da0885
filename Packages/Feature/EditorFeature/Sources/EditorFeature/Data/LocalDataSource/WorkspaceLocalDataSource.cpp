/*
 * Hands the path straight to DesignKit's file reveal and keeps no state.
 */
#include "EditorFeature/Data/LocalDataSource/WorkspaceLocalDataSource.h"

#include <DesignKit/FileReveal.h>

namespace EditorFeature {

void WorkspaceLocalDataSource::reveal(const std::string& path)
{
    DesignKit::revealInFiles(path);
}

} // namespace EditorFeature
