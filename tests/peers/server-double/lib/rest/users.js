'use strict';
// The account calls on /users/….
const { requireUser, asyncRoute, text } = require('./session');
const { readMultipart } = require('./multipart');
const { storePicture } = require('./pictures');

// Keys an account update may change; each must be a string. Both spellings of the time-zone name are taken.
const EDITABLE = ['fullname', 'country', 'timezone', 'timezonename', 'timezoneName', 'newemailforchange'];

function install(ctx) {
  const app = ctx.apps.base;
  const publicUser = (user) => ctx.records.publicUser(ctx.state, user);
  // The caller, when the path's user id is the caller's own; else answered 401/403 and null.
  const ownUser = (req, res) => {
    const user = requireUser(ctx, req, res);
    if (user && user._id !== req.params.id) {
      res.status(403).json(ctx.errorJson(403, 'Forbidden'));
      return null;
    }
    return user;
  };

  // The signed-in user's record (a blocked user is answered too: the client signs him out).
  app.get('/users/me', (req, res) => {
    const user = requireUser(ctx, req, res);
    if (user) res.json(publicUser(user));
  });

  // Country, time zone, full name or the pending e-mail change; answers the updated user.
  app.put('/users/:id', (req, res) => {
    const user = ownUser(req, res);
    if (!user) return;
    const body = req.body || {};
    const changes = {};
    for (const key of Object.keys(body)) {
      if (!EDITABLE.includes(key)) continue;
      if (text(body[key]) === undefined) {
        res.status(400).json(ctx.errorWithData('Users.form.error.invalid', `Invalid value for ${key}.`));
        return;
      }
      changes[key === 'timezoneName' ? 'timezonename' : key] = body[key];
    }
    const nameKeys = ['timezonename', 'timezoneName'].filter((key) => key in body);
    if (nameKeys.length) req.entry.timezoneNameKey = nameKeys.join(',');
    Object.assign(user, changes, { updatedAt: ctx.clock.iso() });
    res.json(publicUser(user));
  });

  // A new profile picture, stored with its thumbnail; /users/me shows it afterwards.
  app.post('/users/update-profile-image/:id', asyncRoute(async (req, res) => {
    const user = ownUser(req, res);
    if (!user) return;
    const form = await readMultipart(req);
    const picture = form && form.files.find((f) => f.fieldname === 'files.profileimage');
    if (!picture) {
      res.status(400).json(ctx.errorWithData('Upload.status.empty', 'Files are empty.'));
      return;
    }
    user.profileimage = storePicture(ctx, picture);
    user.updatedAt = ctx.clock.iso();
    res.json({ ok: true });
  }));

  // Start an e-mail change; a confirm-new-email hook completes it.
  app.post('/users/change-email', (req, res) => {
    const user = requireUser(ctx, req, res);
    if (!user) return;
    const address = text((req.body || {}).newemailforchange);
    if (!address) {
      res.status(400).json(ctx.errorWithData('Auth.form.error.email.provide', 'Please provide your new email.'));
      return;
    }
    if (ctx.records.userByEmail(ctx.state, address)) {
      res.status(400).json(ctx.errorWithData('Auth.form.error.email.taken', 'Email is already taken.'));
      return;
    }
    user.newemailforchange = address;
    res.json({ ok: true });
  });

  // Resend the verification link of a pending e-mail change.
  app.post('/users/resend-email-change-verification-link', (req, res) => {
    const user = requireUser(ctx, req, res);
    if (user) res.json({ ok: Boolean(user.newemailforchange) });
  });
}

module.exports = { name: 'users', install };
