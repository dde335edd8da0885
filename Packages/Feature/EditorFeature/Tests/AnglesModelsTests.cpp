/*
 * Checks the two steps that turn an editor recording into what the angle tracks show.
 * AnglesPartMapper makes lanes with their numbers, texts and hints; further mappers turn that part
 * into track geometry in points, name rows and the options sheet. Most expected positions follow
 * from one layout, 10 s over 600 points starting at x 14, so a time t lies at 14 + 60 × t. The
 * stills tests also cover cutting, scaling and sharing of the pictures.
 */
#include "AnglesTestSupport.h"

#include <EditorFeature/UI/Angles/AngleNameViewModel.h>
#include <EditorFeature/UI/Angles/AngleTrackViewModel.h>
#include <EditorFeature/UI/Angles/AnglesPart.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace AnglesTests;
using FoundationKit::Rect;

namespace angles_models_tests {

const FoundationKit::Uuid piece1 = anglesId(1);
const FoundationKit::Uuid piece2 = anglesId(2);

// Three lanes that differ on purpose: the first has the only piece, the second is unmatched and
// starts 0.25 s early, and the third keeps the defaults. Tests on names and options rely on these
// differences.
AnglesPart threeAngles()
{
    AngleLane second = angleLane("side.mov", "Side");
    second.matched = false;
    second.offset = -0.25;
    return AnglesPartMapper().map(anglesRecording(
        {angleLane("left.mov", "Left", {{piece1, 2, 4}}), second, angleLane("top.mov", "Top")}));
}

// Goes through both mappers, so the tracks are laid out from a real part with its texts and hints.
// Strips are looked up by the lane's file name.
AngleTracksViewModel tracksOf(AngleLane lane, TrackFrame frame = anglesFrame(),
                              std::map<std::string, std::vector<StillViewModel>> strips = {})
{
    const AnglesPart part = AnglesPartMapper().map(anglesRecording({std::move(lane)}));
    return AngleTrackViewModelMapper().map({part, std::move(frame), std::move(strips), std::nullopt});
}

} // namespace angles_models_tests

using namespace angles_models_tests;

TEST(AnglesPart, ARecordingWithoutAnglesGivesAnEmptyPartAtItsFrameRate)
{
    const AnglesPart part = AnglesPartMapper().map(anglesRecording({}, 24));
    EXPECT_TRUE(part.lanes.empty());
    EXPECT_TRUE(part.files.empty());
    EXPECT_EQ(part.fps, 24);
    EXPECT_FALSE(part.anyPieces);
    // The empty part has a rate of its own, 60, whereas a recording without angles keeps the
    // recording's rate.
    EXPECT_EQ(AnglesPart::empty().fps, 60);
}

TEST(AnglesPart, LanesAreNumberedFromTwoAndCarryTheirTexts)
{
    const AnglesPart part = threeAngles();
    ASSERT_EQ(part.lanes.size(), 3u);
    EXPECT_EQ(part.files, (std::vector<std::string>{"left.mov", "side.mov", "top.mov"}));
    const std::vector<std::string> titles{"Video 2", "Video 3", "Video 4"};
    for (std::size_t i = 0; i < 3; ++i) {
        // Numbering starts at 2 because key 1 goes back to the recording's own video, so index 0
        // is Video 2.
        EXPECT_EQ(part.lanes[i].number, int(i) + 2);
        EXPECT_EQ(part.lanes[i].title, titles[i]);
    }
    const AngleLanePart& second = part.lanes[1];
    const AngleHint howTo{AngleHint::HowTo{
        "Move the playhead and press 3 to show this angle from there on · 1 goes back to the recording", 1}};
    EXPECT_EQ(second.hint, howTo);
    // A lane that already has a piece needs no instruction on how to make one.
    EXPECT_EQ(part.lanes[0].hint, AngleHint{AngleHint::None{}});
    EXPECT_EQ(second.settingsHelp, "Side: its sound could not be matched with the recording's. Click to line it up by hand.");
    EXPECT_EQ(second.visibilityHelp, "Hide Side track to reveal tracks underneath");
    EXPECT_NE(second.optionsNote.find("(press 3)"), std::string::npos);
    // Searching backwards from position 0 can match just at the start, so this checks the
    // beginning of the text.
    EXPECT_EQ(part.lanes[0].nameHelp.rfind("Left: another camera's video of the same moment.", 0), 0u);
    EXPECT_EQ(part.lanes[2].pieceHelp,
              "Topmost visible video track wins. Drag to move horizontally, drag ends to trim, press C to split at the "
              "playhead, Delete to reveal the track underneath.");
    EXPECT_EQ(part.lanes[0].pieces, (std::vector<AnglePiecePart>{{piece1, 2, 4}}));
    EXPECT_TRUE(part.anyPieces);
}

