#pragma once

#include "EditorFeature/UI/Timeline/FlagPopover.h"
#include "EditorFeature/UI/Timeline/TimelineReducer.h"

#include <StoreKit/Store.h>

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <memory>

namespace EditorFeature {

class BarKeysView;
class BarPlayView;
class BarTrimView;
class BarZoomView;

// The bar above the tracks, 46 points high: play group at the left; the add menu, Cut, transitions, trim and
// zoom groups at the right, at least 8 points apart. It shows the wide row (titled buttons) when that row's
// size fits the bar's width less its 14-point margins, else the narrow one (symbols), re-chosen at every
// resize. The timeline's keys live here too, off while the editor is typing. Its buttons take no focus, so
// Space never presses one.
class TimelineBarView : public QWidget {
    Q_OBJECT
public:
    using TimelineStore = StoreKit::ScopedStore<TimelineReducer::State, TimelineReducer::Action>;

    enum class BarWidth { wide, narrow };

    static constexpr int height = 46;
    static constexpr int margin = 14;

    TimelineBarView(TimelineStore store, bool isTyping, QWidget* parent = nullptr);
    ~TimelineBarView() override;

    void setTyping(bool typing);
    BarWidth shown() const { return shown_; }

    // Each row's parts, for the tests and the panel.
    struct Row {
        QWidget* widget = nullptr;
        BarPlayView* play = nullptr;
        QAbstractButton* cut = nullptr;
        QAbstractButton* transitions = nullptr;
        BarTrimView* trim = nullptr;
        BarZoomView* zoom = nullptr;
        std::unique_ptr<FlagPopover> menu;
    };
    const Row& row(BarWidth width) const { return rows_[width == BarWidth::wide ? 0 : 1]; }
    BarKeysView* keys() const { return keys_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Row makeRow(BarWidth width);
    void choose();
    void followMenu();

    TimelineStore store_;
    std::array<Row, 2> rows_;
    BarKeysView* keys_;
    BarWidth shown_ = BarWidth::wide;
};

} // namespace EditorFeature
