/*
 * Builds the paused bar's starting values: only the play button is set, the rest keep defaults.
 */
#include "EditorFeature/UI/Playback/PlaybackViewModel.h"

#include "EditorFeature/EditorStrings.h"

namespace EditorFeature {

PlaybackViewModel PlaybackViewModel::blank()
{
    PlaybackViewModel view;
    view.playSymbol = "play.fill";
    view.playHelp = EditorStrings::Bar::playHelp;
    return view;
}

} // namespace EditorFeature
