/*
 * Turns a waiting question into the finished texts and rows that the sheet draws without further
 * formatting.
 */
#include "ImportFeature/UI/ImportQuestionViewModelMapper.h"

#include "ImportFeature/UI/ImportStrings.h"

#include <DesignKit/ClockText.h>

namespace ImportFeature {

ImportQuestionViewModel ImportQuestionViewModelMapper::map(const ImportQuestion& question) const
{
    namespace Texts = ImportStrings::Question;
    ImportQuestionViewModel model;
    model.id = question.id;
    model.title = Texts::title;
    model.togetherLine = Texts::together(std::int64_t(question.videos.size()));
    model.apartLine = Texts::apartLine;
    model.soundTitle = Texts::soundTitle;
    for (std::size_t i = 0; i < question.videos.size(); ++i) {
        const auto& video = question.videos[i];
        auto detail = DesignKit::clockText(video.seconds, false).toStdString();
        if (!video.hasSound) detail += Texts::noSound;
        // The position becomes the id that SoundChosen carries and soundOf is compared with, so
        // the order must stay the question's.
        model.videos.push_back({std::int64_t(i), video.name, std::move(detail), video.hasSound});
    }
    // With no pictures the line stays unset, and the sheet then builds no label for it.
    if (question.pictures >= 1) model.picturesLine = Texts::pictures(question.pictures);
    model.suggestedSound = question.suggestedSound;
    return model;
}

} // namespace ImportFeature
