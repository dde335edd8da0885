/*
 * Checks how a recorded cursor track is stored, read back and asked for values by time. The file
 * tests send a CursorTrack through write and read, or hand read a document built by documentWith
 * and stored by writeText, and look at the exact text, the rounding and which documents are
 * refused. The remaining tests fill a track in memory and ask position and begins for single
 * times. The last one covers playedBreaks, which merges two lists of breaks.
 */
#include <RodeDid/CursorTrack.h>

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Json.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace RodeDid;
using FoundationKit::Point;

namespace {

// Stores the text as it stands, so read can be given broken documents that write would not
// produce.
std::filesystem::path writeText(const std::string& text)
{
    auto file = TestSupport::makeTempFolder("track") / "cursor.json";
    FoundationKit::writeFileAtomically(file, text);
    return file;
}

// A document with every required key, with one member replaced or removed.
std::string documentWith(const std::string& key, const std::string& value)
{
    // The base has no breaks, since that key is optional. Its t, x and y hold two entries each, so
    // replacing just one of them is enough to break the rule of equal lengths.
    auto doc = FoundationKit::Json::parse(
        R"({"version":1,"t":[1,2],"x":[0.2,0.4],"y":[0.5,0.5],"clicks":[{"down":1,"up":1.1,"button":0,"x":0.2,"y":0.5}],
            "looks":[{"t":0,"kind":"arrow","image":"AB"}],
            "images":{"AB":{"file":"AB.png","width":17,"height":23,"hotX":4,"hotY":5}}})");
    // A value is parsed as JSON, so a text inside it needs its own quotes, as in [1,"2"].
    // Assigning a key the base lacks adds it, and erasing one it lacks changes nothing, which is
    // how the "no breaks" case works.
    if (value.empty()) {
        doc.erase(key);
    } else {
        doc[key] = FoundationKit::Json::parse(value);
    }
    return doc.dump();
}

} // namespace

TEST(CursorTrackFile, EmptyTrackWritesAllKeysButBreaksAndReadsBackEmpty)
{
    auto file = TestSupport::makeTempFolder("track") / "cursor.json";
    CursorTrack().write(file);
    // Keys come out in alphabetical order and without spaces, so the whole file can be compared as
    // text. An unset breaks leaves its key out, whereas the empty lists are still written.
    EXPECT_EQ(FoundationKit::readFile(file), R"({"clicks":[],"images":{},"looks":[],"t":[],"version":1,"x":[],"y":[]})");
    auto back = CursorTrack::read(file);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEmpty());
    EXPECT_FALSE(back->breaks);
    // Without samples there is nothing to interpolate, so position answers 0.5, 0.5 for every
    // time, negative ones included.
    for (double t : {-1.0, 0.0, 5.0}) EXPECT_EQ(back->position(t), (Point{0.5, 0.5}));
}

