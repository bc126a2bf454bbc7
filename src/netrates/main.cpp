// velmora-netrates: once a second, the bytes each of this user's processes
// received and sent over TCP in that second, as lines for Velmora's network
// reader. Needs no privileges.

#include "netrates/socketdiagnostics.h"
#include "netrates/socketowners.h"
#include "netrates/socketratetable.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace Velmora::NetRates;

namespace {

// False once nobody reads our output any more (the terminal or pipe is gone).
bool writeAll(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(std::size_t(n));
    }
    return true;
}

// A descriptor 0, 1 or 2 that we were started without would be the first
// one we open: our socket would take the place of standard output, and the
// reports would go into it. Each gets the null device before anything else.
bool fillStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened != fd)
            return false;
    }
    return true;
}

// Only a pipe or a terminal has someone at the other end; a file or the
// null device would take reports for ever that nobody reads.
bool outputHasAReader()
{
    struct stat output {};
    if (::fstat(STDOUT_FILENO, &output) != 0)
        return false;
    return S_ISFIFO(output.st_mode) || S_ISSOCK(output.st_mode) || ::isatty(STDOUT_FILENO) == 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (!fillStandardDescriptors() || !outputHasAReader())
        return 3;
    // A reader that goes away closes the terminal (SIGHUP, or EIO on write)
    // or the pipe (SIGPIPE): each of them ends us, whatever we inherited.
    for (int signal : { SIGHUP, SIGPIPE, SIGTERM, SIGINT })
        std::signal(signal, SIG_DFL);
    // The reader is our parent: when it is gone (crashed, killed) we are
    // adopted by someone else, and there is nobody left to report to. It
    // names itself, because it may be gone before we could ask who it was.
    pid_t parent = ::getppid();
    if (argc == 2) {
        const std::string_view given = argv[1];
        const auto [end, ec] = std::from_chars(given.data(), given.data() + given.size(), parent);
        if (ec != std::errc() || end != given.data() + given.size())
            return 2;
    }

    SocketDiagnostics diagnostics;
    if (!diagnostics.isOpen())
        return 1;
    SocketRateTable table;
    SocketOwners owners(SocketOwners::procScanner());
    std::vector<SocketCounters> sockets;

    timespec next {};
    ::clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        if (::getppid() != parent)
            return 0;
        std::map<std::int32_t, Traffic> traffic;
        if (diagnostics.read(sockets)) {
            owners.update(sockets, table.reusedInodes(sockets));
            traffic = table.update(sockets, owners.owners());
        }
        // A second whose table could not be read is reported empty rather
        // than skipped, so the reader's seconds stay one second long.
        if (!writeAll(formatReport(traffic, owners.names())))
            return 0;
        next.tv_sec += 1;
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) { }
    }
}
