#pragma once

#include "IntegrationKit/RecordingsChange.h"

#include <memory>
#include <vector>

namespace IntegrationKit {

// What the main window needs of the library: the recordings in list order and word of changes.
class RecordingsProviding {
public:
    virtual ~RecordingsProviding() = default;
    virtual std::vector<FoundationKit::Uuid> listedRecordings() const = 0;
    // Held weakly.
    virtual std::shared_ptr<RecordingsListening> listener() const = 0;
    virtual void setListener(std::weak_ptr<RecordingsListening> listener) = 0;
};

} // namespace IntegrationKit
