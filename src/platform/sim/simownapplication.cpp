#include "platform/sim/simownapplication.h"

#include "platform/sim/simdesktop.h"
#include "platform/sim/simoperations.h"

namespace Velmora::Sim {

SimOwnApplication::SimOwnApplication(SimDesktopAccess world)
    : m_desktop(world.desktop())
    , m_world(world)
{
}

ActivationPolicy SimOwnApplication::activationPolicy() const
{
    const std::optional<SimProcess> self = m_desktop.process(m_desktop.selfPid());
    // The desktop lists this process as an accessory until told otherwise.
    return self ? self->policy : ActivationPolicy::Accessory;
}

bool SimOwnApplication::setActivationPolicy(ActivationPolicy policy)
{
    const qint32 self = m_desktop.selfPid();
    if (m_world.refuses(SimOperations::SetActivationPolicy, {}, self, int(policy)))
        return false;
    m_desktop.updateProcess(self, [policy](SimProcess &process) { process.policy = policy; });
    return true;
}

void SimOwnApplication::activateIgnoringOtherApps()
{
    const qint32 self = m_desktop.selfPid();
    m_world.log(SimOperations::ActivateIgnoringOtherApps, self, {});
    // Frontmost, as the desktop makes an application it activates; its own
    // windows come forward through the window system, not the desktop.
    m_desktop.makeFrontmost(self);
}

} // namespace Velmora::Sim
