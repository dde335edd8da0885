/*
 * Turns a Unix signal into an ordinary call from the event loop. The handler writes the signal's
 * number into one end of a socket pair, and a notifier on the other end calls heard(), which runs
 * the quit callback. The two descriptors are file-wide because a signal handler is given no object
 * to work on.
 */
#include "VantrelApp/QuitSignals.h"

#include <FoundationKit/Log.h>

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace VantrelApp {

namespace {

constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler's end of the pair; -1 while no QuitSignals lives.
volatile sig_atomic_t wakeFd = -1;
int readFd = -1;

void onSignal(int number)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const int fd = wakeFd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        // A full pipe already holds a wake-up; losing this one loses nothing.
        (void)!::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> quit, QObject* parent) : QObject(parent), quit_(std::move(quit))
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) {
        qCWarning(FoundationKit::logCategory("app"), "The quit signals cannot be heard: %s", std::strerror(errno));
        return;
    }
    // Both ends and the notifier are in place before the handlers are installed, so an early
    // signal finds somewhere to go.
    readFd = pair[0];
    wakeFd = pair[1];
    notifier_ = new QSocketNotifier(readFd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::heard);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : quitSignals) ::sigaction(number, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (!notifier_) return;
    // The default actions return first and wakeFd becomes -1 before its descriptor is closed, so
    // the handler never writes to a closed one.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : quitSignals) ::sigaction(number, &action, nullptr);
    const int fd = wakeFd;
    wakeFd = -1;
    ::close(fd);
    delete notifier_;
    ::close(readFd);
    readFd = -1;
}

void QuitSignals::heard()
{
    unsigned char bytes[16];
    int last = 0;
    // This end does not block, so reading stops once it is empty; several waiting signals make one
    // quit.
    for (ssize_t got; (got = ::read(readFd, bytes, sizeof bytes)) > 0;) last = bytes[got - 1];
    qCInfo(FoundationKit::logCategory("app"), "quit: signal %d", last);
    if (quit_) quit_();
}

void QuitSignals::ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace VantrelApp
