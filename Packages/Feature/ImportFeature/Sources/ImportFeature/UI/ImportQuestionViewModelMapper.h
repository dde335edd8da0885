#pragma once

#include "ImportFeature/Domain/Model/ImportQuestion.h"
#include "ImportFeature/UI/ImportQuestionViewModel.h"

namespace ImportFeature {

// The rows keep the question's order and are numbered by position, so two videos of one name are two rows;
// the suggested sound is copied as it stands.
struct ImportQuestionViewModelMapper {
    using Input = ImportQuestion;
    using Output = ImportQuestionViewModel;

    ImportQuestionViewModel map(const ImportQuestion& question) const;
};

} // namespace ImportFeature
