'use strict';
// The double's Socket.IO channel as a client meets it: raw Engine.IO 3 frames over `ws`, and one
// socket.io-client 2 connection. Handshake checks, rooms, uploads with acks and answers, pings, hooks.
const { test, before, after, beforeEach } = require('node:test');
const assert = require('assert');
const WebSocket = require('ws');
const ioClient = require('socket.io-client');
const { startDouble, request } = require('./support');

const ADA = { id: '65f1a0000000000000000001', email: 'ada@example.test', jwt: 'jwt-ada-0001' };
const ALPHA = '65f1b0000000000000000001';
const ADA_IN_ALPHA = '65f1c0000000000000000001';
const DEVICE = '65f17000000000000000d001';

let double;
before(async () => { double = await startDouble(); });
after(async () => { await double.stop(); });
beforeEach(async () => {
  await double.reset();
  await double.control('POST', '/strict', { socketHandshake: false });
});

const control = async (method, path, body) => (await double.control(method, `/socket${path}`, body)).json;

// A raw connection: collects text frames; next() resolves with the next frame not yet taken.
function rawConnect(query) {
  const params = new URLSearchParams({ transport: 'websocket', ...query }).toString();
  const ws = new WebSocket(`${double.urls.base.replace('http', 'ws')}/socket.io/?${params}`);
  const frames = [];
  const waiting = [];
  ws.on('message', (data) => {
    const frame = data.toString();
    const waiter = waiting.shift();
    if (waiter) waiter(frame); else frames.push(frame);
  });
  const closed = new Promise((resolve) => ws.on('close', resolve));
  return {
    ws, closed,
    send: (frame) => ws.send(frame),
    next(timeoutMs = 5000) {
      if (frames.length) return Promise.resolve(frames.shift());
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no frame')), timeoutMs);
        waiting.push((frame) => { clearTimeout(timer); resolve(frame); });
      });
    },
    // The next frame that is not a pong.
    async nextMessage(timeoutMs) {
      for (;;) {
        const frame = await this.next(timeoutMs);
        if (frame !== '3') return frame;
      }
    },
  };
}

const adaQuery = (extra = {}) => ({ authorization: ADA.jwt, tokentype: 'user', email: ADA.email, deviceID: DEVICE, ...extra });

