/*
 * Checks the path from an edited recording to what the aim panel shows. ZoomAimPartMapper reduces
 * a recording to a ZoomAimPart, a map of placed zooms by id with the picture's shape and whether
 * there is a pointer. The part then answers which selection can be aimed, and
 * ZoomAimViewModelMapper joins it with the selection, the area's size and a still into the view
 * model. Everything here is plain values, so no store or clock is involved.
 */
#include <EditorFeature/UI/Zooms/ZoomAimPart.h>
#include <EditorFeature/UI/Zooms/ZoomAimViewModel.h>

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;

namespace zoom_aim_part_tests {

const Uuid aimSpot{{0xD1}};
const Uuid aimFollows{{0xD2}};

// A 1920 × 1080 source with a zoom on a spot (own level 2.5) and one following the cursor (the track's 2).
EditedRecording aimRecording()
{
    // Starts from the preview recording and sets the fields the expectations rest on.
    EditedRecording recording = EditedRecording::preview();
    recording.hasPointer = true;
    // The source size differs from its pixel size, which lets the mapper test show that the shape
    // is taken from the pixels.
    recording.source.width = 960;
    recording.source.height = 540;
    recording.source.pixelWidth = 1920;
    recording.source.pixelHeight = 1080;
    recording.zoom.level = 2;
    // The values are the id, start, end, own level, focus and room. The second zoom has neither a
    // level nor a focus: it takes the track's level and follows the cursor.
    recording.zoom.placed = {{aimSpot, 2, 4, 2.5, FoundationKit::Point{0.25, 0.75}, {0, 6}},
                             {aimFollows, 6, 8, std::nullopt, std::nullopt, {4, 10}}};
    return recording;
}

} // namespace zoom_aim_part_tests

using namespace zoom_aim_part_tests;

TEST(ZoomAimPartMapperTest, MapsEachPlacedZoomByIdWithTheLevelFallingBack)
{
    EditedRecording recording = aimRecording();
    const ZoomAimPart part = ZoomAimPartMapper{}.map(recording);
    EXPECT_EQ(part.shape, (FoundationKit::Size{1920, 1080}));
    EXPECT_TRUE(part.hasPointer);
    ASSERT_EQ(part.placed.size(), 2u);
    EXPECT_EQ(part.placed.at(aimSpot), (AimPart{2, 4, 2.5, FoundationKit::Point{0.25, 0.75}}));
    EXPECT_EQ(part.placed.at(aimFollows), (AimPart{6, 8, 2, std::nullopt}));

    // Only the zooms without a level of their own follow the track's.
    recording.zoom.level = 3;
    // With the track's level raised from 2 to 3, the spot zoom keeps its 2.5 and the following one
    // goes to 3.
    const ZoomAimPart steeper = ZoomAimPartMapper{}.map(recording);
    EXPECT_EQ(steeper.placed.at(aimSpot).level, 2.5);
    EXPECT_EQ(steeper.placed.at(aimFollows).level, 3);

    // What the part does not carry leaves it equal.
    EditedRecording other = aimRecording();
    other.name = "Other";
    // The room goes from 0...6 to 1...5, and the part still compares equal. A field added to the
    // part would have to be weighed against this check.
    other.zoom.placed[0].room = {1, 5};
    EXPECT_EQ(ZoomAimPartMapper{}.map(other), part);

    // An id read twice from take.json keeps its first zoom.
    EditedRecording repeated = aimRecording();
    // The second entry has other times, level and focus, so keeping it would show at once: the
    // expected zoom is still 2...4 at level 2.5.
    repeated.zoom.placed.push_back({aimSpot, 9, 9.5, 1.5, std::nullopt, {8, 10}});
    EXPECT_EQ(ZoomAimPartMapper{}.map(repeated).placed.at(aimSpot), part.placed.at(aimSpot));

    EditedRecording bare = aimRecording();
    bare.zoom.placed.clear();
    EXPECT_TRUE(ZoomAimPartMapper{}.map(bare).placed.empty());

    EXPECT_TRUE(ZoomAimPart::empty().placed.empty());
    EXPECT_FALSE(ZoomAimPart::empty().hasPointer);
    // Even the empty part has a shape with a usable ratio, 16 to 9, not a zero size.
    EXPECT_EQ(ZoomAimPart::empty().shape, (FoundationKit::Size{16, 9}));
}

