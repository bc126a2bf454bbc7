/*
 * Keeps settings in a hash and sends every change through write, which can be made to fail as a
 * full disk would.
 */
#include "platform/sim/memoryuserdefaults.h"

#include <algorithm>

namespace Velmora::Sim {

const QString MemoryUserDefaults::writeProblem
    = QStringLiteral("Velmora can't save its settings in memory: No space left on device");

bool MemoryUserDefaults::write()
{
    // Each write sets or clears the problem, so a later successful write clears an earlier
    // failure.
    setProblem(m_failsWrites ? std::optional(writeProblem) : std::nullopt);
    return !m_failsWrites;
}

QVariant MemoryUserDefaults::value(const QString &key) const
{
    return m_values.value(key);
}

bool MemoryUserDefaults::setValue(const QString &key, const QVariant &value)
{
    // A value storedForm rejects fails before write, changing neither the problem nor writtenKeys.
    const std::optional<QVariant> stored = storedForm(value);
    if (!stored || !write())
        return false;
    m_values.insert(key, *stored);
    m_writtenKeys.append(key);
    return true;
}

bool MemoryUserDefaults::removeValue(const QString &key)
{
    if (!write())
        return false;
    // Removing a key that is absent still counts as a write and is logged.
    m_values.remove(key);
    m_writtenKeys.append(key);
    return true;
}

QStringList MemoryUserDefaults::keys() const
{
    QStringList keys = m_values.keys();
    // QHash order is unspecified, so keys are sorted to give a fixed order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace Velmora::Sim
