/*
 * Builds a scene that shows a recording's name as a centred label, and takes editor commands
 * without acting on them.
 */
#include "EditorFeature/StandInEditorCoordinator.h"

#include <AsyncKit/Executor.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <QLabel>

namespace EditorFeature {

StandInEditorCoordinator::StandInEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                   std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                   FoundationKit::Uuid recording)
    : place_(std::move(place)), keeper_(std::move(keeper)), recording_(recording)
{
}

CoordinatorsKit::StartStrategy StandInEditorCoordinator::build()
{
    // A null keeper is treated like an unlisted recording: both give no take, and build() throws.
    auto take = keeper_ ? keeper_->take(recording_) : std::nullopt;
    if (!take) throw CoordinatorsKit::CoordinatorError();
    // The closure owns the name, so it can make the label after the local take is gone.
    CoordinatorsKit::HostedScene scene([name = QString::fromStdString(take->name)] {
        auto* label = new QLabel(name);
        label->setObjectName("editorStandIn");
        // A name such as "<b>a</b>" appears as typed instead of being read as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        return label;
    });
    return CoordinatorsKit::StartStrategy::sync(
        CoordinatorsKit::DisplayType::scene(std::move(scene), CoordinatorsKit::SceneTransitionStyle::place(place_)));
}

void StandInEditorCoordinator::perform(EditorFeatureInterface::EditorCommand)
{
    AsyncKit::expectMainThread("StandInEditorCoordinator::perform");
}

} // namespace EditorFeature
