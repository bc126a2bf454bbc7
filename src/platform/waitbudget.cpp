/*
 * Keeps a thread-local chain of nested budgets: a new budget links to the current innermost one,
 * takes the earlier of its own deadline and the outer one's, and stays innermost until destroyed.
 */
#include "platform/waitbudget.h"

#include "platform/clock.h"

#include <algorithm>

namespace Velmora {

namespace {

thread_local WaitBudget *innermost = nullptr;

} // namespace

WaitBudget::WaitBudget(const Clock &clock, qint64 milliseconds)
    : m_clock(clock)
    , m_deadlineMs(clock.monotonicMs() + std::max<qint64>(0, milliseconds))
    , m_outer(innermost)
{
    // Still reads the outer budget, because innermost is not yet this one.
    if (const std::optional<qint64> outerLeft = remainingMs())
        m_deadlineMs = std::min(m_deadlineMs, clock.monotonicMs() + *outerLeft);
    innermost = this;
}

WaitBudget::~WaitBudget()
{
    innermost = m_outer;
}

std::optional<qint64> WaitBudget::remainingMs()
{
    if (!innermost)
        return std::nullopt;
    return std::max<qint64>(0, innermost->m_deadlineMs - innermost->m_clock.monotonicMs());
}

qint64 WaitBudget::limit(qint64 timeoutMs)
{
    const std::optional<qint64> left = remainingMs();
    return left ? std::min(timeoutMs, *left) : timeoutMs;
}

} // namespace Velmora
