/*
 * Shows the playback view model as a button and one or two labels, and sends a tap on the button
 * to the store. The tap changes nothing here directly: new symbols, texts and tooltips arrive
 * through the store observer, which hands the view model to show().
 */
#include "EditorFeature/UI/Timeline/BarPlayView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/Stacks.h>

#include <QHBoxLayout>

namespace EditorFeature {

using namespace DesignKit;

BarPlayView::BarPlayView(PlaybackStore store, bool isBrief, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("barPlay"));
    auto* row = hStack(AppSpacing::lg, this);
    play_ = new RoundSymbol(QString(), 30, false, this);
    play_->setObjectName(QStringLiteral("playButton"));
    play_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(play_, 0, Qt::AlignVCenter);
    auto* times = new QHBoxLayout;
    times->setSpacing(6);
    clock_ = new KitLabel(QString(), AppTextStyle::field, AppColor::ink(), QFont::Medium, this);
    clock_->setObjectName(QStringLiteral("clock"));
    // The fixed width keeps the length label beside it from shifting as the clock's text changes.
    clock_->setFixedWidth(56);
    clock_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    times->addWidget(clock_);
    if (!isBrief) {
        length_ = new KitLabel(QString(), AppTextStyle::body, AppColor::note(), std::nullopt, this);
        length_->setObjectName(QStringLiteral("length"));
        length_->setFont(appRegular(11));
        times->addWidget(length_);
    }
    row->addLayout(times);
    connect(play_, &QAbstractButton::clicked, this,
            [this] { store_.send(PlaybackReducer::View{PlaybackReducer::PlayTapped{}}); });
    // Fills the widgets from the current state at once, so they do not stay empty until the first
    // change.
    show(store_.state().view);
    store_.observe(this, [](const PlaybackReducer::State& state) -> const auto& { return state.view; },
                   [this](const PlaybackViewModel& view) { show(view); });
}

void BarPlayView::show(const PlaybackViewModel& view)
{
    play_->setName(QString::fromStdString(view.playSymbol));
    play_->setToolTip(QString::fromStdString(view.playHelp));
    clock_->setText(QString::fromStdString(view.clock));
    // The brief form never makes this label, so length_ stays null there and length() returns null
    // too.
    if (length_) {
        length_->setText(QString::fromStdString(view.length));
        length_->setToolTip(QString::fromStdString(view.lengthHelp));
    }
}

} // namespace EditorFeature
