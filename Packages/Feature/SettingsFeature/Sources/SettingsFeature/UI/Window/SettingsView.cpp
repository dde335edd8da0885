/*
 * Draws the settings window from the store and rebuilds the section part when the section changes.
 * A click on a chip only sends an action; the chips and the section view change when the observed
 * section comes back from the store. That way a choice made by hand and one commanded by the
 * coordinator take the same path through showSection.
 */
#include "SettingsFeature/UI/Window/SettingsView.h"

#include "SettingsFeature/SettingsStrings.h"
#include "SettingsFeature/UI/CloudCopies/CloudCopiesSectionView.h"
#include "SettingsFeature/UI/Permissions/PermissionsSectionView.h"

#include <SettingsFeatureInterface/CloudWords.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Chip.h>
#include <DesignKit/DotText.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace SettingsFeature {

using namespace DesignKit;
using SettingsFeatureInterface::SettingsSection;

namespace {

QString windowText(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

SettingsView::SettingsView(SettingsStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName("settingsView");
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, AppColor::canvas());
    setPalette(ground);

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(22, 22, 22, 22);
    column_->setSpacing(14);
    column_->addWidget(new DotText(windowText(SettingsStrings::settingsTitle), DotText::Size::panel, AppColor::ink()), 0, Qt::AlignLeft);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    // Read once, so that the chips and the first section built agree.
    const auto shown = store_.state().section;
    cloudChip_ = new Chip(windowText(SettingsFeatureInterface::CloudWords::cloudCopies), shown == SettingsSection::cloudCopies, 24.0);
    permissionsChip_ = new Chip(windowText(SettingsStrings::permissionsChip), shown == SettingsSection::permissions, 24.0);
    for (auto [chip, section] : {std::pair{cloudChip_, SettingsSection::cloudCopies}, std::pair{permissionsChip_, SettingsSection::permissions}}) {
        connect(chip, &QAbstractButton::clicked, this,
                [this, section] { store_.send(SettingsReducer::View{SettingsReducer::SectionChosen{section}}); });
        chips->addWidget(chip, 0, Qt::AlignVCenter);
    }
    chips->addStretch(1);
    column_->addLayout(chips);
    // Builds the first section directly; the chips and the column must already exist, since
    // showSection uses them.
    showSection(shown);
    store_.observe(this, [](const SettingsReducer::State& state) { return state.section; },
                   [this](SettingsSection section) { showSection(section); });
}

int SettingsView::widthFor(SettingsSection section)
{
    // The 22 margins on both sides come out of this: 480 leaves 436 for the permissions, 400
    // leaves 356 for the copies.
    return section == SettingsSection::permissions ? 480 : 400;
}

QSize SettingsView::sizeHint() const
{
    const int width = widthFor(store_.state().section);
    // The height comes from the layout for this exact width, so wrapped text counts with all its
    // lines.
    return {width, heightForWidth(width)};
}

Chip* SettingsView::chip(SettingsSection section) const
{
    // Any section other than the permissions gives the copies chip, matching the else branch in
    // showSection.
    return section == SettingsSection::permissions ? permissionsChip_ : cloudChip_;
}

void SettingsView::showSection(SettingsSection section)
{
    cloudChip_->setChosen(section == SettingsSection::cloudCopies);
    permissionsChip_->setChosen(section == SettingsSection::permissions);
    // Null on the first call, from the constructor. Later the old view leaves the layout and is
    // hidden at once, so it takes no part in the new size, but it is deleted only from the event
    // loop, after any of its code still running has returned.
    if (section_) {
        column_->removeWidget(section_);
        section_->hide();
        section_->deleteLater();
    }
    // Each section view gets a store narrowed to its own state and actions, so it cannot reach the
    // other section.
    if (section == SettingsSection::permissions)
        section_ = new PermissionsSectionView(store_.scope<PermissionsReducer::Action>(&SettingsReducer::State::permissions));
    else
        section_ = new CloudCopiesSectionView(store_.scope<CloudCopiesReducer::Action>(&SettingsReducer::State::cloudCopies));
    column_->addWidget(section_);
    // Shown now, not at the next turn of the event loop, so it says at once that it appeared.
    if (isVisible()) section_->show();
    // The width is fixed before adjustSize, which asks sizeHint for the height. sizeHint reads the
    // section from the store, not from the argument, so the two must already agree here.
    setFixedWidth(widthFor(section));
    adjustSize();
}

} // namespace SettingsFeature
