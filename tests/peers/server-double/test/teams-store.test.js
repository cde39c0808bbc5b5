'use strict';
// Best times, team calls and the store against the default fixture.
const { test, before, after, beforeEach } = require('node:test');
const assert = require('assert');
const { startDouble, request } = require('./support');
const { checkRecord, TIMESTAMP } = require('./records');

const id = (prefix, n) => `${prefix}${'0'.repeat(15)}${String(n).padStart(4, '0')}`;
const ADA = id('65f1a', 1);
const BEN = id('65f1a', 2);
const EVE = id('65f1a', 5);
const [ALPHA, BETA, GAMMA] = [1, 2, 3].map((n) => id('65f1b', n));
const E1 = '65f19000000000000000e001';
const TOKENS = { ada: 'jwt-ada-0001', ben: 'jwt-ben-0002', eve: 'jwt-eve-0005', fay: 'jwt-fay-0006' };

let double;
before(async () => { double = await startDouble(); });
after(async () => { await double.stop(); });
beforeEach(async () => { await double.reset(); });

async function call(who, method, path, json) {
  const headers = { Authorization: `Bearer ${TOKENS[who]}`, 'Content-Type': 'Application/json' };
  const answer = await request(double.urls.base, { method, path, headers, body: json === undefined ? undefined : JSON.stringify(json) });
  return answer.json;
}
const state = async () => (await double.control('GET', '/state')).json;

test('ranked members come in pages of 50 in rank order, only for the caller\'s own membership', async () => {
  const page = (pageIndex) => call('ada', 'POST', '/get-ranked-public-team-members-new',
    { startFromMember: pageIndex === 0, pageIndex, pageSize: 50, teamId: ALPHA, memberId: id('65f1c', 1) });
  const first = await page(0);
  const second = await page(1);
  assert.strictEqual(first.teamId, ALPHA);
  assert.deepStrictEqual([first.members.length, second.members.length], [50, 10]);
  const rows = [...first.members, ...second.members];
  assert.deepStrictEqual(rows.map((r) => r.rank), Array.from({ length: 60 }, (_, i) => i + 1));
  for (let i = 1; i < rows.length; i++) assert.ok(rows[i - 1].weekPoints >= rows[i].weekPoints);
  for (const row of rows) {
    checkRecord(row, { rank: 'number', weekPoints: 'number', weekActiveTime: 'number', weekProductivity: 'number',
      isOwnerPendingRequest: 'bool', isAdminPendingRequest: 'bool', type: 'string', user: 'object' });
  }
  assert.strictEqual(rows.find((r) => r.user.id === BEN).isAdminPendingRequest, true);
  const foreign = await request(double.urls.base, { method: 'POST', path: '/get-ranked-public-team-members-new',
    headers: { Authorization: 'Bearer jwt-ada-0001' }, json: { pageIndex: 0, pageSize: 50, teamId: ALPHA, memberId: id('65f1c', 2) } });
  assert.strictEqual(foreign.status, 400);
  assert.strictEqual(foreign.json.message, 'Not a member of this team.');
});

