'use strict';
// The data sets a reset starts from: `default` (users, teams, store) and `empty` (the same users only).
const { solidPng } = require('./png');

const keys = {
  publicIp: '203.0.113.7',
  checksumKey: '0123456789abcdefABCDEF0123456789',
  geoKey: '0123456789abcdef0123456789abcdef',
  liClientId: 'velmoratest001',
  liClientSecret: 'TestSecret000016',
};

// Ids: a five-character prefix per kind, zeros, and a four-character number (24 lower-case hex characters).
const prefixes = { user: '65f1a', team: '65f1b', membership: '65f1c', memberreq: '65f1d', product: '65f1e',
  order: '65f1f', enterprise: '65f19', role: '65f18', device: '65f17', execution: '65f16', task: '65f15', devicePoint: '65f14' };
const numberPrefix = { enterprise: 'e', role: 'a', device: 'd' };

function makeId(kind, n) {
  const tag = numberPrefix[kind] || '';
  const digits = String(n).padStart(4 - tag.length, '0');
  return prefixes[kind] + '0'.repeat(15) + tag + digits;
}

const CREATED = '2024-03-01T08:00:00.000Z';
const E1 = makeId('enterprise', 1);
const ROLE = { _id: makeId('role', 1), id: makeId('role', 1), name: 'Authenticated',
  description: 'Default role given to authenticated user.', type: 'authenticated', createdAt: CREATED,
  updatedAt: CREATED, __v: 0 };
const ENTERPRISE = { _id: E1, id: E1, companyName: 'Acme Labs', type: 'company', country: 'DE', __v: 0 };

const named = [
  ['ada', 1, 'Ada!Secret1', { confirmed: true, picture: [30, 144, 255] }],
  ['ben', 2, 'Ben!Secret2', { confirmed: true }],
  ['cleo', 3, 'Cleo!Secret3', { confirmed: false }],
  ['dan', 4, 'Dan!Secret4', { confirmed: true, blocked: true }],
  ['eve', 5, 'Eve!Secret5', { confirmed: true, enterprise: null }],
  ['fay', 6, null, { confirmed: true, velmoraauthtype: 'linkedin' }],
];

function capitalised(word) { return word[0].toUpperCase() + word.slice(1); }

function fileRecord(baseUrl, name, size, width, height) {
  const id = `upload-${name}`;
  const url = `${baseUrl}/uploads/${name}.png`;
  const thumbUrl = `${baseUrl}/uploads/thumbnail_${name}.png`;
  return { _id: id, id, name: `${name}.png`, hash: name, ext: '.png', mime: 'image/png', url, provider: 'local',
    createdAt: CREATED, updatedAt: CREATED, size, width, height, __v: 0, related: [], alternativeText: '', caption: '',
    formats: { thumbnail: { hash: `thumbnail_${name}`, ext: '.png', mime: 'image/png', url: thumbUrl,
      width: Math.min(width, 156), height: Math.min(height, 156), size } } };
}

function user(key, n, password, extra) {
  const email = `${key}@example.test`;
  return { _id: makeId('user', n), id: makeId('user', n), email, username: email, password, jwt: `jwt-${key}-${String(n).padStart(4, '0')}`,
    confirmed: extra.confirmed, blocked: Boolean(extra.blocked), provider: 'local', fullname: `${capitalised(key)} Example`,
    velmoraauthtype: extra.velmoraauthtype || 'velmora', enterprise: extra.enterprise === null ? null : E1,
    profileimage: null, newemailforchange: '', sendoffers: false, createdAt: CREATED, updatedAt: CREATED, __v: 0 };
}

function generatedMember(n) {
  const nn = String(n).padStart(2, '0');
  return { ...user(`member${nn}`, 100 + n, `Member!Secret${nn}`, { confirmed: true }), jwt: null, fullname: `Member ${nn}` };
}

function users(uploads, baseUrl) {
  const list = named.map(([key, n, password, extra]) => user(key, n, password, extra));
  const ada = list[0];
  const picture = solidPng(64, 64, [30, 144, 255]);
  const thumbnail = solidPng(32, 32, [30, 144, 255]);
  uploads.set('ada.png', { mime: 'image/png', data: picture });
  uploads.set('thumbnail_ada.png', { mime: 'image/png', data: thumbnail });
  ada.profileimage = fileRecord(baseUrl, 'ada', picture.length / 1000, 64, 64);
  for (let n = 3; n <= 60; n++) list.push(generatedMember(n));
  return list;
}

function membership(n, team, userId, type, weekPoints, weekActiveTime, weekProductivity) {
  return { id: makeId('membership', n), team, user: userId, type, weekPoints, weekActiveTime, weekProductivity, createdAt: CREATED };
}

