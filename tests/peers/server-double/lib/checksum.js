'use strict';
// Request checksums: lower-case hex MD5 of v1 ‖ v2 ‖ public IP ‖ key.
const crypto = require('crypto');

function checksumOf(v1, v2, ip, key) {
  return crypto.createHash('md5').update(Buffer.from(`${v1}${v2}${ip}${key}`, 'utf8')).digest('hex');
}

// The client's public IP as the double sees it: the first X-Forwarded-For entry, else the echo's value
// ("" while the echo is set to fail).
function clientIp(ctx, req) {
  const xff = req.headers['x-forwarded-for'];
  if (xff !== undefined) return String(xff).split(',')[0].trim();
  return ctx.side.echo.fail ? '' : ctx.side.echo.ip;
}

// Checks the request's checksum over (v1, v2), records it in the journal and, when strict, answers 400 for a
// mismatch. Returns true when the route may go on.
function verifyChecksum(ctx, req, res, v1, v2, received) {
  const ip = clientIp(ctx, req);
  const expected = checksumOf(v1 === undefined ? '' : String(v1), v2 === undefined ? '' : String(v2), ip, ctx.keys.checksumKey);
  const ok = received === expected;
  req.entry.checksum = { ok, expected, received: received === undefined ? null : received, ip };
  if (!ok && ctx.strict.checksums) {
    res.status(400).json(ctx.errorWithData('Auth.form.error.checksum.invalid', 'Invalid checksum.'));
    return false;
  }
  return true;
}

module.exports = { checksumOf, clientIp, verifyChecksum };
