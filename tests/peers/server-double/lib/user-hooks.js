'use strict';
// Server-side changes a test makes to users and teams, with the channel pushes a real server would send:
// /__test/users/{id}/confirm, …/confirm-new-email, …/enterprise, …/password, …/block, …/revoke-token (the
// sign-in's token refused from now on everywhere, as an expired one is; the next sign-in gets a new one), …/teams (many teams of
// the user's own); /__test/teams/{id}/stats;
// texts others wrote, as long as they like: /__test/teams/{id}/texts, /__test/products/{id}/texts,
// /__test/users/{id}/texts; and figures of any value or type (1e308, negative, "NaN", an object) where the
// client reads figures: /__test/users/{id}/wallet, /__test/orders/{id}/figures, /__test/products/{id}/figures,
// /__test/users/{id}/figures (partsOfTeam), /__test/teams/{id}/figures (noOfMembers, weekGoal: text, as the
// GraphQL schema types them); raw fields of any type: /__test/products/{id}/fields, /__test/orders/{id}/fields.
const { checkFields } = require('./context');
const { ControlError } = require('./errors');

const STAT_FIELDS = { totalPoints: 'number', avgProductivity: 'number', activeTime: 'number', activeMembers: 'number',
  totalMembers: 'number', liveMemberAvgProductivity: 'number', pendingRequests: 'number', yesterdayTopPerformer: 'any',
  teamPerformance: 'any', members: 'any', teamID: 'any' };

