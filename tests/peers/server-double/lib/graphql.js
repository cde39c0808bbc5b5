'use strict';
// POST /graphql on the base listener: the five team documents, compared byte for byte, answered from the state
// for the caller of the Bearer token; the raw-answer hook (/__test/graphql/raw) replaces answers as given.
const { buildSchema } = require('graphql');
const { createHandler } = require('graphql-http/lib/use/express');
const { checkFields } = require('./context');
const { ControlError } = require('./errors');
const { documents, schemaText } = require('./graphql-documents');

const SORT_FIELDS = ['weekPoints', 'weekActiveTime', 'weekProductivity'];

// Resolver objects over the state: plain values, and functions for fields that take arguments.
function resolvers(ctx) {
  const state = () => ctx.state;
  const user = (id) => {
    const u = ctx.records.userById(state(), id);
    if (!u) return null;
    return { id: u._id, fullname: u.fullname, profileimage: u.profileimage ? { id: u.profileimage.id, url: u.profileimage.url } : null };
  };
  const member = (m) => ({ id: m.id, type: m.type, weekPoints: String(m.weekPoints), weekActiveTime: String(m.weekActiveTime),
    weekProductivity: m.weekProductivity, ...ctx.records.pendingFlags(state(), m), user: () => user(m.user),
    team: () => team(state().teams.find((t) => t.id === m.team)) });
  const team = (t) => {
    if (!t) return null;
    const memberships = () => state().memberships.filter((m) => m.team === t.id);
    return { id: t.id, name: t.name, privacy: t.privacy, bio: t.bio,
      noOfMembers: t.figures && t.figures.noOfMembers !== undefined ? t.figures.noOfMembers : String(memberships().length),
      invited: String(memberships().filter((m) => m.type === 'invited').length), usersCanInvite: t.usersCanInvite,
      goals: t.goals.map((g) => ({ timeframe: g.timeframe, target: g.target })),
      members: ({ where, sort, limit, start }) => {
        let list = memberships();
        if (where && where.user) list = list.filter((m) => m.user === where.user);
        if (where && where.user_nin) list = list.filter((m) => m.user !== where.user_nin);
        if (SORT_FIELDS.includes(sort)) list = [...list].sort((a, b) => ctx.records.rankOrder(a, b, sort));
        if (Number.isInteger(start) && start > 0) list = list.slice(start);
        if (Number.isInteger(limit) && limit >= 0) list = list.slice(0, limit);
        return list.map(member);
      } };
  };
  const hasMember = (t, userId) => state().memberships.some((m) => m.team === t.id && m.user === userId);
  return {
    teams: ({ where }) => {
      const filter = (where && where.members) || {};
      return state().teams.filter((t) => (!filter.user || hasMember(t, filter.user))
        && (!filter.user_nin || !hasMember(t, filter.user_nin))).map(team);
    },
    team: ({ id }) => team(state().teams.find((t) => t.id === id)),
    memberreqs: ({ where }) => {
      const w = where || {};
      return state().memberreqs.filter((r) => (!w.team || r.team === w.team) && (!w.type || r.type === w.type)
        && (!w.requestedTo || r.requestedTo === w.requestedTo) && (!w.requestedBy || r.requestedBy === w.requestedBy))
        .map((r) => ({ id: r.id, type: r.type, requestedBy: () => user(r.requestedBy), requestedTo: () => user(r.requestedTo),
          team: () => team(state().teams.find((t) => t.id === r.team)) }));
    },
  };
}

// A raw answer may echo the request's Authorization header, as some servers do in their error messages:
// "{{authorization}}" in any of its strings stands for the header's value.
function withAuthorization(json, authorization) {
  const text = JSON.stringify(json);
  if (!text.includes('{{authorization}}')) return json;
  const escaped = JSON.stringify(authorization || '').slice(1, -1);
  return JSON.parse(text.split('{{authorization}}').join(escaped));
}

function install(ctx) {
  const schema = buildSchema(schemaText);
  const execute = createHandler({ schema, rootValue: resolvers(ctx) });
  let rawAnswers = [];
  ctx.onReset(() => { rawAnswers = []; });
  const errors = (res, message) => res.status(200).json({ errors: [{ message }] });

  ctx.apps.base.post('/graphql', (req, res, next) => {
    const body = req.body;
    if (!body || typeof body !== 'object' || typeof body.query !== 'string') {
      res.status(400).json({ errors: [{ message: 'Missing query.' }] });
      return;
    }
    const operationName = typeof body.operationName === 'string' ? body.operationName : null;
    const variables = body.variables && typeof body.variables === 'object' ? body.variables : {};
    const documentMatches = operationName !== null && documents[operationName] === body.query;
    req.entry.graphql = { operationName, variables, variableOrder: Object.keys(variables), documentMatches };

    const rawIndex = rawAnswers.findIndex((r) => !r.operationName || r.operationName === operationName);
    if (rawIndex >= 0) {
      const raw = rawAnswers[rawIndex];
      raw.times -= 1;
      if (raw.times <= 0) rawAnswers.splice(rawIndex, 1);
      req.entry.graphql.rawAnswer = true;
      res.status(raw.status).json(withAuthorization(raw.json, req.headers.authorization));
      return;
    }
    if (!documentMatches && ctx.strict.graphqlDocuments) {
      errors(res, `Unknown document for operation ${operationName}.`);
      return;
    }
    // Confirmed and unconfirmed users are answered; blocked, unknown, expired or missing tokens are not.
    const caller = ctx.records.userByToken(ctx.state, ctx.records.bearerToken(req.headers.authorization));
    if (!caller || caller.blocked) {
      errors(res, 'Forbidden');
      return;
    }
    execute(req, res, next);
  });

  ctx.controlRoute('POST', '/graphql/raw', (body) => {
    checkFields(body, { operationName: 'string', json: 'any', status: 'integer', times: 'integer' });
    if (body.json === undefined) throw new ControlError('json');
    if (body.status !== undefined && (body.status < 100 || body.status > 599)) throw new ControlError('status');
    if (body.times !== undefined && body.times < 1) throw new ControlError('times');
    rawAnswers.push({ operationName: body.operationName, json: body.json, status: body.status || 200, times: body.times || 1 });
    return { pending: rawAnswers.length };
  });
}

module.exports = { name: 'graphql', install };
