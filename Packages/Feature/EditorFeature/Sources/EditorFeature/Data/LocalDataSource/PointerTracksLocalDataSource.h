#pragma once

#include "EditorFeature/Data/LocalDataSource/PointerTracksLocalDataSourcing.h"

#include <RodeDid/CursorTrack.h>

namespace EditorFeature {

// Reads pointer files on the pool.
class PointerTracksLocalDataSource final : public PointerTracksLocalDataSourcing {
public:
    AsyncKit::Task<std::optional<PointerTrackDataModel>> pointer(std::filesystem::path file) override;

    // What the editor keeps of a track: its breaks as the file has them, none read as no breaks.
    static PointerTrackDataModel summary(const RodeDid::CursorTrack& track);
};

} // namespace EditorFeature
