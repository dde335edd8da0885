/*
 * Checks two mapping steps for the zooms track: ZoomsPartMapper digests a recording into a
 * ZoomsPart, and ZoomsTrackViewModelMapper turns a part and a TrackFrame into positioned blocks,
 * or into a note when there are none. The helpers build parts and frames by hand, so the block
 * tests don't depend on the first mapper. Positions and widths are compared for exact equality,
 * which works because times and scales are chosen to be exact in binary.
 */
#include <EditorFeature/UI/Zooms/ZoomsPart.h>
#include <EditorFeature/UI/Zooms/ZoomsTrackViewModel.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;

namespace zooms_track_model_tests {

// Also stands in as a clip's id in the block table, where selecting that clip must leave the zoom
// block unpicked.
const Uuid placedA{{0xA1}};
const Uuid placedB{{0xB2}};

// 128 s on tracks 1,052 points wide: 1,024 usable points, 8 points a second, so every x is exact.
TrackFrame frameOf(double offset = 0, std::optional<EditorSelection> selection = std::nullopt, double width = 1052,
                   double magnified = 1)
{
    // The 28 points that aren't usable are the margins, 14 at each end, so time zero sits at x =
    // 14 when offset is 0. Doubling magnified doubles the points per second.
    TrackFrameInput input;
    input.magnified = magnified;
    input.reel = ReelMap{{{0, 128}}};
    input.duration = 128;
    input.width = width;
    input.offset = offset;
    input.selection = std::move(selection);
    return TrackFrameMapper().map(input);
}

// The start doubles as the stretch's identity, so EditorSelection::zoom(ZoomStretchID::clicks(20))
// picks the stretch built with start 20. The back is its end time and may lie before the start,
// which the inverted rows rely on.
ZoomStretchPart clickStretch(double start, double back, bool isOff = false)
{
    return {ZoomStretchID::clicks(start), start, back, isOff, std::nullopt};
}

// The id goes in twice, as the stretch's identity and as its link to a placed zoom. The stretch
// draws as a placed block only if the part also holds a placedZoom with the same id.
ZoomStretchPart placedStretch(Uuid id, double start, double back)
{
    return {ZoomStretchID::placed(id), start, back, false, id};
}

// The last pair spans the whole 128 seconds of frameOf.
PlacedZoomPart placedZoom(Uuid id, double start, double end, double level = 2)
{
    return {id, start, end, level, zoomLevelText(level), {0, 128}};
}

// The clicks, hasPointer and firstPlaced fields keep their defaults here, so expectations about
// them belong in the ZoomsPartMapper test. The level is fixed at 2, which is why click labels in
// the table read 2.0.
ZoomsPart partOf(std::vector<ZoomStretchPart> stretches, std::vector<PlacedZoomPart> placed = {}, bool isOn = true)
{
    ZoomsPart part;
    part.isOn = isOn;
    part.level = 2;
    part.levelText = zoomLevelText(2);
    part.stretches = std::move(stretches);
    part.placed = std::move(placed);
    return part;
}

} // namespace zooms_track_model_tests

using namespace zooms_track_model_tests;

