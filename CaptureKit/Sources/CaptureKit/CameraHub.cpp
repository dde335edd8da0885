#include "CaptureKit/CameraHub.h"

#include "CaptureKit/SyntheticCamera.h"
#include "CaptureKit/V4L2Camera.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/Fanout.h>

#include <atomic>
#include <exception>
#include <map>
#include <mutex>

namespace CaptureKit {

namespace {

// Set while a camera thread delivers or ends: a reader's lease that dies there must not close the camera
// from its own thread, so its release moves to the pool.
thread_local bool onCameraThread = false;

struct CameraThreadMark {
    CameraThreadMark() { onCameraThread = true; }
    ~CameraThreadMark() { onCameraThread = false; }
};

std::shared_ptr<CameraSource> find(const CameraHub::Lister& lister, const std::string& id)
{
    for (auto& source : lister())
        if (source->id() == id) return source;
    throw CameraError(CameraError::Reason::gone);
}

CameraMode modeOf(CameraSource& source, CameraPreset preset, std::optional<double> rate)
{
    auto mode = CameraMode::choose(source.offers(), preset, rate);
    if (!mode) throw CameraError(CameraError::Reason::other, "it sends no picture this program can read");
    return *mode;
}

} // namespace

struct CameraHub::Impl : std::enable_shared_from_this<Impl> {
    struct Entry {
        std::shared_ptr<CameraSource> source;
        std::shared_ptr<AsyncKit::Fanout<CameraFrame>> fanout = std::make_shared<AsyncKit::Fanout<CameraFrame>>();
        CameraPreset preset = CameraPreset::medium;
        std::optional<double> rate;
        CameraMode mode;
        std::size_t readers = 0;
        std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    };

    // Tied to each reader's stream; its end is the reader leaving. Never held by the pick: a frame being
    // delivered on the camera thread keeps the pick alive after the reader has gone, and a camera must close
    // the moment its last reader drops its stream, before a newcomer opens it again.
    struct Lease {
        std::weak_ptr<Impl> hub;
        std::string id;
        std::weak_ptr<Entry> entry;
        ~Lease()
        {
            auto owner = hub.lock();
            if (!owner) return;
            if (!onCameraThread) {
                owner->release(id, entry);
                return;
            }
            AsyncKit::poolExecutor().post([owner, id = id, entry = entry] { owner->release(id, entry); });
        }
    };

    Lister lister;
    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<Entry>> entries;

    void start(Entry& entry, const CameraMode& mode)
    {
        auto fanout = entry.fanout;
        auto ended = entry.ended;
        entry.source->start(
            mode,
            [fanout](const CameraFrame& frame) {
                CameraThreadMark mark;
                fanout->send(frame);
            },
            [fanout, ended](const CameraError&) {
                CameraThreadMark mark;
                ended->store(true);
                fanout->finish();
            });
        entry.mode = mode;
    }

    // Under the lock: restarts an open camera when a newcomer asks a higher preset or rate. On failure the
    // camera goes back to what it had (or, failing that, is dropped and its fan-out handed back to be ended).
    std::exception_ptr raise(std::map<std::string, std::shared_ptr<Entry>>::iterator it, CameraPreset preset,
                             std::optional<double> rate, std::shared_ptr<AsyncKit::Fanout<CameraFrame>>& abandoned)
    {
        Entry& entry = *it->second;
        const CameraPreset wantedPreset = std::max(entry.preset, preset);
        std::optional<double> wantedRate = entry.rate;
        if (rate && (!wantedRate || *rate > *wantedRate)) wantedRate = rate;
        if (wantedPreset == entry.preset && wantedRate == entry.rate) return nullptr;
        try {
            const CameraMode wanted = modeOf(*entry.source, wantedPreset, wantedRate);
            if (wanted != entry.mode) {
                const CameraMode before = entry.mode;
                entry.source->stop();
                try {
                    start(entry, wanted);
                } catch (const CameraError&) {
                    auto failure = std::current_exception();
                    try {
                        start(entry, before);
                    } catch (const CameraError&) {
                        abandoned = entry.fanout;
                        entries.erase(it);
                    }
                    return failure;
                }
            }
        } catch (const CameraError&) {
            return std::current_exception();
        }
        entry.preset = wantedPreset;
        entry.rate = wantedRate;
        return nullptr;
    }

