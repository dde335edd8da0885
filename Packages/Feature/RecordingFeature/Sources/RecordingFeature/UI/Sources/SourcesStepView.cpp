/*
 * Builds the source step's widgets once, then redraws them from the recording store's state. A
 * click becomes a SourcesReducer view action sent to the store; the view changes no choice itself
 * and shows the outcome when the store reports new cards, another kind or another failure line.
 * The constructor draws the current state before it subscribes, and it must create the grids,
 * labels and camera slot first, because the show methods write to them. The failure line depends
 * on two parts of the state, so both the kind and the failure observer end in showFailure.
 */
#include "RecordingFeature/UI/Sources/SourcesStepView.h"

#include "RecordingFeature/RecordingStrings.h"
#include "RecordingFeature/UI/Common/AdaptiveGridLayout.h"
#include "RecordingFeature/UI/NewRecording/StepTitle.h"
#include "RecordingFeature/UI/Sources/KindTileView.h"
#include "RecordingFeature/UI/Sources/SourceCardView.h"
#include "RecordingFeature/UI/Sources/StandaloneCameraPreviewCard.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/WrappedText.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace RecordingFeature {

using namespace DesignKit;
using Sources = SourcesReducer;

namespace {

// A string_view need not end in a null character, so its length is passed along with its data.
QString sourcesStepViewText(std::string_view value)
{
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

// in_place_type names the parent action's alternative outright, so wrapping does not rest on an
// implicit conversion through the nested variants.
NewRecordingReducer::Action sources(Sources::View action)
{
    return NewRecordingReducer::Action(std::in_place_type<Sources::Action>, Sources::Action(std::move(action)));
}

} // namespace

SourcesStepView::SourcesStepView(NewRecordingStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    const auto& state = store_.state();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(new StepTitle(1, sourcesStepViewText(RecordingStrings::whatToRecord)), 0, Qt::AlignVCenter);
    heading->addStretch(1);
    refresh_ = new RoundSymbol("arrow.clockwise", 26, false);
    refresh_->setToolTip(sourcesStepViewText(RecordingStrings::lookAgain));
    refresh_->setAccessibleName(sourcesStepViewText(RecordingStrings::lookAgain));
    heading->addWidget(refresh_, 0, Qt::AlignVCenter);
    column->addLayout(heading);

    auto* tilesHolder = new QWidget;
    // Tiles have no upper width and can share a whole row, whereas the cards below stop at
    // cardMaximumWidth.
    tileGrid_ = new AdaptiveGridLayout(tileMinimumWidth, std::numeric_limits<double>::infinity(), gridSpacing, tilesHolder);
    column->addWidget(tilesHolder);

    failure_ = new KitLabel({}, AppTextStyle::body, AppColor::alert());
    failure_->setObjectName("failureLine");
    failure_->setWordWrap(true);
    failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(failure_);

    prompt_ = new WrappedText({}, textStyle(AppTextStyle::field), AppColor::secondary(), 3);
    prompt_->setObjectName("prompt");
    column->addWidget(prompt_);

    // An empty slot that holds the camera card's place between the prompt and the cards, since the
    // card itself comes and goes with the kind.
    cameraPlace_ = new QWidget;
    auto* cameraStack = new QVBoxLayout(cameraPlace_);
    cameraStack->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cameraPlace_);

    auto* cardsHolder = new QWidget;
    cardGrid_ = new AdaptiveGridLayout(cardMinimumWidth, cardMaximumWidth, gridSpacing, cardsHolder);
    column->addWidget(cardsHolder);
    column->addStretch(1);

    connect(refresh_, &QAbstractButton::clicked, this, [this] { store_.send(sources(Sources::RefreshTapped{})); });
    showCards(state.sources.cards);
    showKind(state.sources.kind);
    store_.observe(this, [](const NewRecordingReducer::State& state) { return state.sources.cards; },
                   [this](const SourceCardsViewModel& cards) { showCards(cards); });
    store_.observe(this, [](const NewRecordingReducer::State& state) { return state.sources.kind; },
                   [this](SourceKind kind) { showKind(kind); });
    store_.observe(this, [](const NewRecordingReducer::State& state) { return state.sources.listing.failureLine; },
                   [this](const auto&) { showFailure(); });
}

