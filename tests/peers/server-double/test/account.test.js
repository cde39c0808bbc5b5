'use strict';
// Sign-in, registration, account and device calls, each with its refusal.
const { test, before, after, beforeEach } = require('node:test');
const assert = require('assert');
const crypto = require('crypto');
const { startDouble, request } = require('./support');
const { checkUser, TIMESTAMP } = require('./records');
const { documents } = require('../lib/graphql-documents');

const KEY = '0123456789abcdefABCDEF0123456789';
const IP = '203.0.113.7';
const ADA = '65f1a0000000000000000001';
const md5 = (text) => crypto.createHash('md5').update(text, 'utf8').digest('hex');

let double;
before(async () => { double = await startDouble(); });
after(async () => { await double.stop(); });
beforeEach(async () => { await double.reset(); });

function call(method, path, { token, json, headers = {} } = {}) {
  const all = { 'X-Forwarded-For': IP, RequesterTimeZone: '+0100', ...headers };
  if (token) all.Authorization = `Bearer ${token}`;
  if (json !== undefined) all['Content-Type'] = 'Application/json';
  return request(double.urls.base, { method, path, headers: all, body: json === undefined ? undefined : JSON.stringify(json) });
}

function multipart(parts, boundary = 'Boundary-0F3C6A3E-9E2B-4C1D-8A7B-6E5D4C3B2A19') {
  const chunks = [];
  for (const part of parts) {
    chunks.push(Buffer.from(`--${boundary}\r\nContent-Disposition: form-data; name="${part.name}"`
      + (part.filename ? `; filename="${part.filename}"\r\nContent-Type: image/jpg` : '') + '\r\n\r\n'));
    chunks.push(Buffer.isBuffer(part.content) ? part.content : Buffer.from(part.content));
    chunks.push(Buffer.from('\r\n'));
  }
  chunks.push(Buffer.from(`--${boundary}--`));
  return { body: Buffer.concat(chunks), headers: { 'Content-Type': `multipart/form-data; boundary=${boundary}` } };
}

const PNG = Buffer.from('89504e470d0a1a0a0000000d4948445200000002000000030802000000', 'hex');

test('sign-in answers the user or the refusal of the address', async () => {
  const cases = [
    ['ada', { identifier: 'ada@example.test', password: 'Ada!Secret1' }, { jwt: 'jwt-ada-0001', confirmed: true }],
    ['cleo unconfirmed', { identifier: 'cleo@example.test', password: 'Cleo!Secret3' }, { jwt: 'jwt-cleo-0003', confirmed: false }],
    ['wrong password', { identifier: 'ada@example.test', password: 'nope' }, 'Auth.form.error.invalid'],
    ['unknown address', { identifier: 'zed@example.test', password: 'x' }, 'Auth.form.error.invalid'],
    ['dan blocked', { identifier: 'dan@example.test', password: 'Dan!Secret4' }, 'Auth.form.error.blocked'],
  ];
  for (const [name, body, expected] of cases) {
    const answer = await call('POST', '/auth/local', { json: body });
    if (typeof expected === 'string') {
      assert.strictEqual(answer.status, 400, name);
      assert.strictEqual(answer.json.message[0].messages[0].id, expected, name);
      assert.deepStrictEqual(answer.json.data, answer.json.message, name);
    } else {
      assert.strictEqual(answer.status, 200, name);
      assert.strictEqual(answer.json.jwt, expected.jwt, name);
      checkUser(answer.json.user, name);
      assert.strictEqual(answer.json.user.confirmed, expected.confirmed, name);
    }
  }
});

test('a social sign-in needs a checksum over identifier and password', async () => {
  await double.control('POST', `/users/65f1a0000000000000000006/password`, { password: 'derived-secret' });
  const body = { identifier: 'fay@example.test', password: 'derived-secret', velmoraauthtype: 'social' };
  const good = await call('POST', '/auth/local', { json: { ...body, checksum: md5(`fay@example.testderived-secret${IP}${KEY}`) } });
  assert.strictEqual(good.json.jwt, 'jwt-fay-0006');
  const bad = await call('POST', '/auth/local', { json: { ...body, checksum: md5('something else') } });
  assert.strictEqual(bad.status, 400);
  assert.strictEqual(bad.json.message[0].messages[0].id, 'Auth.form.error.checksum.invalid');
});

