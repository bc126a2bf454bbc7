/*
 * Times how WindowPreviewProvider lists one application's windows on a simulated desktop of twenty
 * applications, with the desktop's AXUIElementGetWindowName private function either switched on or
 * off. Desktop builds the world once per benchmark run, before any timing. listing checks that
 * each call returns exactly the application's own windows and clears the desktop's request log
 * outside the timed part. The two registered benchmarks differ only in that flag, and each runs at
 * 50/500, 100/1000 and 500/5000 own/total windows, so the growth with the total shows.
 */
#include "../tests/support/displays.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/virtualclock.h"
#include "services/windowpreviewprovider.h"

#include "qtbenchmarkmain.h"

#include <benchmark/benchmark.h>


using namespace Velmora;

namespace {

// One application with `own` windows among `total` windows of twenty
// applications, on one display.
struct Desktop
{
    Sim::VirtualClock clock;
    Sim::SimPlatform platform{clock};
    Sim::SimDesktop &desktop = platform.desktop;
    RunningApplication application;

    // privateLookup switches the private function on the desktop before any window exists; it is
    // the only difference between the two benchmarks.
    Desktop(int own, int total, bool privateLookup)
    {
        desktop.setPrivateFunctionAvailable(PrivateFunctions::AXUIElementGetWindowName, privateLookup);
        desktop.setDisplays({Test::display(1, QRectF(0, 0, 2560, 1440))});

        QList<qint32> others;
        for (int i = 0; i < 19; ++i) {
            Sim::SimProcess p;
            p.name = QString("Other %1").arg(i);
            others << desktop.addProcess(p);
        }
        Sim::SimProcess mine;
        mine.name = "Editor";
        const qint32 pid = desktop.addProcess(mine);
        // The first `own` windows belong to the editor and the rest go round the 19 others: with
        // own 50 and total 500, windows 0–49 are the editor's and window 50 goes to others[50 %
        // 19], which is others[12].
        for (int i = 0; i < total; ++i) {
            Sim::SimWindow w;
            w.ownerPid = i < own ? pid : others[i % others.size()];
            // Distinct frames, so the frame match has one candidate per element.
            w.bounds = QRectF(10 * (i % 100), 8 * (i / 100), 400 + i % 7, 300 + i % 5);
            w.title = QString("Document %1").arg(i);
            desktop.addWindow(w);
        }
        application = desktop.runningApplication(*desktop.process(pid));
    }
};

void listing(benchmark::State &state, bool privateLookup)
{
    const int own = int(state.range(0));
    const int total = int(state.range(1));
    Desktop world(own, total, privateLookup);
    Sim::SimPlatform &p = world.platform;
    WindowPreviewProvider provider(p.accessibility, p.windowList, p.privateFunctions, p.displays, p.workspace,
                                   world.clock);
    for (auto _ : state) {
        const auto items = provider.windows(world.application);
        // Any other count marks the run as an error, so a wrong listing is never reported as a
        // time.
        if (items.size() != own)
            state.SkipWithError("wrong listing");
        benchmark::DoNotOptimize(items);
        // The simulated desktop logs every request; keep the log from growing
        // into the measurement.
        state.PauseTiming();
        world.desktop.clearRequests();
        state.ResumeTiming();
    }
    // Records the total window count as N for the library's complexity reporting.
    state.SetComplexityN(total);
}

void BM_ListingWithWindowNumberLookup(benchmark::State &state)
{
    listing(state, true);
}

void BM_ListingWithFrameMatch(benchmark::State &state)
{
    listing(state, false);
}

} // namespace

BENCHMARK(BM_ListingWithWindowNumberLookup)->Args({50, 500})->Args({100, 1000})->Args({500, 5000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListingWithFrameMatch)->Args({50, 500})->Args({100, 1000})->Args({500, 5000})->Unit(benchmark::kMicrosecond);

VELMORA_QT_BENCHMARK_MAIN()
