'use strict';
// Team settings, membership and the requests between members, with the channel pushes they cause.
const { requireUser, text } = require('./session');

const PAGE_LIMIT = 500;

function install(ctx) {
  const app = ctx.apps.base;
  const state = () => ctx.state;
  const ok = (res, message, extra = {}) => res.json({ success: true, message, ...extra });
  const fail = (res, message) => res.json({ success: false, message });
  const team = (id) => state().teams.find((t) => t.id === id) || null;
  const membershipOf = (userId, teamId) => state().memberships.find((m) => m.user === userId && m.team === teamId) || null;
  const isManager = (userId, teamId) => ['owner', 'admin'].includes((membershipOf(userId, teamId) || {}).type);
  const emailOf = (userId) => (ctx.records.userById(state(), userId) || {}).email;
  const push = (userId, event, message) => { const email = emailOf(userId); if (email) ctx.channel.push(email, event, { message }); };
  const pushMembers = (teamId, event, message) => {
    for (const m of state().memberships.filter((x) => x.team === teamId)) push(m.user, event, message);
  };
  const addMember = (teamId, userId, type) => {
    const m = { id: ctx.newId('membership'), team: teamId, user: userId, type, weekPoints: 0, weekActiveTime: 0,
      weekProductivity: 0, createdAt: ctx.clock.iso() };
    state().memberships.push(m);
    return m;
  };
  const removeRequest = (r) => { state().memberreqs = state().memberreqs.filter((x) => x !== r); };
  const addRequest = (type, by, to, teamId) => {
    const r = { id: ctx.newId('memberreq'), type, requestedBy: by, requestedTo: to, team: teamId, createdAt: ctx.clock.iso() };
    state().memberreqs.push(r);
    return r;
  };
  // Team settings: the checked fields, or a failure text.
  const settings = (body) => {
    const name = text(body.name);
    if (!name || name.length > 40) return 'Team name must have 1 to 40 characters.';
    if (!['public', 'private'].includes(body.privacy)) return 'Invalid privacy.';
    const goals = Array.isArray(body.goals) ? body.goals.filter((g) => g && typeof g.timeframe === 'string'
      && typeof g.target === 'string').map((g) => ({ timeframe: g.timeframe, target: g.target })) : [];
    return { name, bio: text(body.bio) || '', privacy: body.privacy, usersCanInvite: body.usersCanInvite === true, goals };
  };
  const withUser = (handler) => (req, res) => {
    const user = requireUser(ctx, req, res);
    if (user) handler(user, req.body || {}, req, res);
  };

  app.post('/teams-custom', withUser((user, body, req, res) => {
    const fields = settings(body);
    if (typeof fields === 'string') { fail(res, fields); return; }
    const id = ctx.newId('team');
    const now = ctx.clock.iso();
    state().teams.push({ id, ...fields, owner: user._id, createdAt: now, updatedAt: now });
    state().teamStats[id] = { totalPoints: 0, avgProductivity: 0, activeTime: 0, activeMembers: 0,
      liveMemberAvgProductivity: 0, pendingRequests: 0 };
    addMember(id, user._id, 'owner');
    ok(res, 'Team created.', { data: { id, ...fields } });
  }));

  app.put('/update-team/:teamId', withUser((user, body, req, res) => {
    const t = team(req.params.teamId);
    if (!t) { fail(res, 'Team not found.'); return; }
    if (!isManager(user._id, t.id)) { fail(res, 'Only the owner or an admin can change the team.'); return; }
    const fields = settings(body);
    if (typeof fields === 'string') { fail(res, fields); return; }
    Object.assign(t, fields, { updatedAt: ctx.clock.iso() });
    pushMembers(t.id, 'UPDATE_TEAM', `${t.name} was updated.`);
    ok(res, 'Team updated.');
  }));

  app.delete('/left-team/:userId/:teamId', withUser((user, body, req, res) => {
    const m = membershipOf(req.params.userId, req.params.teamId);
    if (req.params.userId !== user._id || !m) { fail(res, 'You are not a member of this team.'); return; }
    state().memberships = state().memberships.filter((x) => x !== m);
    ok(res, 'You left the team.');
  }));

  app.delete('/delete-team/:teamId', withUser((user, body, req, res) => {
    const t = team(req.params.teamId);
    if (!t) { fail(res, 'Team not found.'); return; }
    if (!isManager(user._id, t.id)) { fail(res, 'Only the owner or an admin can delete the team.'); return; }
    pushMembers(t.id, 'DELETE_TEAM', `${t.name} was deleted.`);
    state().teams = state().teams.filter((x) => x !== t);
    state().memberships = state().memberships.filter((m) => m.team !== t.id);
    state().memberreqs = state().memberreqs.filter((r) => r.team !== t.id);
    ok(res, 'Team deleted.');
  }));

  // Ranked members by 50s; status-checked by the client, so refusals are HTTP errors.
  app.post('/get-ranked-public-team-members-new', withUser((user, body, req, res) => {
    const mine = membershipOf(user._id, body.teamId);
    if (!mine || mine.id !== body.memberId) { res.status(400).json(ctx.errorJson(400, 'Not a member of this team.')); return; }
    const pageIndex = Number.isInteger(body.pageIndex) && body.pageIndex >= 0 ? body.pageIndex : 0;
    const pageSize = Number.isInteger(body.pageSize) && body.pageSize > 0 ? Math.min(body.pageSize, PAGE_LIMIT) : 50;
    const rows = ctx.records.rankedRows(state(), body.teamId);
    res.json({ teamId: body.teamId, members: rows.slice(pageIndex * pageSize, pageIndex * pageSize + pageSize) });
  }));

  // Ask a member to become admin or owner.
  for (const [path, type, event, who] of [['request-for-admin', 'admin', 'REQUEST_FOR_ADMIN', ['owner', 'admin']],
    ['request-for-owner', 'owner', 'REQUEST_FOR_OWNER', ['owner']]]) {
    app.post(`/${path}/:memberUserId/:teamId`, withUser((user, body, req, res) => {
      const { memberUserId, teamId } = req.params;
      const t = team(teamId);
      const mine = membershipOf(user._id, teamId);
      const target = membershipOf(memberUserId, teamId);
      if (!t || !mine || !who.includes(mine.type)) { fail(res, 'You are not allowed to do this.'); return; }
      if (!target || target.type === 'invited' || memberUserId === user._id) { fail(res, 'Member not found.'); return; }
      if (state().memberreqs.some((r) => r.type === type && r.team === teamId && r.requestedTo === memberUserId)) {
        fail(res, 'A request is already pending.');
        return;
      }
      addRequest(type, user._id, memberUserId, teamId);
      push(memberUserId, event, `You were asked to become ${type} of ${t.name}.`);
      ok(res, `Request to become ${type} sent.`);
    }));
  }

  app.delete('/delete-member/:teamId/:membershipId', withUser((user, body, req, res) => {
    const m = state().memberships.find((x) => x.id === req.params.membershipId && x.team === req.params.teamId);
    if (!isManager(user._id, req.params.teamId)) { fail(res, 'You are not allowed to do this.'); return; }
    if (!m || m.type === 'owner') { fail(res, 'Member not found.'); return; }
    state().memberships = state().memberships.filter((x) => x !== m);
    ok(res, 'Member removed.');
  }));

  // The owner or an admin answers a request to join.
  app.post('/request-access-app', withUser((user, body, req, res) => {
    const r = state().memberreqs.find((x) => x.id === body.id && x.type === 'request');
    if (!r || !isManager(user._id, r.team)) { fail(res, 'Request not found.'); return; }
    if (!['approve', 'decline'].includes(body.action)) { fail(res, 'Unknown action.'); return; }
    state().memberreqs = state().memberreqs.filter((x) => !(x.type === 'request' && x.team === r.team && x.requestedBy === r.requestedBy));
    if (body.action === 'decline') { ok(res, 'Request declined.'); return; }
    if (!membershipOf(r.requestedBy, r.team)) addMember(r.team, r.requestedBy, 'member');
    push(r.requestedBy, 'TEAM_JOINED', `You joined ${team(r.team).name}.`);
    ok(res, 'Request approved.');
  }));

  // The asked member answers an admin or owner request.
  for (const [path, type, event] of [['app-admin-request', 'admin', 'ADMIN_REQUEST_STATUS'],
    ['app-owner-request', 'owner', 'OWNER_REQUEST_STATUS']]) {
    app.post(`/${path}`, withUser((user, body, req, res) => {
      const r = state().memberreqs.find((x) => x.type === type && x.requestedTo === user._id
        && (body.teamID === undefined || x.team === body.teamID));
      if (!r) { fail(res, 'Request not found.'); return; }
      if (!['approve', 'decline'].includes(body.action)) { fail(res, 'Unknown action.'); return; }
      removeRequest(r);
      const t = team(r.team);
      if (body.action === 'approve' && t) {
        const mine = membershipOf(user._id, t.id);
        if (type === 'owner') {
          const previous = state().memberships.find((m) => m.team === t.id && m.type === 'owner');
          if (previous) previous.type = 'admin';
          t.owner = user._id;
        }
        if (mine) mine.type = type;
      }
      const verdict = body.action === 'approve' ? 'accepted' : 'declined';
      push(r.requestedBy, event, `${ctx.records.userById(state(), user._id).fullname} ${verdict} your ${type} request.`);
      ok(res, `Request ${body.action === 'approve' ? 'approved' : 'declined'}.`);
    }));
  }

  // Join a public team, or ask the owner and admins of a private one.
  app.post('/request-access', withUser((user, body, req, res) => {
    const t = team(body.teamID);
    if (!t) { fail(res, 'Team not found.'); return; }
    const mine = membershipOf(user._id, t.id);
    if (mine && mine.type !== 'invited') { fail(res, 'You are already a member of this team.'); return; }
    if (t.privacy === 'public' || mine) {
      if (mine) mine.type = 'member';
      else addMember(t.id, user._id, 'member');
      ok(res, `You joined ${t.name}.`, { type: 'JOINED' });
      return;
    }
    if (state().memberreqs.some((r) => r.type === 'request' && r.team === t.id && r.requestedBy === user._id)) {
      fail(res, 'Access already requested.');
      return;
    }
    for (const m of state().memberships.filter((x) => x.team === t.id && ['owner', 'admin'].includes(x.type))) {
      addRequest('request', user._id, m.user, t.id);
      push(m.user, 'INVITATION_STATUS', `${user.fullname} asks to join ${t.name}.`);
    }
    ok(res, 'Access requested.', { type: 'ACCESS_REQUESTED' });
  }));

  // Invite by e-mail; an existing user becomes an invited member.
  app.post('/invite-member', withUser((user, body, req, res) => {
    const t = team(body.teamID);
    const mine = t && membershipOf(user._id, t.id);
    if (!t || !mine || mine.type === 'invited') { fail(res, 'Team not found.'); return; }
    if (!isManager(user._id, t.id) && !t.usersCanInvite) { fail(res, 'You are not allowed to invite members.'); return; }
    const email = text(body.email);
    if (!email || !email.includes('@')) { fail(res, 'Invalid email.'); return; }
    const invitee = ctx.records.userByEmail(state(), email);
    if (invitee) {
      if (membershipOf(invitee._id, t.id)) { fail(res, 'Already a member of this team.'); return; }
      addMember(t.id, invitee._id, 'invited');
      push(invitee._id, 'INVITE_TEAM_MEMBER', `${user.fullname} invited you to ${t.name}.`);
    }
    ok(res, 'Invitation sent.');
  }));
}

module.exports = { name: 'teams', install };