test('an own registration with a picture is unconfirmed and its picture is served with a thumbnail', async () => {
  const data = JSON.stringify({ email: 'new@example.test', fullname: 'New Example', password: 'New!Secret9', sendoffers: false,
    username: 'new@example.test', velmoraauthtype: 'velmora' });
  const form = multipart([{ name: 'data', content: data }, { name: 'files.profileimage', filename: 'me.png', content: PNG }]);
  const answer = await request(double.urls.base, { method: 'POST', path: '/auth/local/register', ...form });
  assert.strictEqual(answer.status, 200);
  checkUser(answer.json.user);
  assert.strictEqual(answer.json.user.confirmed, false);
  assert.strictEqual(answer.json.user._id, '65f1a0000000000000000161');
  const { url, formats } = answer.json.user.profileimage;
  for (const pictureUrl of [url, formats.thumbnail.url]) {
    const served = await request(pictureUrl);
    assert.strictEqual(served.status, 200);
    assert.deepStrictEqual(served.raw, PNG);
  }
  assert.match(formats.thumbnail.url, /\/uploads\/thumbnail_[^/]+$/);
  const again = await request(double.urls.base, { method: 'POST', path: '/auth/local/register', ...form });
  assert.strictEqual(again.json.message[0].messages[0].id, 'Auth.form.error.email.taken');
});

test('a social registration verifies its checksum with the echo address and is confirmed', async () => {
  const fields = { confirmed: true, email: 'new@example.test', fullname: '', password: 'derived', username: 'new@example.test',
    velmoraauthtype: 'linkedin' };
  const wrong = multipart([{ name: 'data', content: JSON.stringify({ ...fields, checksum: md5('x') }) }]);
  assert.strictEqual((await request(double.urls.base, { method: 'POST', path: '/auth/local/register', ...wrong })).status, 400);
  const right = multipart([{ name: 'data', content: JSON.stringify({ ...fields, checksum: md5(`new@example.testderived${IP}${KEY}`) }) }]);
  const answer = await request(double.urls.base, { method: 'POST', path: '/auth/local/register', ...right });
  assert.strictEqual(answer.json.user.confirmed, true);
  const taken = multipart([{ name: 'data', content: JSON.stringify({ ...fields, email: 'fay@example.test',
    checksum: md5(`fay@example.testderived${IP}${KEY}`) }) }]);
  const refusal = await request(double.urls.base, { method: 'POST', path: '/auth/local/register', ...taken });
  assert.strictEqual(refusal.json.message[0].messages[0].id, 'Auth.form.error.email.taken');
});

test('password reset, address check and confirmation resend answer by address', async () => {
  const sum = (email, token) => md5(`${email}${token}${IP}${KEY}`);
  const cases = [
    ['/auth/forgot-password', { email: 'ada@example.test' }, { ok: true }],
    ['/auth/forgot-password', { email: 'zed@example.test', accessToken: 'devtok-0001' }, 'Auth.form.error.user.not-exist'],
    ['/auth/check-email', { email: 'new@example.test', accesstoken: '', checksum: sum('new@example.test', '') }, { ok: true }],
    ['/auth/check-email', { email: 'ada@example.test', accesstoken: 't', checksum: sum('ada@example.test', 't') }, 'Auth.form.error.email.taken'],
    ['/auth/check-email', { email: 'new@example.test', accesstoken: '', checksum: sum('new@example.test', 'x') }, 'Auth.form.error.checksum.invalid'],
    ['/auth/resend-email-confirmation', { email: 'cleo@example.test', accesstoken: 't', checksum: sum('cleo@example.test', 't') }, { sent: true }],
    ['/auth/resend-email-confirmation', { email: 'ada@example.test', accesstoken: 't', checksum: sum('ada@example.test', 't') },
      { sent: false, message: 'already.confirmed' }],
  ];
  for (const [path, body, expected] of cases) {
    const answer = await call('POST', path, { json: body });
    if (typeof expected === 'string') assert.strictEqual(answer.json.message[0].messages[0].id, expected, `${path} ${body.email}`);
    else assert.deepStrictEqual(answer.json, expected, `${path} ${body.email}`);
  }
});

