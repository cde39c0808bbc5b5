'use strict';
// Starting and ending the double: ports, ready line and file, stdin, reset. Each case starts doubles of its
// own, side by side with the others: on a busy machine a start takes the CPU share it gets, not the sum of all.
const { describe, test } = require('node:test');
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { startDouble, request, secondsToBeReady } = require('./support');

const LISTENERS = ['base', 'echo', 'geo', 'probe', 'collect', 'liWww', 'liApi', 'admin', 'control'];

describe('the double', { concurrency: true }, () => {
  test('two doubles listen on different ports, all on 127.0.0.1', async () => {
    const [a, b] = await Promise.all([startDouble(), startDouble()]);
    try {
      const ports = new Set();
      for (const double of [a, b]) {
        assert.strictEqual(double.urls.ready, true);
        assert.strictEqual(double.urls.graphql, `${double.urls.base}/graphql`);
        for (const name of LISTENERS) {
          assert.match(double.urls[name], /^http:\/\/127\.0\.0\.1:\d+$/, name);
          ports.add(double.urls[name]);
        }
      }
      assert.strictEqual(ports.size, 2 * LISTENERS.length);
    } finally {
      await Promise.all([a.stop(), b.stop()]);
    }
  });

  test('the ready file holds the ready line', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'double-ready-'));
    const file = path.join(dir, 'ready.json');
    const double = await startDouble(['--ready-file', file]);
    try {
      assert.strictEqual(fs.readFileSync(file, 'utf8'), `${double.line}\n`);
      assert.deepStrictEqual(fs.readdirSync(dir), ['ready.json']);
    } finally {
      await double.stop();
      fs.rmSync(dir, { recursive: true });
    }
  });

  test('the banner gives the settings lines that point the program at this double', async () => {
    const double = await startDouble(['--banner']);
    try {
      const deadline = Date.now() + secondsToBeReady * 1000;
      while (!double.stdout().includes('Stop with Ctrl+C.') && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
      const settings = Object.fromEntries([...double.stdout().matchAll(/^ {2}([A-Z_]+)=(.*)$/gm)].map((m) => [m[1], m[2]]));
      const { urls } = double;
      assert.deepStrictEqual(settings, {
        SERVER_BASE_URL: urls.base, PUBLIC_IP_SERVICE_URL: urls.echo, GEOLOCATION_SERVICE_URL: urls.geo,
        GEOLOCATION_API_KEY: '0123456789abcdef0123456789abcdef', REACHABILITY_PROBE_URL: urls.probe,
        REQUEST_CHECKSUM_KEY: '0123456789abcdefABCDEF0123456789', ANALYTICS_COLLECTOR_HOST: urls.collect,
        ANALYTICS_TRACKING_ID: 'UA-TEST-1',
      });
      const echo = await request(`${settings.PUBLIC_IP_SERVICE_URL}/?format=text`);
      assert.strictEqual(echo.text.trim(), '203.0.113.7');
      const geo = await request(`${settings.GEOLOCATION_SERVICE_URL}/v1?api_key=${settings.GEOLOCATION_API_KEY}`);
      assert.strictEqual(geo.status, 200);
    } finally {
      await double.stop();
    }
  });

  test('end of file on stdin ends the double', async () => {
    const double = await startDouble();
    const exited = new Promise((resolve) => double.child.once('exit', (code) => resolve(code)));
    double.child.stdin.end();
    assert.strictEqual(await exited, 0);
  });

  test('the control paths are served only by the control listener', async () => {
    const double = await startDouble();
    try {
      for (const name of LISTENERS.filter((n) => n !== 'control')) {
        const answer = await request(double.urls[name], { path: '/__test/state' });
        assert.strictEqual(answer.status, 404, name);
      }
    } finally {
      await double.stop();
    }
  });

  test('reset gives the state of a fresh start and clears journal, faults, strict switches and clock', async () => {
    const double = await startDouble();
    try {
      const fresh = (await double.control('GET', '/state')).json;
      await double.control('POST', '/faults', { match: { path: '^/nothing$' }, status: 500 });
      await double.control('POST', '/strict', { paths: false });
      await double.control('POST', '/clock', { offsetSeconds: 3600 });
      const ada = { Authorization: 'Bearer jwt-ada-0001' };
      await request(double.urls.base, { method: 'PUT', path: '/users/65f1a0000000000000000001', headers: ada, json: { fullname: 'A' } });
      await request(double.urls.base, { method: 'POST', path: '/purchase-product', headers: ada,
        json: { user: '65f1a0000000000000000001', product: '65f1e0000000000000000001' } });
      await request(double.urls.base, { method: 'POST', path: '/teams-custom', headers: ada,
        json: { name: 'Delta', bio: '', privacy: 'public', usersCanInvite: true, goals: [] } });
      const boundary = 'B';
      await request(double.urls.base, { method: 'POST', path: '/users/update-profile-image/65f1a0000000000000000001',
        headers: { ...ada, 'Content-Type': `multipart/form-data; boundary=${boundary}` },
        body: `--B\r\nContent-Disposition: form-data; name="files.profileimage"; filename="p.png"\r\nContent-Type: image/jpg\r\n\r\nPNG\r\n--B--` });
      const changed = (await double.control('GET', '/state')).json;
      assert.notDeepStrictEqual([changed.users[0], changed.teams, changed.wallets, changed.uploads],
        [fresh.users[0], fresh.teams, fresh.wallets, fresh.uploads]);
      assert.strictEqual(changed.uploads.length, fresh.uploads.length + 2);
      const empty = await double.reset('empty');
      assert.strictEqual(empty.fixture, 'empty');
      const emptyState = (await double.control('GET', '/state')).json;
      assert.deepStrictEqual([emptyState.teams.length, emptyState.products.length, emptyState.users.length], [0, 0, fresh.users.length]);
      await double.reset();
      assert.deepStrictEqual((await double.control('GET', '/state')).json, fresh);
      assert.deepStrictEqual(await double.journal(), []);
      assert.deepStrictEqual((await double.control('GET', '/faults')).json.faults, []);
      const clock = (await double.control('GET', '/clock')).json.clock;
      assert.strictEqual(clock.offsetSeconds, 0);
      const strict = (await double.control('POST', '/strict', {})).json.strict;
      assert.deepStrictEqual(strict, { paths: true, graphqlDocuments: true, checksums: true, socketHandshake: true });
    } finally {
      await double.stop();
    }
  });

  test('bad control requests are refused naming the field, and nothing is applied', async () => {
    const double = await startDouble();
    try {
      const cases = [
        ['POST', '/reset', { fixture: 'nope' }, 'fixture'],
        ['POST', '/reset', { colour: 'red' }, 'colour'],
        ['POST', '/faults', { match: { path: '(' }, status: 500 }, 'match.path'],
        ['POST', '/faults', { match: { colour: 'x' } }, 'match.colour'],
        ['POST', '/faults', { status: 99 }, 'status'],
        ['POST', '/faults', { drop: 'sideways' }, 'drop'],
        ['POST', '/strict', { paths: 'no' }, 'paths'],
        ['POST', '/clock', { now: 'yesterday-ish' }, 'now'],
        ['POST', '/listeners/nowhere', { up: false }, 'name'],
        ['GET', '/requests?path=(', undefined, 'path'],
        ['GET', '/requests?colour=red', undefined, 'colour'],
        ['POST', '/users/65f1a0000000000000009999/confirm', {}, 'id'],
        ['POST', '/users/65f1a0000000000000000001/block', { blocked: 'yes' }, 'blocked'],
        ['POST', '/users/65f1a0000000000000000001/teams', { count: 0 }, 'count'],
        ['POST', '/teams/65f1b0000000000000009999/stats', { totalPoints: 1 }, 'id'],
        ['POST', '/teams/65f1b0000000000000000001/stats', { totalPoints: 'many' }, 'totalPoints'],
        ['POST', '/users/65f1a0000000000000000001/wallet', { points: 1 }, 'points'],
        ['POST', '/teams/65f1b0000000000000000001/figures', { noOfMembers: 3 }, 'noOfMembers'],
        ['POST', '/products/65f1e0000000000000009999/figures', { price: 1 }, 'id'],
        ['POST', '/orders/65f1f0000000000000009999/figures', { pointsSpent: 1 }, 'id'],
        ['POST', '/products/65f1e0000000000000009999/fields', { inStock: 'yes' }, 'id'],
        ['POST', '/products/65f1e0000000000000000001/fields', { id: 'other' }, 'id'],
        ['POST', '/orders/65f1f0000000000000000001/fields', [1], 'body'],
        ['POST', '/graphql/raw', { json: {}, times: 0 }, 'times'],
        ['POST', '/echo', { ip: 7 }, 'ip'],
        ['POST', '/oauth', { emailElements: 'x' }, 'emailElements'],
      ];
      for (const [method, target, body, field] of cases) {
        const answer = await double.control(method, target, body);
        assert.strictEqual(answer.status, 400, `${method} ${target}`);
        assert.strictEqual(answer.json.field, field, `${method} ${target}`);
      }
      assert.deepStrictEqual((await double.control('GET', '/faults')).json.faults, []);
      const state = (await double.control('GET', '/state')).json;
      assert.strictEqual(state.fixture, 'default');
      assert.deepStrictEqual([state.users[0].blocked, state.teamStats['65f1b0000000000000000001'].totalPoints], [false, 1234]);
    } finally {
      await double.stop();
    }
  });
});
