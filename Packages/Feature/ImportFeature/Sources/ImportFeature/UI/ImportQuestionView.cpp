/*
 * Shows the reducer's state as the question sheet and turns clicks and keys into its View actions.
 * Two observations drive the drawing: a change of the question rebuilds the content, while a
 * change of the choice, the sound or the answering flag only updates the widgets that are there.
 * No widget marks itself: a click goes to the store and comes back as state. Both paths end in
 * fit, which sets the sheet's height. Being shown sends OnAppear, which starts the stream of
 * questions.
 */
#include "ImportFeature/UI/ImportQuestionView.h"

#include "ImportFeature/UI/ImportQuestionRows.h"
#include "ImportFeature/UI/ImportStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DotProgressView.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace ImportFeature {

using namespace DesignKit;
using Reducer = ImportQuestionReducer;

namespace {

// Taken on both sides, it leaves 440 - 2 * 22 = 396 px for the content.
constexpr int margin = 22; // AppSpacing.xxxl

KitLabel* wrapped(const QString& text, AppTextStyle style, const QColor& color)
{
    auto* label = new KitLabel(text, style, color);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

ImportQuestionView::ImportQuestionView(const ViewStore& store, QWidget* parent)
    : QWidget(parent), store_(store), progress_(new DotProgressView(std::nullopt))
{
    setObjectName(QStringLiteral("importQuestion"));
    setFixedWidth(sheetWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A child widget paints its palette's Window colour only with this set.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, AppColor::canvas());
    setPalette(colours);
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    // This gives the dots their parent before showQuestion calls setVisible on them; without one
    // they would open as a window.
    layout->addWidget(progress_);

    // Draws what the store already holds, so the sheet has its content and height before any
    // change arrives.
    showQuestion(store_.state().question);
    store_.observe(
        this, [](const Reducer::State& state) { return state.question; },
        [this](const std::optional<ImportQuestionViewModel>& question) { showQuestion(question); });
    store_.observe(
        this, [](const Reducer::State& state) { return std::make_tuple(state.choice, state.soundOf, state.isAnswering); },
        [this](const auto&) { showChoice(); });
}

// Accepts only the View group, so the sheet cannot send the reducer's internal actions.
void ImportQuestionView::send(Reducer::View action) const
{
    store_.send(Reducer::Action{std::move(action)});
}

// The question is built anew when another arrives: its rows, texts and the note may all differ.
void ImportQuestionView::showQuestion(const std::optional<ImportQuestionViewModel>& question)
{
    progress_->setVisible(!question);
    if (content_) {
        // Hidden at once so it takes no room beside the new content, but deleted later, from the
        // event loop, as one of its own buttons may still be handling a click.
        content_->hide();
        content_->deleteLater();
    }
    // These all point into the old content and die with it. They stay null while there is no
    // question, and so do the accessors that return them.
    content_ = nullptr;
    videos_.clear();
    together_ = apart_ = nullptr;
    sound_ = nullptr;
    title_ = soundTitle_ = pictures_ = nullptr;
    cancel_ = nullptr;
    bringIn_ = nullptr;
    if (question) {
        content_ = new QWidget(this);
        content_->setFixedWidth(sheetWidth - 2 * margin);
        auto* column = new QVBoxLayout(content_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);

        title_ = wrapped(QString::fromStdString(question->title), AppTextStyle::headline, AppColor::ink());
        column->addWidget(title_);

        auto* answers = new QVBoxLayout;
        answers->setSpacing(8);
        together_ = new ChoiceRowView(QString::fromStdString(question->togetherLine),
                                      [this] { send(Reducer::ChoiceChosen{ImportChoice::together}); });
        apart_ = new ChoiceRowView(QString::fromStdString(question->apartLine),
                                   [this] { send(Reducer::ChoiceChosen{ImportChoice::apart}); });
        answers->addWidget(together_);
        answers->addWidget(apart_);
        column->addLayout(answers);

        // One widget holds the title and the video rows, so showChoice can hide them together.
        sound_ = new QWidget;
        auto* sound = new QVBoxLayout(sound_);
        sound->setContentsMargins(0, 0, 0, 0);
        sound->setSpacing(8);
        soundTitle_ = new KitLabel(QString::fromStdString(question->soundTitle), AppTextStyle::label, AppColor::secondary());
        soundTitle_->setTextFormat(Qt::PlainText);
        sound->addWidget(soundTitle_);
        for (const auto& row : question->videos) {
            // The id is captured by value, because the callback outlives the reference to the
            // question's row.
            auto* view = new VideoChoiceRowView(row, [this, id = row.id] { send(Reducer::SoundChosen{id}); });
            sound->addWidget(view);
            videos_.push_back(view);
        }
        column->addWidget(sound_);

        if (question->picturesLine) {
            pictures_ = wrapped(QString::fromStdString(*question->picturesLine), AppTextStyle::detail, AppColor::note());
            column->addWidget(pictures_);
        }

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        cancel_ = new LineButton(ImportStrings::Question::cancel, LineButtonStyle(AppControlHeight::large));
        bringIn_ = new InkButton(ImportStrings::Question::bringIn, InkButtonStyle(AppColor::ink(), AppControlHeight::large));
        cancel_->setObjectName(QStringLiteral("importCancel"));
        bringIn_->setObjectName(QStringLiteral("importBringIn"));
        connect(cancel_, &QAbstractButton::clicked, this, [this] { send(Reducer::CancelTapped{}); });
        connect(bringIn_, &QAbstractButton::clicked, this, [this] { send(Reducer::BringInTapped{}); });
        buttons->addWidget(cancel_);
        buttons->addWidget(bringIn_);
        column->addLayout(buttons);

        static_cast<QVBoxLayout*>(layout())->addWidget(content_);
        // A child added to a parent that is already visible must be shown explicitly.
        content_->show();
    }
    // The new rows start unchosen, so they need the current choice even if it is the same as for
    // the question before.
    showChoice();
    // Without content showChoice returns before its own fit, and this call sizes the sheet to the
    // dots.
    fit();
}

void ImportQuestionView::showChoice()
{
    // The choice can change while no question is drawn; the rows and buttons below are null then.
    if (!content_) return;
    const auto& state = store_.state();
    together_->setChosen(state.choice == ImportChoice::together);
    apart_->setChosen(state.choice == ImportChoice::apart);
    sound_->setVisible(state.choice == ImportChoice::together);
    // Ids are positions, so at most one row matches: with soundOf 1 the second row is chosen, with
    // none no row is.
    for (auto* row : videos_) row->setChosen(state.soundOf && *state.soundOf == row->row().id);
    // Only the buttons are locked while an answer is under way; the rows stay live, as the reducer
    // still takes choices.
    cancel_->setEnabled(!state.isAnswering);
    bringIn_->setEnabled(!state.isAnswering);
    fit();
}

// As tall as the content at the sheet's width: the sheet around it follows.
void ImportQuestionView::fit()
{
    int inner = progress_->sizeHint().height();
    if (content_) {
        auto* column = content_->layout();
        // Drops the cached sizes, which may still count the video rows just hidden or shown.
        column->invalidate();
        column->activate();
        const int width = sheetWidth - 2 * margin;
        // Wrapped labels grow taller as they get narrower, so the height is asked for at the real
        // width. An inner height of 300 gives a sheet of 344.
        inner = column->hasHeightForWidth() ? column->totalHeightForWidth(width) : column->totalSizeHint().height();
        content_->setFixedHeight(inner);
    }
    setFixedHeight(inner + 2 * margin);
    // Skipped when the sheet is its own window, whose height was just fixed.
    if (auto* window = this->window(); window && window != this) window->adjustSize();
}

void ImportQuestionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus();
    // Sent at every showing; the reducer ignores it while it is observing or once it has finished.
    send(Reducer::OnAppear{});
}

// A click on a disabled button does nothing; the keys are held to the same rule.
void ImportQuestionView::keyPressEvent(QKeyEvent* event)
{
    const bool answering = store_.state().isAnswering;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (!answering) send(Reducer::CancelTapped{});
        // Accepted even when nothing is sent, so the key does not travel on to the parent widget.
        return event->accept();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!answering) send(Reducer::BringInTapped{});
        return event->accept();
    default: QWidget::keyPressEvent(event);
    }
}

} // namespace ImportFeature