function teamsAndMembers(userByKey) {
  const [alpha, beta, gamma] = [1, 2, 3].map((n) => makeId('team', n));
  const teams = [
    { id: alpha, name: 'Alpha', privacy: 'public', usersCanInvite: true, goals: [{ timeframe: 'Week', target: '3000' }], bio: 'Alpha team', owner: userByKey.ada },
    { id: beta, name: 'Beta', privacy: 'private', usersCanInvite: false, goals: [{ timeframe: 'Week', target: '5000' }], bio: '', owner: userByKey.ben },
    { id: gamma, name: 'Gamma', privacy: 'private', usersCanInvite: true, goals: [{ timeframe: 'Week', target: '1000' }], bio: 'Gamma', owner: userByKey.fay },
  ].map((team) => ({ ...team, createdAt: CREATED, updatedAt: CREATED }));
  let n = 0;
  const next = (...args) => membership(++n, ...args);
  // Week figures spread so that points, active time and productivity each rank the members differently.
  const memberships = [next(alpha, userByKey.ada, 'owner', 455, 120, 80), next(alpha, userByKey.ben, 'member', 625, 10, 5)];
  for (let g = 3; g <= 60; g++) memberships.push(next(alpha, makeId('user', 100 + g), 'member', 10 * g, 600 - 5 * g, (g * 7) % 100));
  memberships.push(next(beta, userByKey.ben, 'owner', 300, 200, 61), next(beta, userByKey.ada, 'admin', 250, 240, 70),
    next(beta, userByKey.cleo, 'invited', 0, 0, 0));
  memberships.push(next(gamma, userByKey.fay, 'owner', 200, 60, 30), next(gamma, userByKey.eve, 'member', 100, 50, 40));
  const memberreqs = [
    ['request', 'ben', 'fay', gamma], ['admin', 'ada', 'ben', alpha], ['owner', 'ben', 'ada', beta], ['request', 'eve', 'ada', alpha],
  ].map(([type, by, to, team], i) => ({ id: makeId('memberreq', i + 1), type, requestedBy: userByKey[by], requestedTo: userByKey[to],
    team, createdAt: CREATED }));
  const teamStats = {
    [alpha]: { totalPoints: 1234, avgProductivity: 45.5, activeTime: 125, activeMembers: 3,
      liveMemberAvgProductivity: 50, pendingRequests: 1,
      yesterdayTopPerformer: { user: { fullname: 'Ben Example', profileimage: null }, productivity: 87 },
      teamPerformance: { teamPerformance: 5, teamRank: 3, totalPublicTeams: 12 } },
    [beta]: { totalPoints: 1234, avgProductivity: 61.2, activeTime: 300, activeMembers: 2,
      liveMemberAvgProductivity: 0, pendingRequests: 0 },
    [gamma]: { totalPoints: 1200, avgProductivity: 30, activeTime: 60, activeMembers: 1,
      liveMemberAvgProductivity: 100, pendingRequests: 1 },
  };
  return { teams, memberships, memberreqs, teamStats };
}

function media(n, name, baseUrl) {
  const id = `media-${n}`;
  return { _id: id, id, name: `${name}.png`, alternativeText: '', caption: '', hash: `product${n}`, ext: '.png',
    mime: 'image/png', url: `${baseUrl}/uploads/product${n}.png`, provider: 'local', createdAt: CREATED, updatedAt: CREATED,
    size: 1.2, width: 32, height: 32, __v: 0, related: [makeId('product', n)] };
}

function store(uploads, baseUrl, userByKey) {
  const catalogue = [['Coffee voucher', 200, ['DE', 'US']], ['Paperback book', 1500, ['DE']], ['Headphones', 5000, ['US']],
    ['Cinema ticket', 800, ['DE', 'US']]];
  const products = catalogue.map(([name, price, countries], i) => {
    const n = i + 1;
    uploads.set(`product${n}.png`, { mime: 'image/png', data: solidPng(32, 32, [40 * n, 120, 90]) });
    return { _id: makeId('product', n), id: makeId('product', n), name, description: `${name} for points`, type: 'voucher',
      createdAt: CREATED, updatedAt: CREATED, price, quantity: 100, inStock: true, __v: 0, enterprise: E1,
      media: [media(n, name, baseUrl)], countries };
  });
  const orders = [
    [1, '2024-03-01T09:30:00.000Z', 'COFFEE-1234'], [2, '2024-03-08T14:05:00.000Z', 'COFFEE-5678'],
  ].map(([n, createdAt, couponCode]) => ({ _id: makeId('order', n), id: makeId('order', n), orderNumber: `ORD-000${n}`,
    createdAt, affiliateLink: 'https://shop.example.test/p1', couponCode, pointsSpent: 200, status: true,
    user: userByKey.ada, enterprise: E1, product: makeId('product', 1) }));
  const wallets = { [userByKey.ada]: { availablePoints: 1200, spentPoints: 400 }, [userByKey.ben]: { availablePoints: 50, spentPoints: 0 } };
  return { products, orders, wallets };
}

// A fresh data set. `baseUrl` makes the picture URLs absolute; uploads (name → {mime, data}) live in memory.
function build(name, baseUrl) {
  if (name !== 'default' && name !== 'empty') return null;
  const uploads = new Map();
  const userList = users(uploads, baseUrl);
  const userByKey = Object.fromEntries(named.map(([key], i) => [key, userList[i]._id]));
  const state = {
    fixture: name, role: ROLE, enterprises: [ENTERPRISE], users: userList,
    teams: [], memberships: [], memberreqs: [], teamStats: {}, products: [], orders: [], wallets: {},
    lifeTime: {}, devices: [], devicePoints: [], executions: [], memberStats: [], uploads,
    counters: { user: 160, team: 3, membership: 65, memberreq: 4, product: 4, order: 2, device: 0, deviceToken: 0,
      execution: 0, task: 0, devicePoint: 0, liCode: 0, liToken: 0 },
  };
  if (name === 'default') {
    Object.assign(state, teamsAndMembers(userByKey), store(uploads, baseUrl, userByKey));
    state.lifeTime[userByKey.ada] = { points: 4200, bonusPoints: 150, activeTime: 360000, productivity: 63.4 };
  } else {
    state.counters = { ...state.counters, team: 0, membership: 0, memberreq: 0, product: 0, order: 0 };
  }
  return state;
}

module.exports = { build, keys, makeId, ROLE, ENTERPRISE, CREATED };
