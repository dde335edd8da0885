#pragma once

#include <LibraryFeature/Domain/TrashedRecording.h>
#include <LibraryFeature/UI/TrashNotice/TrashNoticeViewModel.h>

namespace LibraryFeature {

// The sentence names the recording exactly as it was called, between typographic quotation marks.
struct TrashNoticeViewModelMapper {
    using Input = TrashedRecording;
    using Output = TrashNoticeViewModel;

    TrashNoticeViewModel map(const TrashedRecording& trashed) const;
};

} // namespace LibraryFeature
