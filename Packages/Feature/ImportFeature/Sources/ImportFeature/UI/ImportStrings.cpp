/*
 * Builds the question's texts that depend on a count.
 */
#include "ImportFeature/UI/ImportStrings.h"

namespace ImportFeature::ImportStrings::Question {

std::string together(std::int64_t cameras)
{
    return "Together: one recording with " + std::to_string(cameras) + " cameras";
}

std::string pictures(std::int64_t count)
{
    // Zero would get the plural; the mapper asks only from one picture up.
    if (count == 1) return "The picture let go with them is brought in on its own.";
    return "The " + std::to_string(count) + " pictures let go with them are brought in on their own.";
}

} // namespace ImportFeature::ImportStrings::Question
