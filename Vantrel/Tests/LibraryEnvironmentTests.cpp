/*
 * Runs the library list's environment over a real take keeper in a temporary folder and reads back
 * what the list would be given. Takes are mapped to rows directly, while the lists and trash
 * receipts arrive as streams that a Reading collects into `seen`. Since streams deliver later, a
 * test waits for the expected state before it compares. Failures come back through the notice
 * relay as text, not as exceptions. The tests of large libraries build folders with set write
 * times, so that the keeper is still reading when the environment is made.
 */
#include "EnvironmentTestSupport.h"

#include <VantrelApp/LibraryEnvironment.h>

#include <gtest/gtest.h>

#include <chrono>

using namespace EnvironmentTests;
using namespace VantrelApp;
using LibraryFeatureInterface::LibraryRecording;
using LibraryFeatureInterface::LibraryTrashed;
using RodeDid::Take;

// Maps takes without a keeper, so each expectation rests only on the take's own fields.
TEST(LibraryEnvironment, TakesBecomeRowsOfTheList)
{
    Take trimmed;
    trimmed.duration = 20;
    trimmed.trimStart = 2;
    // The trim keeps 14.9 - 2 = 12.9 seconds and the row says 12: the fraction is dropped, not
    // rounded.
    trimmed.trimEnd = 14.9;
    trimmed.source.kind = Take::Source::Kind::region;
    trimmed.source.title = "Display 1";
    trimmed.folder = "/lib/Trimmed";
    auto row = LibraryEnvironment::recording(trimmed);
    EXPECT_EQ(row.seconds, 12);
    EXPECT_EQ(row.kind, LibraryRecording::Kind::area);
    EXPECT_EQ(row.sourceTitle, "Display 1");
    EXPECT_EQ(row.folderPath, "/lib/Trimmed");
    // No media name was set on this take, so the path falls back to screen.mov; the last part of
    // the test sets one and gets that name instead.
    EXPECT_EQ(row.videoPath, "/lib/Trimmed/screen.mov");
    EXPECT_EQ(row.pictureMoment, 1.0);
    EXPECT_EQ(row.cameras, 1);

    struct Case {
        const char* name;
        double duration;
        std::optional<Take::Source::Origin> origin;
        double seconds;
        LibraryRecording::Kind kind;
        double pictureMoment;
    };
    // The picture moment in these rows is half the duration but at most one second: 0 gives 0, 1.4
    // gives 0.7 and 10 gives 1.0. The source kind is window throughout, so an origin, where there
    // is one, decides the row's kind over it.
    const std::vector<Case> cases = {
        {"nothing kept", 0, std::nullopt, 0, LibraryRecording::Kind::window, 0},
        {"a brought-in picture", 10, Take::Source::Origin::picture, 10, LibraryRecording::Kind::picture, 1.0},
        {"a brought-in video", 1.4, Take::Source::Origin::video, 1, LibraryRecording::Kind::video, 0.7},
    };
    for (const auto& c : cases) {
        Take take;
        take.duration = c.duration;
        take.source.kind = Take::Source::Kind::window;
        take.source.origin = c.origin;
        auto mapped = LibraryEnvironment::recording(take);
        EXPECT_EQ(mapped.seconds, c.seconds) << c.name;
        EXPECT_EQ(mapped.kind, c.kind) << c.name;
        EXPECT_EQ(mapped.pictureMoment, c.pictureMoment) << c.name;
    }

    Take withAngles;
    withAngles.folder = "/lib/Two";
    withAngles.media = "clip.mp4";
    const auto other = FoundationKit::Uuid::random();
    RodeDid::Angle fromFile;
    fromFile.file = "angle-1.mov";
    RodeDid::Angle fromRecording;
    fromRecording.file = "angle-2.mov";
    fromRecording.recording = other;
    withAngles.angles = std::vector{fromFile, fromRecording};
    auto two = LibraryEnvironment::recording(withAngles);
    // The take's own picture counts as one camera and each angle adds another, so two angles make
    // three.
    EXPECT_EQ(two.cameras, 3);
    // Only the angle that came from another recording is named here; the one from a plain file has
    // no id to give.
    EXPECT_EQ(two.madeOf, std::vector{other});
    EXPECT_EQ(two.videoPath, "/lib/Two/clip.mp4");
}