// Matches views to models by position, not by identity. Going from five cards to three resets the
// first three and drops the last two; going back to five resets three and creates two.
void SourcesStepView::showCards(const SourceCardsViewModel& model)
{
    // Views are reused for new models; surplus cards go once their own events are done (the click that
    // changed the cards may still be running in one of them).
    for (std::size_t i = 0; i < model.kinds.size(); ++i) {
        if (i < tiles_.size()) {
            tiles_[i]->setTile(model.kinds[i]);
            continue;
        }
        auto* tile = new KindTileView(model.kinds[i]);
        // The kind is read from the tile at the click, not captured here, because setTile may have
        // given the tile another model since.
        connect(tile, &QAbstractButton::clicked, this,
                [this, tile] { store_.send(sources(Sources::KindChosen{tile->tile().kind})); });
        tiles_.push_back(tile);
        tileGrid_->addWidget(tile);
    }
    // The tiles' columns are as wide as their texts need to read whole.
    double tileWidth = tileMinimumWidth;
    // The widest tile sets the width for the whole grid, never below the minimum: wholeWidth
    // values of 170, 200 and 190 give 200, and with 170 as the widest it stays 185.
    for (const auto& tile : model.kinds) tileWidth = std::max(tileWidth, KindTileView::wholeWidth(tile));
    tileGrid_->setMinimumWidth(tileWidth);
    for (std::size_t i = 0; i < model.cards.size(); ++i) {
        if (i < cards_.size()) {
            cards_[i]->setCard(model.cards[i]);
            continue;
        }
        auto* card = new SourceCardView(model.cards[i]);
        // As with the tiles, the target is looked up at the click: a reused card may by then stand
        // for another source.
        connect(card, &QAbstractButton::clicked, this, [this, card] { press(card->card().target); });
        cards_.push_back(card);
        cardGrid_->addWidget(card);
    }
    while (cards_.size() > model.cards.size()) {
        auto* card = cards_.back();
        // The card leaves the vector before it is scheduled for deletion, so cards() does not hand
        // out a dying view. It is hidden as well, since deleteLater acts only once control is back
        // in the event loop.
        cards_.pop_back();
        cardGrid_->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    prompt_->setText(model.prompt ? QString::fromStdString(*model.prompt) : QString());
    prompt_->setVisible(model.prompt.has_value());
    // A reused card can change its content without being added or removed, so the layout is told
    // to drop what it has cached.
    cardGrid_->invalidate();
}

// Creates the camera card on entering the camera kind and destroys it on leaving. Repeating the
// same kind keeps the existing card.
void SourcesStepView::showKind(SourceKind kind)
{
    const bool camera = kind == SourceKind::camera;
    if (camera && !cameraCard_) {
        cameraCard_ = new StandaloneCameraPreviewCard(store_);
        cameraPlace_->layout()->addWidget(cameraCard_);
    } else if (!camera && cameraCard_) {
        // Its preview surface goes with it, which stops its camera.
        cameraPlace_->layout()->removeWidget(cameraCard_);
        cameraCard_->hide();
        cameraCard_->deleteLater();
        // Cleared at once although the old card still awaits deletion: a quick return to the
        // camera kind then builds a new card.
        cameraCard_ = nullptr;
    }
    cameraPlace_->setVisible(camera);
    // A change of kind alone does not reach the failure line's observer, yet it can hide or reveal
    // the line.
    showFailure();
}

// Never while the camera kind is chosen: the listing's failure is about screens and windows.
void SourcesStepView::showFailure()
{
    // Reads the store instead of taking the line as an argument, because visibility needs the kind
    // too.
    const auto& state = store_.state();
    const auto& line = state.sources.listing.failureLine;
    failure_->setText(line ? QString::fromStdString(*line) : QString());
    failure_->setVisible(line && state.sources.kind != SourceKind::camera);
}

// The alternative held by the target decides the action: a listed source is chosen directly, while
// an area card only asks for drawing on its display. A target with neither sends nothing.
void SourcesStepView::press(const SourceCardTarget& target)
{
    if (const auto* choose = std::get_if<SourceCardTarget::Choose>(&target.value))
        store_.send(sources(Sources::SourceChosen{choose->source}));
    else if (const auto* draw = std::get_if<SourceCardTarget::DrawArea>(&target.value))
        store_.send(sources(Sources::RegionAsked{draw->display}));
}

} // namespace RecordingFeature
