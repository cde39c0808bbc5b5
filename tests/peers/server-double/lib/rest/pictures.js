'use strict';
// Stores an uploaded picture in memory with its `thumbnail_` twin and describes it as an upload-file record.
const { pngSize } = require('../png');

function storePicture(ctx, file) {
  const n = ctx.nextNumber('upload');
  const name = `picture_${String(n).padStart(4, '0')}`;
  const ext = /\.[A-Za-z0-9]{1,5}$/.exec(file.originalname || '');
  const extension = (ext ? ext[0] : '.png').toLowerCase();
  const mime = file.mimetype || 'application/octet-stream';
  ctx.state.uploads.set(`${name}${extension}`, { mime, data: file.buffer });
  ctx.state.uploads.set(`thumbnail_${name}${extension}`, { mime, data: file.buffer });
  const size = pngSize(file.buffer) || { width: 0, height: 0 };
  const base = ctx.url('base');
  const now = ctx.clock.iso();
  const kb = Math.round(file.buffer.length / 10) / 100;
  return { _id: `upload-${name}`, id: `upload-${name}`, name: file.originalname || `${name}${extension}`, hash: name,
    ext: extension, mime, url: `${base}/uploads/${name}${extension}`, provider: 'local', createdAt: now, updatedAt: now,
    size: kb, width: size.width, height: size.height, __v: 0, related: [], alternativeText: '', caption: '',
    formats: { thumbnail: { hash: `thumbnail_${name}`, ext: extension, mime, url: `${base}/uploads/thumbnail_${name}${extension}`,
      width: Math.min(size.width, 156), height: Math.min(size.height, 156), size: kb } } };
}

module.exports = { storePicture };
