#pragma once

#include "EditorFeature/UI/Panel/PanelTabViewModel.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace EditorFeature {

// One tab button of the rail: the tab's symbol in a 32 pt square, a raised rounded ground when chosen and a
// small dot in its top-trailing corner when active. The whole square takes the click.
class PanelRailButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PanelRailButton(PanelTabViewModel tab, QWidget* parent = nullptr);
    const PanelTabViewModel& tab() const { return tab_; }
    void setTab(PanelTabViewModel tab);
    bool showsDot() const { return tab_.isActive; }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Chosen is the model's to say, never the click's.
    void nextCheckState() override {}

private:
    PanelTabViewModel tab_;
};

// The narrow column of tab buttons at the panel's leading edge.
class PanelRailView : public QWidget {
    Q_OBJECT
public:
    PanelRailView(std::vector<PanelTabViewModel> tabs, std::function<void(PanelTab)> onSelect,
                  QWidget* parent = nullptr);
    // The same tabs in the same order only change their buttons; other tabs make the buttons anew.
    void setTabs(std::vector<PanelTabViewModel> tabs);
    const std::vector<PanelRailButton*>& buttons() const { return buttons_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(PanelTab)> onSelect_;
    QVBoxLayout* stack_;
    std::vector<PanelRailButton*> buttons_;
};

} // namespace EditorFeature
