'use strict';
// Who is calling: the user of the request's Bearer token, with the product server's refusals.

// The calling user, or null after answering HTTP 401 (no token, unknown or expired token).
function requireUser(ctx, req, res) {
  const user = ctx.records.userByToken(ctx.state, ctx.records.bearerToken(req.headers.authorization));
  if (!user) {
    res.status(401).json(ctx.errorJson(401, 'Invalid token.'));
    return null;
  }
  return user;
}

module.exports = { requireUser };
