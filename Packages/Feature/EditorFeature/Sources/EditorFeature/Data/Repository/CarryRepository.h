#pragma once

#include "EditorFeature/Data/LocalDataSource/PointerButtonsLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/RecordingsLocalDataSourcing.h"
#include "EditorFeature/Data/Repository/CarryRepositoring.h"
#include "EditorFeature/Data/Repository/EditorBroadcast.h"

#include <AsyncKit/Clock.h>
#include <AsyncKit/TaskHandle.h>

#include <memory>

namespace EditorFeature {

// Follows a carry from the list: publishes the carried recording, reads the primary button and Escape every
// 0.03 s while the carry lasts (and only then), and publishes its end: let go (kept) or given up with Escape,
// held or tapped between two reads (not kept; Escape wins over the button). Carrying another recording
// meanwhile moves the carry to it without a release for the first. Lives on the GUI thread, as its watch does.
class CarryRepository final : public CarryRepositoring {
public:
    static constexpr double tick = 0.03;

    CarryRepository(std::shared_ptr<RecordingsLocalDataSourcing> recordings,
                    std::shared_ptr<PointerButtonsLocalDataSourcing> buttons, std::shared_ptr<AsyncKit::Clock> clock);
    ~CarryRepository() override;
    CarryRepository(const CarryRepository&) = delete;
    CarryRepository& operator=(const CarryRepository&) = delete;

    void carry(FoundationKit::Uuid id) override;
    AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>> carried() override;
    AsyncKit::AsyncStream<std::optional<CarriedGuest>> carriedGuest(FoundationKit::Uuid open) override;
    AsyncKit::AsyncStream<Released> released() override;

private:
    void setCarried(std::optional<FoundationKit::Uuid> value);
    // The watch holds what it reads itself; it touches the repository only while it is not cancelled.
    static AsyncKit::Task<void> watching(CarryRepository* self, std::shared_ptr<AsyncKit::Clock> clock,
                                         std::shared_ptr<PointerButtonsLocalDataSourcing> buttons,
                                         FoundationKit::Uuid id);

    std::shared_ptr<RecordingsLocalDataSourcing> recordings_;
    std::shared_ptr<PointerButtonsLocalDataSourcing> buttons_;
    std::shared_ptr<AsyncKit::Clock> clock_;
    std::optional<FoundationKit::Uuid> carriedID_;
    AsyncKit::TaskHandle<void> watch_;
    Broadcast<std::optional<FoundationKit::Uuid>> carriedChanges_;
    Broadcast<Released> releases_;
};

} // namespace EditorFeature
