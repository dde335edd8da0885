#pragma once

#include "ImportFeature/Domain/Model/ImportAnswer.h"
#include "ImportFeature/UI/ImportChoice.h"
#include "ImportFeature/UI/ImportQuestionViewModel.h"
#include "ImportFeature/UI/ImportQuestionViewModelMapper.h"

#include <StoreKit/StoreKit.h>

#include <cstdint>
#include <optional>
#include <variant>

namespace ImportFeature {

// The sheet asking whether videos brought in together show one moment. It follows the waiting question
// (one presentation answers the questions one after another), holds the choice and the video whose sound
// leads, sends the answer, and tells its scene delegate once, when no question is left, that it is done.
class ImportQuestionReducer {
public:
    struct State {
        std::optional<ImportQuestionViewModel> question;
        ImportChoice choice = ImportChoice::together;
        std::optional<std::int64_t> soundOf; // a row's id
        bool isAnswering = false;
        bool isObserving = false;
        bool isFinished = false;
        bool hasSaidDone = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(question, choice, soundOf, isAnswering, isObserving, isFinished, hasSaidDone)
    };

    struct ChoiceChosen {
        ImportChoice choice = ImportChoice::together;
        bool operator==(const ChoiceChosen&) const = default;
    };
    // A video row was clicked; its id.
    struct SoundChosen {
        std::int64_t id = 0;
        bool operator==(const SoundChosen&) const = default;
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct BringInTapped {
        bool operator==(const BringInTapped&) const = default;
    };
    struct CancelTapped {
        bool operator==(const CancelTapped&) const = default;
    };
    using View = std::variant<ChoiceChosen, SoundChosen, OnAppear, BringInTapped, CancelTapped>;

    // The waiting question, mapped for the sheet, or none when none waits.
    struct QuestionUpdated {
        std::optional<ImportQuestionViewModel> question;
        bool operator==(const QuestionUpdated&) const = default;
    };
    struct AnswerReturned {
        bool operator==(const AnswerReturned&) const = default;
    };
    // From the coordinator as it finishes the sheet.
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<QuestionUpdated, AnswerReturned, SceneFinished>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { question };
    enum class TapID { answer };
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const ChoiceChosen& action) const;
    Effect on(State& state, const SoundChosen& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const BringInTapped& action) const;
    Effect on(State& state, const CancelTapped& action) const;
    Effect on(State& state, const QuestionUpdated& action) const;
    Effect on(State& state, const AnswerReturned& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    Effect answering(FoundationKit::Uuid question, ImportAnswer answer) const;

    ImportQuestionViewModelMapper mapper_;
};

} // namespace ImportFeature
