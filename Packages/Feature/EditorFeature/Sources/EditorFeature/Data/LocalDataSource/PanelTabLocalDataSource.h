#pragma once

#include "EditorFeature/Data/LocalDataSource/PanelTabLocalDataSourcing.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace EditorFeature {

// Copies share one kept tab.
class PanelTabLocalDataSource final : public PanelTabLocalDataSourcing {
public:
    static PanelTabLocalDataSource buildDefault(PanelTab opening);
    // At the tab a self-check script's panel word names, else at the pointer's tab.
    static PanelTabLocalDataSource opening(const std::optional<std::string>& scriptedWord);

    PanelTab tab() const override;
    void keep(PanelTab tab) override;

private:
    struct Box {
        mutable std::mutex mutex;
        PanelTab kept;
    };
    explicit PanelTabLocalDataSource(PanelTab opening);

    std::shared_ptr<Box> box_;
};

} // namespace EditorFeature
