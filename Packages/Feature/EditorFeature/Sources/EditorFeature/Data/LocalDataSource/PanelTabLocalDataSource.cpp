/*
 * Holds the chosen tab in a heap box that copies of the source point to, its mutex guarding reads
 * and writes after construction.
 */
#include "EditorFeature/Data/LocalDataSource/PanelTabLocalDataSource.h"

namespace EditorFeature {

PanelTabLocalDataSource::PanelTabLocalDataSource(PanelTab opening) : box_(std::make_shared<Box>())
{
    // No lock is needed yet: no other copy can reach the box before the constructor ends.
    box_->kept = opening;
}

PanelTabLocalDataSource PanelTabLocalDataSource::buildDefault(PanelTab opening)
{
    return PanelTabLocalDataSource(opening);
}

PanelTabLocalDataSource PanelTabLocalDataSource::opening(const std::optional<std::string>& scriptedWord)
{
    std::optional<PanelTab> named;
    if (scriptedWord) named = FoundationKit::enumFromString<PanelTab>(*scriptedWord);
    // Without a scripted word `named` is still empty, so the cursor tab opens.
    return buildDefault(named.value_or(PanelTab::cursor));
}

PanelTab PanelTabLocalDataSource::tab() const
{
    std::lock_guard lock(box_->mutex);
    return box_->kept;
}

void PanelTabLocalDataSource::keep(PanelTab tab)
{
    std::lock_guard lock(box_->mutex);
    box_->kept = tab;
}

} // namespace EditorFeature
