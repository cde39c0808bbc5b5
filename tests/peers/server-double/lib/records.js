'use strict';
// The records the double answers with, built from its state: users, ranked member rows, team statistics.
const { ROLE, ENTERPRISE } = require('./fixtures');

function enterpriseById(state, id) {
  return (state.enterprises || []).find((e) => e._id === id) || (id === ENTERPRISE._id ? ENTERPRISE : null);
}

// A user as the client decodes it: every required key with its JSON type, `role` and `enterprise` as objects,
// never the password, the token or the double's own bookkeeping.
function publicUser(state, user) {
  const { password, jwt, enterprise, profileimage, timezoneKey, figures, ...rest } = user;
  const record = { ...rest, role: { ...ROLE } };
  if (enterprise) record.enterprise = { ...enterpriseById(state, enterprise) };
  if (profileimage) record.profileimage = profileimage;
  const teams = state.memberships.filter((m) => m.user === user._id && m.type !== 'invited').length;
  record.partsOfTeam = teams;
  return { ...record, ...figures };
}

function userById(state, id) { return state.users.find((u) => u._id === id) || null; }

function userByEmail(state, email) {
  const wanted = String(email || '').toLowerCase();
  return state.users.find((u) => u.email.toLowerCase() === wanted) || null;
}

// The user a product-server token (the sign-in jwt) belongs to, or null. Blocked users are returned too:
// callers decide what a blocked user may do.
function userByToken(state, token) {
  if (!token) return null;
  return state.users.find((u) => u.jwt && u.jwt === token) || null;
}

// The token of an `Authorization: Bearer <token>` header, or null.
function bearerToken(header) {
  const match = /^Bearer (.*)$/.exec(String(header || ''));
  return match ? match[1] : null;
}

function thumbnailUrl(url) {
  const slash = url.lastIndexOf('/');
  return `${url.slice(0, slash + 1)}thumbnail_${url.slice(slash + 1)}`;
}

function pendingFlags(state, membership) {
  const pending = (type) => state.memberreqs.some((r) => r.type === type && r.team === membership.team
    && r.requestedTo === membership.user);
  return { isAdminPendingRequest: pending('admin'), isOwnerPendingRequest: pending('owner') };
}

function rankOrder(a, b, field = 'weekPoints') {
  return b[field] - a[field] || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);
}

// An invitation not yet taken up is no membership in the team's figures: it is neither ranked nor counted.
function countsAsMember(membership) { return membership.type !== 'invited'; }

// The team's members ranked by week points (ties by membership id), as the REST pages and team statistics show them.
function rankedRows(state, teamId) {
  return state.memberships.filter((m) => m.team === teamId && countsAsMember(m)).sort((a, b) => rankOrder(a, b)).map((m, i) => {
    const user = userById(state, m.user) || { _id: m.user, fullname: '' };
    return { rank: i + 1, weekPoints: m.weekPoints, weekActiveTime: m.weekActiveTime, weekProductivity: m.weekProductivity,
      ...pendingFlags(state, m), type: m.type,
      user: { id: user._id, fullname: user.fullname, profileimage: user.profileimage ? { url: user.profileimage.url } : null } };
  });
}

// GetTeamStatsResponse data: fixed figures (overridable by a hook) and the team's member count; private teams
// list their ranked members, public ones carry their performance instead.
function teamStats(state, teamId) {
  const team = state.teams.find((t) => t.id === teamId);
  if (!team) return null;
  const base = state.teamStats[teamId] || {};
  const totalMembers = state.memberships.filter((m) => m.team === teamId && countsAsMember(m)).length;
  const stats = { teamID: teamId, totalMembers, ...base };
  if (team.privacy === 'private') {
    delete stats.teamPerformance;
    delete stats.yesterdayTopPerformer;
    if (!('members' in base)) stats.members = rankedRows(state, teamId);
  }
  return stats;
}

module.exports = { publicUser, userById, userByEmail, userByToken, bearerToken, thumbnailUrl, pendingFlags, rankOrder,
  rankedRows, teamStats, enterpriseById };
