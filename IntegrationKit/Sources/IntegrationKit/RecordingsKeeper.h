#pragma once

#include "IntegrationKit/RecordingsProviding.h"

#include <TakeKeeperKit/TakeKeeper.h>

#include <memory>

namespace IntegrationKit {

// The take keeper as the main window sees it. It is the keeper's listener; a take that was added is not
// passed on (a new recording is reported by the recording feature, and bringing in files adds takes too).
// GUI thread only.
class RecordingsKeeper : public RecordingsProviding,
                         public TakeKeeperKit::TakeKeeperListening,
                         public std::enable_shared_from_this<RecordingsKeeper> {
public:
    // Made and made the keeper's listener.
    static std::shared_ptr<RecordingsKeeper> make(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper);

    std::vector<FoundationKit::Uuid> listedRecordings() const override;
    std::shared_ptr<RecordingsListening> listener() const override { return listener_.lock(); }
    void setListener(std::weak_ptr<RecordingsListening> listener) override { listener_ = std::move(listener); }

    void keeperDidChange(const TakeKeeperKit::TakeFact& fact) override;

private:
    explicit RecordingsKeeper(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper) : keeper_(std::move(keeper)) {}

    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper_;
    std::weak_ptr<RecordingsListening> listener_;
};

} // namespace IntegrationKit
