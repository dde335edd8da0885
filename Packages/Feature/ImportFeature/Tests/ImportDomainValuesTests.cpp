/*
 * Checks the import feature's plain values without a store, a module or a media fake. Equality is
 * tried on pairs that differ in one case, number or field, since state comparisons elsewhere rest
 * on it. Two tables then pin the rules on ImportQuestion: which batches of videos are asked about,
 * and which row is suggested for the sound.
 */
#include <ImportFeature/Domain/Model/BroughtIn.h>
#include <ImportFeature/Domain/Model/ImportAnswer.h>
#include <ImportFeature/Domain/Model/ImportEntry.h>
#include <ImportFeature/Domain/Model/ImportNotice.h>
#include <ImportFeature/Domain/Model/ImportQuestion.h>

#include <gtest/gtest.h>

using namespace ImportFeature;

namespace import_domain_values_tests {

// The path is built from the name, so video("Talk", 10, true) is /in/Talk.mov and two calls with
// one name give the same path.
FileToBringIn video(const char* name, double seconds, bool sound)
{
    return {std::string("/in/") + name + ".mov", name, FileToBringIn::Kind::video, seconds, sound};
}

} // namespace import_domain_values_tests

using namespace import_domain_values_tests;

TEST(ImportDomainValues, EqualityComparesEveryFieldAndCase)
{
    const auto x = FoundationKit::Uuid::random();
    EXPECT_NE(ImportStage::waiting(), ImportStage::liningUp());
    EXPECT_EQ(ImportStage::bringingIn(0.5), ImportStage::bringingIn(0.5));
    EXPECT_NE(ImportStage::bringingIn(0.5), ImportStage::bringingIn(0.51));
    // Both hold the same id, so the case alone has to make them unequal.
    EXPECT_NE(BroughtIn::one(x), BroughtIn::together(x));
    EXPECT_NE(ImportAnswer::together(1), ImportAnswer::together(2));
    EXPECT_NE(ImportAnswer::apart(), ImportAnswer::giveUp());
    EXPECT_NE(ImportNotice::unreadable("a"), ImportNotice::notAdded("a"));
    // The same names in another order are another value, because the notice's text lists them in
    // order.
    EXPECT_NE(ImportNotice::notLinedUp({"a", "b"}), ImportNotice::notLinedUp({"b", "a"}));

    const ImportEntry entry{x, "Talk", 2, ImportStage::bringingIn(0.25), {}};
    auto grown = entry;
    grown.made.push_back(FoundationKit::Uuid::random());
    EXPECT_NE(entry, grown);
    EXPECT_EQ(entry, ImportEntry(entry));

    const QuestionVideo talk{"Talk", 10, true};
    const ImportQuestion question{x, {talk, talk}, 0, 0};
    auto morePictures = question;
    morePictures.pictures = 1;
    EXPECT_NE(question, morePictures);
}

TEST(ImportDomainValues, OneUrlUnderTwoNamesIsOneFileButTwoValues)
{
    // Both copies keep the path /in/Talk.mov, so renaming one shows that id() ignores the name
    // while equality does not.
    auto first = video("Talk", 10, true);
    auto second = first;
    second.name = "Other";
    EXPECT_EQ(first.id(), second.id());
    EXPECT_NE(first, second);
}

TEST(ImportDomainValues, TheUserIsAskedAboutTwoToFourVideosWhenOneHasSound)
{
    struct Case {
        const char* what;
        std::vector<FileToBringIn> videos;
        bool asked;
    };
    const auto silent = video("Silent", 5, false);
    const auto sounding = video("Sounding", 5, true);
    // The count must lie between two and four and at least one video must have sound. Five
    // sounding videos fail on the count, two silent ones on the sound.
    const Case cases[] = {
        {"no video", {}, false},
        {"one video with sound", {sounding}, false},
        {"one video without sound", {silent}, false},
        {"two with sound", {sounding, sounding}, true},
        {"two without sound", {silent, silent}, false},
        {"four, only the last sounding", {silent, silent, silent, sounding}, true},
        {"five with sound", {sounding, sounding, sounding, sounding, sounding}, false},
        // The pictures of the batch are not among the videos asked about.
        {"two videos of a batch with three pictures", {silent, sounding}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportQuestion::isAsked(c.videos), c.asked) << c.what;
}

TEST(ImportDomainValues, TheSuggestedSoundIsTheLongestVideoWithSoundTheEarliestOfEquals)
{
    struct Case {
        const char* what;
        std::vector<QuestionVideo> videos;
        std::int64_t suggested;
    };
    // The result is an index into the whole list, silent rows included. In the first case the 10 s
    // row is passed over, b and c tie at 8 s and the earlier one, 1, stays. With no sound anywhere
    // the answer falls back to 0, and a sounding video of length 0 still beats a longer silent
    // one.
    const Case cases[] = {
        {"10 s silent, 8 s and 8 s sounding", {{"a", 10, false}, {"b", 8, true}, {"c", 8, true}}, 1},
        {"5 s and 9 s sounding", {{"a", 5, true}, {"b", 9, true}}, 1},
        {"10 s and 12 s sounding", {{"a", 10, true}, {"b", 12, true}}, 1},
        {"two of 7 s sounding", {{"a", 7, true}, {"b", 7, true}}, 0},
        {"none sounding", {{"a", 3, false}, {"b", 9, false}}, 0},
        {"a sounding one of no length", {{"a", 3, false}, {"b", 0, true}}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportQuestion::suggestedSoundOf(c.videos), c.suggested) << c.what;
}
