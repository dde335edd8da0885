#include "VantrelApp/LibraryClaim.h"

#include <FoundationKit/Log.h>

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>

#include <unistd.h>

namespace VantrelApp {

namespace fs = std::filesystem;

namespace {

const QLoggingCategory& claimLog()
{
    return FoundationKit::logCategory("app");
}

const QByteArray asking = "forward\n";
const QByteArray answer = "forward done\n";

// The lock's and the socket's path without their endings: one per user and library folder, however the
// folder is spelled.
QString placeFor(const fs::path& library)
{
    std::error_code error;
    fs::path spelled = fs::weakly_canonical(library, error);
    if (error) spelled = library.lexically_normal();
    const QByteArray key = QCryptographicHash::hash(QByteArray::fromStdString(spelled.string()), QCryptographicHash::Sha1)
                               .toHex()
                               .left(20);
    const QString name = QString("vantrel-%1-%2").arg(::getuid()).arg(QString::fromLatin1(key));
    QString place = QDir::tempPath() + "/" + name;
    // A socket's path must fit in 108 bytes.
    if (place.toLocal8Bit().size() + 8 > 100) place = "/tmp/" + name;
    return place;
}

} // namespace

LibraryClaim::LibraryClaim(std::unique_ptr<QLockFile> lock, std::unique_ptr<QLocalServer> server)
    : lock_(std::move(lock)), server_(std::move(server))
{
    if (!server_) return;
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* asker = server_->nextPendingConnection()) {
            connect(asker, &QLocalSocket::disconnected, asker, &QObject::deleteLater);
            connect(asker, &QLocalSocket::readyRead, this, [this, asker = QPointer<QLocalSocket>(asker)] {
                if (!asker || !asker->canReadLine()) return;
                if (asker->readLine() != asking) {
                    asker->disconnectFromServer();
                    return;
                }
                qCInfo(claimLog(), "another start on this library asked for the window");
                if (bringForward_) bringForward_();
                asker->write(answer);
                asker->flush();
                asker->disconnectFromServer();
            });
        }
    });
}

LibraryClaim::~LibraryClaim()
{
    if (server_) server_->close();
}

LibraryClaim::Outcome LibraryClaim::claim(const fs::path& library)
{
    const QString place = placeFor(library);
    const QString socketPath = place + ".socket";
    auto lock = std::make_unique<QLockFile>(place + ".lock");
    // Only a lock whose process is gone is stale, however old it is: a program may run for days.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        // A socket left by a start that was killed is ours to replace.
        QLocalServer::removeServer(socketPath);
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(socketPath)) {
            // Still the only one on the library; a later start will say it cannot reach us.
            qCWarning(claimLog()).noquote() << "A later start will not be able to bring this window forward:"
                                            << server->errorString();
            server.reset();
        }
        return Held{std::unique_ptr<LibraryClaim>(new LibraryClaim(std::move(lock), std::move(server)))};
    }

    const QString folder = QString::fromStdString(library.string());
    if (lock->error() != QLockFile::LockFailedError) {
        return Refused{QString("Vantrel cannot tell whether it is already open on the library \"%1\": its lock "
                               "file \"%2\" cannot be made. Two copies on one library would overwrite each "
                               "other's changes, so this one does not start.")
                           .arg(folder, lock->fileName())
                           .toStdString()};
    }

    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (socket.waitForConnected(3000)) {
        socket.write(asking);
        socket.flush();
        QByteArray reply;
        while (!reply.endsWith('\n') && socket.waitForReadyRead(5000)) reply += socket.readAll();
        if (reply == answer) return HandedOver{};
    }
    qint64 pid = 0;
    QString host;
    QString application;
    lock->getLockInfo(&pid, &host, &application);
    return Refused{QString("Vantrel is already open on the library \"%1\" (process %2), but it does not answer. Two "
                           "copies on one library would overwrite each other's changes, so this one does not start. "
                           "Quit the other one, or end process %2 if it hangs, and start Vantrel again.")
                       .arg(folder)
                       .arg(pid)
                       .toStdString()};
}

} // namespace VantrelApp
