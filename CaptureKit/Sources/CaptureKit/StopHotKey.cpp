#include "CaptureKit/StopHotKey.h"

#include "CaptureKit/X11HotKey.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace CaptureKit {

StopHotKey& StopHotKey::shared()
{
    static StopHotKey* key = new StopHotKey();
    return *key;
}

StopHotKey::StopHotKey(std::unique_ptr<GlobalHotKey> key) : key_(key ? std::move(key) : std::make_unique<X11HotKey>()) {}

void StopHotKey::enable()
{
    if (registered_) return;
    if (!installed_) {
        // The action is looked up when the queued call runs, so a change made meanwhile counts.
        key_->install([this] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [this] {
                if (action) action();
            }, Qt::QueuedConnection);
        });
        installed_ = true;
    }
    // A refused grab leaves the key off for this take; the next enable tries again.
    registered_ = key_->grab();
}

void StopHotKey::disable()
{
    if (registered_) key_->ungrab();
    registered_ = false;
}

QString StopHotKey::label()
{
    // Qt's own text puts Meta first ("Meta+Ctrl+Alt+R"); the caption keeps the order users read elsewhere.
    return QStringLiteral("Ctrl+Alt+Meta+R");
}

} // namespace CaptureKit
