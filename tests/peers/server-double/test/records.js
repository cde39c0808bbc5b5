'use strict';
// A small checker of the record rules the client decodes by: required keys with their JSON types, whole numbers.
const assert = require('assert');

const isType = (value, type) => {
  switch (type) {
    case 'string': return typeof value === 'string';
    case 'bool': return typeof value === 'boolean';
    case 'int': return Number.isInteger(value);
    case 'number': return typeof value === 'number' && Number.isFinite(value);
    case 'object': return value !== null && typeof value === 'object' && !Array.isArray(value);
    case 'array': return Array.isArray(value);
    default: throw new Error(`unknown type ${type}`);
  }
};

// `required` and `optional` map key → type; an optional key may be missing or null.
function checkRecord(record, required, optional = {}, where = 'record') {
  assert.ok(isType(record, 'object'), `${where} is an object`);
  for (const [key, type] of Object.entries(required)) {
    assert.ok(isType(record[key], type), `${where}.${key} is a ${type} (got ${JSON.stringify(record[key])})`);
  }
  for (const [key, type] of Object.entries(optional)) {
    if (record[key] !== undefined && record[key] !== null) {
      assert.ok(isType(record[key], type), `${where}.${key} is a ${type} (got ${JSON.stringify(record[key])})`);
    }
  }
}

const FILE = {
  required: { _id: 'string', name: 'string', hash: 'string', ext: 'string', mime: 'string', url: 'string', provider: 'string',
    createdAt: 'string', updatedAt: 'string', id: 'string', size: 'number', width: 'int', height: 'int', __v: 'int', related: 'array' },
  optional: { alternativeText: 'string', caption: 'string', formats: 'object' },
};

function checkUser(user, where = 'user') {
  checkRecord(user, { _id: 'string', id: 'string', confirmed: 'bool', blocked: 'bool', email: 'string', username: 'string',
    provider: 'string', createdAt: 'string', updatedAt: 'string', __v: 'int', role: 'object' },
  { fullname: 'string', velmoraauthtype: 'string', subscription: 'string', newemailforchange: 'string', sendoffers: 'bool',
    subscriptionActive: 'bool', partsOfTeam: 'int', profileimage: 'object', enterprise: 'object' }, where);
  assert.strictEqual(user.password, undefined, `${where} carries no password`);
  checkRecord(user.role, { _id: 'string', name: 'string', description: 'string', type: 'string', createdAt: 'string',
    updatedAt: 'string', __v: 'int', id: 'string' }, {}, `${where}.role`);
  if (user.profileimage) {
    checkRecord(user.profileimage, FILE.required, FILE.optional, `${where}.profileimage`);
    const thumbnail = user.profileimage.formats && user.profileimage.formats.thumbnail;
    if (thumbnail) {
      checkRecord(thumbnail, { hash: 'string', ext: 'string', mime: 'string', url: 'string', width: 'int', height: 'int',
        size: 'number' }, { path: 'string' }, `${where}.profileimage.formats.thumbnail`);
    }
  }
  if (user.enterprise) {
    checkRecord(user.enterprise, {}, { _id: 'string', companyName: 'string', country: 'string', id: 'string', __v: 'int',
      companyLogo: 'object' }, `${where}.enterprise`);
  }
}

const TIMESTAMP = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;

module.exports = { checkRecord, checkUser, TIMESTAMP };