TEST(AnglesPart, WhereTheAngleStartsReadsInHundredths)
{
    // Offsets under about half a thousandth count as no offset: 0.0004 does, -0.0005 does not. The
    // number is shown without its sign, and the words before or after tell the direction, even
    // where it reads 0.00.
    const struct {
        double offset;
        const char* text;
    } cases[] = {
        {0.0004, "With the recording"},          {0.004, "0.00 s after the recording"},
        {0, "With the recording"},               {-0.0005, "0.00 s before the recording"},
        {1.5, "1.50 s after the recording"},     {-0.25, "0.25 s before the recording"},
    };
    for (const auto& c : cases) {
        AngleLane lane = angleLane("a.mov", "A");
        lane.offset = c.offset;
        EXPECT_EQ(AnglesPartMapper().map(anglesRecording({lane})).lanes[0].startedText, c.text) << c.offset;
    }
}

TEST(AnglesPart, HintsFollowReachesAndPieces)
{
    AngleLane outside = angleLane("out.mov", "Out", {{piece1, 2, 3}});
    // With no reach left the warning is shown even though this lane has a piece, so the missing
    // overlap counts before the pieces do.
    outside.reaches.clear();
    AngleLane hidden = angleLane("hidden.mov", "Hidden", {{piece2, 5, 6}});
    hidden.isHidden = true;
    const AnglesPart part = AnglesPartMapper().map(anglesRecording({outside, angleLane("none.mov", "None"), hidden}));
    EXPECT_EQ(part.lanes[0].hint, AngleHint{AngleHint::NoOverlap{"This angle does not overlap the recording where it is "
                                                                  "now. Line it up from the button at its left."}});
    EXPECT_TRUE(std::holds_alternative<AngleHint::HowTo>(part.lanes[1].hint.value));
    EXPECT_EQ(part.lanes[2].hint, AngleHint{AngleHint::None{}});
    EXPECT_EQ(part.lanes[2].visibilityHelp, "Show Hidden track again");

    // Only a hidden angle has pieces.
    const AnglesPart onlyHidden = AnglesPartMapper().map(anglesRecording({angleLane("none.mov", "None"), hidden}));
    // Hidden pieces count as well, since they are still there and come back when the angle is
    // shown again.
    EXPECT_TRUE(onlyHidden.anyPieces);
}

TEST(AngleTrackModels, StretchesPiecesAndHintsInPoints)
{
    AngleLane lane = angleLane("a.mov", "A", {{piece1, 2, 4}, {piece2, 6, 6.01}});
    const auto model = tracksOf(lane, anglesFrame(EditorSelection::angle(piece2)));
    ASSERT_EQ(model.tracks.size(), 1u);
    const AngleTrackViewModel& track = model.tracks[0];
    EXPECT_EQ(track.file, "a.mov");
    ASSERT_EQ(track.reaches.size(), 1u);
    // The lane reaches from 1 to 9 s, so x is 14 + 60 = 74 and the width is 8 × 60 = 480.
    EXPECT_EQ(track.reaches[0].rect, Rect(74, 5, 480, 34));
    ASSERT_EQ(track.shown.size(), 2u);
    // The piece from 2 to 4 s starts at 14 + 120 = 134 and is 2 × 60 = 120 wide.
    EXPECT_EQ(track.shown[0].rect, Rect(134, 5, 120, 34));
    // A stretch is 2 points at least, its hit box 6, both at the x of the start.
    EXPECT_EQ(track.shown[1].rect.x(), 374);
    // The piece lasts 0.01 s, which would be 0.6 points, so the minimum widths apply. The wider
    // hit box keeps such a piece clickable.
    EXPECT_EQ(track.shown[1].rect.width(), 2);
    EXPECT_EQ(track.pieces[1].x, 374);
    EXPECT_EQ(track.pieces[1].width, 6);
    EXPECT_FALSE(track.pieces[0].isPicked);
    EXPECT_TRUE(track.pieces[1].isPicked);
    EXPECT_EQ(track.pieces[0].help, AnglesPartMapper().map(anglesRecording({lane})).lanes[0].pieceHelp);
    EXPECT_FALSE(track.hint.has_value());
    EXPECT_FALSE(model.addingNote.has_value());
}