// Each step waits for an exact number of lists, so one change must give one new list. A change
// that sent two could run past the count, and the wait would fail.
TEST(LibraryEnvironment, ListFollowsTheKeeperAndRenamesAreSaved)
{
    Library library;
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    auto environment = LibraryEnvironment::make(library.keeper, notices);
    EXPECT_EQ(environment.libraryPath, library.keeper->root().string());
    Reading rows(environment.recordings());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rows.seen->size() == 1; }));
    EXPECT_TRUE(rows.seen->front().empty());

    auto take = library.take("First");
    library.keeper->add(take, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rows.seen->size() == 2; }));
    // The spaces around the name are cut before it is kept, both in the row and in take.json.
    finish(environment.rename(take.id, "  Renamed  "));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rows.seen->size() == 3; }));
    EXPECT_EQ(rows.seen->back().at(0).name, "Renamed");
    EXPECT_NE(FoundationKit::readFile(take.folder / "take.json").find("Renamed"), std::string::npos);

    // With several takes, a rename remakes the one row: every row is as made afresh from the keeper's takes.
    library.keeper->add(library.take("Second"), false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rows.seen->size() == 4; }));
    finish(environment.rename(take.id, "Again"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rows.seen->size() == 5; }));
    std::vector<LibraryRecording> expected;
    for (const auto& kept : library.keeper->takes()) expected.push_back(LibraryEnvironment::recording(kept));
    // Compares whole rows and their order, so a rename that touched the other row or moved one
    // would show.
    EXPECT_EQ(rows.seen->back(), expected);
    EXPECT_EQ(rows.seen->back().at(1).name, "Again");
}

// Trashes one take before any stream is open and one after, with two readers at once.
TEST(LibraryEnvironment, EveryTrashedStreamHearsOnlyLaterReceipts)
{
    Library library;
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    auto environment = LibraryEnvironment::make(library.keeper, notices);
    auto before = library.take("Before");
    auto after = library.take("After");
    library.keeper->add(before, false);
    library.keeper->add(after, false);

    finish(environment.trash(before.id));
    // The first trashing must be over before the streams open, or its receipt could count as a
    // later one.
    ASSERT_FALSE(library.keeper->take(before.id));
    Reading first(environment.trashed());
    Reading second(environment.trashed());
    finish(environment.trash(after.id));
    const std::vector<LibraryTrashed> expected = {{after.id, "After"}};
    // Both readers must get the receipt; a stream shared like a queue would hand it to one of them
    // alone.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first.seen->size() == 1 && second.seen->size() == 1; }));
    // Leaves room for a receipt too many to arrive before the exact comparison.
    settle();
    EXPECT_EQ(*first.seen, expected);
    EXPECT_EQ(*second.seen, expected);
}

// Makes the disk disagree with the keeper in two ways. In both, the task ends without throwing,
// one notice is added and the keeper's list stays as it was before the attempt.
TEST(LibraryEnvironment, FailuresToTrashOrPutBackAreToldAsNotices)
{
    Library library;
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    std::vector<std::string> heard;
    notices->hear([&](const IntegrationKit::NoticeRelay::Said& said) {
        // A failed ASSERT only returns from this lambda, so the text is never taken from a notice
        // of another kind.
        ASSERT_TRUE(std::holds_alternative<IntegrationKit::NoticeRelay::Said::AtOnce>(said.value));
        heard.push_back(std::get<IntegrationKit::NoticeRelay::Said::AtOnce>(said.value).text);
    });
    auto environment = LibraryEnvironment::make(library.keeper, notices);

    // The folder is gone from under the keeper.
    auto vanished = library.take("Vanished");
    library.keeper->add(vanished, false);
    std::filesystem::remove_all(vanished.folder);
    auto trashing = finish(environment.trash(vanished.id));
    EXPECT_NO_THROW(trashing.result());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "The recording could not be moved to the Trash: No such file or directory.");
    // The take stays in the keeper although its folder is gone, because the move to the Trash did
    // not succeed.
    EXPECT_TRUE(library.keeper->take(vanished.id));

    // Something else took its place meanwhile.
    auto taken = library.take("Taken");
    library.keeper->add(taken, false);
    finish(environment.trash(taken.id));
    ASSERT_FALSE(library.keeper->take(taken.id));
    // A new folder at the old path is enough to block the return, even with nothing in it.
    std::filesystem::create_directories(taken.folder);
    auto puttingBack = finish(environment.putBack(taken.id));
    EXPECT_NO_THROW(puttingBack.result());
    ASSERT_EQ(heard.size(), 2u);
    // The ending is built from the failure's own message, so this checks the opening words and
    // that the cause is a taken place.
    EXPECT_EQ(heard[1], "The recording could not be taken back from the Trash: " +
                            RodeDid::TakeLibrary::Failure(RodeDid::TakeLibrary::Failure::Kind::placeTaken, "Taken").message());
    EXPECT_FALSE(library.keeper->take(taken.id));
}