test('the user\'s team count answers the figure a test sets, of any type, until the next reset', async () => {
  const teams = async () => (await call('GET', '/users/me', { token: 'jwt-ada-0001' })).json.partsOfTeam;
  assert.strictEqual(await teams(), 2);
  for (const value of [1e308, 'NaN', -3, { n: 1 }, null]) {
    assert.deepStrictEqual((await double.control('POST', `/users/${ADA}/figures`, { partsOfTeam: value })).json.user.partsOfTeam, value);
    assert.deepStrictEqual(await teams(), value);
  }
  await double.reset();
  assert.strictEqual(await teams(), 2);
});

test('the signed-in user is read by token; a missing, unknown or expired token gets HTTP 401', async () => {
  const ada = await call('GET', '/users/me', { token: 'jwt-ada-0001' });
  checkUser(ada.json);
  assert.strictEqual(ada.json.enterprise._id, '65f19000000000000000e001');
  assert.match(ada.json.profileimage.formats.thumbnail.url, /\/uploads\/thumbnail_ada\.png$/);
  assert.strictEqual((await call('GET', '/users/me', { token: 'jwt-dan-0004' })).json.blocked, true);
  assert.strictEqual((await call('GET', '/users/me', { token: 'jwt-eve-0005' })).json.enterprise, undefined);
  for (const token of [undefined, 'jwt-expired-9999', 'nobody']) {
    const answer = await call('GET', '/users/me', { token });
    assert.strictEqual(answer.status, 401, String(token));
    assert.deepStrictEqual(Object.keys(answer.json).sort(), ['error', 'message', 'statusCode']);
  }
});

test('a revoked token is refused by REST and GraphQL from then on; the next sign-in gets a new one', async () => {
  const revoked = (await double.control('POST', `/users/${ADA}/revoke-token`, {})).json;
  assert.strictEqual(revoked.revoked, 'jwt-ada-0001');
  const me = await call('GET', '/users/me', { token: 'jwt-ada-0001' });
  assert.strictEqual(me.status, 401);
  assert.deepStrictEqual(me.json, { statusCode: 401, error: 'Unauthorized', message: 'Invalid token.' });
  const teams = await request(double.urls.graphql, { method: 'POST', headers: { Authorization: 'Bearer jwt-ada-0001' },
    json: { query: documents.GetTeams, operationName: 'GetTeams', variables: { userID: ADA } } });
  assert.deepStrictEqual(teams.json, { errors: [{ message: 'Forbidden' }] });
  const signIn = await call('POST', '/auth/local', { json: { identifier: 'ada@example.test', password: 'Ada!Secret1' } });
  assert.strictEqual(signIn.json.jwt, revoked.jwt);
  checkUser((await call('GET', '/users/me', { token: revoked.jwt })).json);
});

test('an account update round-trips non-ASCII names and records which time-zone key came', async () => {
  const name = await call('PUT', `/users/${ADA}`, { token: 'jwt-ada-0001', json: { fullname: 'Äda Ëxample' } });
  assert.strictEqual(name.status, 200);
  checkUser(name.json);
  assert.strictEqual(name.json.fullname, 'Äda Ëxample');
  assert.strictEqual((await call('GET', '/users/me', { token: 'jwt-ada-0001' })).json.fullname, 'Äda Ëxample');
  for (const key of ['timezonename', 'timezoneName']) {
    const country = await call('PUT', `/users/${ADA}`, { token: 'jwt-ada-0001', json: { country: 'DE', timezone: '+0100', [key]: 'Europe/Berlin' } });
    assert.strictEqual(country.json.timezonename, 'Europe/Berlin');
    const [entry] = (await double.journal({ method: 'PUT' })).slice(-1);
    assert.strictEqual(entry.timezoneNameKey, key);
  }
  assert.strictEqual((await call('PUT', `/users/${ADA}`, { token: 'jwt-ben-0002', json: { fullname: 'x' } })).status, 403);
  assert.strictEqual((await call('PUT', `/users/${ADA}`, { json: { fullname: 'x' } })).status, 401);
});

