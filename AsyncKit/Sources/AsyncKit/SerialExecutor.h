#pragma once

#include <AsyncKit/Executor.h>

#include <memory>

namespace AsyncKit {

// Runs its jobs one at a time, in the order posted, on the shared pool (never on the GUI thread).
// For components that own their state and serialise their own work. It must outlive the tasks bound to it;
// jobs already queued keep its queue alive.
class SerialExecutor final : public Executor {
public:
    SerialExecutor();
    ~SerialExecutor() override;
    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    void post(Job job) override;
    bool isCurrent() const override;

    struct Queue;

private:
    std::shared_ptr<Queue> queue_;
};

} // namespace AsyncKit
