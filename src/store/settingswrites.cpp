/*
 * Wraps UserDefaults so that each failed write is remembered in m_failed by key, keeping only the
 * newest value, for retryFailed to write again. Lists registered with rememberStoredList are
 * written through keepingInPlace, and the merged result replaces the remembered stored list. The
 * constructor installs an observer that republishes the defaults' problem, and the destructor
 * removes it because the observer captures this.
 */
#include "store/settingswrites.h"

#include "platform/userdefaults.h"
#include "store/applists.h"
#include "store/publish.h"

namespace Velmora {

SettingsWrites::SettingsWrites(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_problem(defaults.problem())
{
    m_defaults.setProblemObserver(
        [this] { publish(this, m_problem, m_defaults.problem(), &SettingsWrites::problemChanged); });
}

SettingsWrites::~SettingsWrites()
{
    m_defaults.setProblemObserver({});
}

bool SettingsWrites::write(const QString &key, const QVariant &value)
{
    if (m_defaults.setValue(key, value)) {
        // A success also clears an earlier failure of the same key, so retryFailed cannot write a
        // stale value over it.
        m_failed.remove(key);
        return true;
    }
    m_failed.insert(key, value);
    return false;
}

bool SettingsWrites::retryFailed()
{
    // A copy is iterated because write() changes m_failed during the loop.
    const QHash<QString, QVariant> failed = m_failed;
    bool saved = true;
    for (auto it = failed.cbegin(); it != failed.cend(); ++it)
        saved = write(it.key(), it.value()) && saved;
    return saved;
}

void SettingsWrites::rememberStoredList(const QString &key, const QStringList &stored, const QSet<QString> &unresolved)
{
    m_lists.insert(key, StoredList { stored, unresolved });
}

bool SettingsWrites::writeList(const QString &key, const QStringList &identifiers)
{
    const auto found = m_lists.find(key);
    // Keys never registered are written exactly as given.
    if (found == m_lists.end())
        return write(key, identifiers);
    const QStringList kept = AppLists::keepingInPlace(found->stored, found->unresolved, identifiers);
    // What was written is what the next change starts from.
    found->stored = kept;
    return write(key, kept);
}

} // namespace Velmora
