/*
 * Carries POSIX signals over to Qt. The signal handler writes the signal number as one byte into a
 * socket pair, and a notifier on the reading end emits quitRequested from the event loop. The
 * pair's descriptors are file-level state shared by the handler, the constructor and the
 * destructor, so only one object may exist at a time.
 */
#include "app/QuitSignals.h"

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int s_pipe[2] = {-1, -1};
const int Caught[] = {SIGTERM, SIGINT, SIGHUP};

// Only async-signal-safe work here: pass the signal number on to the event loop.
void onSignal(int signalNumber)
{
    // Only one byte is passed on; each of the caught signal numbers fits in it.
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    const ssize_t written = ::write(s_pipe[1], &number, 1);
    (void)written;
}
}

QuitSignals::QuitSignals(QObject *parent) : QObject(parent)
{
    // When the pair cannot be made, no handler is installed and the notifier stays null.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPending);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : Caught)
        ::sigaction(signalNumber, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (s_pipe[0] < 0)
        return;
    for (int signalNumber : Caught)
        ::signal(signalNumber, SIG_DFL);
    delete m_notifier;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void QuitSignals::readPending()
{
    unsigned char number = 0;
    // Both ends are non-blocking, so this drains every queued byte and stops when read fails
    // rather than waiting.
    while (::read(s_pipe[0], &number, 1) == 1)
        emit quitRequested(number);
}
