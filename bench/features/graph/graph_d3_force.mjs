// The reference force layout on GraphBench's graph, for comparing Tick/3000 side by side. Run by hand:
//
//   GRAPH_BENCH_DUMP=/tmp/graph3000.json build/bench/features/graph/GraphBench
//   node bench/features/graph/graph_d3_force.mjs /tmp/graph3000.json
//
// It installs the npm package d3-force with npm into a cache folder outside the clone (once) and times one tick
// of a simulation with the same forces: links at distance 150 and stiffness 0.9 (scaled by degree as ours),
// many-body repulsion cut off at 2.5 link distances, a collision radius of 33 (66 px apart) in two passes, a weak
// pull towards the origin, alpha decay 0.0228 and velocity kept at 0.6 per step.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { homedir } from "node:os";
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

const file = process.argv[2];
if (!file) {
  console.error("usage: node graph_d3_force.mjs <graph.json from GraphBench>");
  process.exit(2);
}
const graph = JSON.parse(readFileSync(file, "utf8"));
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
console.log(`d3-force ${nodes.length} nodes, ${links.length} links: median tick ${times[times.length >> 1].toFixed(3)} ms`);