function install(ctx) {
  const userOf = (req) => {
    const user = ctx.records.userById(ctx.state, req.params.id);
    if (!user) throw new ControlError('id', `Unknown user: ${req.params.id}`);
    return user;
  };
  const answer = (user, delivered) => ({ user: ctx.records.publicUser(ctx.state, user), delivered });

  ctx.controlRoute('POST', '/users/:id/confirm', (body, req) => {
    checkFields(body, {});
    const user = userOf(req);
    user.confirmed = true;
    return answer(user, ctx.channel.push(user.email, 'AccountConfirmed', { email: user.email }));
  });

  // Completes a pending e-mail change; the push goes to the old address's room, where the client listens.
  ctx.controlRoute('POST', '/users/:id/confirm-new-email', (body, req) => {
    checkFields(body, {});
    const user = userOf(req);
    if (!user.newemailforchange) throw new ControlError('newemailforchange', 'The user has no pending e-mail change.');
    const oldEmail = user.email;
    user.email = user.newemailforchange;
    user.username = user.newemailforchange;
    user.newemailforchange = '';
    return answer(user, ctx.channel.push(oldEmail, 'NewEmailConfirmed', { email: user.email }));
  });

  ctx.controlRoute('POST', '/users/:id/enterprise', (body, req) => {
    checkFields(body, { enterprise: 'any', message: 'string' });
    const user = userOf(req);
    if (body.enterprise !== null && body.enterprise !== undefined
      && !ctx.records.enterpriseById(ctx.state, body.enterprise)) throw new ControlError('enterprise');
    if (body.enterprise !== undefined) user.enterprise = body.enterprise;
    const message = body.message !== undefined ? body.message : 'Your enterprise has changed.';
    return answer(user, ctx.channel.push(user.email, 'EVENT_USER_ENTERPRISE_STATUS_CHANGED', { message }));
  });

  ctx.controlRoute('POST', '/users/:id/password', (body, req) => {
    checkFields(body, { password: 'string' });
    if (body.password === undefined) throw new ControlError('password');
    const user = userOf(req);
    user.password = body.password;
    return answer(user, 0);
  });

  // REST then answers HTTP 401 "Invalid token.", GraphQL "Forbidden" and a new connection "unauthorized";
  // connections already open stay open, as they do on a real server until they reconnect.
  let revocations = 0;
  ctx.controlRoute('POST', '/users/:id/revoke-token', (body, req) => {
    checkFields(body, {});
    const user = userOf(req);
    revocations += 1;
    const revoked = user.jwt;
    user.jwt = `${revoked}-renewed-${revocations}`;
    return { revoked, jwt: user.jwt };
  });

  ctx.controlRoute('POST', '/users/:id/block', (body, req) => {
    checkFields(body, { blocked: 'boolean' });
    if (body.blocked === undefined) throw new ControlError('blocked');
    const user = userOf(req);
    user.blocked = body.blocked;
    return answer(user, 0);
  });

  // Texts written elsewhere (another admin, the store's editors, the user on another device): no length limit.
  const setTexts = (kind, fields) => {
    ctx.controlRoute('POST', `/${kind}/:id/texts`, (body, req) => {
      checkFields(body, Object.fromEntries(fields.map((field) => [field, 'string'])));
      const record = ctx.state[kind].find((r) => r.id === req.params.id);
      if (!record) throw new ControlError('id', `Unknown ${kind}: ${req.params.id}`);
      for (const field of fields) if (body[field] !== undefined) record[field] = body[field];
      return Object.fromEntries(fields.map((field) => [field, record[field]]));
    });
  };
  setTexts('teams', ['name', 'bio']);
  setTexts('products', ['name', 'description']);
  setTexts('users', ['fullname']);

  // Figures another server may send, whatever they are: any JSON value is taken, as the texts take any length.
  ctx.controlRoute('POST', '/users/:id/wallet', (body, req) => {
    checkFields(body, { availablePoints: 'any', spentPoints: 'any' });
    const user = userOf(req);
    ctx.state.wallets[user._id] = { availablePoints: 0, spentPoints: 0, ...ctx.state.wallets[user._id], ...body };
    return { wallet: ctx.state.wallets[user._id] };
  });
  ctx.controlRoute('POST', '/orders/:id/figures', (body, req) => {
    checkFields(body, { pointsSpent: 'any' });
    const order = ctx.state.orders.find((o) => o.id === req.params.id);
    if (!order) throw new ControlError('id', `Unknown order: ${req.params.id}`);
    Object.assign(order, body);
    return { pointsSpent: order.pointsSpent };
  });
  ctx.controlRoute('POST', '/products/:id/figures', (body, req) => {
    checkFields(body, { price: 'any' });
    const product = ctx.state.products.find((p) => p.id === req.params.id);
    if (!product) throw new ControlError('id', `Unknown product: ${req.params.id}`);
    Object.assign(product, body);
    return { price: product.price };
  });
  // Raw fields of a product or an order, of any value or type, as another server may send them ("_id": null
  // takes the record's id away); the record stays found by its "id", which the hook does not change.
  for (const [kind, list] of [['products', 'products'], ['orders', 'orders']]) {
    ctx.controlRoute('POST', `/${kind}/:id/fields`, (body, req) => {
      if (!body || typeof body !== 'object' || Array.isArray(body)) throw new ControlError('body');
      if ('id' in body) throw new ControlError('id');
      const record = ctx.state[list].find((r) => r.id === req.params.id);
      if (!record) throw new ControlError('id', `Unknown ${kind.slice(0, -1)}: ${req.params.id}`);
      Object.assign(record, body);
      return { [kind.slice(0, -1)]: record };
    });
  }
  // Stand in for the figures the double works out itself, until the next reset.
  ctx.controlRoute('POST', '/users/:id/figures', (body, req) => {
    checkFields(body, { partsOfTeam: 'any' });
    const user = userOf(req);
    user.figures = { ...user.figures, ...body };
    return { user: ctx.records.publicUser(ctx.state, user) };
  });
  ctx.controlRoute('POST', '/teams/:id/figures', (body, req) => {
    checkFields(body, { noOfMembers: 'string', weekGoal: 'string' });
    const team = ctx.state.teams.find((t) => t.id === req.params.id);
    if (!team) throw new ControlError('id', `Unknown team: ${req.params.id}`);
    if (body.noOfMembers !== undefined) team.figures = { ...team.figures, noOfMembers: body.noOfMembers };
    if (body.weekGoal !== undefined) {
      const week = team.goals.find((g) => g.timeframe === 'Week');
      if (week) week.target = body.weekGoal;
      else team.goals.unshift({ timeframe: 'Week', target: body.weekGoal });
    }
    return { figures: team.figures || {}, goals: team.goals };
  });

  // More teams than a screen's width holds: `count` public teams "Team 1"… owned by the user.
  ctx.controlRoute('POST', '/users/:id/teams', (body, req) => {
    checkFields(body, { count: 'number' });
    if (!Number.isInteger(body.count) || body.count < 1 || body.count > 500) throw new ControlError('count');
    const user = userOf(req);
    const now = ctx.clock.iso();
    const ids = [];
    for (let n = 1; n <= body.count; n++) {
      const id = ctx.newId('team');
      ctx.state.teams.push({ id, name: `Team ${n}`, bio: '', privacy: 'public', usersCanInvite: true, goals: [],
        owner: user._id, createdAt: now, updatedAt: now });
      ctx.state.teamStats[id] = { totalPoints: 0, avgProductivity: 0, activeTime: 0, activeMembers: 0,
        liveMemberAvgProductivity: 0, pendingRequests: 0 };
      ctx.state.memberships.push({ id: ctx.newId('membership'), team: id, user: user._id, type: 'owner', weekPoints: 0,
        weekActiveTime: 0, weekProductivity: 0, createdAt: now });
      ids.push(id);
    }
    return { teams: ids };
  });

  ctx.controlRoute('POST', '/teams/:id/stats', (body, req) => {
    if (!ctx.state.teams.some((t) => t.id === req.params.id)) throw new ControlError('id', `Unknown team: ${req.params.id}`);
    checkFields(body, STAT_FIELDS);
    ctx.state.teamStats[req.params.id] = { ...(ctx.state.teamStats[req.params.id] || {}), ...body };
    return { stats: ctx.records.teamStats(ctx.state, req.params.id) };
  });
}

module.exports = { name: 'user-hooks', install };
