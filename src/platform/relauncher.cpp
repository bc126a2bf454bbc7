/*
 * Gives relaunch a default that answers at once with relaunchWhenExited's result; an empty
 * callback is skipped after the relaunch is arranged.
 */
#include "platform/relauncher.h"

namespace Velmora {

Relauncher::~Relauncher() = default;

void Relauncher::relaunch(qint64 processIdentifier, const QString &program, const QStringList &arguments,
    std::function<void(bool started)> started)
{
    const bool arranged = relaunchWhenExited(processIdentifier, program, arguments);
    if (started)
        started(arranged);
}

} // namespace Velmora
