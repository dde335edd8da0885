#pragma once

#include "ImportFeature/Domain/Model/BroughtIn.h"
#include "ImportFeature/Domain/Model/FilesToBringIn.h"
#include "ImportFeature/Domain/Model/ImportAnswer.h"
#include "ImportFeature/Domain/Model/ImportEntry.h"
#include "ImportFeature/Domain/Model/ImportNotice.h"
#include "ImportFeature/Domain/Model/ImportQuestion.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <optional>
#include <vector>

namespace ImportFeature {

// The import feature's one queue of work, as its use cases reach it. The tasks may be awaited from any task;
// none of them throws.
class ImportsRepositoring {
public:
    virtual ~ImportsRepositoring() = default;

    // Returns when the files are described and queued or put to the question, not when they are brought in.
    virtual AsyncKit::Task<void> bringIn(FilesToBringIn files) = 0;
    // A new reader of the imports under way: the current list first; a slow reader finds only the newest.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<std::vector<ImportEntry>>> imports() = 0;
    // Drops that import; an id of no import changes nothing.
    virtual AsyncKit::Task<void> giveUp(FoundationKit::Uuid id) = 0;
    // A new reader of the question waiting for an answer (none when none waits): the current one first; a
    // slow reader finds only the newest.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<std::optional<ImportQuestion>>> question() = 0;
    // Answers the waiting question of that id; another id, or an answer that does not fit, changes nothing.
    virtual AsyncKit::Task<void> answer(FoundationKit::Uuid question, ImportAnswer answer) = 0;
    // A new reader of every import finished from now on.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<BroughtIn>> broughtIn() = 0;
    // A new reader of every notice from now on.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<ImportNotice>> notices() = 0;
};

} // namespace ImportFeature
