#pragma once

#include "VantrelApp/CornerNotice.h"
#include "VantrelApp/MainWindowNotices.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace CoordinatorsKit {
class PlaceView;
}
namespace FoundationKit {
class DefaultsSuite;
}

namespace VantrelApp {

class HeaderBar;
class MainWindowCoordinator;

// The content of the main window: on a ground of dots, the header, a hairline, and a row of the list panel
// (the "side" place), its draggable divider and the main place; the corner notice floats in the bottom
// trailing corner and the import question comes as a sheet. It keeps only the list panel's width, read once
// from "sidebarWidth" and written there at the end of each drag, and slides the panel in and out as the
// window's state says.
class MainWindowView : public QWidget {
    Q_OBJECT
public:
    static constexpr double defaultWidth = 248;
    static constexpr double leastWidth = 210;
    static constexpr double greatestWidth = 320;
    static constexpr int mainLeastWidth = 700;
    static constexpr int slideMs = 320;

    using Reveal = std::function<void(const std::filesystem::path&)>;

    // `defaults` may be none: the width then starts at 248 and is not remembered.
    MainWindowView(std::shared_ptr<MainWindowCoordinator> shell, FoundationKit::DefaultsSuite* defaults,
                   Reveal reveal, QWidget* parent = nullptr);
    ~MainWindowView() override;

    // The window's colours, dark whatever the desktop's setting.
    static QPalette darkPalette(QPalette palette);
    // The stored width, if it is a number, held within 210 ... 320; else 248.
    static double initialWidth(const FoundationKit::DefaultsSuite* defaults);

    double sidebar() const { return sidebar_; }
    HeaderBar* header() const { return header_; }
    QWidget* listPanel() const { return panel_; }
    QWidget* divider() const { return edge_; }
    CoordinatorsKit::PlaceView* mainView() const { return mainView_; }
    CoordinatorsKit::PlaceView* sideView() const { return sideView_; }
    // The card shown now, if any.
    CornerNotice* notice() const { return notice_; }
    // True while the panel slides.
    bool isSliding() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Edge;
    friend class Edge;

    bool panelWanted() const;
    void slide();
    void layRow();
    void showNotice();
    void placeNotice();
    void dragged(double translation);
    void dragEnded();

    std::shared_ptr<MainWindowCoordinator> shell_;
    FoundationKit::DefaultsSuite* defaults_;
    Reveal reveal_;
    double sidebar_;
    std::optional<double> held_;
    // How much of the panel (its width plus the hairline) shows now; it slides between 0 and all of it.
    double shownWidth_ = 0;
    HeaderBar* header_;
    QWidget* row_;
    QWidget* panel_;
    CoordinatorsKit::PlaceView* sideView_;
    CoordinatorsKit::PlaceView* mainView_;
    QWidget* edge_;
    QVariantAnimation* sliding_;
    QPointer<CornerNotice> notice_;
    std::optional<MainWindowNotices::Shown> noticeShown_;
    // The dotted ground at the view's size, drawn once per size: a repaint of a child that is not opaque
    // copies the few pixels behind it instead of building thousands of dots.
    QPixmap ground_;
};

} // namespace VantrelApp
