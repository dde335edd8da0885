/*
 * Feeds small maps of environment variables to the functions that turn them into launch settings
 * for the editor, import, recording, settings and launcher code, and compares what comes back.
 * Each function takes the environment as an argument, so the tests need not touch the variables of
 * the process they run in. Most tests walk a table of cases and stream the index or the text of
 * the case into the failure message, because one loop serves the whole table. An absent answer is
 * nullopt, which the tables keep apart from false, zero and the empty string.
 */
#include <VantrelApp/EditorEnvironment.h>
#include <VantrelApp/ImportEnvironment.h>
#include <VantrelApp/Launcher.h>
#include <VantrelApp/RecordingEnvironment.h>
#include <VantrelApp/SettingsEnvironment.h>

#include <IntegrationKit/NoticeRelay.h>
#include <RodeDid/TakeLibrary.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace VantrelApp;
using Variables = std::map<std::string, std::string>;

// The whole result is nullopt, not a script with empty fields, when nothing in the map counts.
// 1e999 stands among the infinities because it is beyond the range of a double.
TEST(EditorScriptedVariables, NoVariablesMeanNoScript)
{
    EXPECT_EQ(EditorEnvironment::scripted({}), std::nullopt);
    EXPECT_EQ(EditorEnvironment::scripted({{"HOME", "/root"}}), std::nullopt);
    // Present but off: an unreadable seek and a pick other than "zoom".
    EXPECT_EQ(EditorEnvironment::scripted({{"VANTREL_SEEK", "soon"}, {"VANTREL_PICK", "Zoom"}}), std::nullopt);
    // A seek nothing can be placed at is no seek.
    for (const char* seek : {"nan", "inf", "-inf", "1e999"})
        EXPECT_EQ(EditorEnvironment::scripted({{"VANTREL_SEEK", seek}}), std::nullopt) << seek;
}

// Parts that do not read as finite numbers are passed over, and the first two that remain are the
// magnification and the offset, in that order. So ",,5" gives magnification 5 and no offset, and
// "3,inf,-inf,40" gives 3 and 40. A leading plus does not read here, though VANTREL_QUOTA accepts
// one.
TEST(EditorScriptedVariables, TracksTakeTheFirstTwoNumbersThatRead)
{
    struct Case {
        const char* tracks;
        std::optional<double> magnified;
        std::optional<double> offset;
    };
    const std::vector<Case> cases = {
        {"2,word,30", 2.0, 30.0},
        {",,5", 5.0, std::nullopt},
        {"1.5,-20,7", 1.5, -20.0},
        {"word", std::nullopt, std::nullopt},
        {"+2", std::nullopt, std::nullopt},
        {"nan,2,30", 2.0, 30.0},
        {"3,inf,-inf,40", 3.0, 40.0},
    };
    for (const auto& c : cases) {
        // VANTREL_PLAY is enough for a script by its mere presence, so the assertion below holds
        // even for "word" and "+2", where neither number reads.
        auto scripted = EditorEnvironment::scripted({{"VANTREL_TRACKS", c.tracks}, {"VANTREL_PLAY", ""}});
        ASSERT_TRUE(scripted) << c.tracks;
        EXPECT_EQ(scripted->tracksMagnified, c.magnified) << c.tracks;
        EXPECT_EQ(scripted->tracksOffset, c.offset) << c.tracks;
    }
}

