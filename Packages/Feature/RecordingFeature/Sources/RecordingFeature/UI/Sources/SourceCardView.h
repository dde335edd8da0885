#pragma once

#include "RecordingFeature/UI/Sources/SourceCardsViewModel.h"

#include <QAbstractButton>

namespace RecordingFeature {

// One card of a display, window, area or camera: the picture (fitted whole, with a drawn area marked on it)
// or the card's symbol, the title shortened in the middle, and the detail. The whole card is the button.
class SourceCardView : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double pictureHeight = 128;

    explicit SourceCardView(SourceCardViewModel card, QWidget* parent = nullptr);

    const SourceCardViewModel& card() const { return card_; }
    void setCard(SourceCardViewModel card);

    // Where the picture area lies in the card, and where the fitted picture lies in it (empty without one).
    QRectF pictureArea() const;
    QRectF fittedPicture() const;
    // The title as drawn at the card's width.
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    SourceCardViewModel card_;
};

} // namespace RecordingFeature
