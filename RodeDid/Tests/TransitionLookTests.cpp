/*
 * Pins down the numbers a transition produces at a given progress. Progress is clamped to 0
 * through 1 and eased by the curve, and the kind and direction then turn the eased value into a
 * Look. The curves are tested alone first, so a wrong Look with right curves points at the kind's
 * own formula. The last test fixes the names, order and limits that other code can read.
 */
#include <RodeDid/TransitionLook.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace RodeDid;
using Kind = Transition::Kind;
using Curve = Transition::Curve;
using Direction = Transition::Direction;
using Look = Transition::Look;

namespace {

Transition transition(Kind kind, Curve curve = Curve::linear, Direction direction = Direction::left)
{
    Transition t;
    t.kind = kind;
    t.curve = curve;
    t.direction = direction;
    return t;
}

// Compares field by field with a tiny tolerance, because values such as sin(pi) come out near 0
// and not exactly 0. The direction is an enum and must match exactly.
void expectLook(const Look& got, const Look& want)
{
    EXPECT_NEAR(got.fades, want.fades, 1e-12);
    EXPECT_NEAR(got.slides, want.slides, 1e-12);
    EXPECT_NEAR(got.slidesY, want.slidesY, 1e-12);
    EXPECT_NEAR(got.grows, want.grows, 1e-12);
    EXPECT_NEAR(got.waits, want.waits, 1e-12);
    EXPECT_NEAR(got.waitsY, want.waitsY, 1e-12);
    EXPECT_NEAR(got.incomingScale, want.incomingScale, 1e-12);
    EXPECT_NEAR(got.blur, want.blur, 1e-12);
    EXPECT_NEAR(got.wipe, want.wipe, 1e-12);
    EXPECT_EQ(got.wipeDirection, want.wipeDirection);
    EXPECT_NEAR(got.dark, want.dark, 1e-12);
    EXPECT_NEAR(got.veilWhite, want.veilWhite, 1e-12);
}

} // namespace

TEST(TransitionLook, CurvesEaseTheProgress)
{
    struct Case {
        Curve curve;
        double x, eased;
    };
    // Snappy is cubic at both ends: 4 * 0.25^3 = 0.0625, mirrored to 1 - 0.0625 = 0.9375 at 0.75.
    // Smooth is 3x^2 - 2x^3: 0.1875 - 0.03125 = 0.15625 at 0.25. The last row feeds progress
    // outside the range, which is clamped.
    const Case cases[] = {
        {Curve::snappy, 0.25, 0.0625}, {Curve::snappy, 0.5, 0.5},     {Curve::snappy, 0.75, 0.9375},
        {Curve::smooth, 0.25, 0.15625}, {Curve::smooth, 0.75, 0.84375}, {Curve::linear, 0.25, 0.25},
        {Curve::snappy, -1, 0},        {Curve::smooth, 2, 1},         {Curve::linear, 1.5, 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(apply(c.curve, c.x), c.eased) << toString(c.curve) << " " << c.x;
}

TEST(TransitionLook, EachKindAtStartMiddleAndEnd)
{
    struct Case {
        const char* name;
        Transition transition;
        double progress;
        // Fields a case doesn't name keep Look's defaults, so each case also checks that its kind
        // leaves the other fields alone.
        Look look;
    };
    // Dissolve fades by 1 minus the eased value: snappy at 0.25 gives 1 - 0.0625 = 0.9375. Both
    // fades keep fades at 1 before the middle and have it at 0 from the middle on, while dark or
    // veilWhite climbs to 1 there and falls back. A slide moves by the eased value and waits by
    // what remains, with both signs flipped for right and down. Zoom at 0.5 grows to 1 + 0.35 *
    // 0.5 = 1.175 and scales the incoming side to 0.94 + 0.06 * 0.5 = 0.97.
    const Case cases[] = {
        {"dissolve start", transition(Kind::dissolve), 0, Look{}},
        {"dissolve end", transition(Kind::dissolve), 1, Look{.fades = 0}},
        {"dissolve middle", transition(Kind::dissolve, Curve::snappy), 0.25, Look{.fades = 0.9375}},
        {"blur middle", transition(Kind::blurDissolve, Curve::smooth), 0.5, Look{.fades = 0.5, .blur = 1}},
        {"blur end", transition(Kind::blurDissolve, Curve::snappy), 1, Look{.fades = 0, .blur = std::sin(std::numbers::pi)}},
        {"fade start", transition(Kind::fade, Curve::snappy), 0, Look{}},
        {"fade middle", transition(Kind::fade, Curve::smooth), 0.5, Look{.fades = 0, .dark = 1}},
        {"fade quarter", transition(Kind::fade), 0.25, Look{.fades = 1, .dark = 0.5}},
        {"fade end", transition(Kind::fade), 1, Look{.fades = 0}},
        {"white middle", transition(Kind::fadeWhite), 0.5, Look{.fades = 0, .veilWhite = 1}},
        {"white three quarters", transition(Kind::fadeWhite), 0.75, Look{.fades = 0, .veilWhite = 0.5}},
        {"slide left", transition(Kind::slide, Curve::linear, Direction::left), 0.5, Look{.slides = 0.5, .waits = 0.5}},
        {"slide right", transition(Kind::slide, Curve::linear, Direction::right), 0.5,
         Look{.slides = -0.5, .waits = -0.5}},
        {"slide up", transition(Kind::slide, Curve::linear, Direction::up), 0.5, Look{.slidesY = 0.5, .waitsY = 0.5}},
        {"slide down start", transition(Kind::slide, Curve::linear, Direction::down), 0, Look{.slidesY = 0, .waitsY = -1}},
        {"wipe right end", transition(Kind::wipe, Curve::linear, Direction::right), 1,
         Look{.wipe = 1, .wipeDirection = Direction::right}},
        {"wipe up start", transition(Kind::wipe, Curve::linear, Direction::up), 0, Look{.wipeDirection = Direction::up}},
        {"zoom middle", transition(Kind::zoom), 0.5, Look{.fades = 0.5, .grows = 1.175, .incomingScale = 0.97}},
        {"zoom end", transition(Kind::zoom), 1, Look{.fades = 0, .grows = 1.35, .incomingScale = 1}},
        {"before the start", transition(Kind::zoom), -0.3, Look{.incomingScale = 0.94}},
        {"past the end", transition(Kind::dissolve), 1.7, Look{.fades = 0}},
    };
    for (const Case& c : cases) {
        // A failure inside expectLook reports that helper's line, so the trace is what tells the
        // cases apart.
        SCOPED_TRACE(c.name);
        expectLook(c.transition.look(c.progress), c.look);
    }
}

TEST(TransitionLook, KindsReadOnlyFromTheirExactNames)
{
    EXPECT_EQ(fromString(FoundationKit::EnumTag<Kind>{}, "blurDissolve"), Kind::blurDissolve);
    // Matching is case-sensitive, and an unknown name gives nullopt instead of a default kind.
    EXPECT_EQ(fromString(FoundationKit::EnumTag<Kind>{}, "Dissolve"), std::nullopt);
    EXPECT_EQ(allCases<Kind>.front(), Kind::dissolve);
    EXPECT_EQ(allCases<Curve>.size(), 3u);
    EXPECT_EQ(Transition::shortest, 0.2);
    EXPECT_EQ(Transition::longest, 1.5);
}
