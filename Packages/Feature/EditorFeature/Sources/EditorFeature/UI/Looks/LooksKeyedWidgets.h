#pragma once

#include <QLayout>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace EditorFeature {

// One widget per entry of a list, in a layout of their own. The widgets are made anew only when the entries'
// identities change; new values of the same entries update them in place, so a press under way is kept.
template <class Key, class Widget>
class LooksKeyedWidgets {
public:
    // `place(layout, widget, index)` puts a new widget in the layout; by default at its end.
    using Place = std::function<void(QLayout&, QWidget*, std::size_t)>;
    explicit LooksKeyedWidgets(QLayout* layout, Place place = {}) : layout_(layout), place_(std::move(place)) {}

    // `keyOf(entry)` gives the identity, `make(entry)` a new widget, `update(widget, entry)` the shown values.
    template <class Entries, class KeyOf, class Make, class Update>
    void show(const Entries& entries, KeyOf keyOf, Make make, Update update)
    {
        std::vector<Key> keys;
        keys.reserve(entries.size());
        for (const auto& entry : entries) keys.push_back(keyOf(entry));
        if (keys != keys_ || widgets_.size() != entries.size()) {
            clear();
            for (const auto& entry : entries) {
                Widget* widget = make(entry);
                if (place_) place_(*layout_, widget, widgets_.size());
                else layout_->addWidget(widget);
                widgets_.push_back(widget);
            }
            keys_ = std::move(keys);
            // The holder's size changed: sizes kept for it up the chain must go, also while nothing above is
            // shown or hidden.
            if (QWidget* holder = layout_->parentWidget()) holder->updateGeometry();
        }
        for (std::size_t i = 0; i < widgets_.size(); ++i) update(*widgets_[i], entries[i]);
    }

    // Every widget goes; the next show() makes them anew.
    void clear()
    {
        for (Widget* widget : widgets_) delete widget;
        widgets_.clear();
        keys_.clear();
    }

    const std::vector<Widget*>& widgets() const { return widgets_; }

private:
    QLayout* layout_;
    Place place_;
    std::vector<Key> keys_;
    std::vector<Widget*> widgets_;
};

} // namespace EditorFeature
