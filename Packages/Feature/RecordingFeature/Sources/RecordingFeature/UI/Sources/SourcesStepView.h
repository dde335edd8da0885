#pragma once

#include "RecordingFeature/UI/NewRecording/NewRecordingStore.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace DesignKit {
class RoundSymbol;
class WrappedText;
}

namespace RecordingFeature {

class AdaptiveGridLayout;
class KindTileView;
class SourceCardView;
class StandaloneCameraPreviewCard;

// Step 1, "What to record": the heading with the look-again button, the four kind tiles, the failure and
// prompt lines, the camera card of the camera kind, and the cards of the chosen kind.
class SourcesStepView : public QWidget {
    Q_OBJECT
public:
    // The two adaptive grids: kind tiles at least 185 wide; cards 210 to 300 wide; 12 between cells.
    static constexpr double tileMinimumWidth = 185;
    static constexpr double cardMinimumWidth = 210;
    static constexpr double cardMaximumWidth = 300;
    static constexpr double gridSpacing = 12;

    explicit SourcesStepView(NewRecordingStore store, QWidget* parent = nullptr);

    DesignKit::RoundSymbol* refreshButton() const { return refresh_; }
    const std::vector<KindTileView*>& tiles() const { return tiles_; }
    const std::vector<SourceCardView*>& cards() const { return cards_; }
    QLabel* failureLine() const { return failure_; }
    DesignKit::WrappedText* prompt() const { return prompt_; }
    // The camera card while the camera kind is chosen, else null.
    StandaloneCameraPreviewCard* cameraCard() const { return cameraCard_; }
    AdaptiveGridLayout* tileGrid() const { return tileGrid_; }
    AdaptiveGridLayout* cardGrid() const { return cardGrid_; }

private:
    void showCards(const SourceCardsViewModel& cards);
    void showKind(SourceKind kind);
    void showFailure();
    void press(const SourceCardTarget& target);

    NewRecordingStore store_;
    DesignKit::RoundSymbol* refresh_ = nullptr;
    AdaptiveGridLayout* tileGrid_ = nullptr;
    AdaptiveGridLayout* cardGrid_ = nullptr;
    std::vector<KindTileView*> tiles_;
    std::vector<SourceCardView*> cards_;
    QLabel* failure_ = nullptr;
    DesignKit::WrappedText* prompt_ = nullptr;
    QWidget* cameraPlace_ = nullptr;
    StandaloneCameraPreviewCard* cameraCard_ = nullptr;
};

} // namespace RecordingFeature
