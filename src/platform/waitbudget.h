#pragma once

#include <QtGlobal>

#include <optional>

namespace Velmora {

class Clock;

// How long the calling thread may still wait on other applications, in
// total, while the budget lasts: every call into another application made
// meanwhile on this thread waits at most what is left (less than its own
// messaging time-out, when that is longer) and, once nothing is left, gives
// up at once unless the application answers at once. So an action on the
// main thread costs at most its budget however many windows it reads, and
// an application that answers each read just in time cannot hold it up.
//
// Budgets nest: an inner one ends no later than the one around it. Other
// threads are not bound by it.
class WaitBudget
{
public:
    WaitBudget(const Clock &clock, qint64 milliseconds);
    ~WaitBudget();
    WaitBudget(const WaitBudget &) = delete;
    WaitBudget &operator=(const WaitBudget &) = delete;

    // What is left of the innermost budget of this thread; nothing outside any.
    static std::optional<qint64> remainingMs();
    // `timeoutMs`, or less when the budget has less left.
    static qint64 limit(qint64 timeoutMs);

private:
    const Clock &m_clock;
    qint64 m_deadlineMs;
    WaitBudget *m_outer;
};

} // namespace Velmora
