#include "platform/linux/ptylauncher.h"

#include "platform/linux/childstart.h"
#include "platform/linux/ptyprocess.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace Velmora::Linux {

namespace {

// Opens both sides close-on-exec from the start, so a child that another
// thread spawns at the same moment cannot inherit them and keep the
// terminal open.
bool openTerminal(int &master, int &slave)
{
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    char name[128];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return false;
    }
    slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        ::close(master);
        return false;
    }
    termios settings {};
    if (::tcgetattr(slave, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(slave, TCSANOW, &settings);
    }
    return true;
}

} // namespace

PtyLauncher::PtyLauncher(int terminateGraceMs)
    : m_graceMs(terminateGraceMs)
{
}

std::unique_ptr<PseudoTerminalProcess> PtyLauncher::launch(
    const QString &program, const QStringList &arguments, Handlers handlers)
{
    int master = -1;
    int slave = -1;
    if (!openTerminal(master, slave))
        return nullptr;

    ChildStart::Request request;
    request.program = program;
    request.arguments = arguments;
    request.standardInput = slave;
    request.standardOutput = slave;
    request.standardErrorToNull = true;
    request.newSession = true;
    const std::optional<qint64> pid = ChildStart::start(request);
    // The child has its own copies; ours would keep the terminal open after
    // the child is gone and hide the end of its output.
    ::close(slave);
    if (!pid) {
        ::close(master);
        return nullptr;
    }
    return std::make_unique<PtyProcess>(pid_t(*pid), master, std::move(handlers), m_graceMs);
}

} // namespace Velmora::Linux
