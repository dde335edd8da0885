/*
 * Builds a live store over fakes from a ready-made state, and makes the sample pictures, listings
 * and states that view tests draw. A test usually gets a state from stateFor, gives it to a
 * ScreenHarness, builds a widget on view() and shows it with showAt. The store's reducer and the
 * harness share one vector of actions, so take() can tell what a click sent.
 */
#include "ScreenHarness.h"

#include <RecordingFeature/UI/Sources/SourcesViewModelMapper.h>

#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPainter>

#include <gtest/gtest.h>

using namespace RecordingFeature;

namespace RecordingTests {

ScreenHarness::ScreenHarness(NewRecordingReducer::State state)
{
    // Copying a NotingReducer copies its shared_ptr, not the vector behind it, so the store's
    // reducer goes on writing to the vector that applied points at.
    NotingReducer reducer;
    applied = reducer.applied;
    // The lambda captures this, so the harness has to stay at its address while the store may call
    // it. Since fakes is declared ahead of store, it is destroyed after it.
    store = std::make_unique<StoreKit::Store<NotingReducer>>(std::move(state), reducer,
                                                             [this](StoreKit::DependencyValues& values) { fakes.inject(values); });
}

std::vector<NotingReducer::Action> ScreenHarness::take()
{
    // Events still queued may lead to further actions; running them first puts those into this
    // batch and not the next.
    QApplication::processEvents();
    auto taken = std::move(*applied);
    // A moved-from vector has no promised content, so it is cleared. The vector object itself has
    // to stay, because the reducer holds a pointer to it.
    applied->clear();
    return taken;
}

std::shared_ptr<const QImage> samplePicture(int width, int height, QColor color, const QString& label)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, width, height);
    ground.setColorAt(0, color);
    ground.setColorAt(1, color.darker(260));
    painter.fillRect(picture.rect(), ground);
    // Sizes follow the height by whole-number division: at 480 × 270 this bar is 270 / 14 = 19
    // pixels high and the label below 270 / 8 = 33.
    painter.fillRect(QRect(0, 0, width, height / 14), QColor(235, 235, 240));
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(height / 8);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, label);
    return std::make_shared<const QImage>(std::move(picture));
}

SourceListing sampleListing()
{
    SourceListing listing;
    listing.displays = {
        {SourceCard::Subject::display(1, "Built-in Display"), FoundationKit::Rect(0, 0, 1920, 1080),
         samplePicture(480, 270, QColor(40, 90, 160), "Display 1")},
        {SourceCard::Subject::display(2), FoundationKit::Rect(1920, 0, 2560, 1440),
         samplePicture(480, 270, QColor(150, 70, 60), "Display 2")},
    };
    // The windows differ on purpose for the drawing: a short title, one too long for a card, and
    // one with neither title nor picture.
    listing.windows = {
        {SourceCard::Subject::window(40, "Files", "Home"), FoundationKit::Rect(100, 80, 1000, 700),
         samplePicture(400, 280, QColor(60, 120, 80), "Files")},
        {SourceCard::Subject::window(41, "Text Editor",
                                     "A very long document name that keeps going well past the card — draft 12.txt"),
         FoundationKit::Rect(300, 200, 1200, 800), samplePicture(360, 240, QColor(110, 80, 150), "Editor")},
        {SourceCard::Subject::window(42, "Terminal"), FoundationKit::Rect(0, 0, 800, 500), nullptr},
    };
    listing.cameras = {{"synthetic-camera", "Synthetic camera", CameraDevice::Kind::external}};
    listing.isLoaded = true;
    return listing;
}

NewRecordingReducer::State stateFor(SourceKind kind, const SourceListing& listing, std::optional<SourceID> chosen,
                                    std::optional<PermissionsViewModel> permissions)
{
    NewRecordingReducer::State state;
    auto& sources = state.sources;
    sources.kind = kind;
    sources.chosen = std::move(chosen);
    sources.listing = SourcesViewModelMapper{}.map(listing);
    sources.hasReadKept = true;
    // The cards are mapped from the listing, kind and choice set above, and the start headline at
    // the end is taken from the cards, so this order has to hold.
    sources.cards = SourceCardsViewModelMapper{}.map({sources.listing, sources.kind, sources.chosen});
    auto& choices = state.choices;
    choices.cameras = sources.listing.cameras;
    choices.isCameraOnly = kind == SourceKind::camera;
    choices.permissions = std::move(permissions);
    choices.hasLoaded = true;
    // Reads the permissions from choices, because the parameter was moved from two steps earlier.
    choices.options = OptionsViewModelMapper{}.map({choices.sound, choices.canRecordMicrophone, choices.cameraID,
                                                    choices.cameras, choices.countdown, choices.fps,
                                                    choices.permissions, choices.isCameraOnly});
    state.start = StartViewModelMapper("Ctrl+Alt+Meta+R").map(sources.cards.headline);
    return state;
}

void showAt(QWidget& widget, int width, int height)
{
    widget.resize(width, height);
    widget.show();
    // The first pass delivers the show and resize events, activate() then forces a pending layout
    // to be computed, and the second pass handles the events which that causes. Geometry read
    // before this may be stale.
    QApplication::processEvents();
    if (widget.layout()) widget.layout()->activate();
    QApplication::processEvents();
}

void saveSnapshot(QWidget& widget, const std::string& name)
{
    const QString folder = QString(RECORDINGFEATURE_SNAPSHOTS);
    // A failed ASSERT leaves only this function: the test is marked failed, but its caller runs on
    // to the next snapshot.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(widget.grab().toImage().save(folder + "/" + QString::fromStdString(name) + ".png"));
}

} // namespace RecordingTests
