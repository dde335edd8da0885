#include "CaptureKit/CameraMonitor.h"

#include <libudev.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace CaptureKit {

namespace {

// Owned by one stream: reads the list when told of a change and hands it on only when it differs.
class Watcher : public std::enable_shared_from_this<Watcher> {
public:
    Watcher(CameraMonitor::Lister lister, AsyncKit::AsyncStream<CameraMonitor::Devices>::Continuation onChange)
        : lister_(std::move(lister)), onChange_(std::move(onChange))
    {
    }

    void start(const CameraMonitor::Signal& signal)
    {
        {
            std::lock_guard lock(lock_);
            running_ = true;
        }
        std::weak_ptr<Watcher> weak = weak_from_this();
        // Outside the lock: a signal may call back at once.
        auto unsubscribe = signal([weak] {
            if (auto watcher = weak.lock()) watcher->report();
        });
        {
            std::lock_guard lock(lock_);
            if (running_) {
                unsubscribe_ = std::move(unsubscribe);
                unsubscribe = nullptr;
            }
        }
        if (unsubscribe) unsubscribe(); // stopped meanwhile
        report();
    }

    void report()
    {
        std::lock_guard lock(lock_);
        if (!running_) return;
        CameraMonitor::Devices devices = lister_();
        if (last_ && *last_ == devices) return;
        last_ = devices;
        // Under the lock, so the last list handed on is the last one compared; the stream never blocks here.
        onChange_.yield(std::move(devices));
    }

    void stop()
    {
        std::function<void()> unsubscribe;
        {
            std::lock_guard lock(lock_);
            running_ = false;
            unsubscribe.swap(unsubscribe_);
        }
        // Outside the lock: ending a signal may wait for a call that is waiting for the lock.
        if (unsubscribe) unsubscribe();
    }

private:
    std::mutex lock_;
    CameraMonitor::Lister lister_;
    AsyncKit::AsyncStream<CameraMonitor::Devices>::Continuation onChange_;
    bool running_ = false;
    std::function<void()> unsubscribe_;
    std::optional<CameraMonitor::Devices> last_;
};

// One udev monitor and the thread that waits on it. The thread shares the monitor, so that ending the watch
// from inside its own change call (which cannot wait for itself) leaves nothing dangling.
class UdevWatch {
public:
    explicit UdevWatch(std::function<void()> changed) : monitor_(std::make_shared<Monitor>(std::move(changed)))
    {
        // Without udev (a container, say) the list is still read once; it just never changes.
        if (monitor_->usable()) thread_ = std::thread([monitor = monitor_] { monitor->run(); });
    }

    ~UdevWatch()
    {
        if (!thread_.joinable()) return;
        monitor_->wakeUp();
        if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
        else thread_.join();
    }

private:
    struct Monitor {
        explicit Monitor(std::function<void()> changed) : changed(std::move(changed))
        {
            wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            context = udev_new();
            if (context) monitor = udev_monitor_new_from_netlink(context, "udev");
            if (monitor && (udev_monitor_filter_add_match_subsystem_devtype(monitor, "video4linux", nullptr) < 0 ||
                            udev_monitor_enable_receiving(monitor) < 0)) {
                udev_monitor_unref(monitor);
                monitor = nullptr;
            }
        }
        ~Monitor()
        {
            if (monitor) udev_monitor_unref(monitor);
            if (context) udev_unref(context);
            if (wake >= 0) close(wake);
        }
        bool usable() const { return monitor && wake >= 0; }
        void wakeUp()
        {
            stopping = true;
            const uint64_t one = 1;
            [[maybe_unused]] auto written = write(wake, &one, sizeof one);
        }
        void run()
        {
            pollfd fds[2] = {{udev_monitor_get_fd(monitor), POLLIN, 0}, {wake, POLLIN, 0}};
            while (!stopping) {
                if (poll(fds, 2, -1) < 0) continue;
                if (fds[1].revents || stopping) return;
                if (!(fds[0].revents & POLLIN)) continue;
                bool any = false;
                while (udev_device* device = udev_monitor_receive_device(monitor)) {
                    udev_device_unref(device);
                    any = true;
                }
                if (any && !stopping) changed();
            }
        }

        std::function<void()> changed;
        int wake = -1;
        udev* context = nullptr;
        udev_monitor* monitor = nullptr;
        std::atomic<bool> stopping = false;
    };

    std::shared_ptr<Monitor> monitor_;
    std::thread thread_;
};

} // namespace

AsyncKit::AsyncStream<CameraMonitor::Devices> CameraMonitor::deviceStream()
{
    return deviceStream(&WebcamRecorder::devices, &CameraMonitor::watchVideoDevices);
}

AsyncKit::AsyncStream<CameraMonitor::Devices> CameraMonitor::deviceStream(Lister lister, Signal signal)
{
    auto [stream, continuation] = AsyncKit::AsyncStream<Devices>::makeStream(AsyncKit::BufferingPolicy::newest(1));
    auto watcher = std::make_shared<Watcher>(std::move(lister), continuation);
    continuation.onTermination([watcher] { watcher->stop(); });
    watcher->start(signal);
    return std::move(stream);
}

std::function<void()> CameraMonitor::watchVideoDevices(std::function<void()> changed)
{
    auto watch = std::make_shared<UdevWatch>(std::move(changed));
    return [watch]() mutable { watch.reset(); };
}

} // namespace CaptureKit
