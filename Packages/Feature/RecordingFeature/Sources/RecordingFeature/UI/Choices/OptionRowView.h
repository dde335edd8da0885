#pragma once

#include "RecordingFeature/UI/Choices/OptionsViewModel.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace DesignKit {
class Chip;
class FlowLayout;
class LineButton;
class WrappedText;
}

namespace RecordingFeature {

// One option row: its title in a 92-wide column, the chips wrapping onto further lines, the note under them,
// and, when the choice will not be recorded, the refusal line with its settings button. It sends nothing:
// it calls `choose` with the tapped chip's place in the row and `openSettings` with the refusal's kind.
class OptionRowView : public QWidget {
    Q_OBJECT
public:
    // Where the chips begin: the title column and the space after it.
    static constexpr int chipColumn = 92 + 14;

    // A row with its chips' values left out.
    struct Row {
        QString title;
        QString note;
        std::vector<std::pair<QString, bool>> chips;  // title, chosen
        std::optional<RefusalViewModel> refusal;
        bool operator==(const Row&) const = default;
    };
    template <class Value>
    static Row rowOf(const OptionRowViewModel<Value>& model)
    {
        Row row{QString::fromStdString(model.title), QString::fromStdString(model.note), {}, model.refusal};
        for (const auto& chip : model.chips) row.chips.emplace_back(QString::fromStdString(chip.title), chip.isChosen);
        return row;
    }

    OptionRowView(Row row, std::function<void(std::size_t)> choose, std::function<void(PermissionKind)> openSettings,
                  QWidget* parent = nullptr);

    void setRow(Row row);
    const std::vector<DesignKit::Chip*>& chips() const { return chips_; }
    DesignKit::WrappedText* note() const { return note_; }
    QWidget* refusalLine() const { return refusalLine_; }
    DesignKit::WrappedText* refusalText() const { return refusalText_; }
    DesignKit::LineButton* refusalButton() const { return refusalButton_; }

private:
    Row row_;
    std::function<void(std::size_t)> choose_;
    std::function<void(PermissionKind)> openSettings_;
    DesignKit::FlowLayout* chipFlow_ = nullptr;
    std::vector<DesignKit::Chip*> chips_;
    QWidget* title_ = nullptr;
    DesignKit::WrappedText* note_ = nullptr;
    QWidget* refusalLine_ = nullptr;
    DesignKit::WrappedText* refusalText_ = nullptr;
    DesignKit::LineButton* refusalButton_ = nullptr;
};

} // namespace RecordingFeature
