/*
 * Pins down what the editor remembers between runs and what it holds in memory only. A defaults
 * suite supplies the stored tracks height, folded flag and export folder. The layout mapper then
 * turns the stored layout, or a scripted word in its place, into the layout the editor opens with.
 * The tests write raw values into the suite and read them through the data source, or go the other
 * way, so key names and value types are checked as well. The panel tab touches no suite: copies of
 * its source share one value.
 */
#include <EditorFeature/Data/LocalDataSource/EditorDefaultsLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PanelTabLocalDataSource.h>
#include <EditorFeature/Data/Mapper/EditorLayoutMapper.h>

#include <FoundationKit/DefaultsSuite.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace EditorFeature;
using FoundationKit::DefaultsSuite;

namespace {

// Each test writes a suite of its own name; the standard suite is shared by the process.
std::string freshSuiteName()
{
    // Counts up for the life of the process, so no two calls return the same name and no test
    // finds another's values.
    static int made = 0;
    return "app.vantrel.Vantrel.tests.editor" + std::to_string(++made);
}

// A value left in here is seen by each later test in the process, so a test that writes to it has
// to remove the key again.
DefaultsSuite& standard()
{
    return DefaultsSuite::named(DefaultsSuite::bundleIdentifier);
}

} // namespace

TEST(EditorLayoutMapper, StoredLayoutOrScriptedWord)
{
    const EditorLayoutDataModel stored{180, true};
    struct Case {
        std::optional<std::string> word;
        EditorLayout expected;
    };
    // A word replaces the stored layout completely: "x" yields neither the stored 180 nor the
    // stored fold. A number counts only if the entire word is one and it is finite, so " 220",
    // "220pt", "inf" and "nan" give no height. The last flag is true only without a word, and
    // keepLayout writes nothing when it is false.
    const Case cases[] = {
        {std::nullopt, {180, true, false, true}},
        {"220", {220, false, false, false}},
        {"12.5", {12.5, false, false, false}},
        {"x", {std::nullopt, false, false, false}},
        {"folded", {std::nullopt, true, false, false}},
        {"alone", {std::nullopt, false, true, false}},
        {" 220", {std::nullopt, false, false, false}},
        {"220pt", {std::nullopt, false, false, false}},
        {"inf", {std::nullopt, false, false, false}},
        {"nan", {std::nullopt, false, false, false}},
        {"", {std::nullopt, false, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditorLayoutMapper::map(stored, c.word), c.expected) << c.word.value_or("none");
    }
    EXPECT_EQ(EditorLayoutMapper::map({}, std::nullopt), (EditorLayout{std::nullopt, false, false, true}));
}

TEST(EditorDefaults, LayoutReadsTheStoredHeightInEitherNumberFormAndNothingElse)
{
    EditorDefaultsLocalDataSource defaults(freshSuiteName());
    // A second way into the same suite, so raw values can be set behind the data source's back.
    auto& suite = DefaultsSuite::named(*defaults.suiteName);
    EXPECT_EQ(defaults.layout(), (EditorLayoutDataModel{std::nullopt, false}));

    // Digits stored as text are not a height; the same 220 as an integer is.
    suite.set("tracksHeight", std::string("220"));
    EXPECT_EQ(defaults.layout().tracks, std::nullopt);
    suite.set("tracksHeight", std::int64_t{220});
    EXPECT_EQ(defaults.layout().tracks, 220);
    suite.set("tracksHeight", 180.5);
    suite.set("tracksFolded", true);
    EXPECT_EQ(defaults.layout(), (EditorLayoutDataModel{180.5, true}));
    // Text is not read as a flag either, so the fold drops back to false although true was stored
    // before.
    suite.set("tracksFolded", std::string("yes"));
    EXPECT_FALSE(defaults.layout().folded);
}

TEST(EditorDefaults, KeepingALayout)
{
    EditorDefaultsLocalDataSource defaults(freshSuiteName());
    auto& suite = DefaultsSuite::named(*defaults.suiteName);
    defaults.keepLayout({240, true, true, true});
    EXPECT_EQ(suite.doubleValue("tracksHeight"), 240);
    EXPECT_EQ(suite.boolValue("tracksFolded"), true);
    EXPECT_FALSE(suite.value("alone").has_value());

    defaults.keepLayout({300, false, false, false});
    EXPECT_EQ(defaults.layout(), (EditorLayoutDataModel{240, true})) << "a scripted layout is not written back";

    // A missing height removes the key instead of leaving the old 240, while an open fold is
    // written as an explicit false.
    defaults.keepLayout({std::nullopt, false, false, true});
    EXPECT_FALSE(suite.value("tracksHeight").has_value());
    EXPECT_EQ(suite.boolValue("tracksFolded"), false);
}

TEST(EditorDefaults, TheExportFolderIsTheChosenFilesFolderWhileItExists)
{
    EditorDefaultsLocalDataSource defaults(freshSuiteName());
    EXPECT_EQ(defaults.exportFolder(), std::nullopt);
    const auto folder = TestSupport::makeTempFolder("exports");
    // Demo.mp4 is never created: only its parent folder is stored, and only that folder has to
    // exist.
    defaults.keepExportFolder(folder / "Demo.mp4");
    EXPECT_EQ(DefaultsSuite::named(*defaults.suiteName).string("exportFolder"), folder.string());
    EXPECT_EQ(defaults.exportFolder(), folder);

    // Nothing is written to the suite here; the answer changes because reading looks at the disk.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(defaults.exportFolder(), std::nullopt);
}

TEST(EditorDefaults, ANamedSuiteLeavesTheStandardOneAlone)
{
    // 111 serves as a marker: reading it back shows the standard suite was used, and 222 there
    // would show a leak.
    standard().set("tracksHeight", 111.0);
    EditorDefaultsLocalDataSource named(freshSuiteName());
    EXPECT_EQ(named.layout().tracks, std::nullopt);
    named.keepLayout({222, true, false, true});
    named.keepExportFolder(TestSupport::makeTempFolder("elsewhere") / "a.mp4");
    EXPECT_EQ(standard().doubleValue("tracksHeight"), 111);
    EXPECT_FALSE(standard().value("tracksFolded").has_value());
    EXPECT_FALSE(standard().value("exportFolder").has_value());

    // Without a name, or with one that cannot name a suite, the standard suite serves.
    for (std::optional<std::string> name : {std::optional<std::string>(), std::optional<std::string>(""),
                                            std::optional<std::string>("a/b")}) {
        EXPECT_EQ(EditorDefaultsLocalDataSource(name).layout().tracks, 111);
    }
    standard().remove("tracksHeight");
}

TEST(PanelTabSource, KeepsTheTabInMemorySharedByCopies)
{
    auto fresh = PanelTabLocalDataSource::opening(std::nullopt);
    EXPECT_EQ(fresh.tab(), PanelTab::cursor);
    EXPECT_EQ(PanelTabLocalDataSource::opening("audio").tab(), PanelTab::audio);
    EXPECT_EQ(PanelTabLocalDataSource::opening("Audio").tab(), PanelTab::cursor);
    EXPECT_EQ(PanelTabLocalDataSource::buildDefault(PanelTab::camera).tab(), PanelTab::camera);

    auto copy = fresh;
    // The copy is changed and the first one read, which fails if copying duplicates the tab.
    copy.keep(PanelTab::backdrop);
    EXPECT_EQ(fresh.tab(), PanelTab::backdrop);
}
