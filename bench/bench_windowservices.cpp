/*
 * Times three window services and one stack read: FullScreenDisplayDetector,
 * WindowWorkAreaManager, CoverWatch, and WindowStack's read. Each is measured once over small
 * in-memory implementations of the platform interfaces, so only the product's own code is timed,
 * and once on the simulated desktop, where the platform's costs are included. Heap allocations are
 * counted by replacing malloc, calloc and realloc, or, under AddressSanitizer, through its
 * allocation hook. allocationsOf turns counting on around a single call, so the "allocations"
 * counter reports that call alone. Each benchmark builds its world before the loop and checks
 * every result, so a wrong answer fails the run instead of being timed.
 */
#include "platform/accessibility.h"
#include "platform/axnames.h"
#include "platform/displays.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/virtualclock.h"
#include "platform/windowlist.h"
#include "services/appexpose.h"
#include "services/coverwatch.h"
#include "services/fullscreendisplaydetector.h"
#include "services/watchservices.h"
#include "services/watchthreads.h"
#include "services/windowpreviewprovider.h"
#include "services/windowstack.h"
#include "services/windowworkareamanager.h"

#include "qtbenchmarkmain.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

using namespace Velmora;

// Every heap allocation of the process, Qt's included (Qt allocates its
// containers with malloc, not operator new), counted while `counting` is set.
namespace {
// Both are atomics because allocations can happen on any thread, including the watch threads.
// counting is true only inside allocationsOf.
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };
} // namespace

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer owns malloc, and a malloc of ours would run before it has
// set itself up: it tells a hook of each allocation instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void *, size_t), void (*freeHook)(const volatile void *));

namespace {
// The size is ignored: every allocation counts once, whatever its size.
void countAllocation(const volatile void *, size_t)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
// The sanitizer takes the two hooks together or neither.
void ignoreFree(const volatile void *) { }
// Initialising a namespace-scope constant from the call installs the hooks during static
// initialisation, before any benchmark runs.
const int allocationHook = __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree);
} // namespace
#else
extern "C" {
// These are glibc's own allocator entry points. The replacements below forward to them, which
// keeps them from calling themselves.
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);

