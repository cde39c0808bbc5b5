'use strict';
// GET /uploads/<name> on the base listener: pictures stored in memory (fixture pictures and uploads).
// POST /__test/uploads {name, mime, base64} stores one as a test needs it (a large photo, say).
const { checkFields } = require('./context');
const { ControlError } = require('./errors');

function install(ctx) {
  ctx.controlRoute('POST', '/uploads', (body) => {
    checkFields(body, { name: 'string', mime: 'string', base64: 'string' });
    if (!/^[A-Za-z0-9_.-]{1,100}$/.test(body.name || '')) throw new ControlError('name');
    if (!body.base64) throw new ControlError('base64');
    const data = Buffer.from(body.base64, 'base64');
    ctx.state.uploads.set(body.name, { mime: body.mime || 'application/octet-stream', data });
    return { name: body.name, size: data.length, url: `${ctx.url('base')}/uploads/${body.name}` };
  });

  ctx.apps.base.get('/uploads/:name', (req, res, next) => {
    const file = ctx.state.uploads.get(req.params.name);
    if (!file) { next(); return; }
    res.status(200).set('Content-Type', file.mime).end(file.data);
  });
}

module.exports = { name: 'uploads', install };
