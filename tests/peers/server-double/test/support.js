'use strict';
// Starts a double for a test file and talks to it over plain http/net, as a client would.
const { spawn } = require('child_process');
const http = require('http');
const net = require('net');
const path = require('path');
const assert = require('assert');

const DOUBLE = path.join(__dirname, '..', 'double.js');
// How long a peer may take to be ready: the same for every test (the C++ tests read it too).
const { secondsToBeReady } = require('../../peer-ready.json');

// Starts the double; resolves with its ready line, a control client and the collected stderr.
function startDouble(args = []) {
  const child = spawn(process.execPath, [DOUBLE, '--exit-with-stdin', ...args], { stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`no ready line; stderr: ${stderr}`)), secondsToBeReady * 1000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const newline = out.indexOf('\n');
      if (newline < 0) return;
      clearTimeout(timer);
      const line = out.slice(0, newline);
      const urls = JSON.parse(line);
      const double = {
        child, line, urls,
        stderr: () => stderr,
        stdout: () => out,
        control: (method, target, body) => request(urls.control, { method, path: `/__test${target}`, json: body }),
        async reset(fixture) { return (await double.control('POST', '/reset', fixture ? { fixture } : {})).json; },
        async journal(query = {}) {
          const text = new URLSearchParams(query).toString();
          return (await double.control('GET', `/requests${text ? `?${text}` : ''}`)).json.requests;
        },
        // Ends the double; a handler exception line on its stderr fails the test file.
        async stop() {
          child.stdin.end();
          await new Promise((done) => (child.exitCode !== null ? done() : child.once('exit', done)));
          assert.doesNotMatch(stderr, /handler error|uncaught|unhandled/, 'the double reported an exception');
        },
      };
      resolve(double);
    });
    child.once('exit', (code) => reject(new Error(`double exited ${code}; stderr: ${stderr}`)));
  });
}

// One HTTP request on a fresh connection to `baseUrl` (its path is used when no `path` is given). Options: method, path, headers (object or [[name, value]] in order),
// json (sent as application/json) or body (Buffer/string). Resolves {status, headers, text, json}.
function request(baseUrl, { method = 'GET', path, headers = {}, json, body } = {}) {
  const url = new URL(baseUrl);
  const target = path === undefined ? `${url.pathname}${url.search}` : path;
  let payload = body;
  const pairs = Array.isArray(headers) ? [...headers] : Object.entries(headers);
  if (!pairs.some(([name]) => name.toLowerCase() === 'host')) pairs.unshift(['Host', url.host]);
  if (json !== undefined) {
    payload = JSON.stringify(json);
    if (!pairs.some(([name]) => name.toLowerCase() === 'content-type')) pairs.push(['Content-Type', 'application/json']);
  }
  if (payload !== undefined) pairs.push(['Content-Length', String(Buffer.byteLength(payload))]);
  return new Promise((resolve, reject) => {
    const req = http.request({ host: url.hostname, port: url.port, method, path: target, agent: false,
      headers: pairs.flat() }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const text = Buffer.concat(chunks).toString('utf8');
        let parsed;
        try { parsed = JSON.parse(text); } catch { parsed = undefined; }
        resolve({ status: res.statusCode, headers: res.headers, text, json: parsed, raw: Buffer.concat(chunks) });
      });
      res.on('error', reject);
    });
    req.on('error', reject);
    if (payload !== undefined) req.write(payload);
    req.end();
  });
}

// Writes raw bytes on a new connection and collects everything until the peer closes (or `waitMs` passes).
function rawExchange(baseUrl, bytes, waitMs = 5000) {
  const url = new URL(baseUrl);
  return new Promise((resolve) => {
    const socket = net.connect(Number(url.port), url.hostname);
    const chunks = [];
    let closed = false;
    const timer = setTimeout(() => { socket.destroy(); resolve({ text: Buffer.concat(chunks).toString('latin1'), closed }); }, waitMs);
    socket.on('data', (c) => chunks.push(c));
    socket.on('error', () => {});
    socket.on('close', () => { closed = true; clearTimeout(timer); resolve({ text: Buffer.concat(chunks).toString('latin1'), closed }); });
    socket.write(bytes);
  });
}

module.exports = { startDouble, request, rawExchange, secondsToBeReady };
