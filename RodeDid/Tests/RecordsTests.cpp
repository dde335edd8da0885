/*
 * Checks how the records of a take are written to and read from JSON. Full samples make a round
 * trip through text and must come back equal, and hand-written fragments then show what each
 * reader does with missing, misspelt or mistyped members. Readers differ in strictness: some
 * replace a single bad member with its default, some drop a whole entry and log it, and some
 * throw.
 */
#include "RecordSamples.h"

#include <FoundationKit/Log.h>

#include <gtest/gtest.h>

using namespace RodeDid;
using namespace RecordSamples;
namespace Json = FoundationKit::Json;
using FoundationKit::Uuid;

namespace {

// Goes through actual text instead of handing the JSON value straight back, so number formatting
// and parsing are part of what is tested.
template <class T>
T throughJson(const T& value)
{
    return T::fromJson(Json::parse(Json::write(value.toJson(), Json::Style::compact)));
}

// Starts from hand-written text, which allows input that toJson would never produce.
template <class T>
T read(const char* text)
{
    return T::fromJson(Json::parse(text));
}

// Compares the names with the enumeration in declared order and in both directions. A new, renamed
// or moved case therefore has to be entered in the lists below, and a renamed one would no longer
// match files already stored.
template <class E>
void expectCaseNames(const std::vector<std::string>& names)
{
    const auto& cases = allCases<E>;
    // A mismatch in size has to end the helper here, since the loop indexes both lists together.
    ASSERT_EQ(cases.size(), names.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(toString(cases[i]), names[i]);
        EXPECT_EQ(FoundationKit::enumFromString<E>(names[i]), cases[i]);
    }
    // An unknown name gives no value instead of an error, which lets a lenient reader choose its
    // default.
    EXPECT_EQ(FoundationKit::enumFromString<E>("Unknown"), std::nullopt);
}

} // namespace

TEST(Records, EveryRecordSurvivesItsJson)
{
    // One value is kept for the whole test because a second call would carry other random ids.
    const Take take = fullTake();
    EXPECT_EQ(throughJson(take.source), take.source);
    EXPECT_EQ(throughJson(take.style), take.style);
    for (const Cut& cut : *take.cuts) EXPECT_EQ(throughJson(cut), cut);
    // The back cut is the one with a transition; the front one has none to dereference.
    EXPECT_EQ(throughJson(*take.cuts->back().transition), *take.cuts->back().transition);
    EXPECT_EQ(throughJson(*take.zoom), *take.zoom);
    EXPECT_EQ(throughJson(take.zoom->placed.front()), take.zoom->placed.front());
    EXPECT_EQ(throughJson(*take.sound), *take.sound);
    EXPECT_EQ(throughJson(*take.backdrop), *take.backdrop);
    EXPECT_EQ(throughJson(*take.mix), *take.mix);
    EXPECT_EQ(throughJson(take.mix->system), take.mix->system);
    EXPECT_EQ(throughJson(take.mix->system.parts->front()), take.mix->system.parts->front());
    EXPECT_EQ(throughJson(take.mix->clips.front()), take.mix->clips.front());
    EXPECT_EQ(throughJson(*take.webcam), *take.webcam);
    EXPECT_EQ(throughJson(*take.webcamLook), *take.webcamLook);
    EXPECT_EQ(throughJson(take.angles->front()), take.angles->front());
    EXPECT_EQ(throughJson(take.angles->front().spans.front()), take.angles->front().spans.front());
    EXPECT_EQ(throughJson(take.angles->front().pieces.front()), take.angles->front().pieces.front());
    // Defaults too.
    EXPECT_EQ(throughJson(CursorStyle{}), CursorStyle{});
    EXPECT_EQ(throughJson(Mix{}), Mix{});
    EXPECT_EQ(throughJson(ZoomStyle{}), ZoomStyle{});
}

