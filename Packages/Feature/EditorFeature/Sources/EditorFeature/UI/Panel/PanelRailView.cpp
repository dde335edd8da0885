/*
 * Keeps a column of tab buttons in step with the models given to setTabs and paints each from its
 * own copy. A click only reports the button's tab through onSelect_; the chosen look changes when
 * a later setTabs brings a model that says so. The buttons stand ahead of a trailing stretch in
 * the layout, which packs them at the top.
 */
#include "EditorFeature/UI/Panel/PanelRailView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>

#include <QPainter>
#include <QVBoxLayout>

namespace EditorFeature {

using namespace DesignKit;

namespace {

constexpr double square = 32;
constexpr double dot = 4.5;
constexpr double symbolSize = 13.5;

QString objectNameOf(PanelTab tab)
{
    return "railButton." + QString::fromUtf8(toString(tab).data(), qsizetype(toString(tab).size()));
}

} // namespace

PanelRailButton::PanelRailButton(PanelTabViewModel tab, QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(int(square), int(square));
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setTab(std::move(tab));
}

void PanelRailButton::setTab(PanelTabViewModel tab)
{
    tab_ = std::move(tab);
    setObjectName(objectNameOf(tab_.tab));
    const QString title = QString::fromStdString(tab_.title);
    setToolTip(title);
    setAccessibleName(title);
    setChecked(tab_.isChosen);
    update();
}

void PanelRailButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF box(0, 0, square, square);
    if (tab_.isChosen) {
        fillRounded(painter, box, 7, AppColor::raised());
        strokeRoundedInside(painter, box, 7, AppColor::line());
    }
    const QColor& colour = tab_.isChosen ? AppColor::ink() : AppColor::secondary();
    Symbols::paint(painter, box, QString::fromStdString(tab_.symbol), symbolSize, colour);
    if (tab_.isActive) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The dot's box starts at 32 - 4.5 - 4 = 23.5 across and 4 down, which leaves 4 points to
        // the top and right edges.
        painter.drawEllipse(QRectF(square - dot - 4, 4, dot, dot));
    }
}

PanelRailView::PanelRailView(std::vector<PanelTabViewModel> tabs, std::function<void(PanelTab)> onSelect,
                             QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect))
{
    setObjectName("panelRail");
    setFixedWidth(44);
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, int(rawValue(AppSpacing::lg)), 0, 0);
    stack_->setSpacing(6);
    stack_->addStretch(1);
    setTabs(std::move(tabs));
}

void PanelRailView::setTabs(std::vector<PanelTabViewModel> tabs)
{
    bool same = tabs.size() == buttons_.size();
    // Only the tabs and their order are compared; titles, symbols and flags may differ and are
    // taken over by setTab. With unequal sizes the loop never runs, so no index passes the end of
    // buttons_.
    for (std::size_t i = 0; same && i < tabs.size(); ++i) same = buttons_[i]->tab().tab == tabs[i].tab;
    if (same) {
        for (std::size_t i = 0; i < tabs.size(); ++i) buttons_[i]->setTab(std::move(tabs[i]));
        return;
    }
    for (PanelRailButton* button : buttons_) {
        // This can run while a button's own click is still being handled, so the button vanishes
        // now but is deleted only back in the event loop.
        button->hide();
        button->deleteLater();
    }
    buttons_.clear();
    int at = 0;
    for (auto& tab : tabs) {
        auto* button = new PanelRailButton(std::move(tab), this);
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            if (onSelect_) onSelect_(button->tab().tab);
        });
        // Places 0, 1, 2 and so on keep the new buttons ahead of the stretch and of old ones still
        // awaiting deletion.
        stack_->insertWidget(at++, button, 0, Qt::AlignHCenter);
        buttons_.push_back(button);
    }
}

void PanelRailView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColor::canvas());
}

} // namespace EditorFeature