TEST(AngleTrackModels, ASelectionElsewherePicksNoPiece)
{
    const AngleLane lane = angleLane("a.mov", "A", {{piece1, 2, 4}});
    // The clip selection carries the same identifier as the piece, so the kind of selection must
    // match too, not just the identifier.
    const std::optional<EditorSelection> others[] = {std::nullopt, EditorSelection::angle(piece2),
                                                     EditorSelection::clip(piece1), EditorSelection::piece(0)};
    for (const auto& selection : others) EXPECT_FALSE(tracksOf(lane, anglesFrame(selection)).tracks[0].pieces[0].isPicked);
}

TEST(AngleTrackModels, AFoldLaysAStretchAtTwoPoints)
{
    AngleLane lane = angleLane("a.mov", "A", {{piece1, 3, 4}});
    lane.reaches = {{2.5, 4.5}};
    // 2...5 s folded away: 7 laid seconds over 600 points.
    const auto model = tracksOf(lane, anglesFrame(std::nullopt, TimeScale(10, 628, 1, 0, {{2, 5}})));
    // The reach and the piece both lie inside the fold, so both fall on the point where it begins,
    // 2 s, at about 185.43. Their laid width is zero, which the minimum raises to 2 points.
    const double x = 14 + 2 * 600.0 / 7;
    EXPECT_EQ(model.tracks[0].reaches[0].rect, Rect(x, 5, 2, 34));
    EXPECT_EQ(model.tracks[0].shown[0].rect, Rect(x, 5, 2, 34));
    EXPECT_EQ(model.tracks[0].pieces[0].width, 6);
}

TEST(AngleTrackModels, HintsSitAtTheirReachOrInTheCorner)
{
    AngleLane howTo = angleLane("a.mov", "A");
    // The hint stands 8 points inside the reach, which starts at 74.
    EXPECT_EQ(tracksOf(howTo).tracks[0].hint->x, 74 + 8);
    EXPECT_EQ(tracksOf(howTo).tracks[0].hint->y, 12);
    EXPECT_FALSE(tracksOf(howTo).tracks[0].hint->isWarning);
    // Scrolled so that the reach starts left of the view.
    EXPECT_EQ(tracksOf(howTo, anglesFrame(std::nullopt, TimeScale(10, 628, 4, 500))).tracks[0].hint->x, 8);
    // Without a reach there is nothing to stand beside, so the warning takes a fixed place in the
    // corner.
    AngleLane outside = angleLane("b.mov", "B");
    outside.reaches.clear();
    const auto warning = *tracksOf(outside).tracks[0].hint;
    EXPECT_EQ(warning.x, 16);
    EXPECT_EQ(warning.y, 16);
    EXPECT_TRUE(warning.isWarning);
}

TEST(AngleTrackModels, TheAddingNoteNamesTheWork)
{
    const auto note = [](AngleWorkViewModel work) {
        return AngleTrackViewModelMapper().map({AnglesPart::empty(), anglesFrame(), {}, work}).addingNote;
    };
    EXPECT_EQ(note({"Side", true, 40}), "Bringing Side in 40%");
    // The percentage belongs to the bringing in and is left out of the text while the sound is
    // being matched.
    EXPECT_EQ(note({"Side", false, 40}), "Lining Side up with the recording by its sound…");
    EXPECT_EQ(AngleTrackViewModelMapper().map({AnglesPart::empty(), anglesFrame(), {}, std::nullopt}),
              AngleTracksViewModel::empty());
}

