/*
 * Pins down equality for the import feature's value types, whose operators are defaulted and so
 * compare the variant case as well as the fields. A table holds comparisons already worked out
 * beside the expected results, and one loop checks them.
 */
#include <ImportFeatureInterface/ImportBroughtIn.h>
#include <ImportFeatureInterface/ImportFiles.h>
#include <ImportFeatureInterface/ImportScriptedAnswer.h>
#include <ImportFeatureInterface/ImportUnderWay.h>

#include <gtest/gtest.h>

#include <vector>

using namespace ImportFeatureInterface;

TEST(ImportValues, EqualOnlyWithTheSameCasesAndEveryFieldEqual)
{
    const auto x = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-0000000000AA");
    const auto y = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-0000000000BB");
    using Stage = ImportUnderWay::Stage;
    // The base value: two cameras and one recording made. Each copy below changes a single field,
    // so an inequality can come only from that field.
    const ImportUnderWay underWay{x, "clip", 2, Stage::bringingIn(0.5), {y}};
    auto nothingMade = underWay;
    nothingMade.made.clear();
    auto otherCameras = underWay;
    otherCameras.cameras = 1;

    // Holds the finished result rather than the operands, which lets rows about different types
    // share one table.
    struct Case {
        const char* name;
        bool equal;
        bool expected;
    };
    // Several rows pair different cases with like contents: bringingIn(0) carries the default
    // fraction but is not waiting(), and one(x) and together(x) hold the same id but stay unequal.
    const std::vector<Case> cases = {
        {"waiting and lining up", Stage::waiting() == Stage::liningUp(), false},
        {"bringing in at 0.5 twice", Stage::bringingIn(0.5) == Stage::bringingIn(0.5), true},
        {"bringing in at 0.5 and at 0.25", Stage::bringingIn(0.5) == Stage::bringingIn(0.25), false},
        {"bringing in at 0 and waiting", Stage::bringingIn(0) == Stage::waiting(), false},
        {"imports differing only in made", underWay == nothingMade, false},
        {"imports differing only in cameras", underWay == otherCameras, false},
        {"an import and its copy", underWay == ImportUnderWay(underWay), true},
        {"one(x) and together(main: x)", ImportBroughtIn::one(x) == ImportBroughtIn::together(x), false},
        {"one(x) twice", ImportBroughtIn::one(x) == ImportBroughtIn::one(x), true},
        {"together of x and of y", ImportBroughtIn::together(x) == ImportBroughtIn::together(y), false},
        {"no files given and the user's choice", ImportFiles::given({}) == ImportFiles::chosenByUser(), false},
        {"no files given twice", ImportFiles::given({}) == ImportFiles::given({}), true},
        {"the same files in another order", ImportFiles::given({"/a.mov", "/b.mov"}) == ImportFiles::given({"/b.mov", "/a.mov"}), false},
        {"together with sound of 0 and apart", ImportScriptedAnswer::together(0) == ImportScriptedAnswer::apart(), false},
        {"together with the sound of other videos", ImportScriptedAnswer::together(1) == ImportScriptedAnswer::together(2), false},
    };
    // EXPECT_EQ carries on after a failure, so one run reports every wrong row by its name.
    for (const auto& c : cases) EXPECT_EQ(c.equal, c.expected) << c.name;

    // An empty list of given files is a value of its own.
    const auto none = ImportFiles::given({});
    // Has to stop the test on failure, because std::get throws when the variant holds the other
    // case.
    ASSERT_TRUE(std::holds_alternative<ImportFiles::Given>(none.value));
    EXPECT_TRUE(std::get<ImportFiles::Given>(none.value).files.empty());
}