TEST(EditorScriptedVariables, CarryNeedsAKindAndTwoNumbersAndLetsGoWithAFourthPart)
{
    using Carry = EditorFeatureInterface::EditorScriptedCarry;
    struct Case {
        const char* carry;
        std::optional<Carry> expected;
    };
    // Empty parts are dropped before the rest are counted: "wipe,,10,,20," has three parts and
    // does not let go, while any text as a fourth part sets the last field. A fourth part does not
    // make up for a bad number, as "wipe,10,up,x" shows.
    const std::vector<Case> cases = {
        {"wipe,10,20", Carry{"wipe", 10, 20, false}},
        {"wipe,10,20,anything", Carry{"wipe", 10, 20, true}},
        {"wipe,,10,,20,", Carry{"wipe", 10, 20, false}},
        {"wipe,10", std::nullopt},
        {"wipe,left,20", std::nullopt},
        {"wipe,10,up,x", std::nullopt},
        {"wipe,nan,20", std::nullopt},
        {"wipe,10,inf", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(EditorEnvironment::carry({{"VANTREL_CARRY", c.carry}}), c.expected) << c.carry;
    EXPECT_EQ(EditorEnvironment::carry({}), std::nullopt);
}

TEST(EditorScriptedVariables, OtherValuesPassThroughAsTheyAre)
{
    const Variables environment = {{"VANTREL_SEEK", "2.5"}, {"VANTREL_PICK", "zoom"}, {"VANTREL_LAYOUT", "folded"},
                                   {"VANTREL_PANEL", "cursor"}, {"VANTREL_PLAY", ""}, {"VANTREL_EXPORT", "/out/a.mp4"}};
    auto scripted = EditorEnvironment::scripted(environment);
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->seek, 2.5);
    EXPECT_TRUE(scripted->picksFirstZoom);
    EXPECT_EQ(scripted->layout, "folded");
    EXPECT_EQ(scripted->panelTab, "cursor");
    EXPECT_TRUE(scripted->playsOnOpen);
    EXPECT_EQ(scripted->exportsTo, "/out/a.mp4");

    // Set at all means play, whatever it says.
    for (const char* play : {"", "no", "0", "false"}) {
        const auto played = EditorEnvironment::scripted({{"VANTREL_PLAY", play}});
        ASSERT_TRUE(played) << play;
        EXPECT_TRUE(played->playsOnOpen) << play;
    }
}

TEST(EditorScriptedVariables, SelfCheckAndScriptedRecordingExportIntoTheLibrary)
{
    const Variables selfTest = {{"VANTREL_SELFTEST", ""}, {"VANTREL_LIBRARY", "/lib"}};
    // The expected path comes from the library's own root function, so this test does not fix
    // where in "/lib" the takes lie, just that the export lands beside them as exported.mp4.
    const std::string inLibrary = (RodeDid::TakeLibrary::root(selfTest) / "exported.mp4").string();
    EXPECT_EQ(EditorEnvironment::exportsTo(selfTest), inLibrary);
    auto scripted = EditorEnvironment::scripted(selfTest);
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->exportsTo, inLibrary);
    EXPECT_EQ(EditorEnvironment::exportsTo({{"VANTREL_RECORD", ""}, {"VANTREL_LIBRARY", "/lib"}}), inLibrary);
    // VANTREL_EXPORT wins over the self-check's own path even when it is empty: the answer is then
    // an empty string, not nullopt.
    EXPECT_EQ(EditorEnvironment::exportsTo({{"VANTREL_SELFTEST", ""}, {"VANTREL_EXPORT", ""}}), "");
    // A library by itself asks for no export.
    EXPECT_EQ(EditorEnvironment::exportsTo({{"VANTREL_LIBRARY", "/lib"}}), std::nullopt);
}

