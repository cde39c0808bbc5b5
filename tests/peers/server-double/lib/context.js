'use strict';
// The context every area module gets from install(ctx): listeners, state, journal, faults, clock and hooks.
// README.md ("Writing a module") describes each member.
const express = require('express');
const { Clock } = require('./clock');
const { Journal } = require('./journal');
const { Faults } = require('./faults');
const { Listeners } = require('./listeners');
const fixtures = require('./fixtures');
const records = require('./records');
const { errorJson, errorWithData, ControlError } = require('./errors');

const STRICT_DEFAULTS = { paths: true, graphqlDocuments: true, checksums: true, socketHandshake: true };

function logLine(text) { process.stderr.write(`double: ${text}\n`); }

function createContext(options) {
  const clock = new Clock();
  const control = express.Router();
  const resetHooks = [];
  const ctx = {
    options,
    keys: fixtures.keys,
    fixtures,
    records,
    clock,
    journal: new Journal(clock),
    faults: new Faults(),
    strict: { ...STRICT_DEFAULTS },
    state: null,
    listeners: null,
    apps: null,
    servers: null,
    openRequests: new Set(),
    control,
    errorJson,
    errorWithData,
    ControlError,
    log: logLine,
    // Pushes a channel message to every connection in a user's e-mail room; answers how many got it.
    // The Socket.IO module replaces this; until then nothing is delivered.
    channel: { push: (/* email, event, data */) => 0 },

    url(name) { return ctx.listeners.url(name); },

    // Registers a control hook under /__test/. `handler(body, req)` answers an object (sent as JSON) or
    // throws ControlError(field) for a bad request; nothing of a refused request may be applied.
    controlRoute(method, path, handler) {
      control[method.toLowerCase()](path, async (req, res) => {
        try {
          const answer = await handler(req.body || {}, req);
          res.json(answer === undefined ? { ok: true } : answer);
        } catch (err) {
          if (err instanceof ControlError) {
            res.status(400).json({ error: err.message, field: err.field });
          } else {
            logLine(`control ${method} ${path} failed: ${err && err.stack}`);
            res.status(500).json({ error: String(err && err.message) });
          }
        }
      });
    },

    // `fn(fixtureName)` runs after every reset, once the new state is in place.
    onReset(fn) { resetHooks.push(fn); },

    reset(fixture = 'default') {
      const state = fixtures.build(fixture, ctx.listeners.url('base'));
      if (!state) throw new ControlError('fixture');
      ctx.state = state;
      ctx.journal.clear();
      ctx.faults.clear();
      ctx.strict = { ...STRICT_DEFAULTS };
      clock.reset();
      for (const res of ctx.openRequests) res.socket && res.socket.destroy();
      ctx.openRequests.clear();
      for (const hook of resetHooks) hook(fixture);
    },

    // The next id of a kind (user, team, membership, …), numbered in creation order from the fixture's last one.
    newId(kind) {
      ctx.state.counters[kind] += 1;
      return fixtures.makeId(kind, ctx.state.counters[kind]);
    },
    // The next number of a counter (device tokens, OAuth codes, …).
    nextNumber(counter) {
      ctx.state.counters[counter] = (ctx.state.counters[counter] || 0) + 1;
      return ctx.state.counters[counter];
    },
  };
  ctx.listeners = new Listeners(ctx);
  ctx.apps = ctx.listeners.apps;
  ctx.servers = ctx.listeners.servers;
  return ctx;
}

// Checks a control body against its allowed fields: `allowed` maps field → expected type ('boolean', 'number',
// 'integer', 'string', 'object', 'array', 'any'); an unknown field or a wrong type throws ControlError.
function checkFields(body, allowed) {
  if (!body || typeof body !== 'object' || Array.isArray(body)) throw new ControlError('body');
  for (const [key, value] of Object.entries(body)) {
    const type = allowed[key];
    if (!type) throw new ControlError(key);
    const ok = type === 'any' || (type === 'integer' ? Number.isInteger(value)
      : type === 'array' ? Array.isArray(value)
        : type === 'object' ? value !== null && typeof value === 'object' && !Array.isArray(value)
          : typeof value === type);
    if (!ok) throw new ControlError(key);
  }
  return body;
}

module.exports = { createContext, checkFields, STRICT_DEFAULTS };
