#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QStringList>

#include <functional>

namespace EditorFeature {

// A choice of the looks sections drawn as a tile: its symbol over a short title, 42 pt high and as wide as its
// row offers, so the tiles of one row share it. The chosen tile is inverted (ink ground, canvas letters) and
// has no border. The whole rounded tile takes the click.
class LookTileButton : public QAbstractButton {
    Q_OBJECT
public:
    LookTileButton(const QString& title, const QString& symbol, bool isChosen, std::function<void()> action,
                   QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    bool isChosen() const { return chosen_; }
    void setTile(const QString& title, const QString& symbol, bool isChosen);
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The title as drawn in a width: its font and its one or two lines.
    struct Title {
        QFont font;
        QStringList lines;
    };
    static Title fittedTitle(const QString& title, const QFont& font, double width);
    Title shownTitle() const;

    static constexpr double tileHeight = 42;
    static constexpr double cornerRadius = 7;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QFont titleFont() const;

    QString symbol_;
    bool chosen_;
    std::function<void()> action_;
};

} // namespace EditorFeature
