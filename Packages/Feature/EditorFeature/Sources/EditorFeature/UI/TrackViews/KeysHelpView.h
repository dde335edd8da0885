#pragma once

#include "EditorFeature/UI/TracksLayout/TracksLayoutViewModel.h"

#include <QWidget>

#include <vector>

namespace EditorFeature {

// The keyboard help: the heading, then one line per key, its chip and what it does. Always at its own
// natural size.
class KeysHelpView : public QWidget {
    Q_OBJECT
public:
    static constexpr double itemSpacing = 9;
    static constexpr double lineSpacing = 12;
    static constexpr double chipPadding = 7;
    static constexpr double chipWidth = 74;
    static constexpr double chipHeight = 22;
    static constexpr double chipRadius = 5;

    explicit KeysHelpView(std::vector<KeyLineViewModel> keys, QWidget* parent = nullptr);

    void showKeys(std::vector<KeyLineViewModel> keys);
    const std::vector<KeyLineViewModel>& keys() const { return keys_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double chipWidthOf(const KeyLineViewModel& line) const;
    double headingHeight() const;

    std::vector<KeyLineViewModel> keys_;
};

} // namespace EditorFeature
