// Route builder speed: showing a map's routes as rows (every route with its
// steps), and one step added to a route of a long list, which must not
// rebuild the other rows.  Routes of 20 steps each, 50 to 2000 routes.
//
// Run with bench/run.sh bench_routes (release build, offscreen platform).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "RyQMacroTaskData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTaskListView.h"

namespace {

const int STEPS_PER_ROUTE = 20;

std::unique_ptr<RyQTaskListData> makeRoutes(int count)
{
  auto routes = std::make_unique<RyQTaskListData>(
    QStringLiteral("Routes"), RyQTaskListData::NAME_INDEXED | RyQTaskListData::ORDERED, -1);
  for (int r = 0; r < count; ++r) {
    auto *route = new RyQMacroTaskData(QStringLiteral("Route%1").arg(r), QString(), nullptr);
    for (int s = 0; s < STEPS_PER_ROUTE; ++s)
      route->taskList(0)->append(
        new RyQTaskData(QStringLiteral("Step%1").arg(s), QString(), QString(), 0, nullptr), false);
    routes->append(route, false);
  }
  routes->setInitialized(true);
  return routes;
}

void BM_ShowRoutes(benchmark::State &state)
{
  std::unique_ptr<RyQTaskListData> routes = makeRoutes(static_cast<int>(state.range(0)));
  RyQTaskListView view(nullptr);
  for (auto _ : state) {
    view.setTaskList(routes.get());
    benchmark::DoNotOptimize(view.topLevelItemCount());
    state.PauseTiming();
    view.setTaskList(nullptr);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * (STEPS_PER_ROUTE + 1));
}
BENCHMARK(BM_ShowRoutes)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_AddStepToRoute(benchmark::State &state)
{
  std::unique_ptr<RyQTaskListData> routes = makeRoutes(static_cast<int>(state.range(0)));
  RyQTaskListView view(nullptr);
  view.setTaskList(routes.get());
  RyQTaskListData *middle = routes->task(routes->count() / 2)->taskList(0);
  for (auto _ : state) {
    middle->insert(new RyQTaskData(QStringLiteral("Extra"), QString(), QString(), 0, nullptr), 5,
                   true);
    state.PauseTiming();
    RyQTaskData *added = middle->task(5);
    middle->removeAt(5, true);
    delete added;
    state.ResumeTiming();
  }
  view.setTaskList(nullptr);
}
BENCHMARK(BM_AddStepToRoute)->Arg(50)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