test('an invitation is neither ranked nor counted until it is taken up', async () => {
  const ranked = async (teamId, memberId) => {
    const rows = [];
    for (let pageIndex = 0; ; pageIndex++) {
      const page = await call('ada', 'POST', '/get-ranked-public-team-members-new',
        { startFromMember: pageIndex === 0, pageIndex, pageSize: 50, teamId, memberId });
      rows.push(...page.members);
      if (page.members.length < 50) return rows;
    }
  };
  const stats = async (teamId) => (await double.control('POST', `/teams/${teamId}/stats`, {})).json.stats;

  const created = await call('ada', 'POST', '/teams-custom',
    { name: 'Delta', bio: '', privacy: 'private', usersCanInvite: false, goals: [] });
  const delta = created.data.id;
  assert.strictEqual((await call('ada', 'POST', '/invite-member', { teamID: delta, email: 'ben@example.test' })).success, true);
  const deltaStats = await stats(delta);
  assert.deepStrictEqual(deltaStats.members.map((r) => [r.rank, r.user.id, r.type]), [[1, ADA, 'owner']]);
  assert.strictEqual(deltaStats.totalMembers, 1);
  const beta = await stats(BETA);
  assert.deepStrictEqual(beta.members.map((r) => r.type), ['owner', 'admin'], 'cleo is only invited to Beta');
  assert.strictEqual(beta.totalMembers, 2);

  assert.strictEqual((await call('ada', 'POST', '/invite-member', { teamID: ALPHA, email: 'eve@example.test' })).success, true);
  assert.strictEqual((await ranked(ALPHA, id('65f1c', 1))).length, 60);
  assert.strictEqual((await stats(ALPHA)).totalMembers, 60);
  assert.strictEqual((await call('eve', 'POST', '/request-access', { teamID: ALPHA })).type, 'JOINED');
  const rows = await ranked(ALPHA, id('65f1c', 1));
  assert.deepStrictEqual([rows.length, rows.filter((r) => r.user.id === EVE).length], [61, 1]);
  assert.strictEqual((await stats(ALPHA)).totalMembers, 61);
});

test('asking to join: a public team is joined, a private one asks its owner', async () => {
  const joined = await call('eve', 'POST', '/request-access', { teamID: ALPHA });
  assert.deepStrictEqual([joined.success, joined.type], [true, 'JOINED']);
  const asked = await call('ada', 'POST', '/request-access', { teamID: GAMMA });
  assert.deepStrictEqual([asked.success, asked.type], [true, 'ACCESS_REQUESTED']);
  const again = await call('ada', 'POST', '/request-access', { teamID: GAMMA });
  assert.strictEqual(again.success, false);
  const member = await call('ada', 'POST', '/request-access', { teamID: ALPHA });
  assert.strictEqual(member.success, false);
  const s = await state();
  assert.ok(s.memberships.some((m) => m.team === ALPHA && m.user === EVE && m.type === 'member'));
  assert.ok(s.memberreqs.some((r) => r.type === 'request' && r.team === GAMMA && r.requestedBy === ADA && r.requestedTo === id('65f1a', 6)));
  const approved = await call('fay', 'POST', '/request-access-app', { action: 'approve', id: s.memberreqs.find((r) => r.requestedBy === ADA && r.team === GAMMA).id });
  assert.strictEqual(approved.success, true);
  assert.ok((await state()).memberships.some((m) => m.team === GAMMA && m.user === ADA));
});

test('team settings: create, update by a manager only, leave, delete', async () => {
  const settings = { name: 'Delta', bio: 'd', privacy: 'private', usersCanInvite: false, goals: [{ timeframe: 'Week', target: '700' }] };
  const created = await call('eve', 'POST', '/teams-custom', settings);
  assert.deepStrictEqual([created.success, created.data.id], [true, id('65f1b', 4)]);
  assert.strictEqual((await call('eve', 'POST', '/teams-custom', { ...settings, name: 'x'.repeat(41) })).success, false);
  assert.strictEqual((await call('ben', 'PUT', `/update-team/${ALPHA}`, settings)).success, false);
  assert.strictEqual((await call('ada', 'PUT', `/update-team/${ALPHA}`, { ...settings, name: 'Alpha 2' })).success, true);
  assert.strictEqual((await state()).teams.find((t) => t.id === ALPHA).name, 'Alpha 2');
  assert.strictEqual((await call('ben', 'DELETE', `/left-team/${BEN}/${ALPHA}`)).success, true);
  assert.strictEqual((await call('ben', 'DELETE', `/left-team/${BEN}/${ALPHA}`)).success, false);
  assert.strictEqual((await call('eve', 'DELETE', `/delete-team/${BETA}`)).success, false);
  assert.strictEqual((await call('ben', 'DELETE', `/delete-team/${BETA}`)).success, true);
  const s = await state();
  assert.ok(!s.teams.some((t) => t.id === BETA) && !s.memberships.some((m) => m.team === BETA));
});

