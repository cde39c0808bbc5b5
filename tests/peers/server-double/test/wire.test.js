'use strict';
// The journal keeps what arrived on the wire, and the double answers what a client gets wrong.
const { test, before, after, beforeEach } = require('node:test');
const assert = require('assert');
const crypto = require('crypto');
const { startDouble, request, rawExchange } = require('./support');

let double;
before(async () => { double = await startDouble(); });
after(async () => { await double.stop(); });
beforeEach(async () => { await double.reset(); });

const sha256 = (data) => crypto.createHash('sha256').update(data).digest('hex');

test('headers are journaled with their case and in their order, and the body by its exact bytes', async () => {
  const body = '{"fullname":"Äda Ëxample","n":1}';
  const headers = [['X-Forwarded-For', '203.0.113.9'], ['Authorization', 'Bearer jwt-ada-0001'],
    ['RequesterTimeZone', '+0200'], ['Content-Type', 'Application/json']];
  await request(double.urls.base, { method: 'POST', path: '/nowhere?x=1', headers, body });
  const [entry] = await double.journal({ service: 'base' });
  const names = entry.rawHeaders.map(([name]) => name);
  assert.deepStrictEqual(names.filter((n) => n !== 'Host' && n !== 'Content-Length' && n !== 'Connection'),
    headers.map(([name]) => name));
  assert.deepStrictEqual(entry.rawHeaders.find(([n]) => n === 'Content-Type'), ['Content-Type', 'Application/json']);
  assert.strictEqual(entry.body.sha256, sha256(Buffer.from(body)));
  assert.strictEqual(entry.body.size, Buffer.byteLength(body));
  assert.strictEqual(Buffer.from(entry.body.base64, 'base64').toString('utf8'), body);
  assert.deepStrictEqual(entry.body.json, { fullname: 'Äda Ëxample', n: 1 });
  assert.deepStrictEqual(entry.query, { x: '1' });
  assert.strictEqual(entry.xff, '203.0.113.9');
  assert.strictEqual(entry.user, '65f1a0000000000000000001');
  assert.strictEqual(entry.answer.status, 404);
});

test('a multipart body without a line break after the closing boundary is split into its parts', async () => {
  const boundary = 'Boundary-6F1C2B0E-1D3A-4E8B-9C7D-0A1B2C3D4E5F';
  const picture = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3, 0x0d, 0x0a, 4]);
  const body = Buffer.concat([
    Buffer.from(`--${boundary}\r\nContent-Disposition: form-data; name="data"\r\n\r\n{"email":"new@example.test"}\r\n`),
    Buffer.from(`--${boundary}\r\nContent-Disposition: form-data; name="files.profileimage"; filename="me.png"\r\n` +
      'Content-Type: image/jpg\r\n\r\n'),
    picture,
    Buffer.from(`\r\n--${boundary}--`),
  ]);
  await request(double.urls.base, { method: 'POST', path: '/nowhere',
    headers: { 'Content-Type': `multipart/form-data; boundary=${boundary}` }, body });
  const [entry] = await double.journal();
  assert.strictEqual(entry.body.sha256, sha256(body));
  assert.deepStrictEqual(entry.body.parts, [
    { name: 'data', size: 28, sha256: sha256('{"email":"new@example.test"}'), text: '{"email":"new@example.test"}' },
    { name: 'files.profileimage', filename: 'me.png', contentType: 'image/jpg', size: picture.length, sha256: sha256(picture) },
  ]);
});

test('a doubled slash is refused by default and journaled raw; relaxed, the path is normalised', async () => {
  const strict = await request(double.urls.base, { path: '//users/me', headers: { Authorization: 'Bearer jwt-ada-0001' } });
  assert.strictEqual(strict.status, 404);
  assert.deepStrictEqual(strict.json, { statusCode: 404, error: 'Not Found', message: 'Not Found' });
  await double.control('POST', '/strict', { paths: false });
  const relaxed = await request(double.urls.base, { path: '//users/me', headers: { Authorization: 'Bearer jwt-ada-0001' } });
  assert.strictEqual(relaxed.status, 200);
  const entries = await double.journal({ path: '^//users/me$' });
  assert.deepStrictEqual(entries.map((e) => [e.path, e.normalisedPath, e.answer.status]),
    [['//users/me', '/users/me', 404], ['//users/me', '/users/me', 200]]);
});

test('a lower-case method is refused by the parser: 400, connection closed, refusal journaled', async () => {
  const exchange = await rawExchange(double.urls.base,
    'put /users/65f1a0000000000000000001 HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}');
  assert.match(exchange.text, /^HTTP\/1\.1 400 /);
  assert.strictEqual(exchange.closed, true);
  const [entry] = await double.journal();
  assert.strictEqual(entry.service, 'base');
  assert.strictEqual(entry.refused.code, 'HPE_INVALID_METHOD');
  assert.match(entry.refused.head, /^put \/users\//);
});

test('bad bodies get the error answers and are journaled', async () => {
  const cases = [
    ['a non-JSON body on a JSON route', 'not json{', 400, 'Invalid JSON body.'],
    ['a body over 10 MiB', Buffer.alloc(10 * 1024 * 1024 + 10, 0x20), 413, 'Request body is too large.'],
  ];
  for (const [name, body, status, message] of cases) {
    await double.reset();
    const answer = await request(double.urls.base, { method: 'POST', path: '/auth/local',
      headers: { 'Content-Type': 'Application/json' }, body });
    assert.strictEqual(answer.status, status, name);
    assert.deepStrictEqual(answer.json, { statusCode: status, error: status === 400 ? 'Bad Request' : 'Payload Too Large', message }, name);
    const [entry] = await double.journal();
    assert.strictEqual(entry.body.size, body.length, name);
  }
});

test('a JSON body over 1 MiB is still read as JSON', async () => {
  const json = { fullname: 'x'.repeat(1100 * 1024) };
  const answer = await request(double.urls.base, { method: 'PUT', path: '/users/65f1a0000000000000000001',
    headers: { Authorization: 'Bearer jwt-ada-0001' }, json });
  assert.strictEqual(answer.status, 200);
  assert.strictEqual(answer.json.fullname.length, json.fullname.length);
});

test('a body over 1 MiB keeps its size, hash and first 64 KiB in the journal', async () => {
  const body = Buffer.alloc(2 * 1024 * 1024, 0x61);
  await request(double.urls.base, { method: 'POST', path: '/nowhere', headers: { 'Content-Type': 'text/plain' }, body });
  const [entry] = await double.journal();
  assert.strictEqual(entry.body.size, body.length);
  assert.strictEqual(entry.body.sha256, sha256(body));
  assert.strictEqual(Buffer.from(entry.body.base64, 'base64').length, 64 * 1024);
  assert.strictEqual(entry.body.truncated, true);
});

test('journal queries wait for entries that arrive meanwhile', async () => {
  const waiting = double.control('GET', '/requests?path=^/late$&count=2&waitMs=20000');
  setTimeout(() => { request(double.urls.base, { path: '/late' }); request(double.urls.base, { path: '/late' }); }, 200);
  const answer = await waiting;
  assert.strictEqual(answer.json.requests.length, 2);
  assert.ok(answer.json.requests.every((e) => e.answer.status === 404));
  const since = answer.json.requests[0].seq;
  assert.strictEqual((await double.journal({ since })).length, 1);
});