// A selection can be aimed when it is a placed zoom, its id is in the part and that zoom has a
// focus. Failing one of these gives nullopt.
TEST(ZoomAimPartTest, AimableByTable)
{
    const ZoomAimPart part = ZoomAimPartMapper{}.map(aimRecording());
    struct Row {
        const char* name;
        ZoomAimPart part;
        std::optional<EditorSelection> selection;
        std::optional<AimableZoom> aimable;
    };
    // The clip row carries the same id as the spot zoom, so it shows that the kind of selection
    // counts and not just the id.
    const std::vector<Row> rows{
        {"nothing picked", part, std::nullopt, std::nullopt},
        {"a clip", part, EditorSelection::clip(aimSpot), std::nullopt},
        {"a click zoom", part, EditorSelection::zoom(ZoomStretchID::clicks(2)), std::nullopt},
        {"a removed id", part, EditorSelection::zoom(ZoomStretchID::placed(Uuid{{0xEE}})), std::nullopt},
        {"following the cursor", part, EditorSelection::zoom(ZoomStretchID::placed(aimFollows)), std::nullopt},
        {"on a spot", part, EditorSelection::zoom(ZoomStretchID::placed(aimSpot)), AimableZoom{aimSpot, 2, 4}},
        {"the empty part", ZoomAimPart::empty(), EditorSelection::zoom(ZoomStretchID::placed(aimSpot)), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.part.aimable(row.selection), row.aimable);
    }
}

