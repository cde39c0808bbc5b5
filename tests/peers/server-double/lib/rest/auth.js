'use strict';
// Sign-in, registration and the e-mail checks: /auth/….
const { verifyChecksum } = require('../checksum');
const { readMultipart, dataPart } = require('./multipart');
const { storePicture } = require('./pictures');
const { asyncRoute, text } = require('./session');

const INVALID = ['Auth.form.error.invalid', 'Identifier or password invalid.'];
const BLOCKED = ['Auth.form.error.blocked', 'Your account has been blocked by an administrator.'];
const TAKEN = ['Auth.form.error.email.taken', 'Email is already taken.'];
const NO_USER = ['Auth.form.error.user.not-exist', 'This email does not exist.'];
const BAD_FORM = ['Auth.form.error.params.provide', 'Please provide your email, username and password.'];

// A signed-in user's product-server token; users without one (new, generated) get theirs on first use.
function tokenOf(ctx, user) {
  if (!user.jwt) user.jwt = `jwt-${user.email.split('@')[0].replace(/[^a-z0-9]/gi, '').toLowerCase()}-${user._id.slice(-4)}`;
  return user.jwt;
}

function signedIn(ctx, user) {
  return { jwt: tokenOf(ctx, user), user: ctx.records.publicUser(ctx.state, user) };
}

function install(ctx) {
  const app = ctx.apps.base;
  const refuse = (res, [id, message], status = 400) => res.status(status).json(ctx.errorWithData(id, message, status));

  // Own and social sign-in.
  app.post('/auth/local', (req, res) => {
    const body = req.body || {};
    const identifier = text(body.identifier);
    const password = text(body.password);
    if (identifier === undefined || password === undefined) { refuse(res, INVALID); return; }
    if (body.velmoraauthtype === 'social' && !verifyChecksum(ctx, req, res, identifier, password, body.checksum)) return;
    const user = ctx.records.userByEmail(ctx.state, identifier);
    if (!user || user.password === null || user.password !== password) { refuse(res, INVALID); return; }
    if (user.blocked) { refuse(res, BLOCKED); return; }
    res.json(signedIn(ctx, user));
  });

  // Own registration (unconfirmed, optional picture) and social registration (confirmed, checksum).
  app.post('/auth/local/register', asyncRoute(async (req, res) => {
    const form = await readMultipart(req);
    const data = dataPart(form);
    const email = data && text(data.email);
    const password = data && text(data.password);
    if (!email || !password) { refuse(res, BAD_FORM); return; }
    const social = data.velmoraauthtype !== undefined && data.velmoraauthtype !== 'velmora';
    if (social && !verifyChecksum(ctx, req, res, email, password, data.checksum)) return;
    if (ctx.records.userByEmail(ctx.state, email)) { refuse(res, TAKEN); return; }
    const id = ctx.newId('user');
    const now = ctx.clock.iso();
    const user = { _id: id, id, email, username: text(data.username) || email, password, jwt: null,
      confirmed: social ? data.confirmed === true : false, blocked: false, provider: 'local',
      fullname: text(data.fullname) || '', velmoraauthtype: text(data.velmoraauthtype) || 'velmora',
      enterprise: null, profileimage: null, newemailforchange: '', sendoffers: data.sendoffers === true,
      createdAt: now, updatedAt: now, __v: 0 };
    const picture = form.files.find((f) => f.fieldname === 'files.profileimage');
    if (picture) user.profileimage = storePicture(ctx, picture);
    ctx.state.users.push(user);
    res.json(signedIn(ctx, user));
  }));

  // A reset link for a known address.
  app.post('/auth/forgot-password', (req, res) => {
    const email = text((req.body || {}).email);
    if (!email || !ctx.records.userByEmail(ctx.state, email)) { refuse(res, NO_USER); return; }
    res.json({ ok: true });
  });

  // Is the address free?
  app.post('/auth/check-email', (req, res) => {
    const body = req.body || {};
    if (!verifyChecksum(ctx, req, res, body.email, body.accesstoken, body.checksum)) return;
    const email = text(body.email);
    if (!email) { refuse(res, BAD_FORM); return; }
    if (ctx.records.userByEmail(ctx.state, email)) { refuse(res, TAKEN); return; }
    res.json({ ok: true });
  });

  // Resend the confirmation mail of an unconfirmed address.
  app.post('/auth/resend-email-confirmation', (req, res) => {
    const body = req.body || {};
    if (!verifyChecksum(ctx, req, res, body.email, body.accesstoken, body.checksum)) return;
    const user = ctx.records.userByEmail(ctx.state, text(body.email));
    if (!user) { refuse(res, NO_USER); return; }
    if (user.confirmed) { res.json({ sent: false, message: 'already.confirmed' }); return; }
    res.json({ sent: true });
  });
}

module.exports = { name: 'auth', install, tokenOf };
