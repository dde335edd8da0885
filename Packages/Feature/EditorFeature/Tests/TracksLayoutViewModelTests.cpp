/*
 * Builds track frames with the real frame mapper, passes them with layout choices to the view
 * model mapper, and checks the values the tracks area is drawn from. Most tests are tables that
 * change a few inputs and leave the rest of `TracksLayoutInput` at its defaults, so a changed
 * default can shift several expectations. Height, row tops and scrolling come from the frame,
 * while the zoom buttons compare the input's own magnification with a limit taken from the frame.
 * Nothing is shared between tests, so they can run in any order.
 */
#include <EditorFeature/EditorStrings.h>
#include <EditorFeature/UI/TracksLayout/TracksHeightRule.h>
#include <EditorFeature/UI/TracksLayout/TracksLayoutViewModelMapper.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace EditorFeature;

namespace {

// A frame of `seconds` with the ruler, screen and zoom rows (106 points), drawn at `zoom`.
TrackFrame layoutModelFrame(double seconds, double zoom = 1, bool opened = false)
{
    // One uncut piece runs from 0 to `seconds`. The width of 1028 leaves 1000 usable points, and
    // `magnified` here is the zoom the frame is drawn at, which is separate from
    // `TracksLayoutInput::magnified`.
    TrackFrameInput input;
    input.reel = ReelMap{{{0, seconds}}};
    input.duration = seconds;
    input.width = 1028;
    input.magnified = zoom;
    if (opened) input.opened = OpenedCut{FoundationKit::Uuid::random(), 40, 0};
    return TrackFrameMapper().map(input);
}

// The same frame asking for `needed` points.
TrackFrame layoutModelNeeding(double needed)
{
    // Only `needed` is overwritten, after mapping, so the rows still add up to 106 points. That
    // lets the height rule be tested with totals these rows would never give.
    TrackFrame frame = layoutModelFrame(10);
    frame.needed = needed;
    return frame;
}

// The shortcut passed to the constructor appears only in the key list, so its value matters just
// to the test that reads `keys`.
TracksLayoutViewModel layoutModelOf(TracksLayoutInput input)
{
    return TracksLayoutViewModelMapper("Ctrl+Alt+Meta+R").map(input);
}

} // namespace

TEST(TracksLayoutViewModel, TheHeightRule)
{
    struct Case {
        const char* name;
        double needed;
        double available;
        std::optional<double> tracks;
        double shown;
    };
    // With a chosen height, the cap is the smaller of `needed` and `available` - 324, and the
    // floor is the smaller of 84 and `needed`; the floor is applied last. For 300 of 400 in 350
    // the cap is 26, so the floor gives 84. Without a chosen height the result is `needed` up to
    // 262, whatever room is available.
    const std::vector<Case> cases{
        {"no height, needed 300", 300, 800, std::nullopt, 262},
        {"no height, needed 200", 200, 800, std::nullopt, 200},
        {"no height, nothing needed", 0, 800, std::nullopt, 0},
        {"no height, little room", 300, 100, std::nullopt, 262},
        {"500 of 400 in 800: the cap is what is needed", 400, 800, 500, 400},
        {"500 of 400 in 600: the cap is 276", 400, 600, 500, 276},
        {"300 of 400 in 350: the floor wins over a cap of 26", 400, 350, 300, 84},
        {"50 of 400", 400, 800, 50, 84},
        {"50 of 60: the floor is 60", 60, 800, 50, 60},
        {"available 0 is not yet measured", 400, 0, 1000, 400},
        {"available exactly leaves what is needed", 400, 724, 500, 400},
        {"a height within bounds", 400, 800, 150, 150},
    };
    for (const Case& c : cases) {
        // Each row is checked on the rule itself and then through the mapper, so a failure in only
        // the second half points at how the mapper hands over its inputs.
        EXPECT_EQ(TracksHeightRule::shown(c.needed, c.available, c.tracks), c.shown) << c.name;
        TracksLayoutInput input;
        input.layout.tracks = c.tracks;
        input.available = c.available;
        input.frame = layoutModelNeeding(c.needed);
        const auto view = layoutModelOf(input);
        EXPECT_EQ(view.shownHeight, c.shown) << c.name;
        // Tall means that part of the tracks is cut off. Needing 300 and showing 262 is tall,
        // while 200 of 200 is not, because equality counts as fitting.
        EXPECT_EQ(view.isTall, c.shown < c.needed) << c.name;
        EXPECT_EQ(view.sidewaysOnly, view.isTall) << c.name;
    }
}

