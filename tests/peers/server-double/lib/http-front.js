'use strict';
// The first middleware of every product listener: it journals the request as it arrived (raw method, path,
// header pairs, body bytes), applies the strict path rule and armed faults, and parses JSON bodies.
const { describeBody, mediaType, sha256 } = require('./body');
const { errorJson } = require('./errors');
const { bearerToken, userByToken } = require('./records');

const BODY_LIMIT = 10 * 1024 * 1024;

function normalisePath(path) { return path.replace(/\/{2,}/g, '/'); }

function headerPairs(rawHeaders) {
  const pairs = [];
  for (let i = 0; i + 1 < rawHeaders.length; i += 2) pairs.push([rawHeaders[i], rawHeaders[i + 1]]);
  return pairs;
}

function parseQuery(text) {
  const query = {};
  for (const [key, value] of new URLSearchParams(text)) query[key] = value;
  return query;
}

// What the journal keeps of an answer: JSON parsed, text as text, anything else by size and hash.
function describeAnswer(res, chunks) {
  const buf = Buffer.concat(chunks);
  const type = mediaType(res.getHeader('content-type'));
  if (type.endsWith('json')) {
    try { return JSON.parse(buf.toString('utf8')); } catch { return buf.toString('utf8'); }
  }
  if (!type || type.startsWith('text/') || type.endsWith('javascript')) return buf.toString('utf8');
  return buf.length === 0 ? '' : { size: buf.length, sha256: sha256(buf) };
}

function recordAnswer(ctx, entry, res) {
  const chunks = [];
  let kept = 0;
  const keep = (chunk, encoding) => {
    if (chunk === undefined || chunk === null || typeof chunk === 'function' || kept > BODY_LIMIT) return;
    const buf = Buffer.isBuffer(chunk) ? chunk : Buffer.from(chunk, typeof encoding === 'string' ? encoding : 'utf8');
    kept += buf.length;
    chunks.push(buf);
  };
  const write = res.write.bind(res);
  const end = res.end.bind(res);
  res.write = (chunk, encoding, cb) => { keep(chunk, encoding); return write(chunk, encoding, cb); };
  res.end = (chunk, encoding, cb) => {
    keep(chunk, encoding);
    if (!entry.answer) {
      entry.answer = { status: res.statusCode, body: describeAnswer(res, chunks) };
      delete entry.pending;
      ctx.journal.notify();
    }
    return end(chunk, encoding, cb);
  };
  res.on('close', () => {
    if (entry.pending) {
      delete entry.pending;
      entry.closedWithoutAnswer = true;
      ctx.journal.notify();
    }
  });
}

// The journal's service name for a request on listener `name`.
function serviceOf(name, path) {
  return name === 'base' && /^\/+graphql\/*$/.test(path) ? 'graphql' : name;
}

function httpFront(ctx, name) {
  return (req, res, next) => {
    const rawUrl = req.url;
    const queryAt = rawUrl.indexOf('?');
    const path = queryAt < 0 ? rawUrl : rawUrl.slice(0, queryAt);
    const queryText = queryAt < 0 ? '' : rawUrl.slice(queryAt + 1);
    const service = serviceOf(name, path);
    const token = bearerToken(req.headers.authorization);
    const tokenUser = userByToken(ctx.state, token);
    const entry = ctx.journal.open(service, {
      method: req.method, path, normalisedPath: normalisePath(path), query: parseQuery(queryText),
      rawHeaders: headerPairs(req.rawHeaders),
      xff: req.headers['x-forwarded-for'] !== undefined ? req.headers['x-forwarded-for'] : null,
      user: tokenUser ? tokenUser._id : null, pending: true,
    });
    req.entry = entry;
    req.service = service;
    recordAnswer(ctx, entry, res);
    ctx.openRequests.add(res);
    res.on('close', () => ctx.openRequests.delete(res));

    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size <= BODY_LIMIT + 1) chunks.push(chunk);
    });
    req.on('error', () => { /* the client went away; 'close' ends the entry */ });
    req.on('end', () => {
      const raw = Buffer.concat(chunks);
      entry.body = describeBody(raw, req.headers['content-type']);
      if (size > BODY_LIMIT) {
        entry.body.size = size;
        res.status(413).json(errorJson(413, 'Request body is too large.'));
        return;
      }
      req.rawBody = raw;
      if (entry.normalisedPath !== path) {
        if (ctx.strict.paths) {
          res.status(404).json(errorJson(404, 'Not Found'));
          return;
        }
        req.url = entry.normalisedPath + (queryAt < 0 ? '' : rawUrl.slice(queryAt));
      }
      const isJson = mediaType(req.headers['content-type']).endsWith('/json');
      if (isJson && raw.length > 0) {
        try {
          req.body = entry.body.json !== undefined ? entry.body.json : JSON.parse(raw.toString('utf8'));
        } catch {
          res.status(400).json(errorJson(400, 'Invalid JSON body.'));
          return;
        }
      }
      const operationName = service === 'graphql' && req.body && typeof req.body.operationName === 'string'
        ? req.body.operationName : undefined;
      const fault = ctx.faults.take({ service, method: req.method, path, normalisedPath: entry.normalisedPath, operationName });
      if (fault) {
        entry.fault = fault;
        applyFault(ctx, fault, req, res, next, entry);
        return;
      }
      next();
    });
  };
}

function applyFault(ctx, fault, req, res, next, entry) {
  const act = () => {
    const socket = req.socket;
    if (fault.hang) {
      delete entry.pending;
      ctx.journal.notify();
      return; // never answered; a reset closes it
    }
    if (fault.drop === 'close' || fault.drop === 'reset') {
      delete entry.pending;
      entry.closedWithoutAnswer = true;
      ctx.journal.notify();
      if (fault.drop === 'reset' && typeof socket.resetAndDestroy === 'function') socket.resetAndDestroy();
      else socket.destroy();
      return;
    }
    const hasAnswer = fault.status !== undefined || fault.body !== undefined || fault.drop === 'midBody';
    if (!hasAnswer) {
      next(); // a delay only: answered normally, later
      return;
    }
    const text = fault.body === undefined ? JSON.stringify(errorJson(500, 'Fault injected.'))
      : typeof fault.body === 'string' ? fault.body : JSON.stringify(fault.body);
    const headers = { 'Content-Type': typeof fault.body === 'string' ? 'text/plain; charset=utf-8' : 'application/json; charset=utf-8',
      ...(fault.headers || {}) };
    res.status(fault.status || 200);
    for (const [key, value] of Object.entries(headers)) res.setHeader(key, value);
    if (fault.drop === 'midBody') {
      const bytes = Buffer.from(text);
      res.setHeader('Content-Length', String(bytes.length));
      entry.answer = { status: res.statusCode, body: bytes.subarray(0, Math.floor(bytes.length / 2)).toString('utf8'), cut: true };
      delete entry.pending;
      ctx.journal.notify();
      res.write(bytes.subarray(0, Math.floor(bytes.length / 2)), () => socket.destroy());
      return;
    }
    res.end(text);
  };
  if (fault.delayMs) setTimeout(act, fault.delayMs);
  else act();
}

module.exports = { httpFront, normalisePath, headerPairs, serviceOf };
