/*
 * Holds what the names column and the audio section show of the recorded sounds, as plain values
 * that compare field by field. Two mappers without state make them from the same SoundsPart, one
 * cell and one row per lane, so both places agree on titles and muting.
 */
#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Sounds/SoundsPart.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// The name cell of one recorded sound's lane, in the timeline's wording and with the filled symbols.
struct SoundNameViewModel {
    OwnSoundKind kind = OwnSoundKind::system;
    std::string symbol;
    std::string title;
    bool isDimmed = false;
    std::string muteSymbol;
    bool muteIsWarning = false;
    std::string muteHelp;
    std::string help;

    bool operator==(const SoundNameViewModel&) const = default;
    STOREKIT_FIELDS(kind, symbol, title, isDimmed, muteSymbol, muteIsWarning, muteHelp, help)
};

// One recorded sound's row in the audio section.
struct SoundRowViewModel {
    OwnSoundKind kind = OwnSoundKind::system;
    // Title and symbol stand the other way round than in SoundNameViewModel. The mapper fills both
    // types by position, so swapping two strings here would still compile and show the wrong text.
    std::string title;
    std::string symbol;
    std::string note;
    std::string levelText;
    // Set while the sound is muted, when the level reads "Silenced".
    bool levelIsWarning = false;
    // The slider's value, 0...1.
    double volume = 1;
    bool sliderIsDimmed = false;
    std::string muteSymbol;
    std::string muteHelp;

    bool operator==(const SoundRowViewModel&) const = default;
    STOREKIT_FIELDS(kind, title, symbol, note, levelText, levelIsWarning, volume, sliderIsDimmed, muteSymbol, muteHelp)
};

// The audio section's recorded-sounds half.
struct SoundSectionViewModel {
    std::vector<SoundRowViewModel> rows;
    // Set only when there is no recorded sound, so rows is empty then.
    std::optional<std::string> noSoundNote;

    static SoundSectionViewModel empty() { return {}; }

    bool operator==(const SoundSectionViewModel&) const = default;
    STOREKIT_FIELDS(rows, noSoundNote)
};

struct SoundNameViewModelMapper {
    using Input = SoundsPart;
    using Output = std::vector<SoundNameViewModel>;

    std::vector<SoundNameViewModel> map(const SoundsPart& part) const;
};

struct SoundSectionViewModelMapper {
    using Input = SoundsPart;
    using Output = SoundSectionViewModel;

    SoundSectionViewModel map(const SoundsPart& part) const;
};

} // namespace EditorFeature
