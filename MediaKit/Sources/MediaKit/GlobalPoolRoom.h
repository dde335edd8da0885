#pragma once

#include <QThreadPool>

#include <mutex>

namespace MediaKit {

// Qt's raster engine splits a large fill across Qt's global pool and waits for the pieces, unless it is on one
// of that pool's threads. Our own long work on that pool raises its limit by the threads it takes, for as long
// as it holds them, so that a fill asked meanwhile (the window's paint) finds the room it had and does not wait
// in the queue behind that work. Every change of the limit goes through here: two read-modify-writes of it at
// once would lose one.
inline void widenGlobalPool(int by)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(pool->maxThreadCount() + by);
}

} // namespace MediaKit