TEST(Records, EnumerationsAreStoredByCaseName)
{
    expectCaseNames<Transition::Kind>({"dissolve", "blurDissolve", "fade", "fadeWhite", "slide", "wipe", "zoom"});
    expectCaseNames<Transition::Curve>({"snappy", "smooth", "linear"});
    expectCaseNames<Transition::Direction>({"left", "right", "up", "down"});
    expectCaseNames<SoundKind>({"system", "microphone"});
    expectCaseNames<Backdrop::Ground>(
        {"dots", "paper", "black", "white", "warm", "amber", "green", "blue", "pink", "image"});
    expectCaseNames<Backdrop::Shape>({"source", "wide", "classic", "square", "tall"});
    expectCaseNames<WebcamLook::Shape>({"circle", "squircle", "square", "wide", "portrait"});
    expectCaseNames<CursorStyle::Shape>({"system", "arrow", "dot", "ring", "image"});
    expectCaseNames<CursorStyle::Tint>({"ink", "black", "warm", "amber", "green", "blue", "pink"});
    expectCaseNames<CursorStyle::ClickEffect>({"none", "ripple", "pulse"});
    // For these two enumerations one name each is checked, without the complete list.
    EXPECT_EQ(FoundationKit::enumFromString<Take::Source::Kind>("region"), Take::Source::Kind::region);
    EXPECT_EQ(FoundationKit::enumFromString<Take::Source::Origin>("picture"), Take::Source::Origin::picture);
}

TEST(Records, TransitionsReadLeniently)
{
    // A missing transition means a plain cut, while an empty object means a transition with
    // default values. Equal start and end are accepted as well.
    const Cut bare = read<Cut>(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","start":1,"end":1})");
    EXPECT_FALSE(bare.transition);
    const Cut withEmpty =
        read<Cut>(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","start":1,"end":2,"transition":{}})");
    EXPECT_EQ(withEmpty.transition, Transition{});
    EXPECT_EQ(Transition{}, (Transition{Transition::Kind::dissolve, 0.5, Transition::Curve::snappy,
                                        Transition::Direction::left, true}));

    const auto odd = read<Transition>(R"({"kind":"spin","duration":1.25,"curve":"linear","direction":"up",
                                          "crossfadesAudio":false})");
    // The unknown kind falls back to dissolve by itself; the duration, curve, direction and sound
    // flag beside it are kept.
    EXPECT_EQ(odd, (Transition{Transition::Kind::dissolve, 1.25, Transition::Curve::linear,
                               Transition::Direction::up, false}));
    // Leniency covers members, not the value as a whole: something other than an object throws.
    EXPECT_THROW(read<Transition>("5"), Json::Error);
}

TEST(Records, AnglesFillTheirOptionalMembers)
{
    const Angle angle = read<Angle>(R"({"file":"phone.mov","name":"Phone","duration":9.5,"pixelWidth":1080,
                                        "pixelHeight":1920,"spans":[{"start":0,"end":9.5,"from":0}]})");
    EXPECT_FALSE(angle.matched);
    EXPECT_FALSE(angle.isHidden);
    EXPECT_TRUE(angle.pieces.empty());
    EXPECT_FALSE(angle.recording);
    const Json::Value written = angle.toJson();
    // On writing, false flags and an empty piece list are spelled out even though the input left
    // them out, whereas an absent recording id is omitted altogether.
    EXPECT_EQ(written.at("matched"), false);
    EXPECT_EQ(written.at("isHidden"), false);
    EXPECT_EQ(written.at("pieces"), Json::Value::array());
    EXPECT_FALSE(written.contains("recording"));
}

TEST(Records, MixFallsBackPerLevelAndPerClip)
{
    // The capture has to exist before the reading starts, because the messages checked further
    // down are logged while the mix is read.
    FoundationKit::LogCapture log;
    // The system level lacks its muted flag, so its volume of 0.5 is given up too. Among the
    // clips, B has no level and C has a file name that leads out of its folder; both are dropped,
    // while A and D remain.
    const Mix mix = read<Mix>(R"({
        "system": {"volume": 0.5},
        "microphone": {"volume": 0.25, "muted": true, "parts": []},
        "clips": [
            {"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","file":"a.wav","name":"A","start":1,"duration":2,
             "level":{"volume":1,"muted":false}},
            {"id":"5F1D2A4B-0000-4000-8000-000000000001","file":"b.wav","name":"B","start":3,"duration":2},
            {"id":"5F1D2A4B-0000-4000-8000-000000000002","file":"../b.wav","name":"C","start":3,"duration":2,
             "level":{"volume":1,"muted":false}},
            {"id":"5F1D2A4B-0000-4000-8000-000000000003","file":"d.wav","name":"D","start":5,"duration":2,
             "level":{"volume":0.5,"muted":false}}
        ]})");
    EXPECT_EQ(mix.system, Mix::Level{}) << "a level missing a required member falls back whole";
    EXPECT_EQ(mix.microphone.volume, 0.25);
    EXPECT_TRUE(mix.microphone.muted);
    ASSERT_TRUE(mix.microphone.parts.has_value()) << "an empty part list stays a list";
    EXPECT_TRUE(mix.microphone.parts->empty());
    // The empty list is written back as a list, so the difference from having no parts lasts
    // through another save.
    EXPECT_EQ(mix.microphone.toJson().at("parts"), Json::Value::array());

    // Only the damaged clips go; the others stay.
    ASSERT_EQ(mix.clips.size(), 2u);
    EXPECT_EQ(mix.clips[0].name, "A");
    EXPECT_EQ(mix.clips[1].name, "D");
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.take", "sound clip"));

    EXPECT_THROW(read<Mix>("[]"), Json::Error);
}