// The modes depend on the pointer, the aim on the zoom's focus, and the choose button appears when
// both are missing: with no cursor to follow and no spot yet, the user first has to pick one.
TEST(ZoomAimViewModelMapperTest, ModesByPointerAndFocus)
{
    const std::string dragNote = "Drag the frame to the part of the screen this zoom should show.";
    // The first flag is the mode's value, true for a spot, and the second marks the mode in force.
    // Between the two lists just the second flags change.
    const std::vector<ZoomModeViewModel> following{{"Follows the cursor", false, true}, {"Stays on a spot", true, false}};
    const std::vector<ZoomModeViewModel> onSpot{{"Follows the cursor", false, false}, {"Stays on a spot", true, true}};
    struct Row {
        const char* name;
        bool hasPointer;
        Uuid zoom;
        std::optional<std::vector<ZoomModeViewModel>> modes;
        bool hasAim;
        std::optional<std::string> note;
        bool chooses;
    };
    const std::vector<Row> rows{
        {"pointer, following", true, aimFollows, following, false,
         "The picture moves with the cursor while it is zoomed in.", false},
        {"pointer, on a spot", true, aimSpot, onSpot, true, dragNote, false},
        {"no pointer, no spot yet", false, aimFollows, std::nullopt, false, std::nullopt, true},
        {"no pointer, on a spot", false, aimSpot, std::nullopt, true, dragNote, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditedRecording recording = aimRecording();
        // Set before the mapping, because the view model learns of the pointer through the part.
        recording.hasPointer = row.hasPointer;
        const ZoomAimViewModel model = ZoomAimViewModelMapper{}.map(
            {ZoomAimPartMapper{}.map(recording), EditorSelection::zoom(ZoomStretchID::placed(row.zoom)), {320, 180}, std::nullopt});
        EXPECT_EQ(model.zoom, row.zoom);
        EXPECT_EQ(model.modeTitle, "What it looks at");
        EXPECT_EQ(model.modes, row.modes);
        EXPECT_EQ(model.aim.has_value(), row.hasAim);
        EXPECT_EQ(model.note, row.note);
        // The row holds a flag, and the two texts are spelled once here; without the flag the
        // whole button has to be absent.
        EXPECT_EQ(model.choose, row.chooses ? std::optional(ZoomChooseViewModel{"Choose what it shows",
                                                  "Says which part of the picture this zoom closes in on"})
                                            : std::nullopt);
    }
    const ZoomAimPart part = ZoomAimPartMapper{}.map(aimRecording());
    // Nothing picked, a clip, a click zoom and an id missing from the part each give the whole
    // empty model, not a model with some fields blank.
    for (const auto& selection : {std::optional<EditorSelection>{}, std::optional(EditorSelection::clip(aimSpot)),
                                  std::optional(EditorSelection::zoom(ZoomStretchID::clicks(2))),
                                  std::optional(EditorSelection::zoom(ZoomStretchID::placed(Uuid{{0xEE}})))})
        EXPECT_EQ(ZoomAimViewModelMapper{}.map({part, selection, {320, 180}, std::nullopt}), ZoomAimViewModel::empty());
}

// The frame is the area divided by the level, centred on the focus. In the first row 320 × 180 at
// level 2 gives 160 × 90; the focus (0.25, 0.5) lies at (80, 90), so the corner is (0, 45).
TEST(ZoomAimViewModelMapperTest, TheFrameByTable)
{
    const Picture still{std::make_shared<const QImage>(4, 4, QImage::Format_RGB32)};
    struct Row {
        const char* name;
        double level;
        FoundationKit::Point focus;
        FoundationKit::Size shape;
        FoundationKit::Size area;
        FoundationKit::Rect frame;
        double aspect;
    };
    // Near an edge the frame may leave the area: focus (0, 1) lies at (0, 180), which puts the
    // corner at (-80, 135). The zero shape changes the aspect to 1 and leaves the frame alone,
    // since the frame is counted from the area.
    const std::vector<Row> rows{
        {"the worked example", 2, {0.25, 0.5}, {1920, 1080}, {320, 180}, {0, 45, 160, 90}, 1920.0 / 1080.0},
        {"level 1 covers the area at the middle", 1, {0.5, 0.5}, {1920, 1080}, {320, 180}, {0, 0, 320, 180}, 1920.0 / 1080.0},
        {"a level below 1 counts as 1", 0.5, {0.5, 0.5}, {1920, 1080}, {320, 180}, {0, 0, 320, 180}, 1920.0 / 1080.0},
        {"not clamped near an edge", 2, {0, 1}, {1920, 1080}, {320, 180}, {-80, 135, 160, 90}, 1920.0 / 1080.0},
        {"a zero shape is square", 2, {0.5, 0.5}, {0, 0}, {320, 180}, {80, 45, 160, 90}, 1},
        {"a zero area", 2, {0.75, 0.25}, {1920, 1080}, {0, 0}, {0, 0, 0, 0}, 1920.0 / 1080.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZoomAimPart part;
        part.shape = row.shape;
        // The part is built by hand, which lets a row give a zero shape or a level below 1 without
        // a recording behind it.
        part.placed[aimSpot] = AimPart{2, 4, row.level, row.focus};
        const ZoomAimViewModel model =
            ZoomAimViewModelMapper{}.map({part, EditorSelection::zoom(ZoomStretchID::placed(aimSpot)), row.area, still});
        // Stops the test when there is no aim, because the lines below read through the optional.
        ASSERT_TRUE(model.aim);
        EXPECT_EQ(model.aim->frame, row.frame);
        EXPECT_DOUBLE_EQ(model.aim->aspect, row.aspect);
        EXPECT_EQ(model.aim->picture, still);
        EXPECT_EQ(model.aim->help, "Drag to choose what this zoom shows");
    }
}