// A malloc defined with C linkage in the executable replaces the C library's for the whole
// process, so Qt's allocations pass through here too. free is not replaced, so frees are never
// counted.
void *malloc(size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void *calloc(size_t count, size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// Each realloc counts as one allocation, whether it grows, shrinks or is given a null pointer.
void *realloc(void *pointer, size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}
#endif

namespace {

// Counts the allocations of one call, for the "allocations" counter.
template<typename Call> long allocationsOf(Call &&call)
{
    // The count is reset before counting is switched on, so the call starts from zero. Allocations
    // made on other threads while the call runs are counted as well.
    allocations = 0;
    counting = true;
    call();
    counting = false;
    return allocations.load();
}

// Builds ten 1920×1080 displays side by side with IDs 1 to 10, where display i starts at x =
// 1920·i. The display with ID 3, for example, spans x 3840 to 5760. Each visible frame drops 25
// points at the bottom.
QList<DisplayInfo> tenDisplays()
{
    QList<DisplayInfo> displays;
    for (int i = 0; i < 10; ++i) {
        DisplayInfo display;
        display.displayId = quint32(i + 1);
        display.bounds = QRectF(1920.0 * i, 0, 1920, 1080);
        display.frame = display.bounds;
        display.visibleFrame = display.bounds.adjusted(0, 0, 0, -25);
        displays.append(display);
    }
    return displays;
}

// --- The product's own code, on platform stand-ins that answer from memory --

class FixedDisplays final : public Displays
{
public:
    explicit FixedDisplays(QList<DisplayInfo> screens)
        : m_screens(std::move(screens))
    {
    }
    QList<DisplayInfo> screens() const override { return m_screens; }
    // On an empty list, QList::value(0) gives a default-constructed DisplayInfo, so the optional
    // is still engaged.
    std::optional<DisplayInfo> mainScreen() const override { return m_screens.value(0); }
    std::optional<QList<quint32>> activeDisplayList() const override { return std::nullopt; }
    QPointF pointerLocation() const override { return {}; }

private:
    QList<DisplayInfo> m_screens;
};

class FixedWindowList final : public WindowList
{
public:
    QList<WindowListEntry> entries;
    // Both arguments are ignored and the whole list comes back on every call, so any filtering is
    // up to the code that calls it.
    std::optional<QList<WindowListEntry>> copyWindowInfo(quint32, quint32) const override { return entries; }
};

// One window per element token (1...n) of process 1, and one application
// element (token 0x10000) listing them. Nothing is changed by writes.
class MemoryAccessibility final : public Accessibility
{
public:
    // frame and fullScreen are what the Position, Size and FullScreen attributes report for this
    // window.
    struct Window
    {
        QRectF frame;
        bool fullScreen = false;
    };
    // Window tokens run from 1 to the window count, so this token must stay above any count used
    // here, 100 at most.
    static constexpr quint64 applicationToken = 0x10000;

    QList<Window> windows;
    AXValue windowList;

    // The window list must be set through this method: element token i + 1 is mapped to
    // windows[i], and assigning windows directly would leave the Windows attribute stale.
    void setWindows(QList<Window> list)
    {
        windows = std::move(list);
        QList<AXElement> elements;
        for (qsizetype i = 0; i < windows.size(); ++i)
            elements.append(AXElement(1, quint64(i + 1)));
        windowList = AXValue::fromElements(elements);
    }

    bool isProcessTrusted() const override { return true; }
    bool isProcessTrustedWithPrompt(bool) override { return true; }
    AXElement applicationElement(qint32 pid) const override { return AXElement(pid, applicationToken); }
    AXElement systemWideElement() const override { return {}; }
    AXResult<qint32> processIdentifier(const AXElement &element) const override { return element.processIdentifier(); }
    // The application element answers only Windows, and anything else yields NoValue. Any other
    // token is used as token − 1 to index windows, so it must be one of the tokens from
    // windowList.
    AXResult<AXValue> copyAttributeValue(const AXElement &element, const QString &attribute) override
    {
        if (element.token() == applicationToken)
            return attribute == AXNames::Windows ? AXResult<AXValue>(windowList) : AXError::NoValue;
        const Window &window = windows[qsizetype(element.token() - 1)];
        if (attribute == AXNames::FullScreen)
            return AXValue::fromBool(window.fullScreen);
        if (attribute == AXNames::Position)
            return AXValue::fromPoint(window.frame.topLeft());
        if (attribute == AXNames::Size)
            return AXValue::fromSize(window.frame.size());
        return AXError::AttributeUnsupported;
    }
    // Batch reads, value counts and hit tests always fail.
    AXResult<std::vector<AXValue>> copyMultipleAttributeValues(
        const AXElement &, const QStringList &, BatchOptions) override
    {
        return AXError::Failure;
    }
    AXResult<qint64> attributeValueCount(const AXElement &, const QString &) override { return AXError::Failure; }
    AXResult<bool> isAttributeSettable(const AXElement &, const QString &) override { return true; }
    // Writes and actions report success but store nothing. Each workAreaOwnCode iteration
    // therefore finds every window still in its first frame and adjusts all of them again.
    AXError setAttributeValue(const AXElement &, const QString &, const AXValue &) override { return AXError::Success; }
    AXError performAction(const AXElement &, const QString &) override { return AXError::Success; }
    AXError setMessagingTimeout(const AXElement &, double) override { return AXError::Success; }
    double messagingTimeout(const AXElement &) const override { return 0; }
    AXResult<AXElement> elementAtPosition(const AXElement &, const QPointF &) override { return AXError::Failure; }
    // No observer is created, so no notifications arrive.
    std::unique_ptr<AccessibilityObserver> createObserver(qint32, QObject *, NotificationCallback) override
    {
        return nullptr;
    }
};

// Builds a window-list entry for window `number` of process `pid` on layer 0, with `bounds` stored
// as a bounds dictionary.
WindowListEntry entry(quint32 number, qint32 pid, const QRectF &bounds)
{
    return WindowListEntry(QVariantMap { { QString(WindowListEntry::NumberKey), number },
        { QString(WindowListEntry::OwnerPIDKey), pid }, { QString(WindowListEntry::LayerKey), 0 },
        { QString(WindowListEntry::BoundsKey), WindowListEntry::boundsDictionary(bounds) } });
}

// `windows` entries of 30 processes over ten displays; process 1 covers
// display 3 with a full-screen window.
void fullScreenOwnCode(benchmark::State &state)
{
    const int windows = int(state.range(0));
    Sim::VirtualClock clock;
    Sim::SimPlatform platform(clock); // only for its workspace's own process number
    FixedDisplays displays(tenDisplays());
    FixedWindowList windowList;
    // Window 1, owned by process 1, covers exactly the display with ID 3, at x 3840.
    windowList.entries.append(entry(1, 1, QRectF(3840, 0, 1920, 1080)));
    // The other windows go to processes 2 + i % 29, which are 2 to 30. Each sits 900×700 on
    // display i % 10, so none of them covers a display.
    for (int i = 1; i < windows; ++i)
        windowList.entries.append(entry(quint32(i + 1), 2 + i % 29, QRectF(1920.0 * (i % 10) + 40, 60, 900, 700)));
    MemoryAccessibility accessibility;
    // The single accessibility window has the same frame as entry 1 and is flagged full screen.
    accessibility.setWindows({ { QRectF(3840, 0, 1920, 1080), true } });
    FullScreenDisplayDetector detector(accessibility, windowList, displays, platform.workspace);

    long perCall = 0;
    for (auto _ : state) {
        perCall = allocationsOf([&] {
            const QSet<quint32> ids = detector.displayIDs();
            // Exactly display 3 is expected.
            if (ids != QSet<quint32> { 3 })
                state.SkipWithError("wrong displays");
            benchmark::DoNotOptimize(ids);
        });
    }
    // This is the allocation count of the last iteration's call, not a sum over iterations.
    state.counters["allocations"] = double(perCall);
}

void workAreaOwnCode(benchmark::State &state)
{
    const int windows = int(state.range(0));
    Sim::VirtualClock clock;
    Sim::SimPlatform platform(clock);
    FixedDisplays displays(tenDisplays());
    MemoryAccessibility accessibility;
    QList<MemoryAccessibility::Window> list;
    // Every window reaches into the strip and is moved up.
    for (int i = 0; i < windows; ++i)
        list.append({ QRectF(1920.0 * (i % 10) + 10, 500, 800, 560), false });
    accessibility.setWindows(list);
    WindowWorkAreaManager manager(accessibility, platform.workspace, displays);
    // The work areas are computed once before the loop, so only keepWindowsInWorkArea is timed.
    const QList<WindowWorkAreaManager::DisplayWorkArea> areas = manager.displayWorkAreas(57);
    RunningApplication application;
    // Process 1 is the process MemoryAccessibility creates its window elements under.
    application.processIdentifier = 1;

    long perCall = 0;
    for (auto _ : state) {
        perCall = allocationsOf([&] {
            const WindowWorkAreaManager::Counts counts = manager.keepWindowsInWorkArea(application, areas);
            if (counts.adjusted != windows)
                state.SkipWithError("wrong count");
            benchmark::DoNotOptimize(counts);
        });
    }
    state.counters["allocations"] = double(perCall);
}

// --- The same on the simulated desktop, platform costs included --------------

void fullScreenOnSimulatedDesktop(benchmark::State &state)
{
    Sim::VirtualClock clock;
    Sim::SimPlatform platform(clock);
    Sim::SimDesktop &desktop = platform.desktop;
    desktop.setDisplays(tenDisplays());
    QList<qint32> pids;
    for (int i = 0; i < 30; ++i) {
        Sim::SimProcess process;
        process.name = QString("App %1").arg(i);
        pids.append(desktop.addProcess(process));
    }
    // Three applications are full screen; one more shows a borderless window the size of a display.
    for (int i = 0; i < 300; ++i) {
        Sim::SimWindow window;
        window.ownerPid = pids[i % 30];
        window.bounds = QRectF(1920.0 * (i % 10) + 40, 60, 900, 700);
        // The first four windows span whole displays at x = 1920·(2i + 1), which are the displays
        // with IDs 2, 4, 6 and 8. Only the first three are flagged full screen, and the expected
        // set {2, 4, 6} shows that a display-sized window without the flag does not count.
        if (i < 4) {
            window.bounds = QRectF(1920.0 * (2 * i + 1), 0, 1920, 1080);
            window.fullScreen = i < 3;
        }
        desktop.addWindow(window);
    }
    FullScreenDisplayDetector detector(
        platform.accessibility, platform.windowList, platform.displays, platform.workspace);
    for (auto _ : state) {
        const QSet<quint32> ids = detector.displayIDs();
        if (ids != QSet<quint32> { 2, 4, 6 })
            state.SkipWithError("wrong displays");
        benchmark::DoNotOptimize(ids);
        // The request log is cleared outside the timing, so it does not grow across iterations.
        state.PauseTiming();
        desktop.clearRequests();
        state.ResumeTiming();
    }
}

void workAreaOnSimulatedDesktop(benchmark::State &state)
{
    Sim::VirtualClock clock;
    Sim::SimPlatform platform(clock);
    Sim::SimDesktop &desktop = platform.desktop;
    desktop.setDisplays(tenDisplays());
    // The window numbers and first frames are kept so every window can be put back after each
    // pass.
    QList<quint32> numbers;
    QList<QRectF> frames;
    for (int app = 0; app < 10; ++app) {
        Sim::SimProcess process;
        process.name = QString("App %1").arg(app);
        const qint32 pid = desktop.addProcess(process);
        for (int i = 0; i < 10; ++i) {
            Sim::SimWindow window;
            window.ownerPid = pid;
            // Each application's ten windows cover the ten displays, one window per display,
            // shifted by 10 points per application.
            window.bounds = QRectF(1920.0 * i + 10 * app, 500, 800, 560);
            frames.append(window.bounds);
            numbers.append(desktop.addWindow(window));
        }
    }
    WindowWorkAreaManager manager(platform.accessibility, platform.workspace, platform.displays);
    for (auto _ : state) {
        const WindowWorkAreaManager::Report report = manager.apply(57);
        if (report.adjusted != 100)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(report);
        state.PauseTiming();
        // apply moves the windows. Putting their frames back means the next pass again has all 100
        // windows to adjust, which the check above requires.
        for (qsizetype i = 0; i < numbers.size(); ++i)
            desktop.updateWindow(numbers[i], [&](Sim::SimWindow &window) { window.bounds = frames[i]; });
        desktop.clearRequests();
        state.ResumeTiming();
    }
}

// One cover watch over its whole 1.5 s on the simulated desktop (request log
// off): `windows` windows of 10 applications, three siblings of the watched
// application each under two covering windows. The watch runs on the
// benchmark's thread; its 2 ms pauses move the virtual clock, so the time
// measured is the CPU time of its 750 polls (and the one burst of raises
// when `siblingsUp`: the siblings already stand over their covers).
void coverWatch(benchmark::State &state)
{
    const int windows = int(state.range(0));
    const bool siblingsUp = state.range(1) != 0;
    Sim::VirtualClock clock;
    Sim::SimPlatform platform(clock);
    platform.desktop.setRequestLogEnabled(false);
    QList<qint32> pids;
    for (int i = 0; i < 10; ++i) {
        Sim::SimProcess process;
        process.name = QStringLiteral("App%1").arg(i);
        process.bundleIdentifier = QStringLiteral("com.example.App%1").arg(i);
        pids.append(platform.desktop.addProcess(process));
    }
    QList<quint32> siblings;
    QList<quint32> coverWindows;
    for (int i = 0; i < windows; ++i) {
        Sim::SimWindow window;
        window.ownerPid = pids[i % 10];
        window.bounds = QRectF(40.0 * (i % 20), 30.0 * (i % 15), 700, 500);
        const quint32 number = platform.desktop.addWindow(window);
        // Windows 0, 10 and 20 are the siblings, and all three belong to pids[0].
        if (i % 10 == 0 && siblings.size() < 3)
            siblings.append(number);
    }
    // Each sibling lies under the two windows added right after it.
    QList<quint32> order;
    // Prepending puts later entries in front. With siblings s0, s1 and s2 the order becomes s2+2,
    // s2+1, s2, s1+2, s1+1, s1, s0+2, s0+1, s0, so each sibling follows its two covers.
    for (quint32 sibling : siblings) {
        order.prepend(sibling);
        order.prepend(sibling + 1);
        order.prepend(sibling + 2);
        coverWindows << sibling + 1 << sibling + 2;
    }
    platform.desktop.setStackingOrder(order);

    WindowPreviewProvider provider(platform.accessibility, platform.windowList, platform.privateFunctions,
        platform.displays, platform.workspace, clock);
    AppExpose expose(platform.privateFunctions, clock);
    WatchThreads threads(clock, clock);
    WindowStack stack(platform.windowList);
    QObject mainContext;
    const WatchServices services { platform.accessibility, stack, platform.workspace, platform.eventTaps, expose,
        provider, threads, &mainContext, platform.workspace.currentProcessIdentifier() };
    CoverWatch::Generation generation;
    // The covers are computed once, for pids[0], the application that owns the siblings, with the
    // benchmark's own process passed as ownPid.
    const QList<CoverWatch::Cover> covers
        = CoverWatch::covers(stack.windowEntries(), pids[0], services.ownPid, std::nullopt);
    if (covers.isEmpty())
        state.SkipWithError("no covers");

    long perWatch = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The stacking order is set again before every watch, so each iteration starts from the
        // same stacking.
        if (siblingsUp)
            platform.desktop.setStackingOrder(siblings);
        // Each watch is built outside the timing with a new value from generation.advance().
        CoverWatch watch(services, generation, generation.advance(), covers, std::nullopt);
        state.ResumeTiming();
        perWatch = allocationsOf([&] { watch.run(); });
    }
    // Waits for the watch threads before the counters are set and the locals go out of scope.
    threads.waitForAll();
    state.counters["allocations"] = double(perWatch);
    // The poll count is the duration divided by the poll interval, for example 1500 / 2 = 750.
    state.counters["polls"] = double(CoverWatch::durationMs / CoverWatch::pollIntervalMs);
}

// One poll's read of the stack, as a watch makes it again and again: after
// the first read it allocates nothing (the "allocations" counter is per read).
void coverWatchPoll(benchmark::State &state)
{
    Sim::VirtualClock clock;
    Sim::SimPlatform platform(clock);
    platform.desktop.setRequestLogEnabled(false);
    Sim::SimProcess process;
    process.name = QStringLiteral("App");
    const qint32 pid = platform.desktop.addProcess(process);
    for (int i = 0; i < int(state.range(0)); ++i) {
        Sim::SimWindow window;
        window.ownerPid = pid;
        window.bounds = QRectF(10.0 * (i % 50), 10.0 * (i % 40), 700, 500);
        platform.desktop.addWindow(window);
    }
    WindowStack stack(platform.windowList);
    WindowStack::Reading reading;
    // The reading is reserved up front and filled once before the loop. A count above 64 grows it
    // on that first read, and the timed reads reuse its storage.
    reading.reserve(64);
    stack.readStack(reading);
    long perRead = 0;
    for (auto _ : state) {
        perRead = allocationsOf([&] { benchmark::DoNotOptimize(stack.readStack(reading).size()); });
    }
    state.counters["allocations"] = double(perRead);
}

} // namespace

// The argument is the window count.
BENCHMARK(fullScreenOwnCode)
    ->Name("FullScreenDetection/ownCode/windows")
    ->Arg(30)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(fullScreenOnSimulatedDesktop)
    ->Name("FullScreenDetection/simulatedDesktop/10displays/300windows")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(workAreaOwnCode)->Name("WorkAreaPass/ownCode/windows")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(workAreaOnSimulatedDesktop)->Name("WorkAreaPass/simulatedDesktop/100windows")->Unit(benchmark::kMicrosecond);

// Each pair gives the window count and then siblingsUp, where 1 raises the siblings above their
// covers before each watch.
BENCHMARK(coverWatch)
    ->Name("CoverWatch/oneWatch/windows,siblingsUp")
    ->Args({ 30, 0 })
    ->Args({ 100, 0 })
    ->Args({ 100, 1 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(coverWatchPoll)->Name("CoverWatch/onePoll/windows")->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

VELMORA_QT_BENCHMARK_MAIN()