TEST(CursorTrackFile, RoundsSamplesOnlyAndReadsBackTheRoundedTrack)
{
    CursorTrack track;
    // Times are rounded to three decimals and positions to five, with halves going away from zero:
    // 1.23456 becomes 1.235, -0.0005 becomes -0.001 and 0.000005 becomes 0.00001. The x of 1.5
    // shows that positions beyond 1 are kept and not clamped.
    track.t = {1.23456, 2.0005, -0.0005};
    track.x = {0.123456, 0.000005, 1.5};
    track.y = {0.9999949, -0.123456, 0.5};
    track.clicks = {{1.23456, 1.5, 1, 0.123456, 0.5}};
    track.looks = {{0, CursorKind::other, "0A1B"}, {1.23456, CursorKind::resizeH, std::nullopt}};
    track.images = {{"0A1B", {"0A1B.png", 16, 24.5, 3, 1.5}}, {"00FF", {"00FF.png", 32, 32, 16, 16}}};
    track.breaks = std::vector<double>{1.23456};
    const CursorTrack before = track;

    auto file = TestSupport::makeTempFolder("track") / "cursor.json";
    track.write(file);
    EXPECT_EQ(track.t, before.t); // the caller's track is not rounded

    const std::string text = FoundationKit::readFile(file);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(' '), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check. Clicks and breaks keep all their digits here, and picture 00FF comes before 0A1B
    // although it was listed second.
    EXPECT_EQ(text.rfind(R"({"breaks":[1.23456],"clicks":[{"button":1,"down":1.23456,"up":1.5,"x":0.123456,"y":0.5}],)"
                         R"("images":{"00FF":{"file":"00FF.png","height":32.0,"hotX":16.0,"hotY":16.0,"width":32.0},)",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find(R"("t":[1.235,2.001,-0.001],"version":1,"x":[0.12346,1e-05,1.5],"y":[0.99999,-0.12346,0.5])"),
              std::string::npos)
        << text;

    auto back = CursorTrack::read(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->version, 1);
    EXPECT_EQ(back->t, (std::vector<double>{1.235, 2.001, -0.001}));
    EXPECT_EQ(back->x, (std::vector<double>{0.12346, 0.00001, 1.5}));
    EXPECT_EQ(back->y, (std::vector<double>{0.99999, -0.12346, 0.5}));
    // Clicks, looks, images and breaks are compared with the track before writing, because
    // rounding may touch only the samples.
    EXPECT_EQ(back->clicks, before.clicks);
    EXPECT_EQ(back->looks, before.looks);
    EXPECT_EQ(back->images, before.images);
    EXPECT_EQ(back->breaks, before.breaks);
}

TEST(CursorTrackFile, NonFiniteNumberThrowsAndLeavesTheOldFile)
{
    auto file = TestSupport::makeTempFolder("track") / "cursor.json";
    CursorTrack().write(file);
    const std::string old = FoundationKit::readFile(file);
    CursorTrack bad;
    // JSON has no form for NaN. The write has to fail before the existing file is replaced, or a
    // bad track would cost the user the last good one.
    bad.clicks = {{std::numeric_limits<double>::quiet_NaN(), 1, 0, 0.5, 0.5}};
    EXPECT_THROW(bad.write(file), FoundationKit::Json::Error);
    EXPECT_EQ(FoundationKit::readFile(file), old);
    // A missing parent folder is an error and is not created on the way.
    EXPECT_THROW(CursorTrack().write(file.parent_path() / "missing" / "cursor.json"), FoundationKit::FileError);
}

TEST(CursorTrackFile, ReadingAcceptsOrRefusesWholeDocuments)
{
    // Each case changes one key of a valid document. Reading is all or nothing: one faulty member
    // refuses the whole track, while unknown keys and other whole version numbers are accepted.
    struct Case {
        const char* what;
        std::string key;
        std::string value; // empty: the key is removed
        bool reads;
    };
    const Case cases[] = {
        {"complete", "unknown", "5", true},
        {"no breaks", "breaks", "", true},
        {"empty breaks", "breaks", "[]", true},
        {"other version", "version", "7", true},
        {"no version", "version", "", false},
        {"fractional version", "version", "1.5", false},
        {"no images", "images", "", false},
        {"no clicks", "clicks", "", false},
        {"y shorter than t", "y", "[0.5]", false},
        {"x longer than t", "x", "[0.1,0.2,0.3]", false},
        {"text in t", "t", R"([1,"2"])", false},
        {"unknown kind", "looks", R"([{"t":0,"kind":"pointer"}])", false},
        {"look without image", "looks", R"([{"t":0,"kind":"text"}])", true},
        {"look without kind", "looks", R"([{"t":0}])", false},
        {"click without up", "clicks", R"([{"down":1,"button":0,"x":0,"y":0}])", false},
        {"fractional button", "clicks", R"([{"down":1,"up":1,"button":0.5,"x":0,"y":0}])", false},
        {"picture without hotY", "images", R"({"A":{"file":"A.png","width":1,"height":1,"hotX":0}})", false},
        {"picture file is a path", "images", R"({"A":{"file":"../../take.json","width":1,"height":1,"hotX":0,"hotY":0}})", false},
        {"picture file is a folder", "images", R"({"A":{"file":"..","width":1,"height":1,"hotX":0,"hotY":0}})", false},
    };
    for (const auto& c : cases) {
        auto track = CursorTrack::read(writeText(documentWith(c.key, c.value)));
        EXPECT_EQ(track.has_value(), c.reads) << c.what;
    }
    // Cut-off JSON, a list at the top level and an absent file all have to come back as no track,
    // without an exception reaching the caller.
    EXPECT_FALSE(CursorTrack::read(writeText("{\"version\":1,")));
    EXPECT_FALSE(CursorTrack::read(writeText("[]")));
    EXPECT_FALSE(CursorTrack::read(TestSupport::makeTempFolder("track") / "none.json"));

    auto plain = CursorTrack::read(writeText(documentWith("looks", R"([{"t":0,"kind":"text"}])")));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->looks.at(0), (CursorTrack::Look{0, CursorKind::text, std::nullopt}));
    EXPECT_FALSE(plain->breaks);
    EXPECT_EQ(plain->begins(1), 0);
    // An empty list and a missing key stay distinct after reading, yet begins answers 0 for both.
    auto empty = CursorTrack::read(writeText(documentWith("breaks", "[]")));
    ASSERT_TRUE(empty && empty->breaks);
    EXPECT_TRUE(empty->breaks->empty());
    EXPECT_EQ(empty->begins(1), 0);
}