namespace {

// `count` readable take folders, take n written n seconds after the first, and `broken` unreadable ones
// written before all of them.
std::filesystem::path largeLibrary(int count, int broken)
{
    namespace fs = std::filesystem;
    const fs::path folder = TestSupport::makeTempFolder("library");
    // Five hours back leaves room to give every take its own second without reaching the present.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(5);
    for (int n = 0; n < count; ++n) {
        Take take;
        take.name = "Take " + std::to_string(n);
        take.created = FoundationKit::Date{1000.0 + n};
        take.duration = 5;
        take.folder = folder / take.name;
        fs::create_directories(take.folder);
        FoundationKit::writeFileAtomically(take.videoURL(), "video");
        RodeDid::TakeLibrary::save(take);
        // Set after the save, since writing take.json would give it the present time again. Take 0
        // gets the base time and take 25 gets 25 seconds more.
        fs::last_write_time(take.folder / "take.json", old + std::chrono::seconds(n));
    }
    for (int n = 0; n < broken; ++n) {
        // The first folder is "Broken" and the next ones are "Broken 2" and "Broken 3", so a
        // single one has a name that a notice can be checked against.
        const fs::path named = folder / (n == 0 ? std::string("Broken") : "Broken " + std::to_string(n + 1));
        fs::create_directories(named);
        // An opening brace alone is not whole JSON, so reading this folder fails although its file
        // is there.
        FoundationKit::writeFileAtomically(named / "take.json", "{");
        fs::last_write_time(named / "take.json", old - std::chrono::hours(1));
    }
    return folder;
}

// The library folder is given in a map of variables, so the environment of the test process is
// neither read nor changed.
std::shared_ptr<TakeKeeperKit::TakeKeeper> keeperOver(const std::filesystem::path& folder)
{
    return std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", folder.string()}}, &FoundationKit::Date::now, false);
}

} // namespace

TEST(LibraryEnvironment, ALargeLibraryIsListedAsStillBeingReadUntilItsWholeListAndItsUnreadableFoldersAreToldThen)
{
    // Twenty takes beyond the first read, and the unreadable folder, are left for the later one.
    const int count = int(TakeKeeperKit::TakeKeeper::firstRead) + 20;
    const auto folder = largeLibrary(count, 1);
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    std::vector<std::string> heard;
    notices->hear([&](const IntegrationKit::NoticeRelay::Said& said) {
        if (const auto* atOnce = std::get_if<IntegrationKit::NoticeRelay::Said::AtOnce>(&said.value))
            heard.push_back(atOnce->text);
    });
    auto keeper = keeperOver(folder);
    // Without this the rest of the test would pass on a library read in one go and prove nothing
    // about the listing in between.
    ASSERT_TRUE(keeper->isReading());
    auto environment = LibraryEnvironment::make(keeper, notices);
    EXPECT_TRUE(heard.empty()) << "nothing is told before the rest is read";
    Reading listings(environment.listing());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !listings.seen->empty() && !listings.seen->back().reading; }, 20000));
    // Every list before the last was still being read; the last is whole.
    for (std::size_t index = 0; index + 1 < listings.seen->size(); ++index) EXPECT_TRUE((*listings.seen)[index].reading);
    // The unreadable folder is not counted among the rows; it is told by the notice alone.
    EXPECT_EQ(listings.seen->back().recordings.size(), std::size_t(count));
    // The newest comes first: the highest number has the latest creation date.
    EXPECT_EQ(listings.seen->back().recordings.front().name, "Take " + std::to_string(count - 1));
    // The notice is waited for apart from the list, so the test does not depend on which of the
    // two comes first.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, (std::vector<std::string>{"The folder \"Broken\" in the library could not be read, so it is not "
                                               "listed. It was left as it is."}));
}

TEST(LibraryEnvironment, AReadOfTheRestThatAddsNothingStillEndsWithTheListSaidWhole)
{
    // The rest is only unreadable folders: the list does not change, only its reading.
    auto keeper = keeperOver(largeLibrary(int(TakeKeeperKit::TakeKeeper::firstRead), 3));
    ASSERT_TRUE(keeper->isReading());
    auto environment = LibraryEnvironment::make(keeper, std::make_shared<IntegrationKit::NoticeRelay>());
    Reading listings(environment.listing());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !listings.seen->empty() && !listings.seen->back().reading; }, 20000));
    // The count equals the first read exactly, so the end of reading has to be told although no
    // row was added.
    EXPECT_EQ(listings.seen->back().recordings.size(), TakeKeeperKit::TakeKeeper::firstRead);
    // All three are kept as left out, not just the first one met.
    EXPECT_EQ(keeper->leftOut().size(), 3u);
}
