'use strict';
// Device registration. The same (token1, token2) keeps its id; every call issues a new token dated on
// the double's clock.
const { verifyChecksum } = require('../checksum');

const TOKEN_LIFETIME_SECONDS = 30 * 60;

function install(ctx) {
  // For the channel: the device of a live device token, or null.
  ctx.deviceOfToken = (token) => deviceOfToken(ctx, token);

  ctx.apps.base.post('/devices/register', (req, res) => {
    const body = req.body || {};
    if (!verifyChecksum(ctx, req, res, body.device_token1, body.device_token2, body.checksum)) return;
    if (typeof body.device_token1 !== 'string' || typeof body.device_token2 !== 'string') {
      res.status(400).json(ctx.errorWithData('Devices.form.error.invalid', 'Please provide both device tokens.'));
      return;
    }
    let device = ctx.state.devices.find((d) => d.token1 === body.device_token1 && d.token2 === body.device_token2);
    if (!device) {
      device = { id: ctx.newId('device'), token1: body.device_token1, token2: body.device_token2, tokens: [] };
      ctx.state.devices.push(device);
    }
    device.deviceType = typeof body.device_type === 'string' ? body.device_type : null;
    const token = `devtok-${String(ctx.nextNumber('deviceToken')).padStart(4, '0')}`;
    const date = ctx.clock.seconds();
    device.tokens.push({ token, date });
    res.json({ token, date, id: device.id });
  });
}

// The device a device token was issued to, while the token is younger than 30 minutes of the double's clock.
function deviceOfToken(ctx, token) {
  for (const device of ctx.state.devices) {
    const issued = device.tokens.find((t) => t.token === token);
    if (issued) return ctx.clock.seconds() - issued.date < TOKEN_LIFETIME_SECONDS ? device : null;
  }
  return null;
}

module.exports = { name: 'devices', install, deviceOfToken, TOKEN_LIFETIME_SECONDS };
