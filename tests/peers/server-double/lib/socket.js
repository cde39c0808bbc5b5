'use strict';
// The Socket.IO channel (socket.io 2, Engine.IO 3) at /socket.io/ on the base listener: the handshake
// checks, rooms by e-mail, the uploads with their acknowledgements and answers on the channel, the team
// statistics and profile answers, and the socket hooks under /__test/socket/.
const socketIo = require('socket.io');

const CHANNEL = 'Velmora';
const DEFAULT_PING = { pingInterval: 25000, pingTimeout: 20000 };
const UPLOAD_EVENTS = ['DevicePoints', 'SaveWorkflowExecutionInfoEvent', 'MemberStats', 'GetTeamStatsRequest',
  'ViewChangedEvent'];

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const lower = (text) => String(text || '').toLowerCase();

function rawQueryOf(request) {
  const url = String((request && request.url) || '');
  const at = url.indexOf('?');
  return at < 0 ? '' : url.slice(at + 1);
}

// A device the double issued, by id.
function deviceById(state, id) {
  return (state.devices || []).find((d) => d && d.id === id) || null;
}

// Why a handshake is refused, or null when it is valid.
function refusal(ctx, query) {
  const state = ctx.state;
  const records = ctx.records;
  if (!query.deviceID || !deviceById(state, query.deviceID)) return 'Unknown device.';
  if (query.tokentype === 'user') {
    const user = records.userByToken(state, query.authorization);
    if (!user) return 'Invalid token.';
    if (user.blocked) return 'User is blocked.';
    if (lower(user.email) !== lower(query.email)) return 'E-mail does not match.';
    return null;
  }
  if (query.tokentype === 'device') {
    if (!ctx.deviceOfToken || !ctx.deviceOfToken(query.authorization)) return 'Invalid device token.';
    if (!records.userByEmail(state, query.email)) return 'Unknown e-mail.';
    return null;
  }
  return 'Unknown token type.';
}

