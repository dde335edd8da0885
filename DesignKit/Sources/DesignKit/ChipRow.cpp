/*
 * Builds one chip per title and ties each to its position in the list. A press goes to the
 * subclass through chipPressed(), which decides the choice and shows it with showChosen().
 */
#include "DesignKit/ChipRow.h"

#include "DesignKit/Chip.h"
#include "DesignKit/FlowLayout.h"

namespace DesignKit {

ChipRowBase::ChipRowBase(const QStringList& titles, double height, QWidget* parent) : QWidget(parent)
{
    auto* layout = new FlowLayout(6, this);
    for (int i = 0; i < titles.size(); ++i) {
        auto* chip = new Chip(titles[i], false, height, false, this);
        layout->addWidget(chip);
        chips_.push_back(chip);
        connect(chip, &Chip::clicked, this, [this, i] { chipPressed(i); });
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Chips wrap, so a narrower row needs more height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChipRowBase::showChosen(int index)
{
    chosen_ = index;
    // An index of -1 matches no chip and clears them all.
    for (int i = 0; i < int(chips_.size()); ++i) chips_[i]->setChosen(i == index);
}

} // namespace DesignKit
