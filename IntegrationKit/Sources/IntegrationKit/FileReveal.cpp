/*
 * Asks the desktop's file manager over the session bus to select a file, and opens the containing
 * folder when there is no bus or the call fails. The reply is handled later from the event loop.
 */
#include "IntegrationKit/FileReveal.h"

#include <FoundationKit/Log.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QUrl>

namespace IntegrationKit {

void revealInFiles(const std::filesystem::path& file)
{
    const QUrl folder = QUrl::fromLocalFile(QString::fromStdString(file.parent_path().string()));
    auto message = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                  "org.freedesktop.FileManager1", "ShowItems");
    // ShowItems takes a list of URIs, hence the file URL instead of a path, and a startup id, left
    // empty here.
    message << QStringList{QUrl::fromLocalFile(QString::fromStdString(file.string())).toString()} << QString();
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folder);
        return;
    }
    // Asked without waiting: the window keeps answering while the file manager starts.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, 5000));
    // The folder is copied into the callback, which runs after this function has returned.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher* call) {
        if (call->isError()) {
            qCInfo(FoundationKit::logCategory("window"), "no file manager showed the file; opening its folder");
            QDesktopServices::openUrl(folder);
        }
        // Deleted later and not directly, because the watcher is still emitting the signal being
        // handled.
        call->deleteLater();
    });
}

} // namespace IntegrationKit
