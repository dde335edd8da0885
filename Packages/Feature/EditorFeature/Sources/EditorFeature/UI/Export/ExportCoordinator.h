#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCases.h"
#include "EditorFeature/UI/Export/ExportReducer.h"

#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <StoreKit/Store.h>

#include <memory>

namespace EditorFeature {

// Presents the export sheet of one recording in a slot; its store gets the editor's use cases. Made only by
// the editor's coordinator, as its child. GUI thread only.
class ExportCoordinator final : public CoordinatorsKit::Coordinator {
public:
    using Store = StoreKit::Store<ExportReducer>;

    ExportCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot, FoundationKit::Uuid recording,
                      const EditorUseCases& useCases, bool savesAtOnce);

    CoordinatorsKit::StartStrategy build() override;
    void willFinish() override;

    Store& store() { return store_; }

private:
    std::shared_ptr<CoordinatorsKit::PresentationSlot> slot_;
    Store store_;
};

} // namespace EditorFeature
