/*
 * Turns key presses in the window into timeline actions. The constructor declares the bindings
 * through key(), which makes a shortcut, ties its activation to the store and files it in keys_
 * with an optional condition. The store observer and setTyping() both lead to refresh(), which
 * enables or disables the shortcuts from the current state and the typing flag. A new condition
 * may therefore read only state that the observer also watches, or its key keeps an outdated
 * standing.
 */
#include "EditorFeature/UI/Timeline/BarKeysView.h"

#include <QShortcut>

#include <algorithm>
#include <tuple>

namespace EditorFeature {

namespace {

using TL = TimelineReducer;

int angleRows(const TL::State& state)
{
    return static_cast<int>(state.angles.names.size());
}

bool hasPickOrRange(const TL::State& state)
{
    return state.selection.has_value() || state.pieces.selectedRange.has_value();
}

// Delete also on a recording of one piece, which cannot be picked: the refusal then says why it stays.
bool deletes(const TL::State& state)
{
    return hasPickOrRange(state) || state.pieces.part.pieceCount == 1;
}

} // namespace

BarKeysView::BarKeysView(TimelineStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("barKeys"));
    // Zero size rather than hidden: Qt does not fire a shortcut whose parent widget is not
    // visible, so hiding this widget would silence the keys.
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);

    key(Qt::Key_Space, [] { return TL::child<PlaybackReducer>(PlaybackReducer::View{PlaybackReducer::PlayTapped{}}); });
    key(Qt::Key_C, [] { return TL::Action(TL::View{TL::CutTapped{}}); });
    key(Qt::Key_Q,
        [] { return TL::child<PiecesReducer>(PiecesReducer::View{PiecesReducer::RippleTrimTapped{true}}); });
    key(Qt::Key_W,
        [] { return TL::child<PiecesReducer>(PiecesReducer::View{PiecesReducer::RippleTrimTapped{false}}); });
    key(QKeySequence(Qt::CTRL | Qt::Key_T), [] {
        return TL::child<TransitionsReducer>(TransitionsReducer::View{TransitionsReducer::QuickApplyTapped{}});
    });
    key(Qt::Key_I, [] { return TL::child<PiecesReducer>(PiecesReducer::View{PiecesReducer::TrimStartTapped{}}); });
    key(Qt::Key_O, [] { return TL::child<PiecesReducer>(PiecesReducer::View{PiecesReducer::TrimEndTapped{}}); });
    key(Qt::Key_T,
        [] { return TL::child<TracksLayoutReducer>(TracksLayoutReducer::View{TracksLayoutReducer::FoldTapped{}}); });
    key(Qt::Key_F,
        [] { return TL::child<TracksLayoutReducer>(TracksLayoutReducer::View{TracksLayoutReducer::AloneTapped{}}); });
    key(Qt::Key_Z, [] { return TL::child<ZoomsReducer>(ZoomsReducer::View{ZoomsReducer::AddTapped{}}); });
    // The condition lists the same three cases as escape(), so an enabled key has something to
    // end; a case added to one belongs in the other.
    key(
        Qt::Key_Escape, [this] { return escape(); },
        [](const TL::State& state) {
            return state.work.puttingInHere || state.layout.layout.alone || state.pieces.selectedRange.has_value();
        });
    // The lambdas capture way by value because they run long after the loop has ended; -1 steps
    // left and 1 steps right.
    for (const double way : {-1.0, 1.0}) {
        const auto arrow = way < 0 ? Qt::Key_Left : Qt::Key_Right;
        key(
            arrow, [way] { return TL::child<PlaybackReducer>(PlaybackReducer::View{PlaybackReducer::FramePressed{way}}); },
            {}, true);
        key(
            QKeySequence(Qt::SHIFT | arrow),
            [way] { return TL::child<PlaybackReducer>(PlaybackReducer::View{PlaybackReducer::SecondPressed{way}}); }, {},
            true);
    }
    // Three angle rows enable 1 to 4; no rows enable none, not even 1; from eight rows on all nine
    // digits are enabled and further rows get no key.
    for (int n = 1; n <= mostDigits; ++n) {
        key(
            QKeySequence(QString::number(n)),
            [n] { return TL::child<AnglesReducer>(AnglesReducer::View{AnglesReducer::NumberPressed{n}}); },
            [n](const TL::State& state) { return angleRows(state) > 0 && n <= angleRows(state) + 1; });
    }
    // Linux keyboards have both; the help names it Delete.
    for (const auto deleteKey : {Qt::Key_Backspace, Qt::Key_Delete})
        key(deleteKey, [] { return TL::Action(TL::View{TL::DeletePressed{}}); }, deletes);

    // The tuple reduces the state to what the conditions read. Picking a different item leaves it
    // equal, since only has_value() counts, while going from two pieces to one changes it and lets
    // Delete in without a pick.
    store_.observe(
        this,
        [](const TL::State& state) {
            return std::make_tuple(angleRows(state), state.selection.has_value(),
                                   state.pieces.selectedRange.has_value(), state.layout.layout.alone,
                                   state.pieces.part.pieceCount == 1, state.work.puttingInHere.has_value());
        },
        [this](const auto&) { refresh(); });
    refresh();
}

// The action is a function so that it is built at the press, not at the declaration: escape() thus
// chooses by the state of that moment. The shortcut is a child of this widget, which deletes it,
// so keys_ holds plain pointers.
void BarKeysView::key(const QKeySequence& sequence, std::function<TimelineReducer::Action()> action,
                      std::function<bool(const TimelineReducer::State&)> when, bool repeats)
{
    auto* shortcut = new QShortcut(sequence, this);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(repeats);
    connect(shortcut, &QShortcut::activated, this, [this, action = std::move(action)] { store_.send(action()); });
    keys_.push_back({shortcut, std::move(when)});
}

void BarKeysView::setTyping(bool typing)
{
    if (typing_ == typing) return;
    typing_ = typing;
    refresh();
}

void BarKeysView::refresh()
{
    const auto& state = store_.state();
    // A put-in under way binds no key but Escape, which stops it.
    const QKeySequence escape(Qt::Key_Escape);
    for (const auto& key : keys_) {
        const bool stopsWork = state.work.puttingInHere && key.shortcut->key() == escape;
        // While typing is on, only stopsWork can enable a key; with it off, a missing condition
        // counts as met.
        key.shortcut->setEnabled(stopsWork || (!typing_ && (!key.when || key.when(state))));
    }
}

// A put-in under way wins, then alone over a range; the key is bound only while one of them holds.
TimelineReducer::Action BarKeysView::escape() const
{
    if (store_.state().work.puttingInHere)
        return TL::child<CarryingReducer>(CarryingReducer::Internal{CarryingReducer::CancelPutIn{}});
    if (store_.state().layout.layout.alone)
        return TL::child<TracksLayoutReducer>(TracksLayoutReducer::View{TracksLayoutReducer::EscapePressed{}});
    return TL::child<PiecesReducer>(PiecesReducer::View{PiecesReducer::RangeCleared{}});
}

std::vector<QKeySequence> BarKeysView::boundKeys() const
{
    std::vector<QKeySequence> bound;
    for (const auto& key : keys_)
        if (key.shortcut->isEnabled()) bound.push_back(key.shortcut->key());
    return bound;
}

} // namespace EditorFeature
