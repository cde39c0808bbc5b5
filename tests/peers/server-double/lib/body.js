'use strict';
// What the journal keeps of a request or answer body, and the parsers the routes use on the captured bytes.
const crypto = require('crypto');

const KEEP_WHOLE = 1024 * 1024;    // bodies up to 1 MiB are journaled whole
const KEEP_PREFIX = 64 * 1024;     // of a larger one, its first 64 KiB

function sha256(buf) { return crypto.createHash('sha256').update(buf).digest('hex'); }

function mediaType(contentType) { return String(contentType || '').split(';')[0].trim().toLowerCase(); }

function headerParameter(contentType, name) {
  const match = new RegExp(`;\\s*${name}=("([^"]*)"|[^;\\s]*)`, 'i').exec(String(contentType || ''));
  return match ? (match[2] !== undefined ? match[2] : match[1]) : null;
}

// Splits a multipart/form-data body into its parts; tolerant of a missing CRLF after the closing boundary.
function splitMultipart(buf, boundary) {
  if (!boundary) return [];
  const opening = Buffer.from(`--${boundary}`);
  const separator = Buffer.from(`\r\n--${boundary}`);
  const parts = [];
  let pos = buf.indexOf(opening);
  if (pos < 0) return parts;
  pos += opening.length;
  while (pos < buf.length) {
    if (buf[pos] === 0x2d && buf[pos + 1] === 0x2d) break; // "--": the closing boundary
    if (buf[pos] === 0x0d && buf[pos + 1] === 0x0a) pos += 2;
    const end = buf.indexOf(separator, pos);
    if (end < 0) break;
    const raw = buf.subarray(pos, end);
    const headerEnd = raw.indexOf('\r\n\r\n');
    const head = headerEnd < 0 ? raw.toString('latin1') : raw.subarray(0, headerEnd).toString('latin1');
    const content = headerEnd < 0 ? Buffer.alloc(0) : raw.subarray(headerEnd + 4);
    const headers = {};
    for (const line of head.split('\r\n')) {
      const colon = line.indexOf(':');
      if (colon > 0) headers[line.slice(0, colon).trim().toLowerCase()] = line.slice(colon + 1).trim();
    }
    const disposition = headers['content-disposition'] || '';
    parts.push({
      name: headerParameter(disposition, 'name'),
      filename: headerParameter(disposition, 'filename'),
      contentType: headers['content-type'] || null,
      content,
    });
    pos = end + separator.length;
  }
  return parts;
}

function parseForm(text) {
  const form = {};
  for (const [key, value] of new URLSearchParams(text)) form[key] = value;
  return form;
}

// The journal's view of a body: size and hash always, the bytes (or their first 64 KiB), and what they parse to.
function describeBody(buf, contentType) {
  const body = { size: buf.length, sha256: sha256(buf) };
  if (buf.length > KEEP_WHOLE) {
    body.base64 = buf.subarray(0, KEEP_PREFIX).toString('base64');
    body.truncated = true;
    return body;
  }
  body.base64 = buf.toString('base64');
  if (buf.length === 0) return body;
  const type = mediaType(contentType);
  if (type.endsWith('/json') || type.endsWith('+json')) {
    try { body.json = JSON.parse(buf.toString('utf8')); } catch { /* kept as bytes only */ }
  } else if (type === 'application/x-www-form-urlencoded') {
    body.form = parseForm(buf.toString('utf8'));
  } else if (type === 'multipart/form-data') {
    body.parts = splitMultipart(buf, headerParameter(contentType, 'boundary')).map((part) => {
      const entry = { name: part.name, size: part.content.length, sha256: sha256(part.content) };
      if (part.filename !== null) entry.filename = part.filename;
      if (part.contentType) entry.contentType = part.contentType;
      if (part.filename === null) entry.text = part.content.toString('utf8');
      return entry;
    });
  }
  return body;
}

module.exports = { describeBody, splitMultipart, parseForm, mediaType, headerParameter, sha256 };
