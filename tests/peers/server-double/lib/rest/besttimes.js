'use strict';
// Best times, as slots on Monday–Friday of the double's current week.
const { requireUser } = require('./session');

const DAY_MS = 24 * 3600 * 1000;

// yyyy-MM-dd of Monday + `weekday` (0–4) of the week the double's clock is in (UTC).
function dayOfCurrentWeek(ctx, weekday) {
  const now = new Date(ctx.clock.nowMs());
  const sinceMonday = (now.getUTCDay() + 6) % 7;
  const monday = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate()) - sinceMonday * DAY_MS;
  return new Date(monday + weekday * DAY_MS).toISOString().slice(0, 10);
}

function slots(ctx, spec) {
  return spec.map(([weekday, startHour, endHour, earnPoints]) => ({ date: dayOfCurrentWeek(ctx, weekday), startHour, endHour,
    earnPoints }));
}

function bestTimes(ctx, type) {
  return { success: true, message: '', type, data: {
    individual: slots(ctx, [[0, 9, 11, 40], [2, 14, 16, 35], [4, 10, 12, 30]]),
    meeting: slots(ctx, [[1, 10, 11, 20], [2, 9, 11, 25], [3, 15, 16, 20]]),
    available: slots(ctx, [[0, 13, 15, 10], [3, 9, 10, 15], [4, 14, 17, 10]]),
  } };
}

function install(ctx) {
  const app = ctx.apps.base;
  app.post('/best-time', (req, res) => {
    const user = requireUser(ctx, req, res);
    if (!user) return;
    const userId = (req.body || {}).userId;
    if (userId !== user._id) { res.json({ success: false, message: 'User not found.' }); return; }
    res.json(bestTimes(ctx, 'individual'));
  });
  app.post('/best-time-team', (req, res) => {
    const user = requireUser(ctx, req, res);
    if (!user) return;
    const teamId = (req.body || {}).teamId;
    if (!ctx.state.teams.some((t) => t.id === teamId)) { res.json({ success: false, message: 'Team not found.' }); return; }
    res.json(bestTimes(ctx, 'team'));
  });
}

module.exports = { name: 'best-times', install, dayOfCurrentWeek };
