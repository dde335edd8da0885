/*
 * Lets one process hold a library by an flock on a file, and lets a later start reach that process
 * through a local socket. Both paths come from placeFor(), so two starts meet only if they derive
 * the same name from the same folder. claim() either takes the lock and starts listening, or reads
 * the holder's process number and sends it a one-line request. The constructor answers such
 * requests from the event loop, and the destructor gives up the socket before the lock.
 */
#include "VantrelApp/LibraryClaim.h"

#include <FoundationKit/Log.h>

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace VantrelApp {

namespace fs = std::filesystem;

namespace {

const QLoggingCategory& claimLog()
{
    return FoundationKit::logCategory("app");
}

// The newline is part of both messages: the reader waits for it to know the line is whole, and the
// comparison includes it.
const QByteArray asking = "forward\n";
const QByteArray answer = "forward done\n";

// The lock's and the socket's path without their endings: one per user and library folder, however the
// folder is spelled.
QString placeFor(const fs::path& library)
{
    // Resolves links and ".." even if the end of the path does not exist yet; on an error only the
    // text is normalised.
    std::error_code error;
    fs::path spelled = fs::weakly_canonical(library, error);
    if (error) spelled = library.lexically_normal();
    const QByteArray key = QCryptographicHash::hash(QByteArray::fromStdString(spelled.string()), QCryptographicHash::Sha1)
                               .toHex()
                               .left(20);
    const QString name = QString("vantrel-%1-%2").arg(::getuid()).arg(QString::fromLatin1(key));
    // The longer ending, ".socket", is 7 characters and the closing zero makes 8, so a place of 92
    // bytes stays here and one of 93 goes to /tmp.
    QString place = QDir::tempPath() + "/" + name;
    // A socket's path must fit in 108 bytes.
    if (place.toLocal8Bit().size() + 8 > 100) place = "/tmp/" + name;
    return place;
}

} // namespace

LibraryClaim::LibraryClaim(int lock, std::unique_ptr<QLocalServer> server) : lock_(lock), server_(std::move(server))
{
    if (!server_) return;
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* asker = server_->nextPendingConnection()) {
            // Deleted later, not at once, because the socket is still sending this signal.
            connect(asker, &QLocalSocket::disconnected, asker, &QObject::deleteLater);
            connect(asker, &QLocalSocket::readyRead, this, [this, asker = QPointer<QLocalSocket>(asker)] {
                // A request may arrive in pieces; until its newline is there, the next readyRead
                // tries again.
                if (!asker || !asker->canReadLine()) return;
                if (asker->readLine() != asking) {
                    asker->disconnectFromServer();
                    return;
                }
                qCInfo(claimLog(), "another start on this library asked for the window");
                // Runs before the answer is written, so an asker that reads the answer knows the
                // call has returned.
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
    // Closing the server removes its socket file. After the lock is released, a new holder could
    // already be listening at that path and would lose its socket.
    if (server_) server_->close();
    if (lock_ >= 0) ::close(lock_);
}

LibraryClaim::Outcome LibraryClaim::claim(const fs::path& library)
{
    const QString place = placeFor(library);
    const QString socketPath = place + ".socket";
    const QByteArray lockPath = (place + ".lock").toLocal8Bit();
    const QString folder = QString::fromStdString(library.string());
    // The file's existence means nothing, only the flock on it does. O_CLOEXEC matters because a
    // program started from here would otherwise inherit the descriptor and keep the lock after
    // this process ends.
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        return Refused{QString("Vantrel cannot tell whether it is already open on the library \"%1\": its lock "
                               "file \"%2\" cannot be made (%3). Two copies on one library would overwrite each "
                               "other's changes, so this one does not start.")
                           .arg(folder, QString::fromLocal8Bit(lockPath), QString::fromLocal8Bit(std::strerror(errno)))
                           .toStdString()};
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
        // The holder's process, for the words of a later start that cannot reach it.
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Emptied first, since a shorter number would leave old digits behind: "678" written over
        // "12345" would read "678", then "5" on the next line.
        if (::ftruncate(lock, 0) != 0 || ::pwrite(lock, pid.data(), pid.size(), 0) < 0)
            qCWarning(claimLog(), "the library's lock file does not name this process");
        // A socket left by a start that was killed is ours to replace.
        QLocalServer::removeServer(socketPath);
        auto server = std::make_unique<QLocalServer>();
        // Must be set before listen(), which creates the socket with these rights.
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(socketPath)) {
            // Still the only one on the library; a later start will say it cannot reach us.
            qCWarning(claimLog()).noquote() << "A later start will not be able to bring this window forward:"
                                            << server->errorString();
            server.reset();
        }
        // The constructor is private, so make_unique cannot call it. The claim owns the descriptor
        // from here on.
        return Held{std::unique_ptr<LibraryClaim>(new LibraryClaim(lock, std::move(server)))};
    }

    // One byte more than is read, so the text always ends in a zero.
    char holder[32] = {};
    const ssize_t read = ::pread(lock, holder, sizeof holder - 1, 0);
    ::close(lock);
    const QString pid = read > 0 ? QString::fromLatin1(holder).trimmed() : QString("unknown");

    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (socket.waitForConnected(3000)) {
        socket.write(asking);
        socket.flush();
        // The 5 seconds count anew for each piece that arrives; a timeout or a closed connection
        // ends the loop with whatever came.
        QByteArray reply;
        while (!reply.endsWith('\n') && socket.waitForReadyRead(5000)) reply += socket.readAll();
        if (reply == answer) return HandedOver{};
    }
    return Refused{QString("Vantrel is already open on the library \"%1\" (process %2), but it does not answer. Two "
                           "copies on one library would overwrite each other's changes, so this one does not start. "
                           "Quit the other one, or end process %2 if it hangs, and start Vantrel again.")
                       .arg(folder, pid)
                       .toStdString()};
}

} // namespace VantrelApp
