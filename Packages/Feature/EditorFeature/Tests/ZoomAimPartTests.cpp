#include <EditorFeature/UI/Zooms/ZoomAimPart.h>

#include <gtest/gtest.h>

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
    EditedRecording recording = EditedRecording::preview();
    recording.hasPointer = true;
    recording.source.width = 960;
    recording.source.height = 540;
    recording.source.pixelWidth = 1920;
    recording.source.pixelHeight = 1080;
    recording.zoom.level = 2;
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
    const ZoomAimPart steeper = ZoomAimPartMapper{}.map(recording);
    EXPECT_EQ(steeper.placed.at(aimSpot).level, 2.5);
    EXPECT_EQ(steeper.placed.at(aimFollows).level, 3);

    // What the part does not carry leaves it equal.
    EditedRecording other = aimRecording();
    other.name = "Other";
    other.zoom.placed[0].room = {1, 5};
    EXPECT_EQ(ZoomAimPartMapper{}.map(other), part);

    // An id read twice from take.json keeps its first zoom.
    EditedRecording repeated = aimRecording();
    repeated.zoom.placed.push_back({aimSpot, 9, 9.5, 1.5, std::nullopt, {8, 10}});
    EXPECT_EQ(ZoomAimPartMapper{}.map(repeated).placed.at(aimSpot), part.placed.at(aimSpot));

    EditedRecording bare = aimRecording();
    bare.zoom.placed.clear();
    EXPECT_TRUE(ZoomAimPartMapper{}.map(bare).placed.empty());

    EXPECT_TRUE(ZoomAimPart::empty().placed.empty());
    EXPECT_FALSE(ZoomAimPart::empty().hasPointer);
    EXPECT_EQ(ZoomAimPart::empty().shape, (FoundationKit::Size{16, 9}));
}

TEST(ZoomAimPartTest, AimableByTable)
{
    const ZoomAimPart part = ZoomAimPartMapper{}.map(aimRecording());
    struct Row {
        const char* name;
        ZoomAimPart part;
        std::optional<EditorSelection> selection;
        std::optional<AimableZoom> aimable;
    };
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
