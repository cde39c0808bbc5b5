'use strict';
// Echo, geolocation, probe, collector, checksums, and the LinkedIn OAuth double end to end.
const { test, before, after, beforeEach } = require('node:test');
const assert = require('assert');
const crypto = require('crypto');
const { startDouble, request } = require('./support');
const { checksumOf } = require('../lib/checksum');

const KEY = '0123456789abcdefABCDEF0123456789';
const md5 = (text) => crypto.createHash('md5').update(text, 'utf8').digest('hex');

let double;
before(async () => { double = await startDouble(); });
after(async () => { await double.stop(); });
beforeEach(async () => { await double.reset(); });

const dropped = (promise) => promise.then(() => false, () => true);

test('the checksum vectors hold', () => {
  const vectors = [
    ['ada@example.test', 'devtok-0001', '203.0.113.7', '8fdc09584bdc1e173b17cf41fe389109'],
    ['ada@example.test', '', '203.0.113.7', 'a7c64f12c7bf15f69308dc3cbdee36bc'],
    ['3C:22:FB:0A:1B:2C', 'Unknown', '203.0.113.7', 'ff144e961c965ffc1cf0f8d2127dd798'],
    ['', 'Unknown', '', 'dc2b60d8a0ceebe70a9b15145332cbff'],
  ];
  for (const [v1, v2, ip, expected] of vectors) assert.strictEqual(checksumOf(v1, v2, ip, KEY), expected, `${v1}|${v2}|${ip}`);
});

test('the checksum IP comes from X-Forwarded-For, else the echo, else "" while the echo fails', async () => {
  const cases = [
    ['from XFF', { 'X-Forwarded-For': '198.51.100.4, 10.0.0.1' }, {}, '198.51.100.4'],
    ['from the echo', {}, {}, '203.0.113.7'],
    ['echo failing', {}, { fail: true }, ''],
    ['echo changed', {}, { ip: '192.0.2.55' }, '192.0.2.55'],
  ];
  for (const [name, headers, echo, ip] of cases) {
    await double.reset();
    await double.control('POST', '/echo', echo);
    const body = { device_token1: '3C:22:FB:0A:1B:2C', device_token2: 'Unknown', device_type: 'Linux' };
    const good = await request(double.urls.base, { method: 'POST', path: '/devices/register', headers,
      json: { ...body, checksum: checksumOf(body.device_token1, body.device_token2, ip, KEY) } });
    assert.strictEqual(good.status, 200, name);
    const changed = await request(double.urls.base, { method: 'POST', path: '/devices/register', headers,
      json: { ...body, device_token2: 'Unknowm', checksum: checksumOf(body.device_token1, body.device_token2, ip, KEY) } });
    assert.strictEqual(changed.status, 400, name);
    assert.strictEqual(changed.json.message[0].messages[0].id, 'Auth.form.error.checksum.invalid', name);
    const [entry] = await double.journal({ path: '^/devices/register$' });
    assert.deepStrictEqual([entry.checksum.ok, entry.checksum.ip], [true, ip], name);
  }
  await double.control('POST', '/strict', { checksums: false });
  const relaxed = await request(double.urls.base, { method: 'POST', path: '/devices/register',
    json: { device_token1: 'a', device_token2: 'b', checksum: 'wrong' } });
  assert.strictEqual(relaxed.status, 200);
});

test('the echo answers the address, then fails when told to', async () => {
  const answer = await request(double.urls.echo, { path: '/?format=text' });
  assert.deepStrictEqual([answer.status, answer.text, answer.headers['content-type'].split(';')[0]], [200, '203.0.113.7\n', 'text/plain']);
  await double.control('POST', '/echo', { raw: ' 203.0.113.8 ' });
  assert.strictEqual((await request(double.urls.echo, { path: '/?format=text' })).text, ' 203.0.113.8 ');
  await double.control('POST', '/echo', { fail: true });
  assert.ok(await dropped(request(double.urls.echo, { path: '/?format=text' })));
});