TEST(ZoomsPartMapperTest, DigestsTheTrackWithLevelsFallingBackToTheTrack)
{
    EditedRecording recording = EditedRecording::preview();
    recording.hasPointer = true;
    // Off for the track while the first stretch is on, so that folding one switch into the other
    // would show.
    recording.zoom.isOn = false;
    recording.zoom.level = 2;
    recording.zoom.stretches = {{ZoomStretchID::clicks(1), 1, 3, false, std::nullopt},
                                {ZoomStretchID::clicks(4), 4, 6, true, std::nullopt},
                                {ZoomStretchID::placed(placedA), 7, 9, false, placedA},
                                {ZoomStretchID::placed(placedB), 10, 12, false, placedB}};
    // The first zoom has no level of its own and must take the track's 2; the second keeps its own
    // 2.5.
    recording.zoom.placed = {{placedA, 7, 9, std::nullopt, std::nullopt, {6, 10}},
                             {placedB, 10, 12, 2.5, std::nullopt, {9, 20}}};

    const ZoomsPart part = ZoomsPartMapper{}.map(recording);
    EXPECT_FALSE(part.isOn);
    EXPECT_EQ(part.levelText, "2.0\u00D7");
    ASSERT_EQ(part.stretches.size(), 4u);
    // The track's switch is not folded into a stretch's own.
    EXPECT_FALSE(part.stretches[0].isOff);
    EXPECT_TRUE(part.stretches[1].isOff);
    // Switched off or not, click stretches count; placed ones never do.
    EXPECT_EQ(part.clicks, 2);
    EXPECT_TRUE(part.hasPointer);
    ASSERT_EQ(part.placed.size(), 2u);
    EXPECT_EQ(part.placed[0], (PlacedZoomPart{placedA, 7, 9, 2, "2.0\u00D7", {6, 10}}));
    EXPECT_EQ(part.placed[1].level, 2.5);
    EXPECT_EQ(part.placed[1].levelText, "2.5\u00D7");
    EXPECT_EQ(part.firstPlaced, placedA);
    // Mapping the same recording again must give an equal part.
    EXPECT_EQ(ZoomsPartMapper{}.map(recording), part);

    recording.zoom.stretches.clear();
    recording.zoom.placed.clear();
    // 1.25 is exact in binary, so rounding to one decimal is a true tie; it goes to the even digit
    // and gives 1.2, where rounding half up would give 1.3.
    recording.zoom.level = 1.25;
    const ZoomsPart bare = ZoomsPartMapper{}.map(recording);
    EXPECT_TRUE(bare.stretches.empty());
    EXPECT_TRUE(bare.placed.empty());
    EXPECT_EQ(bare.clicks, 0);
    EXPECT_EQ(bare.firstPlaced, std::nullopt);
    // printf rounding of the binary value.
    EXPECT_EQ(bare.levelText, "1.2\u00D7");
}

