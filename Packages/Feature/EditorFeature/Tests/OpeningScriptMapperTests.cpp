/*
 * Checks how a parsed launch script becomes the editor's opening state, comparing whole values so
 * that an extra or missing word fails. A script goes through one static mapping call, and the
 * result is compared with a hand-built expectation. Empty scripts and carries with unknown kinds
 * are covered too.
 */
#include <EditorFeature/Data/Mapper/OpeningScriptMapper.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using EditorFeatureInterface::EditorScripted;
using EditorFeatureInterface::EditorScriptedCarry;

TEST(OpeningScriptMapper, CarriesEveryOpeningWordOverAndLeavesTheOthersToTheirReaders)
{
    EditorScripted scripted;
    scripted.seek = 2.5;
    scripted.picksFirstZoom = true;
    scripted.layout = "folded";
    scripted.tracksMagnified = 3;
    scripted.tracksOffset = 40;
    scripted.carry = EditorScriptedCarry{"blurDissolve", 120, 30, true};
    scripted.panelTab = "audio";
    scripted.playsOnOpen = true;
    scripted.exportsTo = "/tmp/out.mp4";

    // The layout, panel tab and export path are set above but have no counterpart in the expected
    // value. The integers 3 and 40 arrive as the doubles 3.0 and 40.0.
    EXPECT_EQ(OpeningScriptMapper::map(scripted),
              (OpeningScript{2.5, true, 3.0, 40.0, ScriptedCarry{TransitionKind::blurDissolve, {120, 30}, true}, true}));
    EXPECT_EQ(OpeningScriptMapper::map(EditorScripted{}), OpeningScript{});
}

TEST(OpeningScriptMapper, ACarryWhoseKindNamesNoTransitionKindIsDroppedAlone)
{
    struct Case {
        std::string kind;
        std::optional<TransitionKind> carried;
    };
    const std::vector<Case> cases{
        {"dissolve", TransitionKind::dissolve},
        {"fadeWhite", TransitionKind::fadeWhite},
        {"zoom", TransitionKind::zoom},
        // Exact names only: no fallback to a dissolve.
        {"Dissolve", std::nullopt},
        {"", std::nullopt},
        {"spin", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EditorScripted scripted;
        scripted.seek = 1;
        scripted.playsOnOpen = true;
        // The negative offset shows that numbers pass through unclamped, since -5 comes back as
        // -5.
        scripted.carry = EditorScriptedCarry{c.kind, -5, 7.5, false};
        const OpeningScript opening = OpeningScriptMapper::map(scripted);
        if (c.carried) EXPECT_EQ(opening.carry, (ScriptedCarry{*c.carried, {-5, 7.5}, false}));
        else EXPECT_EQ(opening.carry, std::nullopt);
        // An unknown kind costs only the carry; the seek and the play flag from the same script
        // must survive.
        EXPECT_EQ(opening.seek, 1.0);
        EXPECT_TRUE(opening.plays);
    }
}
