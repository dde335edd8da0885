#pragma once

#include <LibraryFeature/UI/TrashNotice/TrashNoticeReducer.h>
#include <LibraryFeature/UI/TrashNotice/TrashNoticeViewModel.h>

#include <StoreKit/Store.h>

#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

namespace DesignKit {
class Hairline;
class LineButton;
} // namespace DesignKit

namespace LibraryFeature {

// What the notice's view sends, shaped as the notice screen's view actions.
struct TrashNoticeViewAction {
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct UndoTapped {
        bool operator==(const UndoTapped&) const = default;
    };
    std::variant<OnAppear, UndoTapped> value;
    bool operator==(const TrashNoticeViewAction&) const = default;
};

// The bar at the panel's foot naming the recording just trashed, with Undo: a hairline, then the sentence
// (at most three lines, cut after that) and the button on the raised colour. With no notice it takes no height
// at all; it still tells when it comes on screen, so the notice screen starts listening with the panel.
class TrashNoticeView : public QWidget {
public:
    using ViewStore = StoreKit::ScopedStore<TrashNoticeReducer::State, TrashNoticeReducer::Action>;

    explicit TrashNoticeView(std::function<void(const TrashNoticeViewAction&)> send, QWidget* parent = nullptr);
    // Over the notice's store: draws its notice and sends it the view's actions.
    explicit TrashNoticeView(const ViewStore& store, QWidget* parent = nullptr);

    void setNotice(const std::optional<TrashNoticeViewModel>& notice);
    const std::optional<TrashNoticeViewModel>& notice() const { return notice_; }
    DesignKit::LineButton* undoButton() const { return undo_; }
    // The lines the sentence takes at the bar's width, at most three.
    int textLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Sentence;

    std::function<void(const TrashNoticeViewAction&)> send_;
    std::optional<TrashNoticeViewModel> notice_;
    DesignKit::Hairline* hairline_;
    Sentence* sentence_;
    DesignKit::LineButton* undo_;
};

} // namespace LibraryFeature