TEST(ZoomsTrackViewModelMapperTest, BlocksByTable)
{
    using Click = ClickZoomBlockViewModel;
    using Own = PlacedZoomBlockViewModel;
    const std::string onHelp = "The picture zooms in on your clicks here. Click to change it.";
    const std::string offHelp = "A zoom on your clicks, switched off. Click to change it.";
    const std::string ownHelp = "A zoom you placed. Drag it to move it, its ends to make it longer or shorter.";
    const std::string clicks = "Clicks \u00B7 2.0\u00D7";
    struct Row {
        const char* name;
        ZoomsPart part;
        TrackFrame frame;
        // In order: id, x, width, off, picked, label, label centre, help. The label centre counts
        // from the block's left edge and is normally half the width, but the label is held inside
        // the row: a block at -86, 192 wide, has its centre at 10, so the label moves to 52, which
        // is 138 from the edge. At the right end the bound is 1052 - 52 = 1000, hence 1000 - 1014
        // = -14.
        std::vector<Click> clickBlocks;
        // In order: id, x, width, picked, label, help. There is no off flag and no label position.
        std::vector<Own> placedBlocks;
    };
    // x(t) = 14 + 8 t - offset.
    const std::vector<Row> rows{
        {"86 points: no label", partOf({clickStretch(10, 20.75)}), frameOf(),
         {{ZoomStretchID::clicks(10), 94, 86, false, false, std::nullopt, 43, onHelp}}, {}},
        {"86.5 points: labelled at its centre", partOf({clickStretch(10, 20.8125)}), frameOf(),
         {{ZoomStretchID::clicks(10), 94, 86.5, false, false, clicks, 43.25, onHelp}}, {}},
        {"inverted stretch: 8 points at the start", partOf({clickStretch(10, 9)}), frameOf(),
         {{ZoomStretchID::clicks(10), 94, 8, false, false, std::nullopt, 4, onHelp}}, {}},
        {"track switched off: every click block off", partOf({clickStretch(10, 30)}, {}, false), frameOf(),
         {{ZoomStretchID::clicks(10), 94, 160, true, false, "Clicks \u00B7 off", 80, offHelp}}, {}},
        {"a stretch switched off by itself", partOf({clickStretch(10, 30, true)}), frameOf(),
         {{ZoomStretchID::clicks(10), 94, 160, true, false, "Clicks \u00B7 off", 80, offHelp}}, {}},
        // Magnified twice: 16 points a second.
        {"label held 52 points from the left end", partOf({clickStretch(0, 12)}), frameOf(100, {}, 1052, 2),
         {{ZoomStretchID::clicks(0), -86, 192, false, false, clicks, 138, onHelp}}, {}},
        {"label held 52 points from the right end", partOf({clickStretch(100, 128)}), frameOf(600, {}, 1052, 2),
         {{ZoomStretchID::clicks(100), 1014, 448, false, false, clicks, -14, onHelp}}, {}},
        {"placed 52 points: no label", partOf({placedStretch(placedA, 10, 16.5)}, {placedZoom(placedA, 10, 16.5)}),
         frameOf(), {}, {{placedA, 94, 52, false, std::nullopt, ownHelp}}},
        {"placed 52.5 points, picked", partOf({placedStretch(placedA, 10, 16.5625)}, {placedZoom(placedA, 10, 16.5625, 2.5)}),
         frameOf(0, EditorSelection::zoom(ZoomStretchID::placed(placedA))), {},
         {{placedA, 94, 52.5, true, "2.5\u00D7", ownHelp}}},
        {"placed inverted: 14 points", partOf({placedStretch(placedA, 10, 9)}, {placedZoom(placedA, 10, 9)}), frameOf(),
         {}, {{placedA, 94, 14, false, std::nullopt, ownHelp}}},
        {"a placed id without its zoom draws as a click block", partOf({placedStretch(placedB, 10, 30)}), frameOf(),
         {{ZoomStretchID::placed(placedB), 94, 160, false, false, clicks, 80, onHelp}}, {}},
        {"only the picked stretch is picked; a clip picks nothing",
         partOf({clickStretch(10, 11), clickStretch(20, 21)}), frameOf(0, EditorSelection::zoom(ZoomStretchID::clicks(20))),
         {{ZoomStretchID::clicks(10), 94, 8, false, false, std::nullopt, 4, onHelp},
          {ZoomStretchID::clicks(20), 174, 8, false, true, std::nullopt, 4, onHelp}},
         {}},
        {"a clip picked", partOf({clickStretch(10, 11)}), frameOf(0, EditorSelection::clip(placedA)),
         {{ZoomStretchID::clicks(10), 94, 8, false, false, std::nullopt, 4, onHelp}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ZoomsTrackViewModel track = ZoomsTrackViewModelMapper{}.map({row.part, row.frame});
        EXPECT_EQ(track.clickBlocks, row.clickBlocks);
        EXPECT_EQ(track.placedBlocks, row.placedBlocks);
        // Each row has at least one stretch, so the note must stay away even where the blocks are
        // off.
        EXPECT_EQ(track.emptyNote, std::nullopt);
    }
}

TEST(ZoomsTrackViewModelMapperTest, EmptyTrackShowsTheNoteAtTimeZero)
{
    for (const double offset : {0.0, 40.0}) {
        const ZoomsTrackViewModel track = ZoomsTrackViewModelMapper{}.map({partOf({}), frameOf(offset, {}, 1052, 2)});
        EXPECT_EQ(track.emptyNote, "No zooms yet. Press + to add one where the playhead is.");
        // The note starts 2 points right of time zero, which is at 14 - offset, so it scrolls with
        // the track: an offset of 40 puts it at -24.
        EXPECT_EQ(track.emptyNoteX, 16 - offset);
        EXPECT_TRUE(track.clickBlocks.empty());
        EXPECT_TRUE(track.placedBlocks.empty());
    }
    // A row narrower than 104 points: the left bound wins.
    const ZoomsTrackViewModel narrow = ZoomsTrackViewModelMapper{}.map({partOf({clickStretch(0, 128)}), frameOf(0, {}, 90)});
    ASSERT_EQ(narrow.clickBlocks.size(), 1u);
    // At 90 points wide the bounds cross, 52 on the left and 90 - 52 = 38 on the right. The sum
    // turns the label's place in the block into its place in the row.
    EXPECT_EQ(narrow.clickBlocks[0].x + narrow.clickBlocks[0].labelX, 52);
}
