'use strict';
// Faults a test arms through /__test/faults: the next matching answers fail in a chosen way.
const { ControlError } = require('./errors');

const MATCH_KEYS = ['service', 'method', 'path', 'operationName', 'event'];
const FAULT_KEYS = ['match', 'status', 'headers', 'body', 'delayMs', 'drop', 'hang', 'times'];
const DROPS = ['close', 'reset', 'midBody'];

function validate(fault) {
  if (!fault || typeof fault !== 'object' || Array.isArray(fault)) throw new ControlError('body');
  for (const key of Object.keys(fault)) if (!FAULT_KEYS.includes(key)) throw new ControlError(key);
  const match = fault.match === undefined ? {} : fault.match;
  if (!match || typeof match !== 'object' || Array.isArray(match)) throw new ControlError('match');
  for (const key of Object.keys(match)) {
    if (!MATCH_KEYS.includes(key)) throw new ControlError(`match.${key}`);
    if (typeof match[key] !== 'string') throw new ControlError(`match.${key}`);
  }
  let path = null;
  if (match.path !== undefined) {
    try { path = new RegExp(match.path); } catch { throw new ControlError('match.path'); }
  }
  const wholeIn = (key, low, high) => {
    const value = fault[key];
    if (value !== undefined && !(Number.isInteger(value) && value >= low && value <= high)) throw new ControlError(key);
  };
  wholeIn('status', 100, 599);
  wholeIn('delayMs', 0, 600000);
  wholeIn('times', 1, 1000000);
  if (fault.drop !== undefined && !DROPS.includes(fault.drop)) throw new ControlError('drop');
  if (fault.hang !== undefined && typeof fault.hang !== 'boolean') throw new ControlError('hang');
  if (fault.headers !== undefined) {
    if (!fault.headers || typeof fault.headers !== 'object' || Array.isArray(fault.headers)) throw new ControlError('headers');
    for (const value of Object.values(fault.headers)) if (typeof value !== 'string') throw new ControlError('headers');
  }
  return { ...fault, match, path };
}

class Faults {
  constructor() { this.clear(); }

  clear() {
    this.list = [];
    this.nextId = 1;
  }

  add(body) {
    const fault = validate(body);
    fault.id = this.nextId++;
    fault.used = 0;
    this.list.push(fault);
    return this.describe(fault);
  }

  describe(fault) {
    const { path, ...shown } = fault;
    return shown;
  }

  all() { return this.list.map((fault) => this.describe(fault)); }

  // The first armed fault for this request or event, counted as used; null when none applies.
  // `request`: {service, method, path, normalisedPath, operationName, event}.
  take(request) {
    const index = this.list.findIndex((fault) => {
      const m = fault.match;
      return (!m.service || m.service === request.service)
        && (!m.method || (request.method !== undefined && m.method.toUpperCase() === request.method.toUpperCase()))
        && (!fault.path || (request.path !== undefined
          && (fault.path.test(request.path) || fault.path.test(request.normalisedPath || ''))))
        && (!m.operationName || m.operationName === request.operationName)
        && (!m.event || m.event === request.event);
    });
    if (index < 0) return null;
    const fault = this.list[index];
    fault.used += 1;
    if (fault.times !== undefined && fault.used >= fault.times) this.list.splice(index, 1);
    return this.describe(fault);
  }
}

module.exports = { Faults };
