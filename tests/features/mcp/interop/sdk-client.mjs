// Drives a Vellora MCP endpoint with the official TypeScript SDK client over Streamable HTTP.
// Usage: node sdk-client.mjs <client folder> <endpoint URL> <calls as JSON: [{"name": ..., "arguments": {...}}]>
// Prints one JSON line: what the server said about itself, the listed tool names and each call's result.
import { createRequire } from 'node:module';
import path from 'node:path';

const [clientDir, url, callsJson] = process.argv.slice(2);
const require = createRequire(path.join(clientDir, 'package.json'));
const { Client } = require('@modelcontextprotocol/sdk/client/index.js');
const { StreamableHTTPClientTransport } = require('@modelcontextprotocol/sdk/client/streamableHttp.js');

const client = new Client({ name: 'vellora-interop-test', version: '1.0.0' });
const transport = new StreamableHTTPClientTransport(new URL(url));
await client.connect(transport);

const tools = await client.listTools();
const calls = [];
for (const call of JSON.parse(callsJson ?? '[]')) {
  calls.push(await client.callTool({ name: call.name, arguments: call.arguments ?? {} }));
}
const report = {
  serverInfo: client.getServerVersion(),
  protocolVersion: transport.protocolVersion,
  sessionId: transport.sessionId,
  tools: tools.tools.map((tool) => tool.name),
  calls,
};
await transport.terminateSession();
await client.close();
console.log(JSON.stringify(report));