TEST(Records, LenientLooksKeepWhatTheyCanRead)
{
    EXPECT_EQ(read<Webcam>("{}"), (Webcam{"camera.mov", 0}));
    // A file that is more than a plain name is replaced by the default name, while the offset of
    // 1.5 beside it is kept. The next line is the reverse case, with a good name and an unreadable
    // offset.
    EXPECT_EQ(read<Webcam>(R"({"file":"../camera.mov","offset":1.5})"), (Webcam{"camera.mov", 1.5}));
    EXPECT_EQ(read<Webcam>(R"({"file":"face.mov","offset":"x"})"), (Webcam{"face.mov", 0}));

    const Backdrop backdrop = read<Backdrop>(R"({"isOn":true,"ground":"blue","margin":0.2,"imagePath":5,
                                                 "shape":"round","shadow":null})");
    // Each unreadable member falls back alone: the number given as image path becomes none, the
    // unknown shape becomes source and the null shadow becomes 0.6. The margin of 0.2 is kept, and
    // the absent rounding takes its default of 0.022.
    EXPECT_EQ(backdrop, (Backdrop{true, Backdrop::Ground::blue, 0.2, 0.022, 0.6, Backdrop::Shape::source,
                                  std::nullopt}));
    EXPECT_THROW(read<Backdrop>(R"("dots")"), Json::Error);

    const CursorStyle style = read<CursorStyle>(R"({"size":3,"tint":"violet","trail":true,"shape":"ring"})");
    CursorStyle expected;
    expected.size = 3;
    expected.trail = true;
    expected.shape = CursorStyle::Shape::ring;
    // The unknown tint keeps its default, and the members around it are still read.
    EXPECT_EQ(style, expected);

    // The webcam look is strict, unlike the records above: the mirrored flag is missing and the
    // whole read throws.
    EXPECT_THROW(read<WebcamLook>(R"({"isOn":true,"shape":"circle","size":0.2,"x":1,"y":1})"), Json::Error);
}

TEST(Records, ZoomSettingsDropOnlyTheBadEntries)
{
    FoundationKit::LogCapture log;
    // The text among the skipped times and the placed zoom without an end are removed one by one,
    // leaving their neighbours in order. Each kind of loss has its own log message.
    const ZoomStyle zoom = read<ZoomStyle>(R"({"isOn":false,"scale":2,"skipped":[1.5,"x",4],
        "placed":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","start":1,"end":2},
                  {"id":"5F1D2A4B-0000-4000-8000-000000000001","start":3},
                  {"id":"5F1D2A4B-0000-4000-8000-000000000002","start":5,"end":7,"scale":3,"x":0.1,"y":0.2}]})");
    EXPECT_FALSE(zoom.isOn);
    EXPECT_EQ(zoom.scale, 2);
    EXPECT_EQ(zoom.skipped, (std::vector<double>{1.5, 4}));
    ASSERT_EQ(zoom.placed.size(), 2u);
    EXPECT_EQ(zoom.placed[0].start, 1);
    EXPECT_FALSE(zoom.placed[0].scale);
    EXPECT_FALSE(zoom.placed[0].x);
    EXPECT_FALSE(zoom.placed[0].y);
    EXPECT_EQ(zoom.placed[1].scale, 3);
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.take", "placed zoom"));
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.take", "skipped zoom time"));

    const Json::Value written = zoom.placed[0].toJson();
    // Id, start and end are what remains for a zoom without scale or aim.
    EXPECT_EQ(written.size(), 3u) << "absent scale and aim are not written";

    const ZoomStyle notLists = read<ZoomStyle>(R"({"skipped":3,"placed":{}})");
    // A number or an object where a list belongs counts as no entries, and the style equals its
    // default.
    EXPECT_EQ(notLists, ZoomStyle{});
}
