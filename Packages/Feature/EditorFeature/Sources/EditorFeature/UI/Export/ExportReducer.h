#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"
#include "EditorFeature/UI/Export/ExportRecordingPart.h"
#include "EditorFeature/UI/Export/ExportRecordingPartMapper.h"
#include "EditorFeature/UI/Export/ExportStandingPart.h"
#include "EditorFeature/UI/Export/ExportStandingPartMapper.h"
#include "EditorFeature/UI/Export/ExportViewModel.h"
#include "EditorFeature/UI/Export/ExportViewModelMapper.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The export sheet of one recording: the four choices, kept in step with the remembered settings; the
// recording and the export standing followed from the first appearance until the scene finishes; the save
// road (destination, then start); cancelling and revealing. The export itself runs in the repository and
// outlives the sheet. Every change of a choice, the recording or the standing rebuilds the whole view model.
class ExportReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        std::optional<ExportRecordingPart> recording;
        // Limit of the picture's shorter side, as chosen; none for full size.
        std::optional<int> height;
        int fps = 60;
        ExportCodec codec = ExportCodec::h264;
        bool sound = true;
        ExportStandingPart standing;
        // Written only by refresh.
        ExportViewModel view = ExportViewModel::idle();
        bool isObserving = false;
        bool isFinished = false;
        bool isSaving = false;
        // Save as soon as the recording is known (scripted runs naming an export file); consumed once.
        bool savesAtOnce = false;
        // The choices an ended run was made with: those of this sheet's last save, or the remembered ones for
        // a run that ended before the sheet opened. An end shown with other choices would be stale.
        std::optional<ExportSettings> endedWith;

        State() = default;
        State(FoundationKit::Uuid id, bool savesAtOnce) : id(id), savesAtOnce(savesAtOnce) {}

        // The choices exactly as they stand: the export itself fits the height to the picture.
        ExportSettings settings() const { return {height, fps, codec, sound}; }

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, recording, height, fps, codec, sound, standing, view, isObserving, isFinished, isSaving,
                        savesAtOnce, endedWith)
    };

    struct SizeChosen {
        std::optional<int> height;
        bool operator==(const SizeChosen&) const = default;
        STOREKIT_FIELDS(height)
    };
    struct FpsChosen {
        int fps = 60;
        bool operator==(const FpsChosen&) const = default;
        STOREKIT_FIELDS(fps)
    };
    struct CodecChosen {
        ExportCodec codec = ExportCodec::h264;
        bool operator==(const CodecChosen&) const = default;
        STOREKIT_FIELDS(codec)
    };
    struct SoundChosen {
        bool sound = true;
        bool operator==(const SoundChosen&) const = default;
        STOREKIT_FIELDS(sound)
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    // The save button, also offered again after an export ended.
    struct SaveTapped {
        bool operator==(const SaveTapped&) const = default;
    };
    struct CancelTapped {
        bool operator==(const CancelTapped&) const = default;
    };
    struct ShowInFinderTapped {
        bool operator==(const ShowInFinderTapped&) const = default;
    };
    using View = std::variant<SizeChosen, FpsChosen, CodecChosen, SoundChosen, OnAppear, SaveTapped, CancelTapped,
                              ShowInFinderTapped>;

    struct SettingsRead {
        ExportSettings settings;
        bool operator==(const SettingsRead&) const = default;
        STOREKIT_FIELDS(settings)
    };
    struct RecordingUpdated {
        // None once the recording is gone.
        std::optional<ExportRecordingPart> recording;
        bool operator==(const RecordingUpdated&) const = default;
        STOREKIT_FIELDS(recording)
    };
    struct StandingUpdated {
        ExportStandingPart standing;
        bool operator==(const StandingUpdated&) const = default;
        STOREKIT_FIELDS(standing)
    };
    struct SaveEnded {
        bool operator==(const SaveEnded&) const = default;
    };
    // From the coordinator when the sheet's scene finishes (closed or replaced).
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<SettingsRead, RecordingUpdated, StandingUpdated, SaveEnded, SceneFinished>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

    // The standing as the sheet shows it: a run's end only while the choices are still the ones it was made
    // with; after a change the sheet offers a plain save again.
    static ExportStandingPart shownStanding(const State& state);

private:
    enum class CancelID { recording, standing, keep };
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const SizeChosen& action) const;
    Effect on(State& state, const FpsChosen& action) const;
    Effect on(State& state, const CodecChosen& action) const;
    Effect on(State& state, const SoundChosen& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const SaveTapped& action) const;
    Effect on(State& state, const CancelTapped& action) const;
    Effect on(State& state, const ShowInFinderTapped& action) const;
    Effect on(State& state, const SettingsRead& action) const;
    Effect on(State& state, const RecordingUpdated& action) const;
    Effect on(State& state, const StandingUpdated& action) const;
    Effect on(State& state, const SaveEnded& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    Effect reading() const;
    Effect observingRecording(FoundationKit::Uuid id) const;
    Effect observingStanding(FoundationKit::Uuid id) const;
    Effect keeping(State& state) const;
    Effect saving(State& state) const;
    void refresh(State& state) const;

    ExportViewModelMapper mapper_;
    ExportRecordingPartMapper recordingMapper_;
    ExportStandingPartMapper standingMapper_;
};

} // namespace EditorFeature
