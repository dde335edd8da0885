#pragma once

#include "EditorFeature/UI/Header/LookPresetChoiceViewModel.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace EditorFeature {

// What hangs from the header's Presets button: a title, a dotted rule and one row per whole-look preset. No row
// is marked as the current one; only the row under the pointer lights up. A click anywhere on a row chooses it;
// the popover does not close by itself (the header's reducer closes it).
class PresetsPopoverView : public QWidget {
    Q_OBJECT
public:
    PresetsPopoverView(const QString& title, std::vector<LookPresetChoiceViewModel> presets,
                       std::function<void(LookPreset)> onChoose, QWidget* parent = nullptr);

    void setPresets(std::vector<LookPresetChoiceViewModel> presets);
    const std::vector<LookPresetChoiceViewModel>& presets() const { return presets_; }
    // The row widgets, top to bottom.
    std::vector<QWidget*> rows() const;

    static constexpr int fixedWidth = 256;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<LookPresetChoiceViewModel> presets_;
    std::function<void(LookPreset)> onChoose_;
    QVBoxLayout* rowStack_ = nullptr;
};

} // namespace EditorFeature