TEST(TracksLayoutViewModel, WithoutAFrame)
{
    // `frame` stays unset, the state before any tracks have been laid out. Heights fall to 0, but
    // the screen row's positions keep the values they have below a 24 point ruler.
    TracksLayoutInput input;
    input.magnified = 1;
    const auto view = layoutModelOf(input);
    EXPECT_EQ(view.shownHeight, 0);
    EXPECT_EQ(view.tracksHeight, 0);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.screenTop, 24);
    EXPECT_EQ(view.screenEdgesTop, 29);
    EXPECT_EQ(view.arrivingY, 29);
    EXPECT_EQ(view.waitingY, 12);
    EXPECT_FALSE(view.scrollIsOn);
    EXPECT_FALSE(view.isParting);
    // The limit without a frame is 0.999, below the smallest magnification of 1, so widening stays
    // off at every value tried here.
    for (const double magnified : {1.0, 1.5, 80.0}) {
        input.magnified = magnified;
        EXPECT_FALSE(layoutModelOf(input).canWiden) << magnified;
    }
}

TEST(TracksLayoutViewModel, WidenNarrowAndFitLimits)
{
    struct Case {
        double seconds;
        double limit;
    };
    // The limit is half the take's seconds, kept between 1 and 80, less 0.001. So 10 s gives 5 -
    // 0.001 = 4.999, 1 s is raised to 1 and gives 0.999, and 7200 s is held at 80 and gives
    // 79.999.
    const std::vector<Case> limits{{1, 0.999}, {2, 0.999}, {2.002, 1.001 - 0.001}, {10, 4.999}, {160, 79.999},
                                   {7200, 79.999}};
    for (const Case& c : limits) {
        EXPECT_NEAR(TracksLayoutViewModelMapper::widenLimit(layoutModelFrame(c.seconds)), c.limit, 1e-12)
            << c.seconds;
    }
    EXPECT_EQ(TracksLayoutViewModelMapper::widenLimit(std::nullopt), 0.999);

    struct Zoom {
        double seconds;
        double magnified;
        bool canWiden;
        bool canNarrow;
    };
    // The margins keep a button from staying on for a change too small to see. At 10 s, 4.998 is
    // under the limit of 4.999 and can still widen, while 5 cannot. Narrowing needs more than
    // 1.001, so 1.001 counts as fitted and 1.0011 does not.
    const std::vector<Zoom> zooms{{2, 1, false, false},     {10, 1, true, false},   {10, 4.998, true, true},
                                  {10, 5, false, true}, {10, 1.001, true, false}, {10, 1.0011, true, true},
                                  {160, 79.9, true, true},  {160, 80, false, true}};
    for (const Zoom& z : zooms) {
        TracksLayoutInput input;
        // The frame is drawn at zoom 1 in each case and only the input's magnification varies,
        // which shows that the buttons follow the latter.
        input.frame = layoutModelFrame(z.seconds);
        input.magnified = z.magnified;
        const auto view = layoutModelOf(input);
        EXPECT_EQ(view.canWiden, z.canWiden) << z.seconds << " at " << z.magnified;
        EXPECT_EQ(view.canNarrow, z.canNarrow) << z.seconds << " at " << z.magnified;
        EXPECT_EQ(view.showsFit, z.canNarrow) << z.seconds << " at " << z.magnified;
    }
}

TEST(TracksLayoutViewModel, ScrollingFollowsTheDrawnZoomWhileNoCutIsOpen)
{
    struct Case {
        const char* name;
        TrackFrame frame;
        bool scrollIsOn;
    };
    // At 1.001 the drawing still counts as fitted, the same margin as for narrowing. An open cut
    // turns scrolling off even at zoom 2.
    const std::vector<Case> cases{{"fitted", layoutModelFrame(10, 1), false},
                                  {"at 1.001", layoutModelFrame(10, 1.001), false},
                                  {"zoomed", layoutModelFrame(10, 2), true},
                                  {"zoomed with a cut open", layoutModelFrame(10, 2, true), false}};
    for (const Case& c : cases) {
        TracksLayoutInput input;
        // The input's `magnified` is left alone, so the result can only come from the zoom stored
        // in the frame.
        input.frame = c.frame;
        EXPECT_EQ(layoutModelOf(input).scrollIsOn, c.scrollIsOn) << c.name;
    }
}

