// A reference MCP endpoint over a Vellora task database, built on the official TypeScript SDK, for measuring
// ours side by side with it (`mcp-load --peer bench/mcp/mcp_peer_server.mjs` starts it over a copy of its own
// database). It serves the tools the load sends, the way an ordinary SDK server does: Streamable HTTP with
// sessions and JSON answers, tools declared with zod schemas, each call a better-sqlite3 query (LIKE for a
// search), the answer the same JSON text of tasks that ours gives. Nothing is kept between calls.
//
//   node bench/mcp/mcp_peer_server.mjs --port 4480 --database FILE
//
// It installs the npm packages @modelcontextprotocol/sdk, zod and better-sqlite3 with npm into a cache folder
// outside the clone (once). Prints "listening <port>" once it accepts connections.
import { execFileSync } from "node:child_process";
import { randomUUID } from "node:crypto";
import { existsSync, mkdirSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { homedir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";

const cache = join(process.env.XDG_CACHE_HOME || join(homedir(), ".cache"), "vellora-bench", "mcp-peer");
const packages = ["@modelcontextprotocol/sdk@1", "zod@3", "better-sqlite3@12"];
if (!existsSync(join(cache, "node_modules", "better-sqlite3"))) {
  mkdirSync(cache, { recursive: true });
  execFileSync("npm", ["install", "--prefix", cache, "--no-save", "--no-audit", "--no-fund", ...packages], {
    stdio: ["ignore", process.stderr, "inherit"],
  });
}
const require = createRequire(join(cache, "package.json"));
const { McpServer } = require("@modelcontextprotocol/sdk/server/mcp.js");
const { StreamableHTTPServerTransport } = require("@modelcontextprotocol/sdk/server/streamableHttp.js");
const { isInitializeRequest } = require("@modelcontextprotocol/sdk/types.js");
const { z } = require("zod");
const Database = require("better-sqlite3");

const { values } = parseArgs({ options: { port: { type: "string" }, database: { type: "string" } } });
if (!values.port || !values.database) {
  console.error("usage: node mcp_peer_server.mjs --port PORT --database FILE");
  process.exit(2);
}

const db = new Database(values.database);
db.pragma("journal_mode = WAL");
db.pragma("busy_timeout = 5000");

const pad = (value, width) => String(value).padStart(width, "0");
// Stored seconds as local wall-clock text, as ours answers them.
function localText(seconds) {
  const t = new Date(seconds * 1000);
  return `${pad(t.getFullYear(), 4)}-${pad(t.getMonth() + 1, 2)}-${pad(t.getDate(), 2)}T${pad(t.getHours(), 2)}:` +
    `${pad(t.getMinutes(), 2)}:${pad(t.getSeconds(), 2)}.000`;
}
function task(row) {
  return {
    id: row.id,
    title: row.title,
    description: row.description,
    priority: row.priority,
    is_urgent: row.is_urgent === 1,
    status_id: row.status_id,
    project_id: row.project_id,
    started_at: localText(row.started_at),
    completed_at: localText(row.completed_at),
  };
}
const text = (value) => ({ content: [{ type: "text", text: JSON.stringify(value) }] });

const columns = "id, title, description, priority, is_urgent, status_id, project_id, started_at, completed_at";
function listTasks({ project_id, search, status_id, is_urgent }) {
  let sql = `SELECT ${columns} FROM todos WHERE project_id = ?`;
  const params = [project_id];
  if (status_id !== undefined) sql += " AND status_id = ?", params.push(status_id);
  if (is_urgent !== undefined) sql += " AND is_urgent = ?", params.push(is_urgent ? 1 : 0);
  if (search) sql += " AND (title LIKE ? OR description LIKE ?)", params.push(`%${search}%`, `%${search}%`);
  return db.prepare(sql + " ORDER BY id").all(...params).map(task);
}
const firstStatus = db.prepare("SELECT id FROM todo_status WHERE project_id = ? ORDER BY id LIMIT 1");
const insertTask = db.prepare(
  "INSERT INTO todos (title, description, started_at, completed_at, created_at, priority, is_urgent, status_id, " +
  "project_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const selectTask = db.prepare(`SELECT ${columns} FROM todos WHERE id = ?`);
function createTask({ project_id, title, description, priority, is_urgent }) {
  const now = Math.floor(Date.now() / 1000);
  const status = firstStatus.get(project_id);
  const { lastInsertRowid } = insertTask.run(title, description ?? null, now, now + 3600, now, priority ?? "low",
    is_urgent ? 1 : 0, status ? status.id : null, project_id);
  return task(selectTask.get(lastInsertRowid));
}

function newServer() {
  const server = new McpServer({ name: "mcp-peer", version: "1.0.0" });
  server.tool("list_tasks", "List tasks of a project, optionally filtered.",
    { project_id: z.number().int(), search: z.string().optional(), status_id: z.number().int().optional(),
      is_urgent: z.boolean().optional() },
    async (args) => text(listTasks(args)));
  server.tool("get_task", "Get one task by id.", { id: z.number().int() }, async ({ id }) => {
    const row = selectTask.get(id);
    return row ? text(task(row)) : { content: [{ type: "text", text: "Task not found" }], isError: true };
  });
  server.tool("create_task", "Create a task in a project.",
    { project_id: z.number().int(), title: z.string().min(1), description: z.string().optional(),
      priority: z.enum(["low", "medium", "high"]).optional(), is_urgent: z.boolean().optional() },
    async (args) => text(createTask(args)));
  return server;
}

const transports = new Map();
async function handle(req, res, body) {
  const session = req.headers["mcp-session-id"];
  let transport = session ? transports.get(session) : undefined;
  if (!transport) {
    if (session || req.method !== "POST" || !isInitializeRequest(body)) {
      res.writeHead(400, { "Content-Type": "application/json" }).end(
        JSON.stringify({ jsonrpc: "2.0", error: { code: -32000, message: "No valid session" }, id: null }));
      return;
    }
    transport = new StreamableHTTPServerTransport({
      sessionIdGenerator: () => randomUUID(),
      enableJsonResponse: true,
      onsessioninitialized: (id) => transports.set(id, transport),
    });
    transport.onclose = () => transport.sessionId && transports.delete(transport.sessionId);
    await newServer().connect(transport);
  }
  await transport.handleRequest(req, res, body);
}

const http = createServer((req, res) => {
  const chunks = [];
  req.on("data", (chunk) => chunks.push(chunk));
  req.on("end", () => {
    let body;
    try {
      body = chunks.length ? JSON.parse(Buffer.concat(chunks).toString("utf8")) : undefined;
    } catch {
      res.writeHead(400).end("Bad JSON");
      return;
    }
    handle(req, res, body).catch((error) => {
      console.error(error);
      if (!res.headersSent) res.writeHead(500).end(String(error));
    });
  });
});
http.keepAliveTimeout = 60_000;
http.listen(Number(values.port), "127.0.0.1", () => console.log(`listening ${http.address().port}`));
