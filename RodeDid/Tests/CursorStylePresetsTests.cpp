/*
 * Pins the preset cursor styles, their text forms and the tint colours to exact values. The first
 * test takes every preset through style() and compares the results both with fixed expectations
 * and with one another. The second sends presets and tints through toString and enumFromString and
 * expects to get them back, and the third checks the fill from rgb and the outline from edge. The
 * loops run over allCases, so an enumerator that joins that list is held to the same rules.
 */
#include <RodeDid/CursorStylePresets.h>

#include <gtest/gtest.h>

#include <string>

using namespace RodeDid;
using Preset = CursorStyle::Preset;
using Tint = CursorStyle::Tint;

TEST(CursorPresets, EachPresetGivesItsOwnStyle)
{
    // Turning visibility back on must give exactly a default CursorStyle, so the hidden preset may
    // not change any other compared field.
    CursorStyle hidden = style(Preset::hidden);
    EXPECT_FALSE(hidden.isVisible);
    hidden.isVisible = true;
    EXPECT_EQ(hidden, CursorStyle());

    for (Preset a : allCases<Preset>) {
        const CursorStyle s = style(a);
        EXPECT_FALSE(s.imagePath) << toString(a);
        EXPECT_FALSE(s.imageCentred) << toString(a);
        EXPECT_TRUE(s.shrinksOnPress) << toString(a);
        EXPECT_EQ(s.shape == CursorStyle::Shape::system, a == Preset::clean) << toString(a);
        EXPECT_EQ(s.trail, a == Preset::focus) << toString(a);
        EXPECT_EQ(s.tint != Tint::ink, a == Preset::focus) << toString(a);
        for (Preset b : allCases<Preset>) {
            if (a != b) EXPECT_NE(s, style(b)) << toString(a) << " " << toString(b);
        }
    }
    const CursorStyle focus = style(Preset::focus);
    EXPECT_EQ(focus.shape, CursorStyle::Shape::ring);
    EXPECT_EQ(focus.size, 1.9);
    EXPECT_EQ(focus.smoothing, 0.65);
    const CursorStyle minimal = style(Preset::minimal);
    EXPECT_EQ(minimal.click, CursorStyle::ClickEffect::pulse);
    EXPECT_TRUE(minimal.hidesWhenIdle);
    EXPECT_EQ(minimal.smoothing, 0.55);
    EXPECT_EQ(style(Preset::showcase).size, 1.8);
    EXPECT_EQ(style(Preset::clean).size, 1.5);

    CursorStyle pictured = style(Preset::showcase);
    pictured.imagePath = std::string("/pictures/pointer.png");
    EXPECT_NE(pictured, style(Preset::showcase));
}

TEST(CursorPresets, TextsReadBackAndUnknownTextsGiveNone)
{
    for (Preset p : allCases<Preset>) EXPECT_EQ(FoundationKit::enumFromString<Preset>(toString(p)), p);
    for (Tint t : allCases<Tint>) EXPECT_EQ(FoundationKit::enumFromString<Tint>(toString(t)), t);
    EXPECT_EQ(toString(Preset::showcase), "showcase");
    EXPECT_FALSE(FoundationKit::enumFromString<Preset>("Clean"));
    EXPECT_FALSE(FoundationKit::enumFromString<Tint>("red"));
}

TEST(CursorPresets, TintColoursAndOutlines)
{
    EXPECT_EQ(rgb(Tint::ink), (TintColour{0.98, 0.98, 0.98}));
    EXPECT_EQ(rgb(Tint::warm), (TintColour{1.0, 0.45, 0.3}));
    EXPECT_EQ(rgb(Tint::blue), (TintColour{0.36, 0.62, 1.0}));
    EXPECT_EQ(rgb(Tint::pink), (TintColour{0.98, 0.46, 0.74}));
    for (Tint t : allCases<Tint>) {
        // Ink and amber expect the near-black outline, all other tints a white one. A new tint
        // that needs a dark outline has to be added to this condition.
        const bool light = t == Tint::ink || t == Tint::amber;
        EXPECT_EQ(edge(t), light ? (TintColour{0.04, 0.04, 0.05}) : (TintColour{1, 1, 1})) << toString(t);
    }
}