test('admin and owner requests are sent by managers and answered by the asked member', async () => {
  const cleoMembership = id('65f1c', 63);
  assert.strictEqual((await call('ben', 'POST', `/request-for-admin/${ADA}/${ALPHA}`, {})).success, false);
  assert.strictEqual((await call('fay', 'POST', `/request-for-owner/${EVE}/${GAMMA}`, {})).success, true);
  assert.strictEqual((await call('eve', 'POST', '/app-owner-request', { action: 'approve', teamID: GAMMA })).success, true);
  let s = await state();
  assert.deepStrictEqual(s.memberships.filter((m) => m.team === GAMMA).map((m) => m.type), ['admin', 'owner']);
  assert.strictEqual((await call('ben', 'POST', '/app-admin-request', { action: 'decline', teamID: ALPHA })).success, true);
  assert.strictEqual((await call('ben', 'POST', '/app-admin-request', { action: 'approve', teamID: ALPHA })).success, false);
  assert.strictEqual((await call('ben', 'DELETE', `/delete-member/${BETA}/${cleoMembership}`)).success, true);
  s = await state();
  assert.ok(!s.memberships.some((m) => m.id === cleoMembership));
  assert.strictEqual((await call('ada', 'POST', '/invite-member', { teamID: ALPHA, email: 'eve@example.test' })).success, true);
  assert.ok((await state()).memberships.some((m) => m.team === ALPHA && m.user === EVE && m.type === 'invited'));
  assert.strictEqual((await call('ada', 'POST', '/invite-member', { email: 'eve@example.test' })).success, false);
});

test('best times are Monday to Friday of the double\'s current week', async () => {
  await double.control('POST', '/clock', { now: '2024-03-07T12:00:00.000Z' }); // a Thursday
  const team = await call('ben', 'POST', '/best-time-team', { teamId: BETA });
  assert.strictEqual(team.success, true);
  const dates = Object.values(team.data).flat().map((slot) => slot.date);
  assert.ok(dates.every((d) => d >= '2024-03-04' && d <= '2024-03-08'), dates.join());
  assert.ok(Object.values(team.data).every((list) => list.length === 3));
  assert.strictEqual((await call('ada', 'POST', '/best-time', { userId: ADA })).success, true);
  assert.strictEqual((await call('ada', 'POST', '/best-time-team', { teamId: 'nope' })).success, false);
});

test('products, orders and the wallet carry the enterprise as id, object and object', async () => {
  const all = await call('ada', 'GET', `/get-products-country/${E1}/All`);
  assert.deepStrictEqual(all.data.products.map((p) => p.name), ['Coffee voucher', 'Paperback book', 'Headphones', 'Cinema ticket']);
  assert.ok(all.data.products.every((p) => p.enterprise === E1 && Number.isInteger(p.price) && p.media.length === 1));
  const us = await call('ada', 'GET', `/get-products-country/${E1}/US`);
  assert.deepStrictEqual(us.data.products.map((p) => p.name), ['Coffee voucher', 'Headphones', 'Cinema ticket']);
  const orders = await call('ada', 'POST', '/orders-list', { source: 'app', enterpriseID: E1 });
  assert.deepStrictEqual(orders.orders.map((o) => [o.orderNumber, o.createdAt]),
    [['ORD-0001', '2024-03-01T09:30:00.000Z'], ['ORD-0002', '2024-03-08T14:05:00.000Z']]);
  assert.ok(orders.orders.every((o) => o.enterprise._id === E1 && o.product.enterprise === E1));
  const wallet = await call('ada', 'POST', '/get-user-wallet', { user: ADA, enterprise: E1 });
  assert.deepStrictEqual([wallet.availablePoints, wallet.spentPoints, wallet.user._id, wallet.enterprise._id], [1200, 400, ADA, E1]);
  assert.strictEqual(wallet.success, undefined);
  assert.strictEqual((await call('eve', 'GET', `/get-products-country/${E1}/All`)).success, false);
});

