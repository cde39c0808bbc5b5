'use strict';
// Who is calling, and helpers every REST route shares.

// The calling user, or null after answering HTTP 401 (no token, unknown or expired token).
function requireUser(ctx, req, res) {
  const user = ctx.records.userByToken(ctx.state, ctx.records.bearerToken(req.headers.authorization));
  if (!user) {
    res.status(401).json(ctx.errorJson(401, 'Invalid token.'));
    return null;
  }
  return user;
}

// An async route whose rejection reaches express's error handler (500 and one stderr line).
function asyncRoute(fn) {
  return (req, res, next) => { fn(req, res, next).catch(next); };
}

function text(value) { return typeof value === 'string' ? value : undefined; }

module.exports = { requireUser, asyncRoute, text };