test('geolocation answers by key and by the chosen answer', async () => {
  const right = await request(double.urls.geo, { path: '/v1?api_key=0123456789abcdef0123456789abcdef' });
  assert.deepStrictEqual(right.json, { ip: '203.0.113.7', country_code: 'DE', timezone: { name: 'Europe/Berlin' } });
  const wrong = await request(double.urls.geo, { path: '/v1?api_key=ffffffffffffffffffffffffffffffff' });
  assert.deepStrictEqual([wrong.status, wrong.json], [401, { error: { code: 401, message: 'Invalid API key.' } }]);
  await double.control('POST', '/geo', { answer: 'alternative' });
  assert.strictEqual((await request(double.urls.geo, { path: '/v1?api_key=0123456789abcdef0123456789abcdef' })).json.country_code, 'US');
  await double.control('POST', '/geo', { fail: true });
  assert.ok(await dropped(request(double.urls.geo, { path: '/v1?api_key=0123456789abcdef0123456789abcdef' })));
});

test('the probe answers HEAD until its listener is closed, and again once reopened', async () => {
  assert.strictEqual((await request(double.urls.probe, { method: 'HEAD', path: '/' })).status, 200);
  await double.control('POST', '/listeners/probe', { up: false });
  assert.ok(await dropped(request(double.urls.probe, { method: 'HEAD', path: '/' })));
  await double.control('POST', '/listeners/probe', { up: true });
  assert.strictEqual((await request(double.urls.probe, { method: 'HEAD', path: '/' })).status, 200);
  await double.control('POST', '/listeners/probe', { up: false });
  await double.reset();
  assert.strictEqual((await request(double.urls.probe, { method: 'HEAD', path: '/' })).status, 200);
  await double.control('POST', '/probe', { fail: true });
  assert.ok(await dropped(request(double.urls.probe, { method: 'HEAD', path: '/' })));
});

test('the collector answers 200 and journals the form body raw', async () => {
  const body = 'v=1&tid=UA-1&cid=abc&t=event&ec=Application&ea=Open&el=AppLaunch&ev=1';
  const answer = await request(double.urls.collect, { method: 'POST', path: '/collect',
    headers: { 'content-type': 'application/x-www-form-urlencoded', 'User-Agent': 'GoogleAnalytics/2.0 (X11; Linux x86_64; en-US)' }, body });
  assert.strictEqual(answer.status, 200);
  const [entry] = await double.journal({ service: 'collect' });
  assert.strictEqual(Buffer.from(entry.body.base64, 'base64').toString(), body);
  assert.strictEqual(entry.body.form.ea, 'Open');
});

// Follows the authorize redirect to the code, as a browser would.
async function authorize(overrides = {}) {
  const redirectUri = `${double.urls.admin}/oauth-redirect.html`;
  const params = new URLSearchParams({ response_type: 'code', client_id: 'velmoratest001', redirect_uri: redirectUri,
    scope: 'r_emailaddress,r_liteprofile,w_member_social', state: 'St4te-With+Plus&', ...overrides });
  return request(double.urls.liWww, { path: `/uas/oauth2/authorization?${params}` });
}

