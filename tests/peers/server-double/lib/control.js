'use strict';
// The control hooks every test uses: reset, state, the journal, faults, strict switches, the clock, listeners.
const { checkFields } = require('./context');
const { ControlError } = require('./errors');
const { NAMES } = require('./listeners');

const QUERY_KEYS = ['service', 'method', 'path', 'operationName', 'since', 'count', 'waitMs'];
const MAX_WAIT_MS = 120000;

function numberParam(query, key, fallback) {
  if (query[key] === undefined || query[key] === '') return fallback;
  const value = Number(query[key]);
  if (!Number.isFinite(value) || value < 0) throw new ControlError(key);
  return value;
}

// The state as JSON: uploads by name, size and type (their bytes are served under /uploads/).
function stateView(state) {
  const { uploads, ...rest } = state;
  return { ...rest, uploads: [...uploads].map(([name, file]) => ({ name, mime: file.mime, size: file.data.length })) };
}

function install(ctx) {
  ctx.controlRoute('POST', '/reset', async (body) => {
    checkFields(body, { fixture: 'string' });
    ctx.reset(body.fixture || 'default');
    await ctx.listeners.reopenAll();
    return { ok: true, fixture: ctx.state.fixture };
  });

  ctx.controlRoute('GET', '/state', () => stateView(ctx.state));

  ctx.controlRoute('GET', '/requests', async (_, req) => {
    for (const key of Object.keys(req.query)) if (!QUERY_KEYS.includes(key)) throw new ControlError(key);
    const count = numberParam(req.query, 'count', 0);
    const waitMs = Math.min(numberParam(req.query, 'waitMs', 0), MAX_WAIT_MS);
    numberParam(req.query, 'since', 0);
    return { requests: await ctx.journal.wait(req.query, count, waitMs) };
  });

  ctx.controlRoute('POST', '/faults', (body) => ({ fault: ctx.faults.add(body) }));
  ctx.controlRoute('GET', '/faults', () => ({ faults: ctx.faults.all() }));
  ctx.controlRoute('DELETE', '/faults', () => { ctx.faults.clear(); return { ok: true }; });

  ctx.controlRoute('POST', '/strict', (body) => {
    checkFields(body, { paths: 'boolean', graphqlDocuments: 'boolean', checksums: 'boolean', socketHandshake: 'boolean' });
    Object.assign(ctx.strict, body);
    return { strict: ctx.strict };
  });

  ctx.controlRoute('POST', '/clock', (body) => {
    checkFields(body, { offsetSeconds: 'number', now: 'any' });
    if ((body.offsetSeconds === undefined) === (body.now === undefined)) throw new ControlError('offsetSeconds');
    if (body.now !== undefined && !(typeof body.now === 'number' || (typeof body.now === 'string' && !Number.isNaN(Date.parse(body.now))))) {
      throw new ControlError('now');
    }
    ctx.clock.set(body);
    return { clock: ctx.clock.describe() };
  });
  ctx.controlRoute('GET', '/clock', () => ({ clock: ctx.clock.describe() }));

  ctx.controlRoute('POST', '/listeners/:name', async (body, req) => {
    const name = req.params.name;
    if (!NAMES.includes(name) || name === 'control') throw new ControlError('name', `Unknown listener: ${name}`);
    checkFields(body, { up: 'boolean' });
    if (body.up === undefined) throw new ControlError('up');
    await ctx.listeners.setUp(name, body.up);
    return { name, up: ctx.listeners.isUp(name), url: ctx.url(name) };
  });
}

module.exports = { name: 'control', install };