TEST(TracksLayoutViewModel, SymbolsAndHelpsOfFoldAndAlone)
{
    namespace L = EditorStrings::Layout;
    struct Case {
        bool folded;
        bool alone;
        bool showsTracks;
        const char* foldSymbol;
        std::string_view foldHelp;
        bool foldIsEnabled;
        const char* aloneSymbol;
        std::string_view aloneHelp;
    };
    const char* in = "arrow.up.left.and.arrow.down.right";
    const char* out = "arrow.down.right.and.arrow.up.left";
    // The fold symbol and help follow `folded` even while the picture is alone, when folding is
    // disabled. Tracks show only when both flags are false.
    const std::vector<Case> cases{
        {false, false, true, "chevron.down", L::foldHelp, true, in, L::aloneHelp},
        {true, false, false, "chevron.up", L::unfoldHelp, true, in, L::aloneHelp},
        {false, true, false, "chevron.down", L::foldHelp, false, out, L::backHelp},
        {true, true, false, "chevron.up", L::unfoldHelp, false, out, L::backHelp},
    };
    // The table compares against these same constants, so a changed wording would pass there
    // unnoticed. These four lines pin the text itself.
    EXPECT_EQ(L::unfoldHelp, "Bring the tracks back (T)");
    EXPECT_EQ(L::foldHelp, "Fold the tracks away, for more room for the picture (T)");
    EXPECT_EQ(L::aloneHelp, "The picture alone in the window (F)");
    EXPECT_EQ(L::backHelp, "Bring everything back (F or Esc)");
    for (const Case& c : cases) {
        TracksLayoutInput input;
        input.layout.folded = c.folded;
        input.layout.alone = c.alone;
        const auto view = layoutModelOf(input);
        EXPECT_EQ(view.showsTracks, c.showsTracks) << c.folded << c.alone;
        EXPECT_EQ(view.foldSymbol, c.foldSymbol) << c.folded << c.alone;
        EXPECT_EQ(view.foldHelp, c.foldHelp) << c.folded << c.alone;
        EXPECT_EQ(view.foldIsEnabled, c.foldIsEnabled) << c.folded << c.alone;
        EXPECT_EQ(view.aloneSymbol, c.aloneSymbol) << c.folded << c.alone;
        EXPECT_EQ(view.aloneHelp, c.aloneHelp) << c.folded << c.alone;
    }
}

TEST(TracksLayoutViewModel, TopsOfTheScreenRow)
{
    struct Case {
        const char* name;
        std::vector<TrackRow> rows;
        double screenTop;
    };
    // The top is the summed height of the rows above the screen row. The ruler alone gives 24; the
    // band and the angle add 76 to reach 100. A list with no screen row falls back to 24.
    const std::vector<Case> cases{
        {"ruler, screen, zoom", {TrackRow::ruler(), TrackRow::screen(), TrackRow::zoom()}, 24},
        {"band, ruler, an angle, screen",
         {TrackRow::addAngle(), TrackRow::ruler(), TrackRow::angle("a"), TrackRow::screen()},
         100},
        {"no screen row", {TrackRow::ruler(), TrackRow::zoom()}, 24},
        {"no rows", {}, 24},
    };
    for (const Case& c : cases) {
        TracksLayoutInput input;
        TrackFrame frame = layoutModelFrame(10);
        // Replacing the rows after mapping leaves `needed` stale, which is harmless here because
        // only the rows and the positions derived from them are checked.
        frame.rows = c.rows;
        input.frame = frame;
        const auto view = layoutModelOf(input);
        EXPECT_EQ(view.rows, c.rows) << c.name;
        EXPECT_EQ(view.screenTop, c.screenTop) << c.name;
        EXPECT_EQ(view.screenEdgesTop, c.screenTop + 5) << c.name;
        EXPECT_EQ(view.arrivingY, c.screenTop + 5) << c.name;
        EXPECT_EQ(view.waitingY, c.screenTop - 12) << c.name;
    }
}

TEST(TracksLayoutViewModel, KeysWidthPartingAndTheEmptyValue)
{
    TracksLayoutInput input;
    TrackFrame frame = layoutModelFrame(10);
    // Set by hand, since a frame mapped from a plain take with no open cut gives no reason to
    // part.
    frame.isParting = true;
    input.frame = frame;
    input.width = 640;
    input.showsKeys = true;
    const auto view = layoutModelOf(input);
    EXPECT_TRUE(view.isParting);
    EXPECT_TRUE(view.showsKeys);
    // The width comes from the input, not from the frame, which was mapped at 1028.
    EXPECT_EQ(view.width, 640);
    EXPECT_EQ(view.tracksHeight, 106);
    const auto lines = EditorStrings::Keys::lines("Ctrl+Alt+Meta+R");
    // The sizes must match before the loop indexes both lists, so this check stops the test
    // instead of letting it read past the end.
    ASSERT_EQ(view.keys.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(view.keys[i].key, lines[i].key);
        EXPECT_EQ(view.keys[i].does, lines[i].does);
    }
    EXPECT_EQ(view.keys.back().key, "Ctrl+Alt+Meta+R");

    // The empty value is built without the mapper, so its defaults have to be kept in step by hand
    // with what the mapper gives for no frame: 24, 29, 29 and 12.
    const auto empty = TracksLayoutViewModel::empty();
    EXPECT_TRUE(empty.showsTracks);
    EXPECT_TRUE(empty.foldIsEnabled);
    EXPECT_EQ(empty.foldSymbol, "chevron.down");
    EXPECT_EQ(empty.foldHelp, "");
    EXPECT_EQ(empty.aloneSymbol, "arrow.up.left.and.arrow.down.right");
    EXPECT_EQ(empty.screenTop, 24);
    EXPECT_EQ(empty.screenEdgesTop, 29);
    EXPECT_EQ(empty.arrivingY, 29);
    EXPECT_EQ(empty.waitingY, 12);
    EXPECT_TRUE(empty.keys.empty());
}
