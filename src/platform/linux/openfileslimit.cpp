#include "platform/linux/openfileslimit.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace Velmora::Linux {

namespace {

std::mutex raising;
// Written once, before `recorded` is set; read after fork without a lock.
rlimit startLimit {};
std::atomic<bool> recorded = false;

} // namespace

rlimit OpenFilesLimit::raiseTowards(rlim_t wanted)
{
    std::lock_guard lock(raising);
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return limit;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted || limit.rlim_cur >= limit.rlim_max)
        return limit;
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(limit.rlim_max, wanted);
    if (!recorded.load(std::memory_order_acquire)) {
        startLimit = limit;
        recorded.store(true, std::memory_order_release);
    }
    if (::setrlimit(RLIMIT_NOFILE, &raised) != 0)
        return limit;
    return raised;
}

void OpenFilesLimit::restoreInChild() noexcept
{
    if (!recorded.load(std::memory_order_acquire))
        return;
    // Only the soft limit moved; the hard one is put back as it is now, in
    // case someone lowered it meanwhile.
    rlimit now {};
    if (::getrlimit(RLIMIT_NOFILE, &now) != 0)
        return;
    rlimit restored = now;
    restored.rlim_cur = std::min(startLimit.rlim_cur, now.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &restored);
}

} // namespace Velmora::Linux