TEST(ImportScriptedVariables, AnswerIsApartOrTogetherWithTheSoundOfOne)
{
    using Answer = ImportFeatureInterface::ImportScriptedAnswer;
    struct Case {
        Variables environment;
        std::optional<Answer> expected;
    };
    // The start of the word decides and the number is taken from between the first colon and the
    // next, so "togetherly:3:9" gives 3. With no colon, or no number after it, the sound is 0.
    // Case matters, and a VANTREL_ANSWER that does not read gives no answer even in the
    // self-check, which alone would give together(0).
    const std::vector<Case> cases = {
        {{}, std::nullopt},
        {{{"HOME", "/root"}}, std::nullopt},
        {{{"VANTREL_SELFTEST", ""}}, Answer::together(0)},
        {{{"VANTREL_ANSWER", "together:2"}}, Answer::together(2)},
        {{{"VANTREL_ANSWER", "together"}}, Answer::together(0)},
        {{{"VANTREL_ANSWER", "together:"}}, Answer::together(0)},
        {{{"VANTREL_ANSWER", "together:word"}}, Answer::together(0)},
        {{{"VANTREL_ANSWER", "together,2"}}, Answer::together(0)},
        {{{"VANTREL_ANSWER", "togetherly:3:9"}}, Answer::together(3)},
        {{{"VANTREL_ANSWER", "apart"}}, Answer::apart()},
        {{{"VANTREL_ANSWER", "Apart"}}, std::nullopt},
        {{{"VANTREL_ANSWER", "maybe"}, {"VANTREL_SELFTEST", ""}}, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(ImportEnvironment::scriptedAnswer(cases[i].environment), cases[i].expected) << "case " << i;
    }
}

TEST(RecordingScriptedVariables, StartIsPresenceAndKindIsOneOfFourExactWords)
{
    using Kind = RecordingFeatureInterface::RecordingSourceKind;
    struct Case {
        Variables environment;
        bool start;
        std::optional<Kind> kind;
    };
    // The two answers are independent: a kind is read without VANTREL_RECORD, and a start needs no
    // kind. An unknown word, or a capital letter as in "Display", gives no kind and does not fall
    // back to a default.
    const std::vector<Case> cases = {
        {{}, false, std::nullopt},
        {{{"VANTREL_RECORD", ""}}, true, std::nullopt},
        {{{"VANTREL_RECORD", "1"}, {"VANTREL_KIND", "region"}}, true, Kind::region},
        {{{"VANTREL_KIND", "camera"}}, false, Kind::camera},
        {{{"VANTREL_KIND", "Display"}}, false, std::nullopt},
        {{{"VANTREL_KIND", "screen"}}, false, std::nullopt},
    };
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto made = RecordingEnvironment::make(nullptr, notices, cases[i].environment);
        EXPECT_EQ(made.scriptedStart, cases[i].start) << "case " << i;
        EXPECT_EQ(made.scriptedSourceKind, cases[i].kind) << "case " << i;
    }
}

TEST(SettingsScriptedVariables, CopiesFolderAndRoom)
{
    using Folder = SettingsFeatureInterface::SettingsCloudDrive::Folder;
    struct Case {
        Variables environment;
        Folder folder;
        std::optional<std::int64_t> roomLeft;
    };
    // VANTREL_CLOUD counts when VANTREL_LIBRARY or VANTREL_SELFTEST stands beside it; alone it
    // gives no folder. The room left is read whatever the folder is, may be negative, and must
    // hold 64 bits: 5000000000 does not fit in 32.
    const std::vector<Case> cases = {
        {{}, Folder::none(), std::nullopt},
        {{{"VANTREL_LIBRARY", "/lib"}, {"VANTREL_CLOUD", "/cloud"}}, Folder::standIn("/cloud"), std::nullopt},
        {{{"VANTREL_SELFTEST", ""}, {"VANTREL_CLOUD", "/cloud"}}, Folder::standIn("/cloud"), std::nullopt},
        {{{"VANTREL_CLOUD", "/cloud"}}, Folder::none(), std::nullopt},
        {{{"VANTREL_MATCH", ""}}, Folder::none(), std::nullopt},
        {{{"VANTREL_QUOTA", "+5"}}, Folder::none(), 5},
        {{{"VANTREL_QUOTA", "-5"}}, Folder::none(), -5},
        {{{"VANTREL_QUOTA", "word"}}, Folder::none(), std::nullopt},
        {{{"VANTREL_QUOTA", "5000000000"}}, Folder::none(), 5000000000LL},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The second argument is false for the whole table, so a folder found here can come from
        // the variables alone.
        auto drive = SettingsEnvironment::cloudDrive(cases[i].environment, false);
        EXPECT_EQ(drive.folder, cases[i].folder) << "case " << i;
        EXPECT_EQ(drive.roomLeft, cases[i].roomLeft) << "case " << i;
    }
    // Offering copies is only for runs that are not scripted.
    EXPECT_EQ(SettingsEnvironment::cloudDrive({}, true).folder, Folder::iCloudDrive());
    EXPECT_EQ(SettingsEnvironment::cloudDrive({{"VANTREL_RECORD", ""}}, true).folder, Folder::none());
}

