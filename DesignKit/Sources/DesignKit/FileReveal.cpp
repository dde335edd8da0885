/*
 * Asks the desktop over the session bus to show a file, and falls back to opening the containing
 * folder when the bus is not connected or the call fails. Only openFolder tells the user of a
 * refusal, so both fallbacks end in the same message.
 */
#include "DesignKit/FileReveal.h"

#include "DesignKit/DesktopRefusals.h"

#include <FoundationKit/Log.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QUrl>

namespace DesignKit {

bool openFolder(const std::filesystem::path& folder)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())))) return true;
    tellDesktopRefusal(DesktopRefusals::noFileManager);
    return false;
}

void revealInFiles(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    auto message = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                  "org.freedesktop.FileManager1", "ShowItems");
    message << QStringList{QUrl::fromLocalFile(QString::fromStdString(file.string())).toString()} << QString();
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(folder);
        return;
    }
    // Asked without waiting: the window keeps answering while the file manager starts.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, 5000));
    // The reply arrives after this function has returned, so the folder is captured by copy. No
    // answer within 5000 ms counts as an error too and opens the folder.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher* call) {
        if (call->isError()) {
            qCInfo(FoundationKit::logCategory("window"), "no file manager showed the file; opening its folder");
            openFolder(folder);
        }
        // The watcher has no parent, so it must free itself here.
        call->deleteLater();
    });
}

} // namespace DesignKit
