'use strict';
// The account calls on /users/….
const { requireUser } = require('./session');

function install(ctx) {
  const app = ctx.apps.base;

  // R6: the signed-in user's record (a blocked user is answered too: the client signs him out).
  app.get('/users/me', (req, res) => {
    const user = requireUser(ctx, req, res);
    if (user) res.json(ctx.records.publicUser(ctx.state, user));
  });
}

module.exports = { name: 'users', install };