TEST(SettingsScriptedVariables, CopiesSwitchedAtLaunch)
{
    struct Case {
        Variables environment;
        bool offersCopies;
        std::optional<bool> expected;
    };
    // There are three answers: true, false and no say. "on" must be in small letters and needs
    // VANTREL_LIBRARY, otherwise it gives false, as an empty environment does when copies are not
    // offered. VANTREL_SELFTEST gives no say even beside "on", and so does VANTREL_MATCH.
    const std::vector<Case> cases = {
        {{}, false, false},
        {{}, true, std::nullopt},
        {{{"VANTREL_COPIES", "on"}, {"VANTREL_LIBRARY", "/lib"}}, false, true},
        {{{"VANTREL_COPIES", "ON"}, {"VANTREL_LIBRARY", "/lib"}}, false, false},
        {{{"VANTREL_COPIES", "off"}, {"VANTREL_LIBRARY", "/lib"}}, false, false},
        {{{"VANTREL_COPIES", "on"}, {"VANTREL_SELFTEST", ""}}, false, std::nullopt},
        {{{"VANTREL_COPIES", "on"}}, false, false},
        {{{"VANTREL_MATCH", ""}}, false, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(SettingsEnvironment::copiesSwitchedAtLaunch(cases[i].environment, cases[i].offersCopies),
                  cases[i].expected)
            << "case " << i;
    }
}

TEST(ScriptedRecording, ItAndTheAnglesToolNeedALibraryOfTheirOwn)
{
    // The messages are compared whole, so a change of wording has to be made here too.
    const std::string refused = "VANTREL_RECORD needs VANTREL_LIBRARY: a scripted run never records into your library.";
    const std::string angles =
        "VANTREL_ANGLES needs VANTREL_LIBRARY: the videos are brought into a library of their own, never into yours.";
    const std::string twoVideos = "VANTREL_ANGLES needs at least two videos, separated by commas.";
    struct Case {
        Variables environment;
        std::optional<std::string> expected;
    };
    // An empty VANTREL_LIBRARY counts as none. The library is asked for before the videos are
    // counted, so an empty VANTREL_ANGLES without a library gets the message about the library.
    // Empty parts are not videos: "/a.mov,," holds one, which is too few.
    const std::vector<Case> cases = {
        {{}, std::nullopt},
        {{{"VANTREL_RECORD", ""}}, refused},
        {{{"VANTREL_RECORD", "1"}, {"VANTREL_LIBRARY", ""}}, refused},
        {{{"VANTREL_RECORD", "1"}, {"VANTREL_LIBRARY", "/lib"}}, std::nullopt},
        {{{"VANTREL_LIBRARY", "/lib"}}, std::nullopt},
        {{{"VANTREL_ANGLES", "/a.mov,/b.mov"}}, angles},
        {{{"VANTREL_ANGLES", "/a.mov,/b.mov"}, {"VANTREL_LIBRARY", ""}}, angles},
        {{{"VANTREL_ANGLES", ""}}, angles},
        {{{"VANTREL_ANGLES", "/a.mov,,"}, {"VANTREL_LIBRARY", "/lib"}}, twoVideos},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Launcher::refusal(cases[i].environment), cases[i].expected) << i;
    // The self-check names its own folder and never reaches the application.
    EXPECT_EQ(Launcher::chooseMode({{"VANTREL_SELFTEST", ""}, {"VANTREL_RECORD", ""}}), Launcher::Mode::selfTest);
}
