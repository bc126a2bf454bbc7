#include "platform/sim/scriptedupdaterbackend.h"

#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>

#include <map>

namespace Velmora::Sim {

struct ScriptedUpdaterBackend::Shared
{
    struct Observer
    {
        std::function<void()> changed;
        // The threads calling `changed` now; a thread may be in it more than
        // once, when a call writes the flag again.
        QList<Qt::HANDLE> delivering;
        // Being ended: no new delivery starts.
        bool ending = false;
    };

    mutable QMutex mutex;
    // Woken whenever a delivery ends.
    QWaitCondition delivered;
    bool flag = false;
    int checks = 0;
    int writes = 0;
    int nextObserver = 0;
    std::map<int, Observer> observers;
};

class ScriptedUpdaterBackend::ScriptedObservation final : public UpdaterBackend::Observation
{
public:
    ScriptedObservation(std::shared_ptr<Shared> shared, int id)
        : m_shared(std::move(shared))
        , m_id(id)
    {
    }
    ~ScriptedObservation() override
    {
        QMutexLocker locker(&m_shared->mutex);
        auto found = m_shared->observers.find(m_id);
        if (found == m_shared->observers.end())
            return;
        found->second.ending = true;
        // A delivery under way on another thread ends first. One on this
        // thread is the observer ending itself from its own call: it cannot
        // be waited for, and nothing runs the observer after it returns.
        const Qt::HANDLE self = QThread::currentThreadId();
        const auto elsewhere = [&] {
            for (const Qt::HANDLE thread : std::as_const(found->second.delivering)) {
                if (thread != self)
                    return true;
            }
            return false;
        };
        while (elsewhere())
            m_shared->delivered.wait(&m_shared->mutex);
        m_shared->observers.erase(found);
    }

private:
    std::shared_ptr<Shared> m_shared;
    int m_id;
};

ScriptedUpdaterBackend::ScriptedUpdaterBackend(bool automaticallyChecks)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->flag = automaticallyChecks;
}

ScriptedUpdaterBackend::~ScriptedUpdaterBackend() = default;

bool ScriptedUpdaterBackend::automaticallyChecksForUpdates() const
{
    QMutexLocker locker(&m_shared->mutex);
    return m_shared->flag;
}

void ScriptedUpdaterBackend::setAutomaticallyChecksForUpdates(bool checks)
{
    QList<int> ids;
    {
        QMutexLocker locker(&m_shared->mutex);
        ++m_shared->writes;
        m_shared->flag = checks;
        for (const auto &[id, observer] : m_shared->observers)
            ids.append(id);
    }
    // Like key-value observation: every write is news, equal or not. No lock
    // is held while an observer runs, so it may write the flag or end any
    // observation, its own included.
    const Qt::HANDLE self = QThread::currentThreadId();
    for (const int id : std::as_const(ids)) {
        std::function<void()> changed;
        {
            QMutexLocker locker(&m_shared->mutex);
            const auto found = m_shared->observers.find(id);
            if (found == m_shared->observers.end() || found->second.ending)
                continue;
            found->second.delivering.append(self);
            changed = found->second.changed;
        }
        changed();
        QMutexLocker locker(&m_shared->mutex);
        if (const auto found = m_shared->observers.find(id); found != m_shared->observers.end())
            found->second.delivering.removeOne(self);
        m_shared->delivered.wakeAll();
    }
}

void ScriptedUpdaterBackend::checkForUpdates()
{
    QMutexLocker locker(&m_shared->mutex);
    ++m_shared->checks;
}

std::unique_ptr<UpdaterBackend::Observation> ScriptedUpdaterBackend::observeAutomaticallyChecks(
    std::function<void()> changed)
{
    QMutexLocker locker(&m_shared->mutex);
    const int id = ++m_shared->nextObserver;
    Shared::Observer observer;
    observer.changed = std::move(changed);
    m_shared->observers.emplace(id, std::move(observer));
    return std::make_unique<ScriptedObservation>(m_shared, id);
}

int ScriptedUpdaterBackend::checkCount() const
{
    QMutexLocker locker(&m_shared->mutex);
    return m_shared->checks;
}

int ScriptedUpdaterBackend::writeCount() const
{
    QMutexLocker locker(&m_shared->mutex);
    return m_shared->writes;
}

} // namespace Velmora::Sim
