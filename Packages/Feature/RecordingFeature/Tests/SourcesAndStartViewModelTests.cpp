/*
 * Checks the mappers that turn a source listing, a capture standing and a headline into the view
 * models of the recording screen. A test builds its input by hand, runs a mapper on it and
 * compares the result with values written out in full. The suite runs once per locale from the
 * support header against the same expected texts, so a number or label that followed the locale
 * would fail.
 */
#include "RecordingTestSupport.h"

#include <RecordingFeature/RecordingStrings.h>
#include <RecordingFeature/UI/NewRecording/StandingViewModel.h>
#include <RecordingFeature/UI/NewRecording/StartViewModel.h>
#include <RecordingFeature/UI/Sources/SourcesViewModelMapper.h>

#include <CaptureKit/StopHotKey.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace RecordingFeature;
using FoundationKit::Rect;

class SourcesAndStart : public RecordingTests::UnderLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, SourcesAndStart, RecordingTests::locales());

TEST_P(SourcesAndStart, ListedCardsBecomeItemsWithTitlesAndWholeSizes)
{
    auto picture = std::make_shared<const QImage>(4, 4, QImage::Format_ARGB32_Premultiplied);
    SourceListing listing;
    // The fractional sizes tell cutting off from rounding: 1512.6 must show as "1512" and 800.99
    // as "800", where rounding would give 1513 and 801. Display 2 comes first and has no name, so
    // it covers both the kept order and the title made from the number.
    listing.displays = {{SourceCard::Subject::display(2), Rect(0, 0, 1512.6, 982.4), picture},
                        {SourceCard::Subject::display(1, "Built-in Display"), Rect(0, 0, 1920, 1080), nullptr}};
    listing.windows = {{SourceCard::Subject::window(40, "Mail", "Inbox"), Rect(10, 10, 800.99, 600.01), nullptr},
                       {SourceCard::Subject::window(41), Rect(0, 0, 400, 300), nullptr}};
    listing.cameras = {{"a", "Front", CameraDevice::Kind::builtIn},
                       {"b", "Desk", CameraDevice::Kind::external},
                       {"c", "Phone", CameraDevice::Kind::continuity}};
    listing.isLoaded = true;

    const auto model = SourcesViewModelMapper{}.map(listing);
    // The text loses the fraction but the size beside it keeps it, so 1512.6 by 982.4 must come
    // through unchanged next to "1512 × 982".
    const std::vector<SourceItemViewModel> displays = {
        {"display 2", SourceID::display(2), "Display 2", "1512 × 982", {1512.6, 982.4}, picture},
        {"display 1", SourceID::display(1), "Built-in Display", "1920 × 1080", {1920, 1080}, nullptr},
    };
    const std::vector<SourceItemViewModel> windows = {
        {"window 40", SourceID::window(40), "Mail — Inbox", "800 × 600", {800.99, 600.01}, nullptr},
        {"window 41", SourceID::window(41), "Window", "400 × 300", {400, 300}, nullptr},
    };
    const std::vector<CameraViewModel> cameras = {
        {"a", "Front", "Built-in"}, {"b", "Desk", "External"}, {"c", "Phone", "iPhone"}};
    EXPECT_EQ(model.displays, displays);
    EXPECT_EQ(model.windows, windows);
    EXPECT_EQ(model.cameras, cameras);
    EXPECT_TRUE(model.isLoaded);
    EXPECT_EQ(model.failureLine, std::nullopt);
}

TEST_P(SourcesAndStart, AFailedListingGivesItsTextUnchangedAfterTheLine)
{
    SourceListing listing;
    // The "3.5" is a probe: text passed through locale formatting could come out with another
    // decimal sign.
    listing.failure = "The display server did not answer (code 3.5).";
    EXPECT_EQ(SourcesViewModelMapper{}.map(listing).failureLine,
              "The list of screens and windows could not be read: The display server did not answer (code 3.5).");
    // A listing that nobody has filled must equal the empty view model, with no failure line and
    // not loaded.
    EXPECT_EQ(SourcesViewModelMapper{}.map(SourceListing{}), SourcesViewModel::empty());
}

TEST_P(SourcesAndStart, OnlyIdleIsIdle)
{
    const StandingViewModelMapper mapper;
    EXPECT_TRUE(mapper.map(CaptureStanding::idle()).isIdle);
    // The countdown and the finishing phase count as busy too, not just the recording itself.
    for (const auto& standing : {CaptureStanding::countingDown(3), CaptureStanding::starting(),
                                 CaptureStanding::recording({100}), CaptureStanding::finishing()})
        EXPECT_FALSE(mapper.map(standing).isIdle);
}

TEST_P(SourcesAndStart, TheStartBarNamesTheStopKey)
{
    const HeadlineViewModel headline{"Ready to record: Display 2", false};
    const auto model = StartViewModelMapper("Ctrl+Alt+Meta+R").map(headline);
    EXPECT_EQ(model, (StartViewModel{"Start recording", "Start recording (Ctrl+R)", headline,
                                     "Vantrel hides while it records. To finish, press Stop on the bar at the bottom "
                                     "of the screen, or Ctrl+Alt+Meta+R.",
                                     "The bar looks like this"}));

    // No key label is passed in here, so the hint must agree with the label of the real hot key.
    // That label is pinned first, which gives the ending checked next its meaning.
    const auto& initial = StartViewModel::initial();
    EXPECT_EQ(CaptureKit::StopHotKey::label(), "Ctrl+Alt+Meta+R");
    EXPECT_TRUE(initial.hint.ends_with("or Ctrl+Alt+Meta+R."));
    EXPECT_EQ(initial.headline, (HeadlineViewModel{"Choose a screen first.", true}));
}
