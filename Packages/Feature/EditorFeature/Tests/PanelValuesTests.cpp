/*
 * Pins down the small value types behind the panel, the player and the camera: which tab is shown,
 * how enums read from text, and when two values count as equal. The tests call free functions and
 * compare aggregates directly, with no shared state between them.
 */
#include <EditorFeature/Domain/Model/CameraValues.h>
#include <EditorFeature/Domain/Model/PanelValues.h>

#include <gtest/gtest.h>

using namespace EditorFeature;
using FoundationKit::enumFromString;

TEST(PanelValues, TabShownForEveryWishAndRecording)
{
    using T = PanelTab;
    struct Case {
        T wanted;
        bool pointer, camera;
        T shown;
    };
    // A wished tab is kept while its source exists. Without a camera the camera tab falls back to
    // cursor, and without a pointer as well it goes on to zoom, which needs neither source.
    const Case cases[] = {
        {T::cursor, true, true, T::cursor},     {T::cursor, true, false, T::cursor},
        {T::cursor, false, true, T::zoom},      {T::cursor, false, false, T::zoom},
        {T::camera, true, true, T::camera},     {T::camera, true, false, T::cursor},
        {T::camera, false, true, T::camera},    {T::camera, false, false, T::zoom},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showingTab(c.wanted, c.pointer, c.camera), c.shown)
            << toString(c.wanted) << " pointer " << c.pointer << " camera " << c.camera;
    }
    // The other three tabs need no source, so the wish is always granted. The list of tabs stays
    // complete in all four combinations, even where the wish for one of them would be turned down.
    for (bool pointer : {false, true}) {
        for (bool camera : {false, true}) {
            for (T always : {T::zoom, T::backdrop, T::audio}) EXPECT_EQ(showingTab(always, pointer, camera), always);
            EXPECT_EQ(panelTabs(pointer, camera),
                      (std::vector<T>{T::cursor, T::zoom, T::backdrop, T::audio, T::camera}));
        }
    }
}

TEST(PanelValues, RawValuesAreExact)
{
    EXPECT_EQ(enumFromString<PanelTab>("cursor"), PanelTab::cursor);
    EXPECT_EQ(enumFromString<PanelTab>("Cursor"), std::nullopt);
    EXPECT_EQ(enumFromString<PanelTab>(""), std::nullopt);
    // Round trip through text for every case, so a newly added tab is covered without touching
    // this test.
    for (PanelTab tab : RodeDid::allCases<PanelTab>) EXPECT_EQ(enumFromString<PanelTab>(toString(tab)), tab);

    using K = EditorCameraDevice::Kind;
    EXPECT_EQ(enumFromString<K>("continuity"), K::continuity);
    EXPECT_EQ(enumFromString<K>("Continuity"), std::nullopt);
    EXPECT_EQ(enumFromString<K>(""), std::nullopt);
    EXPECT_EQ(toString(K::builtIn), "builtIn");
    EXPECT_EQ(toString(K::external), "external");
}

TEST(PanelValues, PicturesAreEqualOnlyForOneImage)
{
    // The copy has the same pixels in a buffer of its own. Equality goes by which image is held,
    // not by its content, so an identical copy still counts as a different picture, also inside a
    // still.
    auto image = std::make_shared<const QImage>(4, 4, QImage::Format_ARGB32);
    auto copy = std::make_shared<const QImage>(image->copy());
    EXPECT_EQ(Picture{image}, Picture{image});
    EXPECT_NE(Picture{image}, Picture{copy});
    EXPECT_EQ((PlayerStill{0, 1, {image}}), (PlayerStill{0, 1, {image}}));
    EXPECT_NE((PlayerStill{0, 1, {image}}), (PlayerStill{0, 1, {copy}}));
}

TEST(PanelValues, PlayerValues)
{
    EXPECT_NE((PlayerStanding{3, true}), (PlayerStanding{3, false}));
    // A default view is centred, at 0.5 in both directions, with a zoom of 1.
    EXPECT_EQ(PlayerView{}, (PlayerView{{0.5, 0.5}, 1}));
    PlayerPictures a;
    a.waveforms[OwnSoundKind::microphone] = {0.1f, 0.2f};
    PlayerPictures b = a;
    EXPECT_EQ(a, b);
    // Copying the pictures copies the samples too, so changing one sample of b leaves a as it was
    // and makes the two unequal. Unlike images, waveforms are compared by content.
    b.waveforms[OwnSoundKind::microphone][1] = 0.3f;
    EXPECT_NE(a, b);
}

TEST(CameraValues, DevicesClipsAndTargets)
{
    using K = EditorCameraDevice::Kind;
    // Same camera, but a renamed one is a new value for the list.
    EXPECT_NE((EditorCameraDevice{"usb-1", "Desk", K::external}), (EditorCameraDevice{"usb-1", "Desk 2", K::external}));
    EXPECT_EQ((EditorCameraDevice{"usb-1", "Desk", K::external}), (EditorCameraDevice{"usb-1", "Desk", K::external}));

    RecordedCameraClip clip{"/tmp/vantrel-edcam-1.mov", 4, 1280, 720, 2, "/tmp/vantrel-edmic-1.m4a", 4};
    RecordedCameraClip without = clip;
    // The voiceover's length is optional, and leaving it out makes a different clip even though
    // the voiceover's path is still there.
    without.voiceoverDuration.reset();
    EXPECT_NE(clip, without);
    EXPECT_EQ(clip, (RecordedCameraClip{"/tmp/vantrel-edcam-1.mov", 4, 1280, 720, 2, "/tmp/vantrel-edmic-1.m4a", 4}));

    // Both the number and the order of the targets are fixed here, overlay first.
    const auto targets = RodeDid::allCases<CameraCaptureTarget>;
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], CameraCaptureTarget::overlay);
    EXPECT_EQ(targets[1], CameraCaptureTarget::videoTrack);
}
