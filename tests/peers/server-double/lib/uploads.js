'use strict';
// GET /uploads/<name> on the base listener: pictures stored in memory (fixture pictures and uploads).

function install(ctx) {
  ctx.apps.base.get('/uploads/:name', (req, res, next) => {
    const file = ctx.state.uploads.get(req.params.name);
    if (!file) { next(); return; }
    res.status(200).set('Content-Type', file.mime).end(file.data);
  });
}

module.exports = { name: 'uploads', install };
