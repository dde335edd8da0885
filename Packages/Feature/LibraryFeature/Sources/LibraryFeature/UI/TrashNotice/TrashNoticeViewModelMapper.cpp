/*
 * Builds the notice from a trashed recording, keeping its ID so that Undo can put that recording
 * back.
 */
#include "TrashNoticeViewModelMapper.h"

#include <LibraryFeature/UI/LibraryStrings.h>

namespace LibraryFeature {

TrashNoticeViewModel TrashNoticeViewModelMapper::map(const TrashedRecording& trashed) const
{
    return {trashed.id, LibraryStrings::Trash::movedToTrash(QString::fromStdString(trashed.name)),
            LibraryStrings::Trash::undo};
}

} // namespace LibraryFeature
