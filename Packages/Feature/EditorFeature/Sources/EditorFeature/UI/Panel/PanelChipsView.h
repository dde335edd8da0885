#pragma once

#include <DesignKit/AppControlHeight.h>
#include <DesignKit/ChipRow.h>

#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace EditorFeature {

// A row of choice chips of the panel, wrapping as the column needs (the kit's ChipRow). Pressing a chip calls
// `chosen` with its value, also for the chip already chosen; what shows as chosen is only what the chips say.
// New chips with the same values and titles only move the chosen mark, so a press under way is kept.
// `ChipModel` has `value`, `title` (std::string) and `isChosen`.
template <class ChipModel>
class PanelChipsView : public QWidget {
public:
    using Value = std::decay_t<decltype(std::declval<ChipModel>().value)>;
    using Row = DesignKit::ChipRow<std::optional<Value>>;

    PanelChipsView(std::vector<ChipModel> chips, DesignKit::AppControlHeight height,
                   std::function<void(const Value&)> chosen, QWidget* parent = nullptr)
        : QWidget(parent), height_(height), chosen_(std::move(chosen))
    {
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        setChips(std::move(chips));
    }

    void setChips(std::vector<ChipModel> chips)
    {
        const bool same = row_ && sameOptions(chips);
        chips_ = std::move(chips);
        if (same) {
            row_->setValue(chosenValue());
            return;
        }
        delete row_;
        std::vector<typename Row::Option> options;
        for (const auto& chip : chips_)
            options.emplace_back(QString::fromStdString(chip.title), std::optional<Value>(chip.value));
        row_ = new Row(std::move(options), chosenValue(), height_);
        row_->onChange([this](const std::optional<Value>& value) {
            if (value && chosen_) chosen_(*value);
            // The row marks what was pressed; the chips, changed or not, say what is chosen.
            if (row_) row_->setValue(chosenValue());
        });
        layout()->addWidget(row_);
    }

    const std::vector<ChipModel>& chips() const { return chips_; }
    Row* row() const { return row_; }

private:
    std::optional<Value> chosenValue() const
    {
        for (const auto& chip : chips_)
            if (chip.isChosen) return chip.value;
        return std::nullopt;
    }

    bool sameOptions(const std::vector<ChipModel>& chips) const
    {
        if (chips.size() != chips_.size()) return false;
        for (std::size_t i = 0; i < chips.size(); ++i)
            if (!(chips[i].value == chips_[i].value) || chips[i].title != chips_[i].title) return false;
        return true;
    }

    DesignKit::AppControlHeight height_;
    std::function<void(const Value&)> chosen_;
    std::vector<ChipModel> chips_;
    Row* row_ = nullptr;
};

} // namespace EditorFeature
