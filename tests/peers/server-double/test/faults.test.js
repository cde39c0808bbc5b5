'use strict';
// Armed faults: each kind of failure, counted with `times`, matched by path, method and service.
const { test, before, after, beforeEach } = require('node:test');
const assert = require('assert');
const http = require('http');
const { startDouble, request } = require('./support');

let double;
before(async () => { double = await startDouble(); });
after(async () => { await double.stop(); });
beforeEach(async () => { await double.reset(); });

const ADA = { Authorization: 'Bearer jwt-ada-0001' };

// A GET /users/me that reports what the client saw: an answer, a transport error, or nothing within `waitMs`.
function readMe(waitMs = 10000) {
  const url = new URL(double.urls.base);
  return new Promise((resolve) => {
    const started = Date.now();
    const req = http.request({ host: url.hostname, port: url.port, path: '/users/me', headers: ADA, agent: false }, (res) => {
      let text = '';
      res.on('data', (c) => { text += c; });
      res.on('end', () => resolve({ status: res.statusCode, text, ms: Date.now() - started }));
      res.on('error', (err) => resolve({ error: err.code || err.message, text }));
      res.on('aborted', () => resolve({ error: 'aborted', text }));
    });
    req.setTimeout(waitMs, () => { req.destroy(); resolve({ error: 'timeout' }); });
    req.on('error', (err) => resolve({ error: err.code || err.message }));
    req.end();
  });
}

test('each kind of fault reaches the client as armed, once, then the normal answer', async () => {
  const cases = [
    ['status with body', { status: 200, body: { statusCode: 401, error: 'Unauthorized', message: 'Invalid token.' } },
      (seen) => seen.status === 200 && JSON.parse(seen.text).message === 'Invalid token.'],
    ['malformed raw body', { status: 200, body: '{"_id": tru' }, (seen) => seen.status === 200 && seen.text === '{"_id": tru'],
    ['delay', { delayMs: 600 }, (seen) => seen.status === 200 && seen.ms >= 550],
    ['close', { drop: 'close' }, (seen) => seen.error === 'ECONNRESET' || seen.error === 'socket hang up'],
    ['reset', { drop: 'reset' }, (seen) => seen.error === 'ECONNRESET'],
    ['cut mid-body', { status: 200, body: { statusCode: 200, padding: 'x'.repeat(200) }, drop: 'midBody' },
      (seen) => seen.error === 'aborted' || seen.error === 'ECONNRESET'],
    ['hang', { hang: true }, (seen) => seen.error === 'timeout'],
  ];
  for (const [name, fault, check] of cases) {
    await double.reset();
    const armed = await double.control('POST', '/faults', { match: { path: '^/users/me$' }, times: 1, ...fault });
    assert.strictEqual(armed.status, 200, name);
    const seen = await readMe(name === 'hang' ? 1500 : 10000);
    assert.ok(check(seen), `${name}: ${JSON.stringify(seen)}`);
    const [entry] = await double.journal({ path: '^/users/me$' });
    assert.strictEqual(entry.fault.id, armed.json.fault.id, name);
    const normal = await readMe();
    assert.strictEqual(normal.status, 200, name);
    assert.strictEqual(JSON.parse(normal.text).email, 'ada@example.test', name);
  }
});

test('faults match by service, method and path regex, and stay armed without times', async () => {
  await double.control('POST', '/faults', { match: { service: 'base', method: 'POST', path: '^/users/' }, status: 500 });
  assert.strictEqual((await request(double.urls.base, { path: '/users/me', headers: ADA })).status, 200);
  for (let i = 0; i < 2; i++) {
    assert.strictEqual((await request(double.urls.base, { method: 'POST', path: '/users/change-email', json: {} })).status, 500);
  }
  assert.strictEqual((await request(double.urls.echo, { method: 'POST', path: '/users/x', json: {} })).status, 404);
  assert.strictEqual((await double.control('GET', '/faults')).json.faults[0].used, 2);
  await double.control('DELETE', '/faults');
  assert.notStrictEqual((await request(double.urls.base, { method: 'POST', path: '/users/change-email', json: {} })).status, 500);
});
