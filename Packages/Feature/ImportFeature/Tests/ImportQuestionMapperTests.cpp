/*
 * Checks how a question becomes the texts and rows of the sheet. The mapper needs nothing but the
 * question, so each test builds one with asked(), maps it and compares strings, flags and indexes.
 * The edge cases are picture counts of zero and below, lengths that are negative or not a number,
 * and a suggestion that points at a silent row.
 */
#include <ImportFeature/UI/ImportQuestionViewModelMapper.h>
#include <ImportFeature/UI/ImportStrings.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ImportFeature;

namespace import_question_mapper_tests {

// The id is fixed, so two questions made here differ only in what the test passes in.
ImportQuestion asked(std::vector<QuestionVideo> videos, std::int64_t pictures = 0, std::int64_t suggested = 0)
{
    return {*FoundationKit::Uuid::parse("00000000-0000-0000-0000-0000000000AA"), std::move(videos), pictures, suggested};
}

} // namespace import_question_mapper_tests

using namespace import_question_mapper_tests;

TEST(ImportQuestionMapper, TheSheetsTextsCountTheCamerasAndThePictures)
{
    const ImportQuestionViewModelMapper mapper;
    const auto three = mapper.map(asked({{"A", 1, true}, {"B", 1, true}, {"C", 1, true}}));
    EXPECT_EQ(three.id, *FoundationKit::Uuid::parse("00000000-0000-0000-0000-0000000000AA"));
    EXPECT_EQ(three.title, "Are these videos of the same moment?");
    EXPECT_EQ(three.togetherLine, "Together: one recording with 3 cameras");
    EXPECT_EQ(three.apartLine, "Apart: each a recording of its own");
    EXPECT_EQ(three.soundTitle, "Its sound from");
    EXPECT_EQ(mapper.map(asked({{"A", 1, true}, {"B", 1, true}})).togetherLine, "Together: one recording with 2 cameras");

    struct Case {
        std::int64_t pictures;
        std::optional<std::string> line;
    };
    // Zero and below give no line at all, one has a sentence without a number, and from two on the
    // count is written out.
    for (const auto& c : {Case{0, std::nullopt}, Case{-1, std::nullopt},
                          Case{1, "The picture let go with them is brought in on its own."},
                          Case{2, "The 2 pictures let go with them are brought in on their own."}}) {
        EXPECT_EQ(mapper.map(asked({{"A", 1, true}, {"B", 1, true}}, c.pictures)).picturesLine, c.line) << c.pictures;
    }
}

TEST(ImportQuestionMapper, EachVideoIsARowNumberedByItsPlaceWithItsLength)
{
    struct Case {
        double seconds;
        bool sound;
        std::string detail;
    };
    // Lengths are minutes and whole seconds. 75.4 s is one minute and 15.4 s, and the fraction is
    // dropped: 01:15. Minutes run on past the hour, so 3600 s is 60:00. A negative length or one
    // that is not a number reads as zero.
    const Case cases[] = {
        {75.4, true, "01:15"},
        {75.4, false, "01:15 · no sound"},
        {3600, true, "60:00"},
        {0, true, "00:00"},
        {-3, true, "00:00"},
        {std::nan(""), true, "00:00"},
    };
    for (const auto& c : cases) {
        // The second video makes it a question of two, as the feature asks; the row under test is
        // the first.
        const auto row = ImportQuestionViewModelMapper{}.map(asked({{"Talk", c.seconds, c.sound}, {"B", 1, true}})).videos.front();
        EXPECT_EQ(row.detail, c.detail) << c.seconds;
        // Whether a row can be chosen depends on its sound alone, so even a video of length zero
        // can be.
        EXPECT_EQ(row.canBeChosen, c.sound) << c.seconds;
    }

    // Two of one name are two rows; the suggestion is copied even onto a row that cannot be chosen.
    const auto model = ImportQuestionViewModelMapper{}.map(asked({{"Cam", 5, true}, {"Cam", 5, false}, {"Cam", 5, true}}, 0, 1));
    // Stops here on a wrong count, as the loop below indexes three rows.
    ASSERT_EQ(model.videos.size(), 3u);
    for (std::int64_t i = 0; i < 3; ++i) {
        // The id is the row's place and not its name, which keeps the three "Cam" rows apart.
        EXPECT_EQ(model.videos[std::size_t(i)].id, i);
        EXPECT_EQ(model.videos[std::size_t(i)].name, "Cam");
    }
    // Row 1 is the silent one. The mapper does not correct the suggestion.
    EXPECT_EQ(model.suggestedSound, 1);
}

TEST(ImportQuestionMapper, EqualQuestionsMapToEqualModelsAndOneSoundMakesADifference)
{
    const ImportQuestionViewModelMapper mapper;
    const auto question = asked({{"A", 10, true}, {"B", 12, true}});
    EXPECT_EQ(mapper.map(question), mapper.map(question));
    auto silent = question;
    // The lost sound changes the row's detail and whether it can be chosen, so the models have to
    // differ.
    silent.videos[1].hasSound = false;
    EXPECT_NE(mapper.map(question), mapper.map(silent));
}
