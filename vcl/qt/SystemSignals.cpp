#include "vcl/qt/SystemSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vcl {

namespace {

// The self-pipe: the handler may only do async-signal-safe work, so it writes
// one byte and the GUI thread does the rest when the notifier fires.
int g_pipe[2] = {-1, -1};

extern "C" void OnSignal(int sig) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void InstallTerminationSignals() {
    if (g_pipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
            g_pipe[0] = g_pipe[1] = -1;
            return; // no pipe: the default actions stay, which still end the process
        }
        ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(sig, &sa, nullptr);
}

void OnTerminationSignal(std::function<void()> handler) {
    if (g_pipe[0] < 0 || QCoreApplication::instance() == nullptr)
        return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler = std::move(handler)] {
        char buffer[16];
        if (::read(g_pipe[0], buffer, sizeof buffer) > 0)
            handler();
    });
}

} // namespace vcl
