/*
 * Shows the transition kinds as chips above a help line and turns a chip's click into a MenuChosen
 * action. The constructor lays out the help line, draws the store's current menu and then observes
 * `view.menu`, so later menus go through the same draw. Nothing is decided here: the click goes
 * into the store, and what it leads to is the reducer's work.
 */
#include "EditorFeature/UI/Transitions/TransitionMenuView.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/Transitions/TransitionChipView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/WrappedText.h>

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace EditorFeature {

using namespace DesignKit;
using Transitions = TransitionsReducer;

TransitionMenuView::TransitionMenuView(TransitionsStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("transitionMenu"));
    stack_ = new QVBoxLayout(this);
    const int edge = int(rawValue(AppSpacing::xl));
    stack_->setContentsMargins(edge, edge, edge, edge);
    stack_->setSpacing(int(spacing));
    stack_->setSizeConstraint(QLayout::SetFixedSize);
    const auto note = EditorStrings::Transitions::menuNote;
    auto* help = new WrappedText(QString::fromUtf8(note.data(), qsizetype(note.size())), textStyle(AppTextStyle::detail),
                                 AppColor::note(), 2, Qt::AlignLeft, this);
    help->setObjectName(QStringLiteral("transitionMenuHelp"));
    help->setFixedWidth(int(helpWidth));
    help->setFixedHeight(int(std::ceil(help->heightFor(helpWidth))));
    stack_->addWidget(help, 0, Qt::AlignLeft);
    draw(store_.state().view.menu);
    store_.observe(this, [](const Transitions::State& state) -> const auto& { return state.view.menu; },
                   [this](const std::vector<ShelfChipViewModel>& menu) { draw(menu); });
}

void TransitionMenuView::draw(const std::vector<ShelfChipViewModel>& menu)
{
    // With no chips yet the comparison is skipped, so the first call builds whatever it is given;
    // after that an equal menu keeps its chips.
    if (!chips_.empty() && menu == menu_) return;
    menu_ = menu;
    // deleteLater leaves a chip alive while its own click is still being handled. Until the event
    // loop removes them, the old chips sit behind the new ones in the stack.
    for (TransitionChipView* chip : chips_) chip->deleteLater();
    chips_.clear();
    for (std::size_t i = 0; i < menu_.size(); ++i) {
        const ShelfChipViewModel& kind = menu_[i];
        auto* chip = new TransitionChipView(QString::fromStdString(kind.title), QString::fromStdString(kind.symbol),
                                            false, this);
        chip->setObjectName(QStringLiteral("transitionChip.") + QString::fromUtf8(toString(kind.kind).data()));
        chip->setToolTip(QString::fromStdString(kind.help));
        // The kind is captured by value, because `kind` refers into menu_, which the next draw
        // replaces.
        connect(chip, &QAbstractButton::clicked, this, [this, chosen = kind.kind] {
            store_.send(Transitions::View{Transitions::MenuChosen{chosen}});
        });
        // Inserting at i keeps the help line last: three chips take 0, 1 and 2, and the help moves
        // to 3.
        stack_->insertWidget(int(i), chip, 0, Qt::AlignLeft);
        chips_.push_back(chip);
    }
}

void TransitionMenuView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColor::canvas());
}

} // namespace EditorFeature
