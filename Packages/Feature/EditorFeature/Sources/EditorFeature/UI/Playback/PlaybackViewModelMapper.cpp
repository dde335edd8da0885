#include "EditorFeature/UI/Playback/PlaybackViewModelMapper.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/ClockText.h>
#include <MappingKit/Mapping.h>

namespace EditorFeature {

static_assert(MappingKit::Mapping<PlaybackViewModelMapper>);

PlaybackViewModel PlaybackViewModelMapper::map(const PlaybackInput& input) const
{
    namespace Bar = EditorStrings::Bar;
    const TrackFrame& frame = input.inputs.frame;
    const PlayheadPart& part = input.inputs.part;
    PlaybackViewModel view;
    view.playSymbol = input.playing ? "pause.fill" : "play.fill";
    view.playHelp = input.playing ? Bar::pauseHelp : Bar::playHelp;
    // Cut-out stretches do not count towards the clock or the length.
    view.clock = DesignKit::clockText(frame.reel.output(input.time), true).toStdString();
    view.length = "of " + DesignKit::clockText(frame.reel.length(), true).toStdString();
    view.lengthHelp = part.isTrimmed ? Bar::trimmedLengthHelp(part.recordedText) : std::string(Bar::lengthHelp);
    view.x = frame.drawn.x(input.time);
    // The line crosses every row; it glides between reports only while playing, so a seek lands at once.
    view.lineHeight = frame.height;
    view.glides = input.playing;
    return view;
}

} // namespace EditorFeature