function install(ctx) {
  const io = socketIo(ctx.servers.base, { path: '/socket.io/', serveClient: false, ...DEFAULT_PING });
  const clients = new Map(); // socket id → the client record the hooks show
  const live = new Map(); // socket id → socket
  let received = [];
  let receivedSeq = 0;
  let waiters = [];
  let policies = {};
  let nextAuth = null;
  let answerPings = true;

  function setPing({ pingInterval, pingTimeout }) {
    io.eio.pingInterval = pingInterval;
    io.eio.pingTimeout = pingTimeout;
  }

  function resetChannel() {
    for (const socket of live.values()) socket.disconnect(true);
    live.clear();
    clients.clear();
    received = [];
    receivedSeq = 0;
    for (const waiter of waiters) waiter.finish();
    waiters = [];
    policies = {};
    nextAuth = null;
    answerPings = true;
    setPing(DEFAULT_PING);
  }
  ctx.onReset(resetChannel);

  function notifyWaiters() {
    waiters = waiters.filter((waiter) => !waiter.check());
  }

  function policyFor(event) {
    return { ack: 'auto', autoReply: true, ...(policies[event] || {}) };
  }

  // Sends to connections that joined a room; answers how many got it.
  function deliver(targets, event, args) {
    let delivered = 0;
    for (const socket of targets) {
      const record = clients.get(socket.id);
      if (!record || record.rooms.length === 0) continue;
      socket.emit(event, ...args);
      delivered += 1;
    }
    return delivered;
  }

  function socketsInRoom(room) {
    return [...live.values()].filter((socket) => clients.get(socket.id).rooms.includes(room));
  }

  function fourKey(event, data) {
    return { status: 'ok', event, error: '', data };
  }

  function pushToRooms(emails, event, data) {
    const rooms = [...new Set(emails.map(lower))];
    const targets = new Set(rooms.flatMap(socketsInRoom));
    return deliver(targets, CHANNEL, [fourKey(event, data)]);
  }
  ctx.channel.push = (email, event, data) => pushToRooms([email], event, data);

  // ---- uploads ----

  function storeDevicePoints(record, points) {
    const state = ctx.state;
    const answers = [];
    for (const point of Array.isArray(points) ? points : []) {
      if (!isObject(point)) continue;
      let row = state.devicePoints.find((p) => p.user === record.userId && p.date === point.date);
      if (!row) {
        row = { _id: ctx.newId('devicePoint'), user: record.userId };
        state.devicePoints.push(row);
      }
      Object.assign(row, point, { _id: row._id, user: record.userId, uploads: (row.uploads || 0) + 1 });
      answers.push({ localId: point.localId, serverId: row._id });
    }
    return answers;
  }

  function storeExecutions(record, executions) {
    const state = ctx.state;
    const answers = [];
    for (const execution of Array.isArray(executions) ? executions : []) {
      if (!isObject(execution)) continue;
      let row = state.executions.find((e) => e.user === record.userId && e.device === execution.device
        && e.wfExecutionLocalDBID === execution.wfExecutionLocalDBID);
      if (!row) {
        row = { _id: ctx.newId('execution'), user: record.userId, tasks: [] };
        state.executions.push(row);
      }
      const { tasks, ...fields } = execution;
      Object.assign(row, fields, { _id: row._id, user: record.userId, uploads: (row.uploads || 0) + 1 });
      const answerTasks = [];
      for (const task of Array.isArray(tasks) ? tasks : []) {
        if (!isObject(task)) continue;
        let stored = row.tasks.find((t) => t.taskExecutionLocalDBID === task.taskExecutionLocalDBID);
        if (!stored) {
          stored = { _id: ctx.newId('task') };
          row.tasks.push(stored);
        }
        Object.assign(stored, task, { _id: stored._id, uploads: (stored.uploads || 0) + 1 });
        answerTasks.push({ taskExecutionLocalDBID: task.taskExecutionLocalDBID, _id: stored._id });
      }
      answers.push({ wfExecutionLocalDBID: execution.wfExecutionLocalDBID, _id: row._id, tasks: answerTasks });
    }
    return answers;
  }

  function storeMemberStats(stats) {
    const state = ctx.state;
    const ids = [];
    const failedIds = [];
    for (const stat of Array.isArray(stats) ? stats : []) {
      if (!isObject(stat)) continue;
      const member = state.memberships.find((m) => m.id === stat.memberID && m.team === stat.teamID
        && m.user === stat.userID);
      if (!member) {
        failedIds.push(stat.id);
        continue;
      }
      let row = state.memberStats.find((s) => s.date === stat.date && s.userID === stat.userID
        && s.teamID === stat.teamID && s.memberID === stat.memberID);
      if (!row) {
        row = {};
        state.memberStats.push(row);
      }
      Object.assign(row, stat, { uploads: (row.uploads || 0) + 1 });
      ids.push(stat.id);
    }
    return { ids, failedIds };
  }

  function lifeTimeOf(userId) {
    return ctx.state.lifeTime[userId] || {};
  }

  function answerAck(entry, ack, naturalPayload) {
    if (typeof ack !== 'function') return;
    const policy = policyFor(entry.event);
    const send = (payload) => {
      if (entry.socketId && !live.has(entry.socketId)) return;
      ack(payload);
      entry.ackSent = { payload, time: ctx.clock.iso() };
      notifyWaiters();
    };
    if (policy.ack === 'none') return;
    if (isObject(policy.ack) && policy.ack.delayMs !== undefined) {
      setTimeout(() => send(naturalPayload), policy.ack.delayMs);
    } else if (isObject(policy.ack) && 'payload' in policy.ack) {
      send(policy.ack.payload);
    } else {
      send(naturalPayload);
    }
  }

  function handleEvent(socket, record, event, args) {
    const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
    const envelope = args[0];
    const payload = isObject(envelope) ? envelope.data : undefined;
    const entry = {
      seq: ++receivedSeq, socketId: socket.id, event, envelope, payload, args,
      ackRequested: Boolean(ack), time: Date.now(), clock: ctx.clock.iso(),
    };
    received.push(entry);
    const fault = ctx.faults.take({ service: 'socket', event });
    if (fault) entry.fault = fault;
    const policy = policyFor(event);

    if (event === 'JoinRoom') {
      const email = isObject(payload) ? payload.email : undefined;
      if (lower(email) !== lower(record.email) || !email) {
        entry.refused = 'JoinRoom e-mail differs from the handshake';
      } else {
        socket.join(lower(email));
        record.rooms = [lower(email)];
        if (isObject(payload) && payload.deviceid) {
          socket.join(`device:${payload.deviceid}`);
          record.rooms.push(`device:${payload.deviceid}`);
        }
        record.joinedAt = record.joinedAt || ctx.clock.iso();
      }
    } else if (event === 'GetTeamStatsRequest' && isObject(payload)) {
      const member = ctx.state.memberships.find((m) => m.id === payload.member_id && m.team === payload.team_id
        && m.user === record.userId);
      if (member && policy.autoReply) {
        deliver([socket], CHANNEL, [fourKey('GetTeamStatsResponse', ctx.records.teamStats(ctx.state, payload.team_id))]);
      }
    } else if (event === 'ViewChangedEvent' && isObject(payload)) {
      if (payload.view === 'profile' && policy.autoReply) {
        deliver([socket], CHANNEL, [fourKey('ViewChangedEvent', { data: { lifeTime: lifeTimeOf(record.userId) } })]);
      }
    } else if (event === 'DevicePoints' && isObject(payload)) {
      const devicePoints = storeDevicePoints(record, payload.DevicePoints);
      answerAck(entry, ack, { received: devicePoints.length });
      if (policy.autoReply) {
        deliver([socket], CHANNEL, [fourKey('DevicePointsResponseEvent',
          { devicePoints, lifeTime: lifeTimeOf(record.userId) })]);
      }
    } else if (event === 'SaveWorkflowExecutionInfoEvent' && isObject(payload)) {
      const answers = storeExecutions(record, payload.data);
      answerAck(entry, ack, { received: answers.length });
      if (policy.autoReply) deliver([socket], CHANNEL, [fourKey('SaveWorkflowExecutionInfoResponseEvent', answers)]);
    } else if (event === 'MemberStats' && isObject(payload)) {
      answerAck(entry, ack, storeMemberStats(payload.member_stats));
    }
    notifyWaiters();
  }

  io.on('connection', (socket) => {
    const query = socket.handshake.query || {};
    const record = {
      id: socket.id, query: { ...query }, rawQuery: rawQueryOf(socket.request),
      transport: socket.conn.transport && socket.conn.transport.name, rooms: [], joinedAt: null,
      connectedAt: ctx.clock.iso(), disconnectedAt: null, disconnectReason: null, pings: 0,
      userId: null, email: query.email, deviceId: query.deviceID, authorized: null,
    };
    clients.set(socket.id, record);
    live.set(socket.id, socket);

    socket.conn.on('packet', (packet) => {
      if (packet.type === 'ping') {
        record.pings += 1;
        notifyWaiters();
      }
    });
    const sendPacket = socket.conn.sendPacket.bind(socket.conn);
    socket.conn.sendPacket = (type, ...rest) => {
      if (type === 'pong' && !answerPings) return;
      sendPacket(type, ...rest);
    };

    socket.on('disconnect', (reason) => {
      record.disconnectedAt = ctx.clock.iso();
      record.disconnectReason = reason;
      live.delete(socket.id);
      notifyWaiters();
    });
    socket.use((packet, next) => {
      handleEvent(socket, record, packet[0], packet.slice(1));
      next();
    });

    let reason = refusal(ctx, query);
    if (reason && !ctx.strict.socketHandshake) {
      record.refusedCheck = reason;
      reason = null;
    }
    const forced = nextAuth && nextAuth.next;
    if (nextAuth && --nextAuth.remaining <= 0) nextAuth = null;
    if (forced === 'silent') {
      record.authorized = 'silent';
      return;
    }
    if (forced === 'unauthorized') reason = reason || 'Refused by the test.';
    if (forced === 'authorized') reason = null;
    const user = query.tokentype === 'user' ? ctx.records.userByToken(ctx.state, query.authorization)
      : ctx.records.userByEmail(ctx.state, query.email);
    record.userId = user ? user._id : null;
    if (reason) {
      record.authorized = false;
      record.refusal = reason;
      record.refusedAt = ctx.clock.iso();
      socket.emit('unauthorized', { message: reason });
      setTimeout(() => socket.disconnect(true), 100);
    } else {
      record.authorized = true;
      socket.emit('authorized');
    }
    notifyWaiters();
  });

  // ---- hooks ----

  const publicClient = (record) => {
    const { userId, email, deviceId, ...rest } = record;
    return { ...rest, userId };
  };

  ctx.controlRoute('GET', '/socket/clients', () => ({ clients: [...clients.values()].map(publicClient) }));

  ctx.controlRoute('GET', '/socket/received', (_, req) => {
    const event = req.query.event || '';
    const since = Number(req.query.since || 0);
    const count = Number(req.query.count || 0);
    const waitMs = Math.min(Number(req.query.waitMs || 0), 60000);
    const matching = () => received.filter((e) => e.seq > since && (!event || e.event === event))
      .map(({ args, ...rest }) => rest);
    if (count <= 0 || matching().length >= count || waitMs <= 0) return { received: matching() };
    return new Promise((resolve) => {
      const waiter = {
        check: () => {
          if (matching().length < count) return false;
          waiter.finish();
          return true;
        },
        finish: () => { clearTimeout(waiter.timer); resolve({ received: matching() }); },
      };
      waiter.timer = setTimeout(() => { waiters = waiters.filter((w) => w !== waiter); resolve({ received: matching() }); },
        waitMs);
      waiters.push(waiter);
    });
  });

  ctx.controlRoute('POST', '/socket/emit', (body) => {
    const { to = 'all', event, data = {}, envelope = 'four-key', args } = body;
    if (typeof event !== 'string' || !event) throw new ctx.ControlError('event');
    if (envelope !== 'four-key' && envelope !== 'raw') throw new ctx.ControlError('envelope');
    if (args !== undefined && !Array.isArray(args)) throw new ctx.ControlError('args');
    let targets;
    if (to === 'all') targets = [...live.values()];
    else if (live.has(to)) targets = [live.get(to)];
    else if (typeof to === 'string') targets = socketsInRoom(lower(to));
    else throw new ctx.ControlError('to');
    const delivered = envelope === 'raw'
      ? deliver(targets, event, args !== undefined ? args : [data])
      : deliver(targets, CHANNEL, [fourKey(event, data)]);
    return { delivered };
  });

  ctx.controlRoute('POST', '/socket/policy', (body) => {
    const { event, ack, autoReply } = body;
    if (!UPLOAD_EVENTS.includes(event)) throw new ctx.ControlError('event');
    const ackValid = ack === undefined || ack === 'auto' || ack === 'none'
      || (isObject(ack) && (typeof ack.delayMs === 'number' || 'payload' in ack));
    if (!ackValid) throw new ctx.ControlError('ack');
    if (autoReply !== undefined && typeof autoReply !== 'boolean') throw new ctx.ControlError('autoReply');
    policies[event] = { ...(policies[event] || {}), ...(ack !== undefined ? { ack } : {}),
      ...(autoReply !== undefined ? { autoReply } : {}) };
    return { policy: policyFor(event) };
  });

  // The next `times` handshakes (default 1) are refused, authorized whatever they carry, or left silent:
  // connected, never told "authorized" or "unauthorized".
  ctx.controlRoute('POST', '/socket/auth', (body) => {
    if (!['unauthorized', 'authorized', 'silent'].includes(body.next)) throw new ctx.ControlError('next');
    const { times = 1 } = body;
    if (!(Number.isInteger(times) && times >= 1)) throw new ctx.ControlError('times');
    nextAuth = { next: body.next, remaining: times };
    return { ok: true };
  });

  ctx.controlRoute('POST', '/socket/disconnect', (body) => {
    const socket = live.get(body.socketId);
    if (!socket) throw new ctx.ControlError('socketId');
    socket.disconnect(true);
    return { ok: true };
  });

  ctx.controlRoute('POST', '/socket/ping', (body) => {
    const { pingInterval, pingTimeout, answer } = body;
    for (const [field, value] of [['pingInterval', pingInterval], ['pingTimeout', pingTimeout]]) {
      if (value !== undefined && !(Number.isInteger(value) && value > 0)) throw new ctx.ControlError(field);
    }
    if (answer !== undefined && typeof answer !== 'boolean') throw new ctx.ControlError('answer');
    setPing({ pingInterval: pingInterval || io.eio.pingInterval, pingTimeout: pingTimeout || io.eio.pingTimeout });
    if (answer !== undefined) answerPings = answer;
    return { pingInterval: io.eio.pingInterval, pingTimeout: io.eio.pingTimeout, answer: answerPings };
  });
}

module.exports = { name: 'socket', install };
