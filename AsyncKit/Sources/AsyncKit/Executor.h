#pragma once

#include <functional>

namespace AsyncKit {

// Somewhere jobs run: the GUI thread's event loop, the shared worker pool or a serial queue.
// A task remembers the executor it runs on and every resumption after a wait is posted back to it.
class Executor {
public:
    using Job = std::function<void()>;

    virtual ~Executor() = default;
    // Queues the job; never runs it inside the call, never blocks. Safe from any thread.
    virtual void post(Job job) = 0;
    // True when the calling thread is running a job of this executor right now.
    virtual bool isCurrent() const = 0;
};

// The GUI thread's event loop (needs the QCoreApplication).
Executor& mainExecutor();
// The shared pool of worker threads for blocking and heavy work.
Executor& poolExecutor();
// A few worker threads at a low priority, for work that may wait while the program has other work to do.
Executor& utilityExecutor();

// True on the thread of the QCoreApplication.
bool isMainThread();

// The check that main-thread code ran where it belongs. Off the GUI thread it logs a critical line naming
// `what` (category app.vantrel.Vantrel.async); in builds without NDEBUG it then stops the program.
void expectMainThread(const char* what);
// The opposite check, for blocking work (decoding, scaling pictures) that would stall the window.
void expectOffMainThread(const char* what);

} // namespace AsyncKit
