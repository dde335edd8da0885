/*
 * Checks that the library's value types compare by each field that the cases vary, so a change in
 * one of those fields is seen as a change of the whole value. The test builds one base value per
 * type, alters a single thing in a copy, and sets the result of each comparison against the
 * expected one in a table.
 */
#include <LibraryFeatureInterface/LibraryBringIn.h>
#include <LibraryFeatureInterface/LibraryCloudCopies.h>
#include <LibraryFeatureInterface/LibraryIncomingFile.h>
#include <LibraryFeatureInterface/LibraryRecording.h>

#include <gtest/gtest.h>

#include <vector>

using namespace LibraryFeatureInterface;

namespace {

FoundationKit::Uuid uuid(const char* text)
{
    // The result is dereferenced unchecked, so the text must be a well-formed UUID.
    return *FoundationKit::Uuid::parse(text);
}

} // namespace

TEST(LibraryValues, EqualFieldByFieldListsInOrderMapsAsPairs)
{
    const auto a = uuid("00000000-0000-0000-0000-00000000000A");
    const auto b = uuid("00000000-0000-0000-0000-00000000000B");
    // Two angles made of a, then b; copyName is left out and so is none.
    const LibraryRecording recording{a, "Take", 12.0, LibraryRecording::Kind::video, "Files",
                                     FoundationKit::Date{100}, "/l/a", "/l/a/screen.mov", 0.7, 2, {a, b}};
    auto reordered = recording;
    // The same two ids in the other order: madeOf is in angle order, so this has to count as a
    // different recording.
    reordered.madeOf = {b, a};
    auto otherKind = recording;
    otherKind.kind = LibraryRecording::Kind::picture;

    const LibraryIncomingFile incoming{a, "clip", 1, LibraryIncomingFile::Stage::bringingIn(0.5), {}, true};
    auto cannotGiveUp = incoming;
    cannotGiveUp.canGiveUp = false;
    auto made = incoming;
    made.made = {b};

    LibraryCloudCopies copies{true, std::nullopt, std::nullopt, {{a, LibraryCloudCopies::Copy::kept()}}, 0, 0, 0};
    auto otherCopy = copies;
    otherCopy.copies[a] = LibraryCloudCopies::Copy::onItsWay();
    auto otherReason = copies;
    otherReason.copies[a] = LibraryCloudCopies::Copy::failed("no disk");
    auto sameReason = otherReason;
    auto noRoomValue = copies;
    // Zero is a real amount here: a full disk must not compare equal to room that is not known.
    noRoomValue.roomLeft = 0;

    struct Case {
        const char* name;
        bool equal;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"a recording and its copy", recording == LibraryRecording(recording), true},
        {"angles made of the same recordings in another order", recording == reordered, false},
        {"another kind", recording == otherKind, false},
        {"an incoming file that cannot be given up", incoming == cannotGiveUp, false},
        {"an incoming file with a recording made", incoming == made, false},
        {"bringing in at 0.5 and waiting", LibraryIncomingFile::Stage::bringingIn(0.5) == LibraryIncomingFile::Stage::waiting(), false},
        {"waiting and lining up", LibraryIncomingFile::Stage::waiting() == LibraryIncomingFile::Stage::liningUp(), false},
        {"a copy kept and on its way", copies == otherCopy, false},
        {"failed copies with the same reason", otherReason == sameReason, true},
        {"failed and stuck with one reason", LibraryCloudCopies::Copy::failed("x") == LibraryCloudCopies::Copy::stuck("x"), false},
        {"room unknown and no room left", copies == noRoomValue, false},
        {"choosing and no files", LibraryBringIn::choosing() == LibraryBringIn::files({}), false},
    };
    // EXPECT_EQ goes on after a mismatch, so one run reports each failing case under its name.
    for (const auto& c : cases) EXPECT_EQ(c.equal, c.expected) << c.name;
}