    // Under the lock: forgets a camera that stopped sending, so the next reader opens it afresh.
    void dropEnded(const std::string& id)
    {
        auto it = entries.find(id);
        if (it == entries.end() || !it->second->ended->load()) return;
        it->second->source->stop();
        entries.erase(it);
    }

    void release(const std::string& id, const std::weak_ptr<Entry>& weakEntry)
    {
        std::shared_ptr<Entry> closed;
        {
            std::lock_guard lock(mutex);
            auto entry = weakEntry.lock();
            if (!entry) return;
            if (entry->readers > 0) --entry->readers;
            auto it = entries.find(id);
            if (entry->readers > 0 || it == entries.end() || it->second != entry) return;
            entry->source->stop();
            closed = entry;
            entries.erase(it);
        }
        // Outside the lock: ending readers release their leases, which take the lock.
        closed->fanout->finish();
    }
};

CameraHub::CameraHub(Lister lister) : impl_(std::make_shared<Impl>())
{
    impl_->lister = std::move(lister);
}

CameraHub::~CameraHub()
{
    std::map<std::string, std::shared_ptr<Impl::Entry>> entries;
    {
        std::lock_guard lock(impl_->mutex);
        entries.swap(impl_->entries);
    }
    for (auto& [id, entry] : entries) {
        entry->source->stop();
        entry->fanout->finish();
    }
}

CameraHub& CameraHub::shared()
{
    static auto* hub = new CameraHub(&CameraHub::liveSources);
    return *hub;
}

std::vector<std::shared_ptr<CameraSource>> CameraHub::liveSources()
{
    std::vector<std::shared_ptr<CameraSource>> sources;
    if (SyntheticCamera::listed()) {
        auto synthetic = SyntheticCamera::shared();
        if (!synthetic->unplugged()) sources.push_back(synthetic);
    }
    for (auto& camera : V4L2Camera::list()) sources.push_back(std::move(camera));
    return sources;
}


CameraMode CameraHub::mode(const std::string& id, CameraPreset preset, std::optional<double> rate)
{
    {
        std::lock_guard lock(impl_->mutex);
        impl_->dropEnded(id);
        auto it = impl_->entries.find(id);
        if (it != impl_->entries.end()) return modeOf(*it->second->source, preset, rate);
    }
    auto source = find(impl_->lister, id);
    return modeOf(*source, preset, rate);
}

AsyncKit::AsyncStream<CameraFrame> CameraHub::open(const std::string& id, CameraPreset preset,
                                                   std::optional<double> rate, std::size_t newest)
{
    auto lease = std::make_shared<Impl::Lease>();
    std::shared_ptr<AsyncKit::Fanout<CameraFrame>> fanout;
    std::shared_ptr<AsyncKit::Fanout<CameraFrame>> abandoned;
    std::exception_ptr failure;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->dropEnded(id);
        auto it = impl_->entries.find(id);
        if (it == impl_->entries.end()) {
            auto entry = std::make_shared<Impl::Entry>();
            entry->source = find(impl_->lister, id);
            entry->preset = preset;
            entry->rate = rate;
            impl_->start(*entry, modeOf(*entry->source, preset, rate));
            it = impl_->entries.emplace(id, entry).first;
        } else {
            failure = impl_->raise(it, preset, rate, abandoned);
        }
        if (!failure) {
            ++it->second->readers;
            lease->hub = impl_;
            lease->id = id;
            lease->entry = it->second;
            fanout = it->second->fanout;
        }
    }
    if (failure) {
        // Outside the lock: ending readers release their leases, which take the lock.
        if (abandoned) abandoned->finish();
        std::rethrow_exception(failure);
    }
    // Outside the lock: a reader of a camera that has just ended lets go of its lease at once.
    return fanout->stream<CameraFrame>(
        AsyncKit::BufferingPolicy::newest(std::max<std::size_t>(newest, 1)), std::nullopt,
        [](const CameraFrame& frame) { return std::optional<CameraFrame>(frame); }, lease);
}

std::optional<CameraMode> CameraHub::openMode(const std::string& id) const
{
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->entries.find(id);
    if (it == impl_->entries.end() || it->second->ended->load()) return std::nullopt;
    return it->second->mode;
}

std::size_t CameraHub::readerCount(const std::string& id) const
{
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->entries.find(id);
    return it == impl_->entries.end() ? 0 : it->second->readers;
}

} // namespace CaptureKit
