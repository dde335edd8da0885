#pragma once

#include "DesignKit/AppControlHeight.h"

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace DesignKit {

class Chip;

// The untyped part of ChipRow: chips in a flow layout (6 pt apart) and which one is chosen.
class ChipRowBase : public QWidget {
    Q_OBJECT
public:
    ChipRowBase(const QStringList& titles, double height, QWidget* parent);

    int chosenIndex() const { return chosen_; }
    Chip* chip(int index) const { return chips_.at(index); }
    int chipCount() const { return int(chips_.size()); }

protected:
    void showChosen(int index);
    virtual void chipPressed(int index) = 0;

private:
    std::vector<Chip*> chips_;
    int chosen_ = -1;
};

// A single-choice picker of chips that wrap into rows. Pressing a chip makes its value the chosen one (also
// when it is chosen already) and reports it through onChange; setValue shows a value chosen elsewhere.
// A value no option has leaves every chip unchosen. Values in one row must be distinct.
template <class Value>
class ChipRow : public ChipRowBase {
public:
    using Option = std::pair<QString, Value>;

    ChipRow(std::vector<Option> options, Value value, double height = 24, QWidget* parent = nullptr)
        : ChipRowBase(titles(options), height, parent), options_(std::move(options)), value_(std::move(value))
    {
        showChosen(indexOf(value_));
    }
    ChipRow(std::vector<Option> options, Value value, AppControlHeight height, QWidget* parent = nullptr)
        : ChipRow(std::move(options), std::move(value), rawValue(height), parent)
    {
    }

    const Value& value() const { return value_; }
    void setValue(Value value)
    {
        value_ = std::move(value);
        showChosen(indexOf(value_));
    }
    void onChange(std::function<void(const Value&)> handler) { onChange_ = std::move(handler); }

protected:
    void chipPressed(int index) override
    {
        setValue(options_[index].second);
        if (onChange_) onChange_(value_);
    }

private:
    static QStringList titles(const std::vector<Option>& options)
    {
        QStringList result;
        for (const auto& option : options) result << option.first;
        return result;
    }
    int indexOf(const Value& value) const
    {
        for (size_t i = 0; i < options_.size(); ++i) {
            if (options_[i].second == value) return int(i);
        }
        return -1;
    }

    std::vector<Option> options_;
    Value value_;
    std::function<void(const Value&)> onChange_;
};

} // namespace DesignKit
