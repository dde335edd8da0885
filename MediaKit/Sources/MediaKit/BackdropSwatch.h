#pragma once

#include <MediaKit/CursorImages.h>

#include <RodeDid/Backdrop.h>

#include <QAbstractButton>

#include <memory>
#include <optional>
#include <string>

namespace MediaKit {

// One ground to choose: the ground alone in a 38 × 26 pt rounded tile with a line border, inside a 1.5 pt ink
// ring when chosen (the ring's room is kept either way, so choosing moves nothing). A picture ground without a
// picture shows the "photo" symbol over the dots. The whole tile takes the click.
class BackdropSwatch : public QAbstractButton {
    Q_OBJECT
public:
    BackdropSwatch(RodeDid::Backdrop::Ground ground, std::optional<std::string> imagePath,
                   std::shared_ptr<CursorImages> images, bool chosen, QWidget* parent = nullptr);

    RodeDid::Backdrop::Ground ground() const { return ground_; }
    const std::optional<std::string>& imagePath() const { return imagePath_; }
    bool isChosen() const { return chosen_; }
    void setChosen(bool chosen);
    void setImagePath(std::optional<std::string> imagePath);

    QSize sizeHint() const override { return {44, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RodeDid::Backdrop::Ground ground_;
    std::optional<std::string> imagePath_;
    std::shared_ptr<CursorImages> images_;
    bool chosen_;
};

} // namespace MediaKit
