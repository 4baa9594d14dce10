// The dependency graph's hot paths: one layout step, the worst frame of the staged reveal and one full paint (in
// bands side by side, and on one thread).
//
//   build/bench/features/graph/GraphBench --benchmark_filter='Tick/3000'
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <random>

#include "components/graph/GraphController.h"
#include "components/graph/GraphPainter.h"

using namespace vellora;

namespace {

// A seeded random tree of `n` nodes with 2 n extra random edges, the nodes spread over 3000 × 3000 px around
// the origin. The same graph as graph_d3_force.mjs builds.
struct BenchGraph {
  std::vector<GraphNodePtr> nodes;
  std::vector<GraphEdge> edges;
  std::vector<GraphLink> links;
};

BenchGraph makeGraph(int n, std::uint64_t seed = 42) {
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> place(-1500, 1500);
  BenchGraph graph;
  for (int i = 0; i < n; ++i) {
    auto node = std::make_shared<GraphNode>();
    node->id = QString::number(i);
    node->label = QStringLiteral("Task %1").arg(i);
    node->color = 0xFF06D6A0;
    node->position = {place(engine), place(engine)};
    graph.nodes.push_back(node);
  }
  auto link = [&](int a, int b) {
    graph.edges.push_back({graph.nodes[std::size_t(a)], graph.nodes[std::size_t(b)]});
    graph.links.push_back({QString::number(a), QString::number(b)});
  };
  for (int i = 1; i < n; ++i) link(std::uniform_int_distribution<int>(0, i - 1)(engine), i);
  std::uniform_int_distribution<int> any(0, n - 1);
  for (int e = 0; e < 2 * n; ++e) link(any(engine), any(engine));
  return graph;
}

void tickWith(benchmark::State& state, GraphSimulation::PairSearch search) {
  const BenchGraph graph = makeGraph(int(state.range(0)));
  GraphSimulation simulation;
  simulation.random = seededGraphRandom(7);
  simulation.pairSearch = search;
  simulation.nodes = graph.nodes;
  simulation.edges = graph.edges;
  std::vector<GraphVector> start;
  for (const GraphNodePtr& node : graph.nodes) start.push_back(node->position);
  for (auto _ : state) {
    // Every step starts from the spread-out graph, hot.
    state.PauseTiming();
    for (std::size_t i = 0; i < start.size(); ++i) {
      graph.nodes[i]->position = start[i];
      graph.nodes[i]->velocity = {};
    }
    simulation.alpha = 1;
    state.ResumeTiming();
    benchmark::DoNotOptimize(simulation.tick());
  }
}

void Tick(benchmark::State& state) { tickWith(state, GraphSimulation::PairSearch::grid); }
void TickPairLoop(benchmark::State& state) { tickWith(state, GraphSimulation::PairSearch::allPairs); }

// Each iteration reveals a whole graph with the forces paused and reports its slowest frame.
void RevealFrame(benchmark::State& state) {
  const BenchGraph graph = makeGraph(int(state.range(0)));
  for (auto _ : state) {
    GraphController controller;
    controller.setRandom(seededGraphRandom(3));
    controller.setPhysicsEnabled(false);
    std::vector<GraphNodePtr> nodes;
    for (const GraphNodePtr& node : graph.nodes) nodes.push_back(std::make_shared<GraphNode>(*node));
    controller.setGraph(std::move(nodes), graph.links);
    qint64 worst = 0;
    QElapsedTimer timer;
    while (!controller.idle()) {
      timer.start();
      controller.step();
      worst = std::max(worst, timer.nsecsElapsed());
    }
    state.SetIterationTime(double(worst) / 1e9);
  }
}

// Paints a laid-out graph into a window-sized image at the first view's zoom, in as many bands side by side as
// the cores allow (`bands` 0), or in `bands` bands.
void paintIn(benchmark::State& state, int bands) {
  const BenchGraph graph = makeGraph(int(state.range(0)));
  GraphSimulation simulation;
  simulation.random = seededGraphRandom(5);
  simulation.nodes = graph.nodes;
  simulation.edges = graph.edges;
  for (int i = 0; i < 300; ++i) simulation.tick();
  QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
  GraphPaintCache cache;
  const double zoom = 0.3;
  const QPointF pan(640 - 2500 * zoom, 360 - 2500 * zoom);
  const QRectF visible(-pan / zoom, QSizeF(1280, 720) / zoom);
  auto paintOnce = [&] {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(pan);
    painter.scale(zoom, zoom);
    GraphPainter painted{simulation.nodes,   simulation.edges,   "5",   {},
                         QColor(0xFF131112), QColor(0xFF131112), false, &cache};
    painted.bands = bands;
    painted.paint(painter, visible);
  };
  // The first paint loads the fonts, lays the initials out and draws the node pictures; the view keeps them across
  // frames.
  paintOnce();
  for (auto _ : state) paintOnce();
}

void Paint(benchmark::State& state) { paintIn(state, 0); }
// The same on one thread: what the bands save where the cores are free.
void PaintOneBand(benchmark::State& state) { paintIn(state, 1); }

}  // namespace

BENCHMARK(Tick)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(TickPairLoop)->Arg(3000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(RevealFrame)->Arg(3000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Paint)->Arg(3000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PaintOneBand)->Arg(3000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Writes the 3000-node graph as JSON for graph_d3_force.mjs: {"nodes": [{"x", "y"}], "links": [[a, b]]}.
void dumpGraph(const QString& path) {
  const BenchGraph graph = makeGraph(3000);
  QByteArray json = "{\"nodes\":[";
  for (std::size_t i = 0; i < graph.nodes.size(); ++i)
    json += (i ? "," : "") + QByteArray("{\"x\":") + QByteArray::number(graph.nodes[i]->position.dx, 'g', 17) +
            ",\"y\":" + QByteArray::number(graph.nodes[i]->position.dy, 'g', 17) + "}";
  json += "],\"links\":[";
  for (std::size_t i = 0; i < graph.links.size(); ++i)
    json += (i ? "," : "") + QByteArray("[") + graph.links[i].sourceId.toLatin1() + "," +
            graph.links[i].targetId.toLatin1() + "]";
  json += "]}";
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(json);
}

int main(int argc, char** argv) {
  if (const QString dump = qEnvironmentVariable("GRAPH_BENCH_DUMP"); !dump.isEmpty()) {
    dumpGraph(dump);
    return 0;
  }
  // Text layout needs a GUI application; the offscreen platform needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