TEST(CursorTrackPosition, InterpolatesBetweenSamplesWithoutExtrapolating)
{
    CursorTrack track;
    track.t = {1, 2};
    track.x = {0.2, 0.4};
    track.y = {0.6, 0.8};
    // Times before the first sample and after the last hold the nearest sample, so 0.5 gives 0.2
    // and 9 gives 0.4. Halfway between the two, 1.5 gives 0.3.
    const std::pair<double, double> cases[] = {{0.5, 0.2}, {1, 0.2}, {1.5, 0.3}, {2, 0.4}, {9, 0.4}};
    for (auto [time, x] : cases) EXPECT_NEAR(track.position(time).x, x, 1e-12) << time;
    EXPECT_NEAR(track.position(1.5).y, 0.7, 1e-12);

    // Two samples share time 1, and the later one counts. Dividing by the zero gap between them
    // would give no usable number.
    CursorTrack twins;
    twins.t = {1, 1, 2};
    twins.x = {0.1, 0.9, 0.9};
    twins.y = {0, 0, 0};
    EXPECT_EQ(twins.position(1).x, 0.9);
}

TEST(CursorTrackBreaks, StretchStartIsTheLargestBreakAtOrBeforeTheTime)
{
    CursorTrack track;
    EXPECT_EQ(track.begins(6), 0);
    // The breaks are out of order on purpose, so begins may not stop at the first one that fits.
    // For 6 both 5 and 2 qualify and 5 wins, 2 itself already belongs to the stretch it starts,
    // and 1 lies before all breaks and gives 0.
    track.breaks = std::vector<double>{5, 2, 8};
    const std::pair<double, double> cases[] = {{6, 5}, {1, 0}, {2, 2}, {4.9, 2}, {8, 8}, {100, 8}};
    for (auto [time, start] : cases) EXPECT_EQ(track.begins(time), start) << time;
}

TEST(CursorTrack, PlayedBreaksJoinTheTracksAndTheReelsInsideTheDuration)
{
    // The joined result is sorted, the three 3s become one, and -1, 0, 10 and 12 drop out. A break
    // at exactly 0 or at the duration therefore does not count.
    const std::vector<double> own{7, -1, 3, 12, 0, 3};
    const std::vector<double> cuts{2, 3, 10};
    EXPECT_EQ(RodeDid::playedBreaks(own, cuts, 10), (std::vector<double>{2, 3, 7}));
    EXPECT_TRUE(RodeDid::playedBreaks({}, {}, 10).empty());
}
