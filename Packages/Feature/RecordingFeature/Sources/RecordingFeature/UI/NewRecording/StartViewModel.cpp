/*
 * Builds the start bar's model from a source headline and the stop key's caption; the other texts
 * are constants.
 */
#include "RecordingFeature/UI/NewRecording/StartViewModel.h"

#include "RecordingFeature/RecordingStrings.h"

#include <CaptureKit/StopHotKey.h>
#include <MappingKit/Mapping.h>

namespace RecordingFeature {

static_assert(MappingKit::Mapping<StartViewModelMapper>);

const StartViewModel& StartViewModel::initial()
{
    // Built on the first call and shared afterwards, so the stop key's label is read once for it.
    static const StartViewModel initial =
        StartViewModelMapper(CaptureKit::StopHotKey::label().toStdString()).map(SourceCardsViewModel::initial().headline);
    return initial;
}

// Only the headline varies between calls on one mapper.
StartViewModel StartViewModelMapper::map(const HeadlineViewModel& headline) const
{
    namespace S = RecordingStrings;
    return {std::string(S::startRecording), std::string(S::startHelp), headline, S::startHint(hotKey_),
            std::string(S::barCaption)};
}

} // namespace RecordingFeature
