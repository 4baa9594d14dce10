// The reference force layout on GraphBench's graph, for comparing Tick/3000 side by side. Given GraphBench
// itself, it writes the graph, times both over it in one run and prints them side by side with their ratio:
//
//   node bench/features/graph/graph_d3_force.mjs build/bench/features/graph/GraphBench
//
// Given a graph file (GRAPH_BENCH_DUMP=/tmp/graph3000.json build/bench/features/graph/GraphBench) it times the
// reference alone.
//
// It installs the npm package d3-force with npm into a cache folder outside the clone (once) and times one tick
// of a simulation with the same forces: links at distance 150 and stiffness 0.9 (scaled by degree as ours),
// many-body repulsion cut off at 2.5 link distances, a collision radius of 33 (66 px apart) in two passes, a weak
// pull towards the origin, alpha decay 0.0228 and velocity kept at 0.6 per step.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { homedir, tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const cache = join(process.env.XDG_CACHE_HOME || join(homedir(), ".cache"), "vellora-bench", "d3-force");
const entry = join(cache, "node_modules", "d3-force", "dist", "d3-force.mjs");
if (!existsSync(entry)) {
  mkdirSync(cache, { recursive: true });
  execFileSync("npm", ["install", "--prefix", cache, "--no-save", "--no-audit", "--no-fund", "d3-force@3"], {
    stdio: "inherit",
  });
}
const d3 = await import(pathToFileURL(entry).href);

const given = process.argv[2];
if (!given) {
  console.error("usage: node graph_d3_force.mjs <GraphBench> | <graph.json from GraphBench>");
  process.exit(2);
}
const bench = !given.endsWith(".json");
const scratch = bench ? mkdtempSync(join(tmpdir(), "graph-d3-")) : null;
const file = bench ? join(scratch, "graph3000.json") : given;
if (bench) execFileSync(given, [], { env: { ...process.env, GRAPH_BENCH_DUMP: file }, stdio: "inherit" });
const graph = JSON.parse(readFileSync(file, "utf8"));
if (scratch) rmSync(scratch, { recursive: true, force: true });
const start = graph.nodes.map((n) => ({ x: n.x, y: n.y }));
const nodes = graph.nodes.map((n, i) => ({ index: i, x: n.x, y: n.y, vx: 0, vy: 0 }));
const links = graph.links.map(([source, target]) => ({ source, target }));

const linkDistance = 150;
const simulation = d3
  .forceSimulation(nodes)
  .alphaDecay(0.0228)
  .velocityDecay(0.4)
  .force("link", d3.forceLink(links).distance(linkDistance).strength(0.9))
  .force("charge", d3.forceManyBody().strength(-0.8 * 400).distanceMax(2.5 * linkDistance))
  .force("collide", d3.forceCollide(33).iterations(2))
  .force("x", d3.forceX(0).strength(0.003))
  .force("y", d3.forceY(0).strength(0.003))
  .stop();

const times = [];
for (let run = 0; run < 30; ++run) {
  nodes.forEach((n, i) => {
    n.x = start[i].x;
    n.y = start[i].y;
    n.vx = 0;
    n.vy = 0;
  });
  simulation.alpha(1);
  const t0 = process.hrtime.bigint();
  simulation.tick();
  times.push(Number(process.hrtime.bigint() - t0) / 1e6);
}
times.sort((a, b) => a - b);
const d3Tick = times[times.length >> 1];
if (!bench) {
  console.log(`d3-force ${nodes.length} nodes, ${links.length} links: median tick ${d3Tick.toFixed(3)} ms`);
  process.exit(0);
}

// Our step and paint over the same graph, right after, as medians of GraphBench's repetitions.
const report = JSON.parse(
  execFileSync(given, ["--benchmark_filter=^(Tick|Paint)/3000/", "--benchmark_format=json"], {
    encoding: "utf8",
    stdio: ["ignore", "pipe", "ignore"],
    maxBuffer: 16 << 20,
  }),
);
const median = (name) => {
  const row = report.benchmarks.find((b) => b.run_name.startsWith(`${name}/`) && b.aggregate_name === "median");
  if (!row) throw new Error(`GraphBench reported no median of ${name}`);
  return row.real_time;
};
const tick = median("Tick/3000");
const paint = median("Paint/3000");
console.log(`graph of ${nodes.length} nodes and ${links.length} links, one run:`);
console.log(`  d3-force tick      ${d3Tick.toFixed(2).padStart(8)} ms`);
console.log(`  GraphBench tick    ${tick.toFixed(2).padStart(8)} ms  (${(d3Tick / tick).toFixed(1)}x faster than d3-force)`);
console.log(`  GraphBench paint   ${paint.toFixed(2).padStart(8)} ms`);
console.log(`  tick + paint       ${(tick + paint).toFixed(2).padStart(8)} ms`);
const goalMs = 16;
console.log(`# goal: tick + paint <= ${goalMs} ms ${tick + paint <= goalMs ? "met" : "NOT met"}`);