// The lane plays its own 0...8 s at recording 1...9 s: x = 74 + 60 × own time.
TEST(AngleTrackModels, StillsAreCutToTheirSpanAndCoverTheirSlot)
{
    const Picture wide = anglesPicture(1600, 900);
    struct Case {
        const char* name;
        double from, to;
        std::optional<Rect> slot;
    };
    // A still is cut to the lane's own 0...8 s before it is laid out. One from 7.5 to 9 keeps
    // 7.5...8, so it starts at 74 + 450 and is 0.5 × 60 = 30 wide. Those that merely touch the
    // span at 8 or at 0 have no length left and are dropped.
    const Case cases[] = {
        {"inside", 2, 2 + 20.0 / 60, Rect(194, 5, 20.0 / 60 * 60, 34)},
        {"begins before the span", -1, 1, Rect(74, 5, 60, 34)},
        {"ends after the span", 7.5, 9, Rect(74 + 450, 5, 30, 34)},
        {"beside the span", 8, 9, std::nullopt},
        {"before the span", -2, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto model = tracksOf(angleLane("a.mov", "A"), anglesFrame(), {{"a.mov", {{c.from, c.to, wide}}}});
        const auto& stills = model.tracks[0].reaches[0].stills;
        if (!c.slot) {
            EXPECT_TRUE(stills.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(stills.size(), 1u) << c.name;
        EXPECT_NEAR(stills[0].slot.x(), c.slot->x(), 1e-9) << c.name;
        EXPECT_NEAR(stills[0].slot.width(), c.slot->width(), 1e-9) << c.name;
        EXPECT_EQ(stills[0].slot.y(), 5) << c.name;
        EXPECT_EQ(stills[0].slot.height(), 34) << c.name;
    }
}

TEST(AngleTrackModels, APictureCoversItsSlotAtItsOwnAspect)
{
    const Picture wide = anglesPicture(1600, 900);
    const auto drawnIn = [&](double slotWidth) {
        // The still starts at own time 1, so its slot begins at 74 + 60 = 134, and dividing by 60
        // makes it slotWidth points wide.
        const auto model = tracksOf(angleLane("a.mov", "A"), anglesFrame(), {{"a.mov", {{1, 1 + slotWidth / 60, wide}}}});
        return model.tracks[0].reaches[0].stills.at(0).drawn;
    };
    const Rect narrow = drawnIn(20);
    // A slot of 20 by 34 is narrower than the picture's shape, so the height fits exactly and the
    // width spills over evenly on both sides.
    EXPECT_NEAR(narrow.width(), 34 * 16.0 / 9, 1e-9);
    EXPECT_NEAR(narrow.width(), 60.44, 0.005);
    EXPECT_NEAR(narrow.height(), 34, 1e-9);
    EXPECT_NEAR(narrow.midX(), 134 + 10, 1e-9);
    EXPECT_NEAR(narrow.y(), 5, 1e-9);
    const Rect broad = drawnIn(100);
    EXPECT_NEAR(broad.width(), 100, 1e-9);
    // At 100 points wide the height must be 100 × 9 / 16 = 56.25 to cover the slot. It stays
    // centred on the slot's middle, 5 + 17 = 22, so the top is 22 - 28.125 = -6.125.
    EXPECT_NEAR(broad.height(), 56.25, 1e-9);
    EXPECT_NEAR(broad.y(), -6.125, 1e-9);
    EXPECT_NEAR(broad.x(), 134, 1e-9);
}

TEST(AngleTrackModels, ThinFlatAndUnlaidStillsAreLeftOut)
{
    // One point a second, so widths are exact.
    const TrackFrame frame = anglesFrame(std::nullopt, TimeScale(10, 628, 1, 0, {}, 1.0));
    const auto count = [&](double from, double to, Picture picture, AngleLane lane = angleLane("a.mov", "A")) {
        const auto model = tracksOf(lane, frame, {{"a.mov", {{from, to, picture}}}});
        return model.tracks[0].reaches[0].stills.size();
    };
    const Picture picture = anglesPicture(16, 9);
    // A still half a point wide is left out, while 0.6 points is enough to be drawn.
    EXPECT_EQ(count(0, 0.5, picture), 0u);
    EXPECT_EQ(count(0, 0.6, picture), 1u);
    // A picture with no height has no usable aspect to scale by, and the next case has no image at
    // all.
    EXPECT_EQ(count(0, 2, anglesPicture(16, 0)), 0u);
    EXPECT_EQ(count(0, 2, Picture{}), 0u);
    // Spans tie the angle's own time to the recording's, so without them a still has no place even
    // though the reach is there.
    AngleLane noSpans = angleLane("a.mov", "A");
    noSpans.spans.clear();
    EXPECT_EQ(count(0, 2, picture, noSpans), 0u);
    // A lane without a strip.
    EXPECT_TRUE(tracksOf(angleLane("a.mov", "A"), frame, {{"b.mov", {{0, 2, picture}}}}).tracks[0].reaches[0].stills.empty());
}

// Pictures are told apart by their image object: two models with the same images are equal without looking at a
// pixel, and a copy of the same pixels is another picture.
TEST(AngleTrackModels, EqualModelsCompareWithoutReadingPixels)
{
    const Picture picture = anglesPicture(1600, 900);
    const std::map<std::string, std::vector<StillViewModel>> strips{{"a.mov", {{0, 1, picture}, {1, 2, picture}}}};
    const auto first = tracksOf(angleLane("a.mov", "A", {{piece1, 2, 4}}), anglesFrame(), strips);
    const auto second = tracksOf(angleLane("a.mov", "A", {{piece1, 2, 4}}), anglesFrame(), strips);
    EXPECT_EQ(first, second);
    // QImage's copy makes new pixel data, so this picture looks the same but is a different
    // object.
    const Picture samePixels{std::make_shared<QImage>(picture.image->copy())};
    const auto copied = tracksOf(angleLane("a.mov", "A", {{piece1, 2, 4}}), anglesFrame(),
                                 {{"a.mov", {{0, 1, samePixels}, {1, 2, picture}}}});
    EXPECT_NE(first, copied);
    // Every stretch of the lane, and every copy of the model, shares the one list: a lay-out copies no stills.
    EXPECT_EQ(first.tracks[0].reaches[0].stills, first.tracks[0].shown[0].stills);
    // The piece at 2...4 s shows own time 1...3, yet the still of own time 0...1 is in its list
    // too: a stretch carries the lane's whole list, not its own part of it.
    ASSERT_EQ(first.tracks[0].shown[0].stills.size(), 2u);
    const auto copy = first;
    // Addresses are compared here, because equal contents would also pass if the list had been
    // copied.
    for (const auto* stills : {&first.tracks[0].shown[0].stills, &copy.tracks[0].reaches[0].stills,
                               &copy.tracks[0].shown[0].stills})
        EXPECT_EQ(&stills->list(), &first.tracks[0].reaches[0].stills.list());
}

TEST(AngleNameModels, OneNamePerLaneAndTheSheetOfTheOneOpen)
{
    const AnglesPart part = threeAngles();
    EXPECT_TRUE(AngleNameViewModelMapper().map({AnglesPart::empty(), std::nullopt}).empty());
    // An open file is not enough for a sheet: a lane with that file must exist in the part.
    EXPECT_FALSE(AngleOptionsViewModelMapper().map({AnglesPart::empty(), "a.mov", std::nullopt}));

    const auto closed = AngleNameViewModelMapper().map({part, std::nullopt});
    for (const auto& name : closed) EXPECT_FALSE(name.isShowingOptions);
    EXPECT_FALSE(AngleOptionsViewModelMapper().map({part, std::nullopt, std::nullopt}));

    const auto names = AngleNameViewModelMapper().map({part, "side.mov"});
    ASSERT_EQ(names.size(), 3u);
    // The key label is the lane's number, 3 for the second lane. Its symbol warns because this
    // angle's sound was not matched.
    EXPECT_EQ(names[1], (AngleNameViewModel{"side.mov", "video", "Video 3", "3", false, "eye.fill",
                                            part.lanes[1].visibilityHelp, true, part.lanes[1].settingsHelp,
                                            part.lanes[1].nameHelp, true}));
    EXPECT_FALSE(names[0].isShowingOptions);
    EXPECT_FALSE(names[2].isShowingOptions);
    EXPECT_FALSE(names[0].settingsSymbolIsWarning);

    const auto options = AngleOptionsViewModelMapper().map({part, "side.mov", std::nullopt});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->file, "side.mov");
    EXPECT_EQ(options->title, "Video 3");
    EXPECT_EQ(options->name, "Side");
    EXPECT_EQ(options->note, part.lanes[1].optionsNote);
    EXPECT_TRUE(options->noteIsWarning);
    EXPECT_EQ(options->startsTitle, "Starts");
    EXPECT_EQ(options->startedText, "0.25 s before the recording");
    EXPECT_EQ(options->lineUpTitle, "Line up by sound again");
    EXPECT_TRUE(options->lineUpIsEnabled);
    // This angle has no piece itself; the one on the first lane is enough, since starting over
    // concerns the cuts of the whole part.
    EXPECT_TRUE(options->startOverIsEnabled);
    EXPECT_EQ(options->startOverTitle, "Start the cuts over");
    EXPECT_EQ(options->takeAwayTitle, "Take this angle away");
    EXPECT_EQ(options->takeAwayHelp, "The recording's own picture shows wherever this one did. Ctrl+Z brings the angle back.");
    EXPECT_FALSE(AngleOptionsViewModelMapper().map({part, "left.mov", std::nullopt})->noteIsWarning);

    // A file no lane has: no sheet, and no name shows one.
    EXPECT_FALSE(AngleOptionsViewModelMapper().map({part, "gone.mov", std::nullopt}));
    for (const auto& name : AngleNameViewModelMapper().map({part, "gone.mov"})) EXPECT_FALSE(name.isShowingOptions);
}

TEST(AngleNameModels, HiddenAnglesListeningAndNoPieces)
{
    AngleLane hidden = angleLane("a.mov", "A");
    hidden.isHidden = true;
    const AnglesPart part = AnglesPartMapper().map(anglesRecording({hidden}));
    const auto name = AngleNameViewModelMapper().map({part, std::nullopt})[0];
    EXPECT_TRUE(name.isHidden);
    EXPECT_EQ(name.visibilitySymbol, "eye.slash");
    EXPECT_EQ(name.keyLabel, "2");

    // The work is on another angle than the one whose sheet is open, and lining up is still
    // disabled, since one piece of angle work goes on at a time.
    const auto listening = AngleOptionsViewModelMapper().map({part, "a.mov", AngleWorkViewModel{"b.mov", false, 0}});
    EXPECT_EQ(listening->lineUpTitle, "Listening…");
    EXPECT_FALSE(listening->lineUpIsEnabled);
    // No lane has a piece, so there are no cuts to start over.
    EXPECT_FALSE(listening->startOverIsEnabled);
}

TEST(AngleNameModels, SixSlidesInOrder)
{
    const auto options = AngleOptionsViewModelMapper().map({threeAngles(), "top.mov", std::nullopt});
    // The steps run from the largest one back to the largest one forward, with the single frames
    // in the middle, and the order is part of the comparison.
    const std::vector<AngleSlideViewModel> slides{
        {"−1 s", AngleSlide::secondBack, "Start this angle earlier"},
        {"−0.1", AngleSlide::tenthBack, "Start this angle earlier"},
        {"−1 f", AngleSlide::frameBack, "Start this angle earlier"},
        {"+1 f", AngleSlide::frameOn, "Start this angle later"},
        {"+0.1", AngleSlide::tenthOn, "Start this angle later"},
        {"+1 s", AngleSlide::secondOn, "Start this angle later"},
    };
    EXPECT_EQ(options->slides, slides);
    // The title begins with the true minus sign, three bytes in UTF-8, and not with the one-byte
    // hyphen, which looks much the same in the source.
    EXPECT_EQ(options->slides[0].title.substr(0, 3), "\xE2\x88\x92");
}
