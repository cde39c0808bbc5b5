'use strict';
// Reads a multipart/form-data request with multer (files in memory) from the bytes the front captured.
const { Readable } = require('stream');
const multer = require('multer');

const parser = multer({ storage: multer.memoryStorage(), limits: { fileSize: 10 * 1024 * 1024 } }).any();

// Resolves {fields, files} or null when the body is not a readable multipart body.
function readMultipart(req) {
  return new Promise((resolve) => {
    const replay = Readable.from([req.rawBody || Buffer.alloc(0)]);
    replay.headers = { ...req.headers, 'content-length': String((req.rawBody || Buffer.alloc(0)).length) };
    delete replay.headers['transfer-encoding'];
    replay.method = req.method;
    parser(replay, {}, (err) => {
      if (err || !/^multipart\/form-data/i.test(String(req.headers['content-type'] || ''))) { resolve(null); return; }
      resolve({ fields: replay.body || {}, files: replay.files || [] });
    });
  });
}

// The JSON of the `data` part (a string field), or null.
function dataPart(form) {
  if (!form || typeof form.fields.data !== 'string') return null;
  try {
    const data = JSON.parse(form.fields.data);
    return data && typeof data === 'object' && !Array.isArray(data) ? data : null;
  } catch { return null; }
}

module.exports = { readMultipart, dataPart };
