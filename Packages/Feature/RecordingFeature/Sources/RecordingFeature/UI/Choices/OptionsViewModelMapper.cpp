/*
 * Turns the options held by the choices reducer into what the options step shows: rows of chips
 * with a note and perhaps a refusal, plus the camera to preview. The map method calls one static
 * builder for each row, and the builders read nothing but the input. Permissions may be absent,
 * and until they are known no row carries a refusal. The initial values live here too, because the
 * first view model is the mapped form of the first input.
 */
#include "RecordingFeature/UI/Choices/OptionsViewModelMapper.h"

#include "RecordingFeature/RecordingStrings.h"

#include <MappingKit/Mapping.h>

#include <algorithm>

namespace RecordingFeature {

static_assert(MappingKit::Mapping<OptionsViewModelMapper>);

namespace S = RecordingStrings;

namespace {

bool hasMicrophone(SoundChoice sound)
{
    return sound == SoundChoice::microphone || sound == SoundChoice::both;
}

bool isListed(const OptionsInput& input, const std::string& id)
{
    return std::any_of(input.cameras.begin(), input.cameras.end(), [&](const auto& camera) { return camera.id == id; });
}

// The title serves as the id as well, so two chips of one row must not share a title. Camera chips
// are built by hand with the camera's own id, since two cameras may have the same name.
template <class Value>
ChipViewModel<Value> chip(std::string_view title, Value value, bool isChosen)
{
    return {std::string(title), std::string(title), std::move(value), isChosen};
}

} // namespace

const OptionsInput& OptionsInput::initial()
{
    static const OptionsInput initial;
    return initial;
}

const OptionsViewModel& OptionsViewModel::initial()
{
    // Mapping the initial input, in place of a default-built view model, gives the first display
    // its titles and chips: the 3 second and 60 fps chips come out chosen.
    static const OptionsViewModel initial = OptionsViewModelMapper{}.map(OptionsInput::initial());
    return initial;
}

OptionsViewModel OptionsViewModelMapper::map(const OptionsInput& input) const
{
    return {sound(input), camera(input), countdown(input), frameRate(input), input.isCameraOnly,
            previewCameraID(input)};
}

OptionRowViewModel<SoundChoice> OptionsViewModelMapper::sound(const OptionsInput& input)
{
    OptionRowViewModel<SoundChoice> row;
    row.title = S::sound;
    const auto sound = input.sound;
    if (input.isCameraOnly) {
        // A camera alone records no computer sound: what holds the microphone shows as the microphone.
        row.chips = {chip(S::noSound, SoundChoice::none, !hasMicrophone(sound)),
                     chip(S::microphone, SoundChoice::microphone, hasMicrophone(sound))};
        // With both held, the microphone chip is chosen and this note matches it; with computer
        // held, the no-sound chip is chosen and the note says silent. The held sound itself is not
        // changed.
        row.note = hasMicrophone(sound) ? S::microphoneNote : S::silent;
    } else {
        row.chips = {chip(S::noSound, SoundChoice::none, sound == SoundChoice::none),
                     chip(S::computer, SoundChoice::computer, sound == SoundChoice::computer)};
        if (input.canRecordMicrophone) {
            row.chips.push_back(chip(S::microphone, SoundChoice::microphone, sound == SoundChoice::microphone));
            row.chips.push_back(chip(S::both, SoundChoice::both, sound == SoundChoice::both));
        }
        switch (sound) {
        case SoundChoice::none: row.note = S::silent; break;
        case SoundChoice::computer: row.note = S::computerNote; break;
        case SoundChoice::microphone: row.note = S::microphoneNote; break;
        case SoundChoice::both: row.note = S::bothNote; break;
        }
    }
    // A refusal appears only where the microphone could be recorded at all, which a camera alone
    // always counts as.
    const bool microphoneUsable = input.isCameraOnly || input.canRecordMicrophone;
    if (hasMicrophone(sound) && input.permissions && input.permissions->microphoneIsRefused && microphoneUsable)
        row.refusal = RefusalViewModel{std::string(S::microphoneRefused), std::string(S::openSettings),
                                       PermissionKind::microphone};
    return row;
}

OptionRowViewModel<std::optional<std::string>> OptionsViewModelMapper::camera(const OptionsInput& input)
{
    OptionRowViewModel<std::optional<std::string>> row;
    row.title = S::camera;
    // The value nullopt stands for no camera, and this chip is chosen exactly when no camera is
    // held.
    row.chips.push_back({"none", std::string(S::noCameraChip), std::nullopt, !input.cameraID});
    for (const auto& camera : input.cameras)
        row.chips.push_back({camera.id, camera.name, camera.id, input.cameraID == camera.id});
    // A held camera that is not connected now, say "b" while only "a" is listed, leaves every chip
    // unchosen and gets the missing note.
    if (!input.cameraID) row.note = S::onlyTheScreen;
    else row.note = isListed(input, *input.cameraID) ? S::cameraNote : S::cameraMissing;
    if (input.cameraID && input.permissions && input.permissions->cameraIsRefused)
        row.refusal = RefusalViewModel{std::string(S::cameraRefused), std::string(S::openSettings), PermissionKind::camera};
    return row;
}

OptionRowViewModel<int> OptionsViewModelMapper::countdown(const OptionsInput& input)
{
    // A countdown other than 0 or 3 leaves both chips unchosen.
    return {std::string(S::countdown), std::string(S::countdownNote),
            {chip(S::noCountdown, 0, input.countdown == 0), chip(S::threeSeconds, 3, input.countdown == 3)},
            std::nullopt};
}

OptionRowViewModel<int> OptionsViewModelMapper::frameRate(const OptionsInput& input)
{
    return {std::string(S::frameRate), std::string(S::frameRateNote),
            {chip(S::fps30, 30, input.fps == 30), chip(S::fps60, 60, input.fps == 60)}, std::nullopt};
}

// Only a camera that is there and may be opened is previewed; not knowing the permissions yet does not hold
// the picture back.
std::optional<std::string> OptionsViewModelMapper::previewCameraID(const OptionsInput& input)
{
    // The test for an absent id must come before isListed, which is handed the dereferenced id.
    if (input.isCameraOnly || !input.cameraID || !isListed(input, *input.cameraID)) return std::nullopt;
    if (input.permissions && (input.permissions->cameraIsUnasked || input.permissions->cameraIsRefused))
        return std::nullopt;
    return input.cameraID;
}

} // namespace RecordingFeature