test('a new profile picture is stored with its thumbnail and shown by the user record', async () => {
  const form = multipart([{ name: 'data', content: '{}' }, { name: 'files.profileimage', filename: 'profile_img', content: PNG }]);
  const headers = { ...form.headers, Authorization: 'Bearer jwt-ben-0002', RequesterTimeZone: '+0100' };
  const answer = await request(double.urls.base, { method: 'POST', path: '/users/update-profile-image/65f1a0000000000000000002',
    headers, body: form.body });
  assert.deepStrictEqual(answer.json, { ok: true });
  const ben = (await call('GET', '/users/me', { token: 'jwt-ben-0002' })).json;
  checkUser(ben);
  assert.deepStrictEqual((await request(ben.profileimage.formats.thumbnail.url)).raw, PNG);
  const other = await request(double.urls.base, { method: 'POST', path: `/users/update-profile-image/${ADA}`, headers, body: form.body });
  assert.strictEqual(other.status, 403);
});

test('an e-mail change is started, resent and completed by the confirm hook', async () => {
  assert.strictEqual((await call('POST', '/users/change-email', { token: 'jwt-ada-0001', json: { newemailforchange: 'ben@example.test' } })).status, 400);
  assert.deepStrictEqual((await call('POST', '/users/change-email', { token: 'jwt-ada-0001', json: { newemailforchange: 'new@example.test' } })).json, { ok: true });
  assert.deepStrictEqual((await call('POST', '/users/resend-email-change-verification-link', { token: 'jwt-ada-0001', json: {} })).json, { ok: true });
  assert.strictEqual((await call('GET', '/users/me', { token: 'jwt-ada-0001' })).json.newemailforchange, 'new@example.test');
  const confirmed = (await double.control('POST', `/users/${ADA}/confirm-new-email`, {})).json.user;
  assert.deepStrictEqual([confirmed.email, confirmed.username, confirmed.newemailforchange], ['new@example.test', 'new@example.test', '']);
});

test('a device pair keeps its id and gets a new token dated on the double clock', async () => {
  await double.control('POST', '/clock', { now: '2024-03-06T10:00:00.000Z' });
  const register = (t1, t2, ip = IP) => call('POST', '/devices/register', { headers: { 'X-Forwarded-For': ip },
    json: { device_token1: t1, device_token2: t2, checksum: md5(`${t1}${t2}${ip}${KEY}`), device_type: 'Linux' } });
  const first = (await register('3C:22:FB:0A:1B:2C', 'Unknown')).json;
  const second = (await register('3C:22:FB:0A:1B:2C', 'Unknown')).json;
  const other = (await register('', 'Unknown')).json;
  assert.deepStrictEqual([first.id, first.token], ['65f17000000000000000d001', 'devtok-0001']);
  assert.deepStrictEqual([second.id, second.token], ['65f17000000000000000d001', 'devtok-0002']);
  assert.deepStrictEqual([other.id, other.token], ['65f17000000000000000d002', 'devtok-0003']);
  assert.strictEqual(first.date, Date.parse('2024-03-06T10:00:00.000Z') / 1000);
  const state = (await double.control('GET', '/state')).json;
  assert.strictEqual(state.devices[0].deviceType, 'Linux');
  const refused = await call('POST', '/devices/register', { json: { device_token1: 'a', device_token2: 'b', checksum: 'x' } });
  assert.strictEqual(refused.status, 400);
});

test('every timestamp the double sends ends in a literal Z with milliseconds', async () => {
  const ada = (await call('GET', '/users/me', { token: 'jwt-ada-0001' })).json;
  for (const value of [ada.createdAt, ada.updatedAt, ada.role.createdAt, ada.profileimage.createdAt]) assert.match(value, TIMESTAMP);
  const updated = (await call('PUT', `/users/${ADA}`, { token: 'jwt-ada-0001', json: { fullname: 'A' } })).json;
  assert.match(updated.updatedAt, TIMESTAMP);
});