function token(form, headers = {}) {
  return request(double.urls.liWww, { method: 'POST', path: '/uas/oauth2/accessToken',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded', ...headers }, body: new URLSearchParams(form).toString() });
}

test('OAuth end to end: code with state, redirect page, single-use code, Bearer reads', async () => {
  const redirectUri = `${double.urls.admin}/oauth-redirect.html`;
  const authorized = await authorize();
  assert.strictEqual(authorized.status, 302);
  const location = new URL(authorized.headers.location);
  assert.strictEqual(`${location.origin}${location.pathname}`, redirectUri);
  assert.deepStrictEqual([location.searchParams.get('code'), location.searchParams.get('state')], ['li-code-0001', 'St4te-With+Plus&']);

  const pageAnswer = await request(authorized.headers.location);
  const expected = `velmora://oauth-velmora-callback?${location.search.slice(1)}`;
  const link = /<a id="open-velmora" href="([^"]*)">/.exec(pageAnswer.text)[1].replace(/&amp;/g, '&');
  assert.strictEqual(link, expected);
  assert.strictEqual(JSON.parse(/<script>location\.replace\((.*)\);<\/script>/.exec(pageAnswer.text)[1]), expected);

  const form = { grant_type: 'authorization_code', code: 'li-code-0001', redirect_uri: redirectUri, client_id: 'velmoratest001',
    client_secret: 'TestSecret000016' };
  const issued = await token(form);
  assert.deepStrictEqual(issued.json, { access_token: 'li-at-0001', expires_in: 5184000 });
  assert.deepStrictEqual([(await token(form)).status, (await token(form)).json.error], [400, 'invalid_grant']);

  const bearer = { Authorization: 'Bearer li-at-0001' };
  const email = await request(double.urls.liApi, { path: '/v2/emailAddress?q=members&projection=(elements*(handle~))', headers: bearer });
  assert.deepStrictEqual(email.json, { elements: [{ handle: 'urn:li:emailAddress:1', 'handle~': { emailAddress: 'fay@example.test' } }] });
  const me = await request(double.urls.liApi, { path: '/v2/me', headers: bearer });
  assert.deepStrictEqual([me.json.localizedFirstName, me.json.localizedLastName], ['Fay', 'Example']);
  for (const path of ['/v2/me', '/v2/emailAddress?q=members']) {
    const refused = await request(double.urls.liApi, { path, headers: { Authorization: 'Bearer li-at-9999' } });
    assert.deepStrictEqual([refused.status, refused.json], [401, { status: 401, message: 'Invalid access token' }]);
  }
});

test('OAuth refusals: bad authorize requests, denial, credentials, redirect mismatch, expiry', async () => {
  for (const overrides of [{ client_id: 'other' }, { response_type: 'token' }, { redirect_uri: 'http://127.0.0.1:1/x' }]) {
    const answer = await authorize(overrides);
    assert.strictEqual(answer.status, 400, JSON.stringify(overrides));
    assert.strictEqual(answer.headers.location, undefined);
  }
  await double.control('POST', '/oauth', { deny: true });
  const denied = new URL((await authorize()).headers.location);
  assert.deepStrictEqual([denied.searchParams.get('error'), denied.searchParams.get('state')], ['access_denied', 'St4te-With+Plus&']);
  await double.control('POST', '/oauth', { deny: false });
  const redirectUri = `${double.urls.admin}/oauth-redirect.html`;
  const code = () => authorize().then((a) => new URL(a.headers.location).searchParams.get('code'));
  const base = { grant_type: 'authorization_code', redirect_uri: redirectUri, client_id: 'velmoratest001', client_secret: 'TestSecret000016' };
  assert.deepStrictEqual((await token({ ...base, code: await code(), client_secret: 'wrong' })).json.error, 'invalid_client');
  assert.deepStrictEqual((await token({ ...base, code: await code(), redirect_uri: `${redirectUri}?x` })).json.error, 'invalid_grant');
  const basic = Buffer.from('velmoratest001:TestSecret000016').toString('base64');
  const { client_id: _, client_secret: __, ...noCredentials } = base;
  assert.strictEqual((await token({ ...noCredentials, code: await code() }, { Authorization: `Basic ${basic}` })).status, 200);
  const late = await code();
  await double.control('POST', '/clock', { offsetSeconds: 601 });
  assert.strictEqual((await token({ ...base, code: late })).json.error, 'invalid_grant');
});

test('the redirect page escapes what the address bar brings', async () => {
  const hostile = 'code=a"b<c>&state=</script><script>alert(1)</script>\'';
  const answer = await request(double.urls.admin, { path: `/oauth-redirect.html?${encodeURI(hostile).replace(/'/g, '%27')}` });
  assert.ok(!answer.text.includes('<script>alert'));
  assert.ok(!/href="[^"]*"[^>]*"/.test(answer.text.split('id="open-velmora"')[1].split('>')[0]));
  const script = /<script>location\.replace\((.*)\);<\/script>/.exec(answer.text)[1];
  assert.ok(JSON.parse(script).startsWith('velmora://oauth-velmora-callback?code=a%22b%3Cc%3E&state='));
});
