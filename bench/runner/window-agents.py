#!/usr/bin/env python3
"""Agents writing to daybrook's MCP endpoint as a user's assistants would, for window-memory.sh.

usage: window-agents.py PORT PROJECT_ID SECONDS [AGENTS]

Each agent opens a session, reads the project's tasks, then until SECONDS have passed creates tasks with
descriptions, dates and relations to earlier ones (more often while the project has under 300), renames and
re-describes them, reads single tasks, searches, and deletes a few once there are more than 250; between calls
it pauses 0.1-0.6 s. Prints each tool's call count, median and worst latency."""
import json
import random
import sys
import threading
import time
import urllib.request

WORDS = ("plan call write review ship fix test draft meet buy clean read book pay send order check sort file "
         "email garden kitchen report budget design").split()


class Session:
    def __init__(self, port, name):
        self.url = f"http://127.0.0.1:{port}/mcp"
        self.id = None
        self.id = self.rpc("initialize", {"protocolVersion": "2025-11-25", "capabilities": {},
                                          "clientInfo": {"name": name, "version": "1"}})[0]

    def rpc(self, method, params):
        body = json.dumps({"jsonrpc": "2.0", "id": 1, "method": method, "params": params}).encode()
        headers = {"Content-Type": "application/json", "Accept": "application/json, text/event-stream"}
        if self.id:
            headers.update({"Mcp-Session-Id": self.id, "MCP-Protocol-Version": "2025-11-25"})
        with urllib.request.urlopen(urllib.request.Request(self.url, body, headers), timeout=60) as answer:
            return answer.headers.get("Mcp-Session-Id"), answer.read().decode()

    def call(self, tool, arguments):
        text = self.rpc("tools/call", {"name": tool, "arguments": arguments})[1]
        if text.startswith(("event:", "data:")):
            text = [line[5:] for line in text.splitlines() if line.startswith("data:")][-1]
        try:
            return json.loads(json.loads(text)["result"]["content"][0]["text"])
        except (KeyError, IndexError, ValueError):
            return None


def phrase(rnd, low, high):
    return " ".join(rnd.choice(WORDS) for _ in range(rnd.randint(low, high)))


def agent(number, port, project, seconds, latencies, lock):
    rnd = random.Random(number)
    while True:
        try:
            session = Session(port, f"agent-{number}")
            break
        except OSError:
            time.sleep(0.5)

    def timed(tool, arguments):
        start = time.time()
        result = session.call(tool, arguments)
        with lock:
            latencies.setdefault(tool, []).append(time.time() - start)
        return result

    listed = timed("list_tasks", {"project_id": project}) or []
    if isinstance(listed, dict):
        listed = listed.get("tasks", [])
    ids = [task["id"] for task in listed if isinstance(task, dict) and "id" in task]
    end = time.time() + seconds
    while time.time() < end:
        roll = rnd.random()
        try:
            if roll < 0.35 or len(ids) < 300:
                day = time.localtime(time.time() + rnd.randint(-30, 60) * 86400)
                created = timed("create_task", {
                    "project_id": project, "title": phrase(rnd, 2, 7), "description": phrase(rnd, 5, 80),
                    "related_task_ids": rnd.sample(ids, min(len(ids), rnd.randint(0, 3))),
                    "priority": rnd.choice(["low", "medium", "high"]), "is_urgent": rnd.random() < 0.2,
                    "started_at": time.strftime("%Y-%m-%dT%H:00:00", day),
                    "duration_minutes": rnd.choice([15, 30, 60, 120])})
                if isinstance(created, dict) and "id" in created:
                    ids.append(created["id"])
            elif roll < 0.75:
                change = {"id": rnd.choice(ids), "title": phrase(rnd, 2, 7), "description": phrase(rnd, 5, 80)}
                if rnd.random() < 0.3:
                    change["related_task_ids"] = rnd.sample(ids, 2)
                timed("update_task", change)
            elif roll < 0.9:
                timed("get_task", {"id": rnd.choice(ids)})
            elif roll < 0.95:
                timed("list_tasks", {"project_id": project, "search": rnd.choice(WORDS)})
            elif len(ids) > 250:
                gone = rnd.sample(ids, 3)
                timed("delete_tasks", {"ids": gone})
                ids = [task for task in ids if task not in gone]
        except OSError as error:
            print(f"agent {number}: {error}", file=sys.stderr)
            time.sleep(1)
        time.sleep(rnd.uniform(0.1, 0.6))


def main():
    port, project, seconds = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    latencies, lock = {}, threading.Lock()
    threads = [threading.Thread(target=agent, args=(n, port, project, seconds, latencies, lock))
               for n in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for tool, times in sorted(latencies.items()):
        times.sort()
        print(f"{tool}: {len(times)} calls, p50 {times[len(times) // 2] * 1000:.0f} ms, "
              f"max {times[-1] * 1000:.0f} ms")


if __name__ == "__main__":
    main()
