/*
 * Pins down the JSON form of a take and the values derived from it. A take is encoded to bytes and
 * decoded again, or its JSON value is altered in one place and handed to Take::fromJson, which
 * either throws Json::Error or gives a take to compare. The accessor test works in memory and
 * covers the fallbacks used when optional parts are unset.
 */
#include "RecordSamples.h"

#include "RodeDid/TakeLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>

using namespace RodeDid;
using namespace RecordSamples;
namespace Json = FoundationKit::Json;

namespace {

// The keys of the top-level object in the order the bytes hold them.
std::vector<std::string> topLevelKeys(const std::string& bytes)
{
    std::vector<std::string> keys;
    // Relies on the pretty layout with two spaces per level: a nested key has more spaces before
    // its quote, so it does not match. The text {"id": 1} spread over three lines gives just id.
    const std::regex member(R"re(^  "([^"]+)":)re");
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // A last line without a newline ends at the end of the bytes; start then moves past the
        // size and the loop stops.
        if (end == std::string::npos) end = bytes.size();
        std::smatch match;
        // The match points into this string, so the line needs a name and must live until the key
        // has been copied out.
        const std::string line = bytes.substr(start, end - start);
        if (std::regex_search(line, match, member)) keys.push_back(match[1]);
        start = end + 1;
    }
    return keys;
}

// One alteration to an otherwise readable document; the name is printed when the expectation
// fails.
struct DocumentCase {
    const char* name;
    std::function<void(Json::Value&)> change;
};

} // namespace

TEST(TakeJson, EveryFieldSurvivesTheFile)
{
    const Take take = fullTake();
    const std::string bytes = TakeLibrary::encoded(take);
    EXPECT_EQ(decoded(bytes), take);
    EXPECT_EQ(TakeLibrary::encoded(decoded(bytes)), bytes) << "the same take gives the same bytes";

    const Take minimal = minimalTake();
    EXPECT_EQ(decoded(TakeLibrary::encoded(minimal)), minimal);
}

TEST(TakeJson, WritesExactlyTheTableKeysSorted)
{
    // These seven keys are the ones a take cannot do without. Optional parts that are unset leave
    // no key at all, so a new optional field must not show up in this list.
    EXPECT_EQ(topLevelKeys(TakeLibrary::encoded(minimalTake())),
              (std::vector<std::string>{"created", "duration", "fps", "id", "name", "source", "style"}));
    EXPECT_EQ(topLevelKeys(TakeLibrary::encoded(fullTake())),
              (std::vector<std::string>{"angle", "angles", "backdrop", "cloudCopy", "created", "cuts", "duration",
                                        "fps", "id", "introFade", "media", "mix", "name", "original", "outroFade",
                                        "sound", "source", "style", "trackFile", "trimEnd", "trimStart", "webcam",
                                        "webcamLook", "zoom"}));
    const std::string bytes = TakeLibrary::encoded(fullTake());
    EXPECT_NE(bytes.find("\n  \"created\": \"2024-05-01T09:30:00Z\""), std::string::npos) << bytes;
    // Both searches cover the whole text, values included, so the sample take must not contain
    // these words in a name or title either.
    EXPECT_EQ(bytes.find("null"), std::string::npos);
    EXPECT_EQ(bytes.find("folder"), std::string::npos);
    // Nested objects are sorted too.
    const std::size_t source = bytes.find("\"source\"");
    // The search starts at the source object because the same key could occur in an object sorted
    // before it.
    EXPECT_LT(bytes.find("\"height\"", source), bytes.find("\"kind\"", source));
    EXPECT_LT(bytes.find("\"kind\"", source), bytes.find("\"width\"", source));
}

TEST(TakeJson, UnreadableDocuments)
{
    // A required key may be neither absent nor null, while null is accepted for optional keys. An
    // optional key that is present must still hold a well-formed value, or the whole take is
    // refused. That is stricter than a remembered look, which falls back to its default.
    const std::vector<DocumentCase> cases = {
        {"no style", [](Json::Value& d) { d.erase("style"); }},
        {"null name", [](Json::Value& d) { d["name"] = nullptr; }},
        {"fractional fps", [](Json::Value& d) { d["fps"] = 60.5; }},
        {"pixel width as text", [](Json::Value& d) { d["source"]["pixelWidth"] = "1920"; }},
        {"unknown source kind", [](Json::Value& d) { d["source"]["kind"] = "screen"; }},
        {"date with a fraction", [](Json::Value& d) { d["created"] = "2024-05-01T09:30:00.500Z"; }},
        {"malformed id", [](Json::Value& d) { d["id"] = "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}"; }},
        {"duration as text", [](Json::Value& d) { d["duration"] = "12"; }},
        {"trimStart as text", [](Json::Value& d) { d["trimStart"] = "1"; }},
        {"media leaving the folder", [](Json::Value& d) { d["media"] = "../x"; }},
        {"media as a path", [](Json::Value& d) { d["media"] = "sub/screen.mov"; }},
        {"empty media", [](Json::Value& d) { d["media"] = ""; }},
        {"track file ..", [](Json::Value& d) { d["trackFile"] = ".."; }},
        {"transition that is a number",
         [](Json::Value& d) {
             d["cuts"] = Json::parse(R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","start":1,"end":2,"transition":5}])");
         }},
        {"camera look without mirrored",
         [](Json::Value& d) { d["webcamLook"] = Json::parse(R"({"isOn":true,"shape":"circle","size":0.2,"x":1,"y":1})"); }},
        {"camera look of unknown shape",
         [](Json::Value& d) {
             d["webcamLook"] = Json::parse(R"({"isOn":true,"shape":"hexagon","size":0.2,"x":1,"y":1,"mirrored":true})");
         }},
        {"angle without spans", [](Json::Value& d) {
             Json::Value angle = sampleAngle("a.mov", "A").toJson();
             angle.erase("spans");
             d["angles"] = Json::Value::array({angle});
         }},
        {"span without from", [](Json::Value& d) {
             Json::Value angle = sampleAngle("a.mov", "A").toJson();
             angle["spans"][0].erase("from");
             d["angles"] = Json::Value::array({angle});
         }},
        {"angle file leaving the folder", [](Json::Value& d) {
             // Joining an absolute path to a folder with std::filesystem discards the folder, so
             // an absolute name has to be refused just like one with "..".
             d["angles"] = Json::Value::array({sampleAngle("/etc/passwd", "A").toJson()});
         }},
        {"former angle with a path", [](Json::Value& d) { d["angle"] = sampleAngle("a/b.mov", "A").toJson(); }},
        {"sound missing a flag", [](Json::Value& d) { d["sound"] = Json::parse(R"({"system":true})"); }},
        {"mix that is an array", [](Json::Value& d) { d["mix"] = Json::Value::array(); }},
        {"not an object", [](Json::Value& d) { d = Json::Value::array(); }},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so alterations do not add up.
        Json::Value document = minimalTake().toJson();
        c.change(document);
        EXPECT_THROW(Take::fromJson(document), Json::Error) << c.name;
    }
}

TEST(TakeJson, ReadableDocuments)
{
    const Take base = minimalTake();
    const auto read = [&base](const std::function<void(Json::Value&)>& change) {
        Json::Value document = base.toJson();
        change(document);
        return Take::fromJson(document);
    };

    // The style key has to be there, but its members may be missing and then take their defaults.
    EXPECT_EQ(read([](Json::Value& d) { d["style"] = Json::Value::object(); }).style, CursorStyle{});
    // A folder written in the document is ignored, so a take file cannot say where it lives;
    // whoever reads it sets the folder.
    EXPECT_EQ(read([](Json::Value& d) { d["folder"] = "/home/someone/elsewhere"; }).folder, "/");
    // A real number with a whole value passes as an integer, whereas 60.5 is refused above.
    EXPECT_EQ(read([](Json::Value& d) { d["fps"] = 30.0; }).fps, 30);
    EXPECT_EQ(read([](Json::Value& d) { d["duration"] = 12; }).duration, 12.0);
    // Ids are accepted in lower case and written in upper case, so compare ids as values and not
    // as text.
    EXPECT_EQ(read([](Json::Value& d) { d["id"] = "e621e1f8-c36c-495a-93fc-0c247a3e6e5f"; }).id.toString(),
              "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

    const Take nulls = read([](Json::Value& d) {
        for (const char* key : {"trimStart", "cuts", "zoom", "mix", "media", "angles", "angle", "cloudCopy"}) {
            d[key] = nullptr;
        }
        d["version"] = 7;
    });
    EXPECT_EQ(nulls, base) << "null and unknown keys read as absent";

    // An empty cut list is a value of its own, kept through the file.
    Take noCuts = base;
    // Unset and empty differ: unset cuts write no key, an empty list writes [], and the two takes
    // are not equal.
    noCuts.cuts = std::vector<Cut>{};
    const std::string bytes = TakeLibrary::encoded(noCuts);
    EXPECT_NE(bytes.find("\"cuts\": []"), std::string::npos);
    ASSERT_TRUE(decoded(bytes).cuts.has_value());
    EXPECT_TRUE(decoded(bytes).cuts->empty());
    EXPECT_NE(decoded(bytes), base);

    // Parsing alone keeps the former angle apart from angles; TakeLibrary::read is what moves it
    // into the list.
    const Take former = read([](Json::Value& d) { d["angle"] = sampleAngle("old.mov", "Old").toJson(); });
    ASSERT_TRUE(former.formerAngle);
    EXPECT_EQ(former.formerAngle->file, "old.mov");
    EXPECT_FALSE(former.angles);
}

TEST(TakeJson, WholeSecondsOnlyAndNoNonFiniteNumbers)
{
    Take fractional = minimalTake();
    // The file keeps whole seconds, so 1714555800.5 comes back as 1714555800 and the reloaded take
    // no longer equals the one in memory.
    fractional.created.secondsSince1970 += 0.5;
    Take back = decoded(TakeLibrary::encoded(fractional));
    EXPECT_EQ(back.created.secondsSince1970, 1714555800);
    EXPECT_NE(back, fractional);

    for (double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        Take take = minimalTake();
        take.mix = Mix{};
        // The bad number sits two levels down, which shows that encoding refuses it at depth and
        // not just among the top-level members.
        take.mix->system.volume = bad;
        EXPECT_THROW(TakeLibrary::encoded(take), Json::Error);
    }
}

TEST(TakeAccessors, DefaultsAndDerivedValues)
{
    Take take = minimalTake();
    take.folder = "/lib/Recording 1";
    EXPECT_EQ(take.videoURL(), "/lib/Recording 1/screen.mov");
    EXPECT_EQ(take.trackURL(), "/lib/Recording 1/cursor.json");
    EXPECT_EQ(take.soundsURL(), "/lib/Recording 1/audio");
    EXPECT_EQ(take.url(Mix::Clip{.file = "voice.m4a"}), "/lib/Recording 1/audio/voice.m4a");
    EXPECT_EQ(take.cursorsURL(), "/lib/Recording 1/cursors");
    EXPECT_EQ(take.webcamURL(), std::nullopt);
    EXPECT_EQ(take.facing(), WebcamLook{});
    EXPECT_EQ(take.framing(), Backdrop{});
    EXPECT_EQ(take.levels(), Mix{});
    // A take with no stored zoom is not zoomed, although the zoom remembered from an empty store
    // is on. The scale is 1.6 in both.
    EXPECT_FALSE(take.zooming().isOn);
    EXPECT_EQ(take.zooming().scale, 1.6);
    EXPECT_FALSE(take.hasSound());
    EXPECT_TRUE(take.soundKinds().empty());

    take.media = "joined.mov";
    take.trackFile = "pointer.json";
    take.webcam = Webcam{};
    EXPECT_EQ(take.videoURL(), "/lib/Recording 1/joined.mov");
    EXPECT_EQ(take.trackURL(), "/lib/Recording 1/pointer.json");
    EXPECT_EQ(take.webcamURL(), std::filesystem::path("/lib/Recording 1/camera.mov"));

    ZoomStyle off = sampleZoom();
    take.zoom = off;
    EXPECT_EQ(take.zooming(), off) << "a stored zoom that is off comes back unchanged";

    // Having a Sound value is not enough; at least one of its flags must be set.
    take.sound = Sound{false, false};
    EXPECT_FALSE(take.hasSound());
    take.sound = Sound{false, true};
    EXPECT_TRUE(take.hasSound());
    EXPECT_EQ(take.soundKinds(), std::vector<SoundKind>{SoundKind::microphone});
    take.sound = Sound{true, true};
    EXPECT_EQ(take.soundKinds(), (std::vector<SoundKind>{SoundKind::system, SoundKind::microphone}));
    // The recorded sound is removed first, so the clip in the mix is the sole reason for hasSound
    // to be true.
    take.sound.reset();
    take.mix = Mix{};
    take.mix->clips.push_back(Mix::Clip{.file = "a.wav"});
    EXPECT_TRUE(take.hasSound());

    take.source.pixelWidth = 0;
    take.source.pixelHeight = 1080;
    // Each side is raised to at least 1 on its own: 0 by 1080 gives 1 by 1080, and -5 becomes 1.
    EXPECT_EQ(take.pixelSize(), (FoundationKit::Size{1, 1080}));
    take.source.pixelHeight = -5;
    EXPECT_EQ(take.pixelSize(), (FoundationKit::Size{1, 1}));

    // The scale is pixel width over width, 3024 / 1512 = 2. A width of 0 gives 1 and avoids the
    // division.
    EXPECT_EQ((Take::Source{Take::Source::Kind::window, "w", 1512, 900, 3024, 1800}.scale()), 2);
    EXPECT_EQ((Take::Source{Take::Source::Kind::window, "w", 0, 900, 3024, 1800}.scale()), 1);
}
