'use strict';
// Everything that reached the double, in arrival order, as it arrived. Tests read it through /__test/requests.

function compile(pattern, field) {
  try { return new RegExp(pattern); } catch {
    const { ControlError } = require('./errors');
    throw new ControlError(field, `Invalid field: ${field} (not a regular expression)`);
  }
}

class Journal {
  constructor(clock) {
    this.clock = clock;
    this.entries = [];
    this.waiters = new Set();
    this.seq = 0;
  }

  clear() {
    this.entries = [];
    this.seq = 0;
    this.notify();
  }

  // Starts an entry; the caller fills in the rest (answer, parsed forms) as it learns them.
  open(service, fields = {}) {
    this.seq += 1;
    const entry = { seq: this.seq, time: new Date().toISOString(), clock: this.clock.iso(), service, ...fields };
    this.entries.push(entry);
    this.notify();
    return entry;
  }

  // A request the HTTP parser refused before any route saw it.
  refused(service, code, head) {
    this.seq += 1;
    const entry = { seq: this.seq, time: new Date().toISOString(), service, refused: { code, head } };
    this.entries.push(entry);
    this.notify();
    return entry;
  }

  // Tells waiting queries that an entry appeared or changed.
  notify() {
    for (const waiter of this.waiters) waiter();
  }

  static filter(query) {
    const path = query.path ? compile(query.path, 'path') : null;
    const since = query.since !== undefined && query.since !== '' ? Number(query.since) : 0;
    if (Number.isNaN(since)) {
      const { ControlError } = require('./errors');
      throw new ControlError('since');
    }
    return (entry) => (!query.service || entry.service === query.service)
      && (!query.method || entry.method === query.method)
      && (!path || (entry.path !== undefined && (path.test(entry.path) || path.test(entry.normalisedPath))))
      && (!query.operationName || (entry.graphql && entry.graphql.operationName === query.operationName))
      && entry.seq > since;
  }

  find(query) { return this.entries.filter(Journal.filter(query)); }

  // Answers once `count` entries match and none of them is still being answered (`pending`), or after `waitMs`
  // with what there is.
  async wait(query, count, waitMs) {
    const matches = Journal.filter(query);
    const ready = () => {
      const found = this.entries.filter(matches);
      return found.length >= count && found.every((e) => !e.pending) ? found : null;
    };
    const now = ready();
    if (now || !(waitMs > 0)) return now || this.entries.filter(matches);
    return new Promise((resolve) => {
      const done = () => { clearTimeout(timer); this.waiters.delete(check); resolve(this.entries.filter(matches)); };
      const check = () => { if (ready()) done(); };
      const timer = setTimeout(done, waitMs);
      this.waiters.add(check);
    });
  }
}

module.exports = { Journal };
