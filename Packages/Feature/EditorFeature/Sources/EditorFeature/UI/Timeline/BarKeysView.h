#pragma once

#include "EditorFeature/UI/Timeline/TimelineReducer.h"

#include <StoreKit/Store.h>

#include <QKeySequence>
#include <QWidget>

#include <functional>
#include <vector>

class QShortcut;

namespace EditorFeature {

// The timeline's keyboard: one shortcut of the window per key, each sending one action into the timeline's
// store. Which keys are bound follows the state: the digits by the angle rows (1 to N + 1, at most 9, so "1"
// never waits for a second digit), Delete and Backspace only with something picked or a range, Escape only
// with a put-in under way here (which it stops), the picture alone or a range, in that order. While the editor
// is typing none is bound, but Escape for a put-in under way.
// - Every key acts once per press: a held key does not repeat, except the four arrows, which step the playhead.
// - The widget itself is invisible and takes no room; the shortcuts live as long as it does.
class BarKeysView : public QWidget {
    Q_OBJECT
public:
    using TimelineStore = StoreKit::ScopedStore<TimelineReducer::State, TimelineReducer::Action>;

    // The most digit keys: one more than the angle rows, up to 9.
    static constexpr int mostDigits = 9;

    explicit BarKeysView(TimelineStore store, QWidget* parent = nullptr);

    void setTyping(bool typing);
    bool isTyping() const { return typing_; }

    // The key sequences bound now, in the order they were declared.
    std::vector<QKeySequence> boundKeys() const;

private:
    struct Key {
        QShortcut* shortcut;
        // Bound while this holds (and the editor is not typing).
        std::function<bool(const TimelineReducer::State&)> when;
    };

    void key(const QKeySequence& sequence, std::function<TimelineReducer::Action()> action,
             std::function<bool(const TimelineReducer::State&)> when = {}, bool repeats = false);
    void refresh();
    TimelineReducer::Action escape() const;

    TimelineStore store_;
    std::vector<Key> keys_;
    bool typing_ = false;
};

} // namespace EditorFeature
