'use strict';
// The side services: public-IP echo, IP geolocation, reachability probe and the analytics collector,
// with their hooks (/__test/echo, /__test/geo, /__test/probe).
const { checkFields } = require('./context');
const { ControlError } = require('./errors');

const GEO_ANSWERS = {
  default: { ip: '203.0.113.7', country_code: 'DE', timezone: { name: 'Europe/Berlin' } },
  alternative: { ip: '203.0.113.7', country_code: 'US', timezone: { name: 'America/New_York' } },
};

function defaults(keys) {
  return { echo: { ip: keys.publicIp, fail: false, raw: null }, geo: { answer: GEO_ANSWERS.default, fail: false },
    probe: { fail: false } };
}

// "fail": the connection is closed without an answer.
function dropConnection(req) { req.socket.destroy(); }

function install(ctx) {
  ctx.side = defaults(ctx.keys);
  ctx.onReset(() => { ctx.side = { ...ctx.side, ...defaults(ctx.keys) }; });

  ctx.apps.echo.get('/', (req, res) => {
    const echo = ctx.side.echo;
    if (echo.fail) { dropConnection(req); return; }
    res.type('text/plain').send(echo.raw !== null ? echo.raw : `${echo.ip}\n`);
  });

  ctx.apps.geo.get('/v1', (req, res) => {
    const geo = ctx.side.geo;
    if (geo.fail) { dropConnection(req); return; }
    if (req.query.api_key !== ctx.keys.geoKey) {
      res.status(401).json({ error: { code: 401, message: 'Invalid API key.' } });
      return;
    }
    if (typeof geo.answer === 'string') res.type('text/plain').send(geo.answer);
    else res.json(geo.answer);
  });

  // Any HTTP answer counts as reachable; only a refused or dropped connection is "down".
  ctx.apps.probe.all('/', (req, res) => {
    if (ctx.side.probe.fail) { dropConnection(req); return; }
    res.status(200).type('text/html').send('<!doctype html><title>probe</title>');
  });

  // The analytics collector: payloads are read through the journal (service=collect).
  ctx.apps.collect.post('/collect', (req, res) => { res.status(200).end(); });

  ctx.controlRoute('POST', '/echo', (body) => {
    checkFields(body, { ip: 'string', fail: 'boolean', raw: 'any' });
    if (body.raw !== undefined && body.raw !== null && typeof body.raw !== 'string') throw new ControlError('raw');
    ctx.side.echo = { ...ctx.side.echo, ...body };
    return { echo: ctx.side.echo };
  });
  ctx.controlRoute('POST', '/geo', (body) => {
    checkFields(body, { answer: 'any', fail: 'boolean' });
    const next = { ...ctx.side.geo, ...body };
    if (body.answer !== undefined) {
      // "default" / "alternative" name the fixture answers; an object or a text is answered as given.
      next.answer = GEO_ANSWERS[body.answer] || body.answer;
      if (typeof next.answer !== 'string' && (typeof next.answer !== 'object' || next.answer === null)) throw new ControlError('answer');
    }
    ctx.side.geo = next;
    return { geo: ctx.side.geo };
  });
  ctx.controlRoute('POST', '/probe', (body) => {
    checkFields(body, { fail: 'boolean' });
    ctx.side.probe = { ...ctx.side.probe, ...body };
    return { probe: ctx.side.probe };
  });
}

module.exports = { name: 'side-services', install };