async function openAuthorized(query = adaQuery()) {
  const client = rawConnect(query);
  assert.match(await client.next(), /^0\{"sid":/);
  assert.strictEqual(await client.next(), '40');
  assert.strictEqual(await client.next(), '42["authorized"]');
  return client;
}

async function join(client, email = ADA.email) {
  client.send(`42${JSON.stringify(['JoinRoom', { status: 'ok', event: 'join', error: '', data: { email, deviceid: DEVICE } }])}`);
  await control('GET', '/received?event=JoinRoom&count=1&waitMs=5000');
}

const envelope = (event, data) => ({ status: 'ok', event, error: '', data });

test('a valid handshake without EIO gets the open packet, 40 and authorized with no argument', async () => {
  const client = await openAuthorized(adaQuery({ email: 'Ada@Example.test' }));
  const { clients } = await control('GET', '/clients');
  assert.strictEqual(clients.length, 1);
  assert.strictEqual(clients[0].transport, 'websocket');
  assert.strictEqual(clients[0].query.email, 'Ada@Example.test');
  assert.match(clients[0].rawQuery, /authorization=jwt-ada-0001/);
  client.ws.close();
});

// Registers this machine with the double: its device id and a fresh device token.
async function registerDevice() {
  await double.control('POST', '/strict', { checksums: false });
  const answer = await request(double.urls.base, { method: 'POST', path: '/devices/register',
    json: { device_token1: '3C:22:FB:0A:1B:2C', device_token2: 'Unknown', device_type: 'Linux' } });
  assert.strictEqual(answer.status, 200, answer.text);
  return answer.json;
}

test('a registered device passes with the user token or a fresh device token', async () => {
  await double.control('POST', '/strict', { socketHandshake: true });
  const device = await registerDevice();
  for (const query of [adaQuery({ deviceID: device.id }),
    adaQuery({ deviceID: device.id, tokentype: 'device', authorization: device.token, email: 'cleo@example.test' })]) {
    const client = await openAuthorized(query);
    client.ws.close();
  }
});

test('refused handshakes get unauthorized with a message, then the socket is closed', async () => {
  await double.control('POST', '/strict', { socketHandshake: true });
  const device = await registerDevice();
  const valid = adaQuery({ deviceID: device.id });
  const cases = [
    ['unknown jwt', { ...valid, authorization: 'jwt-expired-9999' }],
    ['blocked user', { ...valid, authorization: 'jwt-dan-0004', email: 'dan@example.test' }],
    ['no device id', { ...valid, deviceID: '' }],
    ['device never issued', { ...valid, deviceID: '65f17000000000000000d999' }],
    ['other e-mail', { ...valid, email: 'ben@example.test' }],
    ['other token type', { ...valid, tokentype: 'admin' }],
    ['unknown device token', { ...valid, tokentype: 'device', authorization: 'devtok-9999' }],
    ['device token older than 30 minutes', { ...valid, tokentype: 'device', authorization: device.token }],
  ];
  for (const [name, query] of cases) {
    if (name.startsWith('device token older')) await double.control('POST', '/clock', { offsetSeconds: 31 * 60 });
    const client = rawConnect(query);
    await client.next();
    assert.strictEqual(await client.next(), '40', name);
    const refusal = await client.next();
    const [event, argument] = JSON.parse(refusal.slice(2));
    assert.strictEqual(event, 'unauthorized', name);
    assert.strictEqual(typeof argument.message, 'string', name);
    await Promise.race([client.closed, new Promise((_, reject) => setTimeout(() => reject(new Error(name)), 3000))]);
    // Timed by the double itself: a busy test process may take the refusal and the close in one go.
    const { clients } = await control('GET', '/clients');
    const record = clients[clients.length - 1];
    assert.ok(Date.parse(record.disconnectedAt) - Date.parse(record.refusedAt) >= 90, `${name}: closed about 100 ms later`);
  }
});

test('auth "silent" with times leaves that many handshakes unanswered, then authorizes again', async () => {
  await control('POST', '/auth', { next: 'silent', times: 2 });
  for (let i = 0; i < 2; i += 1) {
    const client = rawConnect(adaQuery());
    assert.match(await client.next(), /^0\{"sid":/);
    assert.strictEqual(await client.next(), '40');
    await assert.rejects(client.next(500));
    client.ws.close();
  }
  const client = await openAuthorized();
  client.ws.close();
  const { clients } = await control('GET', '/clients');
  assert.deepStrictEqual(clients.map((c) => c.authorized), ['silent', 'silent', true]);
  const refused = await double.control('POST', '/socket/auth', { next: 'silent', times: 0 });
  assert.strictEqual(refused.status, 400);
  assert.strictEqual(refused.json.field, 'times');
});

test('nothing is pushed before JoinRoom; a JoinRoom for another address joins nothing', async () => {
  const client = await openAuthorized();
  assert.deepStrictEqual(await control('POST', '/emit', { to: ADA.email, event: 'UPDATE_TEAM', data: { message: 'm' } }),
    { delivered: 0 });
  await join(client, 'ben@example.test');
  assert.deepStrictEqual(await control('POST', '/emit', { to: 'all', event: 'UPDATE_TEAM', data: {} }), { delivered: 0 });
  await join(client);
  assert.deepStrictEqual(await control('POST', '/emit', { to: ADA.email, event: 'UPDATE_TEAM', data: { message: 'm' } }),
    { delivered: 1 });
  assert.deepStrictEqual(JSON.parse((await client.nextMessage()).slice(2)),
    ['Velmora', envelope('UPDATE_TEAM', { message: 'm' })]);
  const { clients } = await control('GET', '/clients');
  assert.deepStrictEqual(clients[0].rooms, [ADA.email, `device:${DEVICE}`]);
  client.ws.close();
});

test('uploads are acknowledged, stored once per row, and answered on the channel', async () => {
  const client = await openAuthorized();
  await join(client);
  const stats = [
    { id: 4, date: '2026-03-04', numPoints: 2, productivity: 65, activeMinutes: 2, teamID: ALPHA, memberID: ADA_IN_ALPHA, userID: ADA.id },
    { id: 6, date: '2026-03-04', numPoints: 1, productivity: 1, activeMinutes: 1, teamID: ALPHA, memberID: 'nope', userID: ADA.id },
  ];
  client.send(`420${JSON.stringify(['MemberStats', envelope('MemberStats', { member_stats: stats })])}`);
  assert.strictEqual(await client.nextMessage(), '430[{"ids":[4],"failedIds":[6]}]');

  const points = [{ points: 3, bonusPoints: 0, productivity: 50, localId: 1, weekNumber: 10, year: 2026, date: '2026-03-04', user: ADA.id }];
  client.send(`421${JSON.stringify(['DevicePoints', envelope('DevicePoints', { DevicePoints: points })])}`);
  assert.match(await client.nextMessage(), /^431\[\{/);
  const [, answer] = JSON.parse((await client.nextMessage()).slice(2));
  assert.strictEqual(answer.event, 'DevicePointsResponseEvent');
  assert.strictEqual(answer.data.devicePoints[0].localId, 1);
  assert.match(answer.data.devicePoints[0].serverId, /^[0-9a-z]+$/);
  assert.deepStrictEqual(answer.data.lifeTime, { points: 4200, bonusPoints: 150, activeTime: 360000, productivity: 63.4 });

  const execution = (tasks) => ({ wfExecutionLocalDBID: 9, device: DEVICE, user: ADA.id, tasks });
  for (const [ackId, tasks] of [[2, [{ taskExecutionLocalDBID: 1 }, { taskExecutionLocalDBID: 2 }]], [3, [{ taskExecutionLocalDBID: 3 }]]]) {
    client.send(`42${ackId}${JSON.stringify(['SaveWorkflowExecutionInfoEvent',
      envelope('SaveWorkflowExecutionInfoEvent', { data: [execution(tasks)] })])}`);
    assert.match(await client.nextMessage(), new RegExp(`^43${ackId}\\[`));
    const [, reply] = JSON.parse((await client.nextMessage()).slice(2));
    assert.strictEqual(reply.event, 'SaveWorkflowExecutionInfoResponseEvent');
    assert.deepStrictEqual(reply.data[0].tasks.map((t) => t.taskExecutionLocalDBID), tasks.map((t) => t.taskExecutionLocalDBID));
  }
  const state = (await double.control('GET', '/state')).json;
  assert.strictEqual(state.executions.length, 1);
  assert.deepStrictEqual(state.executions[0].tasks.map((t) => t.taskExecutionLocalDBID), [1, 2, 3], 'tasks merged by local id');
  assert.strictEqual(state.memberStats.length, 1);
  assert.strictEqual(state.devicePoints.length, 1);
  client.ws.close();
});

test('ack policies: late, none and odd payloads; team statistics and profile answers', async () => {
  await control('POST', '/policy', { event: 'MemberStats', ack: { payload: 'x' } });
  await control('POST', '/policy', { event: 'DevicePoints', ack: 'none', autoReply: false });
  const client = await openAuthorized();
  await join(client);
  client.send(`427${JSON.stringify(['MemberStats', envelope('MemberStats', { member_stats: [] })])}`);
  assert.strictEqual(await client.nextMessage(), '437["x"]');
  client.send(`428${JSON.stringify(['DevicePoints', envelope('DevicePoints', { DevicePoints: [] })])}`);
  client.send(`42${JSON.stringify(['GetTeamStatsRequest', envelope('GetTeamStatsRequest',
    { team_id: ALPHA, user_id: ADA.id, member_id: ADA_IN_ALPHA, reporting_date: '2026-03-04', device_id: DEVICE })])}`);
  const [, stats] = JSON.parse((await client.nextMessage()).slice(2));
  assert.strictEqual(stats.event, 'GetTeamStatsResponse', 'no ack and no answer for DevicePoints came first');
  assert.strictEqual(stats.data.teamID, ALPHA);
  client.send(`42${JSON.stringify(['ViewChangedEvent', envelope('ViewChangedEvent', { deviceID: DEVICE, userID: ADA.id, view: 'profile' })])}`);
  const [, view] = JSON.parse((await client.nextMessage()).slice(2));
  assert.strictEqual(view.event, 'ViewChangedEvent');
  assert.strictEqual(view.data.data.lifeTime.points, 4200);
  const { received } = await control('GET', '/received?event=DevicePoints');
  assert.strictEqual(received[0].ackRequested, true);
  assert.strictEqual(received[0].ackSent, undefined);
  client.ws.close();
});

test('client pings are counted and answered unless the test silences the answers', async () => {
  await control('POST', '/ping', { pingInterval: 1000, pingTimeout: 1000 });
  const client = rawConnect(adaQuery());
  const open = JSON.parse((await client.next()).slice(1));
  assert.strictEqual(open.pingInterval, 1000);
  assert.strictEqual(open.pingTimeout, 1000);
  await client.next();
  await client.next();
  client.send('2');
  assert.strictEqual(await client.next(), '3');
  await control('POST', '/ping', { answer: false });
  client.send('2');
  await assert.rejects(client.next(700));
  const { clients } = await control('GET', '/clients');
  assert.strictEqual(clients[0].pings, 2);
  client.ws.close();
});

test('the confirm hook pushes AccountConfirmed to the user room; disconnect and reset end sockets', async () => {
  const client = await openAuthorized();
  await join(client);
  const confirmed = await double.control('POST', `/users/${ADA.id}/confirm`, {});
  assert.strictEqual(confirmed.json.delivered, 1);
  const [, message] = JSON.parse((await client.nextMessage()).slice(2));
  assert.strictEqual(message.event, 'AccountConfirmed');
  const { clients } = await control('GET', '/clients');
  await control('POST', '/disconnect', { socketId: clients[0].id });
  await client.closed;
  const after = (await control('GET', '/clients')).clients[0];
  assert.ok(after.disconnectedAt);
  assert.ok(after.disconnectReason);
});

test('socket.io-client 2 connects, is authorized, joins and gets its MemberStats ack', async () => {
  await double.control('POST', '/strict', { socketHandshake: false });
  const socket = ioClient(double.urls.base, { transports: ['websocket'], query: adaQuery(), reconnection: false, forceNew: true });
  try {
    await new Promise((resolve, reject) => {
      socket.on('authorized', resolve);
      socket.on('unauthorized', reject);
      socket.on('connect_error', reject);
    });
    socket.emit('JoinRoom', envelope('join', { email: ADA.email }));
    const ack = await new Promise((resolve) => socket.emit('MemberStats', envelope('MemberStats', { member_stats: [] }), resolve));
    assert.deepStrictEqual(ack, { ids: [], failedIds: [] });
    const pushed = new Promise((resolve) => socket.on('Velmora', resolve));
    assert.strictEqual((await control('POST', '/emit', { to: ADA.email, event: 'TEAM_JOINED', data: { message: 'hi' } })).delivered, 1);
    assert.deepStrictEqual(await pushed, envelope('TEAM_JOINED', { message: 'hi' }));
  } finally {
    socket.close();
  }
});
