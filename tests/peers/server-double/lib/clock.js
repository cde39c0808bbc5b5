'use strict';
// The double's clock: real time plus an offset, or a pinned instant. Every time the double hands out
// (device-token dates, order times, the current week of best times) comes from here.

function isoTime(ms) {
  return new Date(ms).toISOString(); // yyyy-MM-ddTHH:mm:ss.SSSZ with a literal Z
}

class Clock {
  constructor() { this.reset(); }

  reset() {
    this.offsetMs = 0;
    this.pinnedMs = null;
  }

  nowMs() { return this.pinnedMs !== null ? this.pinnedMs : Date.now() + this.offsetMs; }
  seconds() { return this.nowMs() / 1000; }
  iso() { return isoTime(this.nowMs()); }

  // {offsetSeconds} moves real time; {now} (ISO text or seconds) pins the clock.
  set({ offsetSeconds, now }) {
    if (now !== undefined) {
      this.pinnedMs = typeof now === 'number' ? now * 1000 : Date.parse(now);
    } else {
      this.pinnedMs = null;
      this.offsetMs = offsetSeconds * 1000;
    }
  }

  describe() { return { now: this.iso(), offsetSeconds: this.offsetMs / 1000, pinned: this.pinnedMs !== null }; }
}

module.exports = { Clock, isoTime };
