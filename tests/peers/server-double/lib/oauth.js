'use strict';
// The LinkedIn OAuth 2 double (authorization-code grant) and the redirect page that hands the answer to the
// program: liWww (authorize, token), liApi (/v2/me, /v2/emailAddress), admin (/oauth-redirect.html).
const { checkFields } = require('./context');
const { ControlError } = require('./errors');
const { parseForm } = require('./body');

const CODE_LIFETIME_MS = 10 * 60 * 1000;
const CALLBACK = 'velmora://oauth-velmora-callback?';

function htmlEscaped(text) {
  return String(text).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c]));
}

// A JavaScript string literal that is also safe inside an HTML <script> element.
function scriptString(text) {
  return JSON.stringify(String(text)).replace(/[<>&\u2028\u2029]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
}

function page(title, body) {
  return `<!doctype html>\n<html><head><meta charset="utf-8"><title>${htmlEscaped(title)}</title></head>\n<body>${body}</body></html>\n`;
}

function rawQueryOf(req) {
  const at = req.originalUrl.indexOf('?');
  return at < 0 ? '' : req.originalUrl.slice(at + 1);
}

function withQuery(url, params) {
  return `${url}${url.includes('?') ? '&' : '?'}${new URLSearchParams(params).toString()}`;
}

function install(ctx) {
  const defaults = () => ({ deny: false, email: 'fay@example.test', firstName: 'Fay', lastName: 'Example', emailElements: null,
    consentPage: Boolean(ctx.options.consentPage), codes: [], tokens: [] });
  ctx.oauth = defaults();
  ctx.onReset(() => { ctx.oauth = defaults(); });
  const redirectUri = () => `${ctx.url('admin')}/oauth-redirect.html`;
  const badRequest = (res, why) => res.status(400).type('text/html').send(page('Bad request', `<h1>Bad request</h1><p>${htmlEscaped(why)}</p>`));

  // The authorize request's problem, or null when it may go on.
  const checkAuthorize = (q) => {
    if (q.client_id !== ctx.keys.liClientId) return 'Unknown client_id.';
    if (q.response_type !== 'code') return 'response_type must be code.';
    if (q.redirect_uri !== redirectUri()) return 'redirect_uri is not registered for this client.';
    return null;
  };
  const finish = (res, q, choice) => {
    if (choice.deny) {
      res.redirect(302, withQuery(q.redirect_uri, { error: 'access_denied', error_description: 'The user cancelled the authorization', state: q.state || '' }));
      return;
    }
    const code = `li-code-${String(ctx.nextNumber('liCode')).padStart(4, '0')}`;
    ctx.oauth.codes.push({ code, redirectUri: q.redirect_uri, issuedMs: ctx.clock.nowMs(), used: false,
      profile: { email: choice.email, firstName: ctx.oauth.firstName, lastName: ctx.oauth.lastName } });
    res.redirect(302, withQuery(q.redirect_uri, { code, state: q.state || '' }));
  };

  ctx.apps.liWww.get('/uas/oauth2/authorization', (req, res) => {
    const q = req.query;
    const problem = checkAuthorize(q);
    if (problem) { badRequest(res, problem); return; }
    if (!ctx.oauth.consentPage) { finish(res, q, { deny: ctx.oauth.deny, email: ctx.oauth.email }); return; }
    const hidden = ['response_type', 'client_id', 'redirect_uri', 'scope', 'state']
      .map((k) => `<input type="hidden" name="${k}" value="${htmlEscaped(q[k] || '')}">`).join('');
    const choices = [ctx.oauth.email, 'new@example.test'].map((email, i) => `<label><input type="radio" name="email" value="${htmlEscaped(email)}"${i === 0 ? ' checked' : ''}> ${htmlEscaped(email)}</label><br>`).join('');
    res.type('text/html').send(page('Sign in with LinkedIn (test double)', `<h1>Allow Velmora to use your profile?</h1>
<form method="get" action="/uas/oauth2/consent">${hidden}${choices}
<button name="decision" value="allow" id="allow">Allow</button> <button name="decision" value="deny" id="deny">Cancel</button></form>`));
  });

  ctx.apps.liWww.get('/uas/oauth2/consent', (req, res) => {
    const q = req.query;
    const problem = checkAuthorize(q);
    if (problem) { badRequest(res, problem); return; }
    finish(res, q, { deny: q.decision !== 'allow', email: typeof q.email === 'string' ? q.email : ctx.oauth.email });
  });

  // Client credentials as form fields or Basic auth (RFC 6749 2.3.1).
  ctx.apps.liWww.post('/uas/oauth2/accessToken', (req, res) => {
    const form = parseForm((req.rawBody || Buffer.alloc(0)).toString('utf8'));
    let clientId = form.client_id;
    let secret = form.client_secret;
    const basic = /^Basic (.+)$/i.exec(String(req.headers.authorization || ''));
    if (basic) {
      const [id, ...rest] = Buffer.from(basic[1], 'base64').toString('utf8').split(':');
      clientId = decodeURIComponent(id);
      secret = decodeURIComponent(rest.join(':'));
    }
    if (clientId !== ctx.keys.liClientId || secret !== ctx.keys.liClientSecret) {
      res.status(400).json({ error: 'invalid_client', error_description: 'Client authentication failed' });
      return;
    }
    if (form.grant_type !== 'authorization_code') { res.status(400).json({ error: 'unsupported_grant_type' }); return; }
    const issued = ctx.oauth.codes.find((c) => c.code === form.code);
    const valid = issued && !issued.used && issued.redirectUri === form.redirect_uri
      && ctx.clock.nowMs() - issued.issuedMs < CODE_LIFETIME_MS;
    if (issued) issued.used = true;
    if (!valid) { res.status(400).json({ error: 'invalid_grant', error_description: 'The authorization code is invalid or expired' }); return; }
    const token = `li-at-${String(ctx.nextNumber('liToken')).padStart(4, '0')}`;
    ctx.oauth.tokens.push({ token, profile: issued.profile });
    res.json({ access_token: token, expires_in: 5184000 });
  });

  const profileOf = (req, res) => {
    const token = ctx.records.bearerToken(req.headers.authorization);
    const issued = ctx.oauth.tokens.find((t) => t.token === token);
    if (!issued) { res.status(401).json({ status: 401, message: 'Invalid access token' }); return null; }
    return issued.profile;
  };
  ctx.apps.liApi.get('/v2/me', (req, res) => {
    const profile = profileOf(req, res);
    if (profile) res.json({ id: 'li-member-0001', localizedFirstName: profile.firstName, localizedLastName: profile.lastName });
  });
  ctx.apps.liApi.get('/v2/emailAddress', (req, res) => {
    const profile = profileOf(req, res);
    if (!profile) return;
    const elements = ctx.oauth.emailElements !== null ? ctx.oauth.emailElements
      : [{ handle: 'urn:li:emailAddress:1', 'handle~': { emailAddress: profile.email } }];
    res.json({ elements });
  });

  // The redirect page: sends the browser on to the program with its own query, byte for byte.
  ctx.apps.admin.get('/oauth-redirect.html', (req, res) => {
    const target = CALLBACK + rawQueryOf(req);
    res.type('text/html').send(page('Velmora sign-in', `<script>location.replace(${scriptString(target)});</script>
<p>Returning to Velmora…</p><p><a id="open-velmora" href="${htmlEscaped(target)}">Open Velmora</a></p>`));
  });

  ctx.controlRoute('POST', '/oauth', (body) => {
    checkFields(body, { deny: 'boolean', email: 'string', firstName: 'string', lastName: 'string', emailElements: 'any',
      consentPage: 'boolean' });
    if (body.emailElements !== undefined && body.emailElements !== null && !Array.isArray(body.emailElements)) {
      throw new ControlError('emailElements');
    }
    Object.assign(ctx.oauth, body);
    const { codes, tokens, ...shown } = ctx.oauth;
    return { oauth: shown };
  });
}

module.exports = { name: 'oauth', install, htmlEscaped, scriptString };
