/*
 * Decides from the number and sound of a batch's videos whether to ask, and which of them to
 * propose as the lead.
 */
#include "ImportFeature/Domain/Model/ImportQuestion.h"

#include <algorithm>
#include <limits>

namespace ImportFeature {

bool ImportQuestion::isAsked(const std::vector<FileToBringIn>& videos)
{
    if (videos.size() < 2 || videos.size() > 4) return false;
    return std::any_of(videos.begin(), videos.end(), [](const FileToBringIn& video) { return video.hasSound; });
}

std::int64_t ImportQuestion::suggestedSoundOf(const std::vector<QuestionVideo>& videos)
{
    // Starts below any length, so a video of 0 seconds with sound can still win. For 5, 9 and 9
    // seconds, all with sound, the strict comparison keeps index 1.
    double best = -std::numeric_limits<double>::infinity();
    std::int64_t index = 0;
    for (std::size_t i = 0; i < videos.size(); ++i) {
        if (videos[i].hasSound && videos[i].seconds > best) {
            best = videos[i].seconds;
            index = std::int64_t(i);
        }
    }
    return index;
}

} // namespace ImportFeature