test('the wallet and an order answer the figures a test sets, however out of range', async () => {
  await double.control('POST', `/users/${ADA}/wallet`, { availablePoints: 1e308 });
  await double.control('POST', `/orders/${id('65f1f', 2)}/figures`, { pointsSpent: -3 });
  const wallet = await call('ada', 'POST', '/get-user-wallet', { user: ADA, enterprise: E1 });
  assert.deepStrictEqual([wallet.availablePoints, wallet.spentPoints], [1e308, 400]);
  const orders = await call('ada', 'POST', '/orders-list', { source: 'app', enterpriseID: E1 });
  assert.deepStrictEqual(orders.orders.map((o) => o.pointsSpent), [200, -3]);
});

test('prices, the wallet and orders answer figures of any type a test sets', async () => {
  const product = id('65f1e', 1);
  for (const value of ['NaN', { points: 1 }, -3, 1e308, '12']) {
    assert.deepStrictEqual((await double.control('POST', `/products/${product}/figures`, { price: value })).json.price, value);
    await double.control('POST', `/users/${ADA}/wallet`, { availablePoints: value, spentPoints: value });
    await double.control('POST', `/orders/${id('65f1f', 2)}/figures`, { pointsSpent: value });
    const products = await call('ada', 'GET', `/get-products-country/${E1}/All`);
    assert.deepStrictEqual(products.data.products.find((p) => p._id === product).price, value);
    const wallet = await call('ada', 'POST', '/get-user-wallet', { user: ADA, enterprise: E1 });
    assert.deepStrictEqual([wallet.availablePoints, wallet.spentPoints], [value, value]);
    const orders = await call('ada', 'POST', '/orders-list', { source: 'app', enterpriseID: E1 });
    assert.deepStrictEqual(orders.orders.map((o) => o.pointsSpent), [200, value]);
  }
});

test('products and orders answer the raw fields a test sets, an id taken away included', async () => {
  const product = id('65f1e', 2);
  await double.control('POST', `/products/${product}/fields`, { _id: null, inStock: 'yes', name: 7 });
  await double.control('POST', `/orders/${id('65f1f', 1)}/fields`, { status: 'done' });
  const products = await call('ada', 'GET', `/get-products-country/${E1}/All`);
  const changed = products.data.products.find((p) => p.id === product);
  assert.deepStrictEqual([changed._id, changed.inStock, changed.name], [null, 'yes', 7]);
  assert.ok(products.data.products.filter((p) => p.id !== product).every((p) => p._id === p.id && p.inStock === true));
  const orders = await call('ada', 'POST', '/orders-list', { source: 'app', enterpriseID: E1 });
  assert.deepStrictEqual(orders.orders.map((o) => o.status), ['done', true]);
});

test('a purchase deducts once per request; refusals name the reason', async () => {
  const buy = (who, user, product) => call(who, 'POST', '/purchase-product', { user, product });
  const first = await buy('ada', ADA, id('65f1e', 1));
  const second = await buy('ada', ADA, id('65f1e', 1));
  assert.deepStrictEqual([first.success, first.message, first.order.orderNumber], [true, 'Product purchased.', 'ORD-0003']);
  assert.strictEqual(second.order.orderNumber, 'ORD-0004');
  assert.match(second.order.createdAt, TIMESTAMP);
  assert.deepStrictEqual([second.calculatedWallet.availablePoints, second.calculatedWallet.spentPoints], [800, 800]);
  assert.strictEqual(second.order.enterprise._id, E1);
  assert.deepStrictEqual(await buy('ben', BEN, id('65f1e', 1)), { success: false, message: 'Not enough points.' });
  assert.deepStrictEqual(await buy('ada', ADA, id('65f1e', 9)), { success: false, message: 'Product not found.' });
});
