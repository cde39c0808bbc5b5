'use strict';
// The five team documents against the fixture, document matching, refusals and the raw-answer hook.
const { test, before, after, beforeEach } = require('node:test');
const assert = require('assert');
const { startDouble, request } = require('./support');
const { documents } = require('../lib/graphql-documents');

const ADA = '65f1a0000000000000000001';
const ALPHA = '65f1b0000000000000000001';
const BETA = '65f1b0000000000000000002';
const GAMMA = '65f1b0000000000000000003';

let double;
before(async () => { double = await startDouble(); });
after(async () => { await double.stop(); });
beforeEach(async () => { await double.reset(); });

async function query(operationName, variables, { token = 'jwt-ada-0001', document = documents[operationName] } = {}) {
  const headers = token ? { Authorization: `Bearer ${token}` } : {};
  return (await request(double.urls.graphql, { method: 'POST', headers, json: { query: document, operationName, variables } })).json;
}

test('GetTeams answers the caller\'s teams with only the caller\'s membership', async () => {
  const { data } = await query('GetTeams', { userID: ADA });
  assert.deepStrictEqual(data.teams.map((t) => [t.name, t.noOfMembers, t.members.map((m) => m.type)]),
    [['Alpha', '60', ['owner']], ['Beta', '3', ['admin']]]);
  assert.deepStrictEqual(data.teams[0].goals, [{ __typename: 'ComponentStatsGoals', timeframe: 'Week', target: '3000' }]);
  assert.deepStrictEqual(data.teams[0].members[0], { __typename: 'Member', id: '65f1c0000000000000000001', type: 'owner' });
  const [entry] = await double.journal({ service: 'graphql', operationName: 'GetTeams' });
  assert.deepStrictEqual(entry.graphql, { operationName: 'GetTeams', variables: { userID: ADA }, variableOrder: ['userID'], documentMatches: true });
});

test('a team\'s member count and week goal answer the text a test sets', async () => {
  for (const [noOfMembers, weekGoal] of [['-3', '-5000'], ['18446744073709551616', '9223372036854775807'], ['NaN', '']]) {
    await double.control('POST', `/teams/${ALPHA}/figures`, { noOfMembers, weekGoal });
    const { data } = await query('GetTeams', { userID: ADA });
    assert.deepStrictEqual([data.teams[0].noOfMembers, data.teams[0].goals[0].target], [noOfMembers, weekGoal]);
  }
  await double.reset();
  const { data } = await query('GetTeams', { userID: ADA });
  assert.deepStrictEqual([data.teams[0].noOfMembers, data.teams[0].goals[0].target], ['60', '3000']);
});

test('TeamMembersByID orders differently by each sort field and pages by start and limit', async () => {
  const orders = {};
  for (const field of ['weekPoints', 'weekActiveTime', 'weekProductivity']) {
    const { data } = await query('TeamMembersByID', { teamID: ALPHA, limit: 5, start: null, orderByFieldName: field });
    const values = data.team.members.map((m) => Number(m[field]));
    assert.deepStrictEqual(values, [...values].sort((a, b) => b - a), field);
    assert.strictEqual(typeof data.team.members[0].weekPoints, 'string');
    orders[field] = data.team.members.map((m) => m.id).join();
  }
  assert.strictEqual(new Set(Object.values(orders)).size, 3);
  const page = await query('TeamMembersByID', { teamID: ALPHA, limit: 2, start: 1, orderByFieldName: 'weekPoints' });
  assert.deepStrictEqual(page.data.team.members.map((m) => m.id), orders.weekPoints.split(',').slice(1, 3));
});

test('teams to join, pending requests and requests made come from the member requests', async () => {
  const others = await query('GetAllOtherTeamsToJoin', { userID: ADA });
  assert.deepStrictEqual(others.data.teams.map((t) => t.id), [GAMMA]);
  const pending = await query('GetPendingRequestTo', { userID: ADA, teamID: ALPHA, type: 'request' }, {});
  assert.deepStrictEqual(pending.data.memberreqs.map((r) => [r.id, r.requestedBy.fullname]), [['65f1d0000000000000000004', 'Eve Example']]);
  const made = await query('GetAlreadyRequestedTeams', { userID: '65f1a0000000000000000002' }, { token: 'jwt-ben-0002' });
  assert.deepStrictEqual(made.data.memberreqs.map((r) => r.team.id), [GAMMA, BETA]);
});

test('a document that differs by one space is unknown unless documents are relaxed', async () => {
  const spaced = documents.GetTeams.replace('query GetTeams', 'query  GetTeams');
  const refused = await query('GetTeams', { userID: ADA }, { document: spaced });
  assert.deepStrictEqual(refused, { errors: [{ message: 'Unknown document for operation GetTeams.' }] });
  const [entry] = await double.journal({ operationName: 'GetTeams' });
  assert.strictEqual(entry.graphql.documentMatches, false);
  await double.control('POST', '/strict', { graphqlDocuments: false });
  assert.strictEqual((await query('GetTeams', { userID: ADA }, { document: spaced })).data.teams.length, 2);
});

test('no token, a blocked user\'s token and an unknown token are forbidden; an unconfirmed user is answered', async () => {
  for (const token of [null, 'jwt-dan-0004', 'jwt-expired-9999']) {
    assert.deepStrictEqual(await query('GetTeams', { userID: ADA }, { token }), { errors: [{ message: 'Forbidden' }] }, String(token));
  }
  const cleo = await query('GetTeams', { userID: '65f1a0000000000000000003' }, { token: 'jwt-cleo-0003' });
  assert.deepStrictEqual(cleo.data.teams.map((t) => [t.name, t.members[0].type]), [['Beta', 'invited']]);
});

test('the raw-answer hook replaces the next matching answer once', async () => {
  const raw = { data: { teams: [{ id: 7, name: 'Seven', privacy: 'secret', noOfMembers: 3, members: [null] }] } };
  await double.control('POST', '/graphql/raw', { operationName: 'GetTeams', json: raw });
  assert.deepStrictEqual((await query('GetAllOtherTeamsToJoin', { userID: ADA })).data.teams.length, 1);
  assert.deepStrictEqual(await query('GetTeams', { userID: ADA }), raw);
  assert.strictEqual((await query('GetTeams', { userID: ADA })).data.teams[0].name, 'Alpha');
  assert.strictEqual((await double.control('POST', '/graphql/raw', { operationName: 'GetTeams' })).json.field, 'json');
});

test('a fault matched by operation name fails only that operation', async () => {
  await double.control('POST', '/faults', { match: { service: 'graphql', operationName: 'GetTeams' }, status: 502, body: 'bad gateway', times: 1 });
  assert.strictEqual((await query('GetAllOtherTeamsToJoin', { userID: ADA })).data.teams.length, 1);
  const failed = await request(double.urls.graphql, { method: 'POST', headers: { Authorization: 'Bearer jwt-ada-0001' },
    json: { query: documents.GetTeams, operationName: 'GetTeams', variables: { userID: ADA } } });
  assert.deepStrictEqual([failed.status, failed.text], [502, 'bad gateway']);
});
