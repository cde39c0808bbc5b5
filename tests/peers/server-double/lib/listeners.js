'use strict';
// The double's HTTP listeners: one express app and server per service, all on 127.0.0.1 with an ephemeral port.
const http = require('http');
const express = require('express');
const { httpFront } = require('./http-front');

const NAMES = ['base', 'echo', 'geo', 'probe', 'collect', 'liWww', 'liApi', 'admin', 'control'];
const KEEP_ALIVE_MS = 60000; // the client reuses connections; Node's 5 s default races it

function makeApp() {
  const app = express();
  app.disable('x-powered-by');
  app.disable('etag');
  return app;
}

class Listeners {
  constructor(ctx) {
    this.ctx = ctx;
    this.apps = {};
    this.servers = {};
    this.ports = {};
    this.sockets = {};
    for (const name of NAMES) {
      const app = makeApp();
      if (name !== 'control') app.use(httpFront(ctx, name));
      const server = http.createServer(app);
      server.keepAliveTimeout = KEEP_ALIVE_MS;
      server.headersTimeout = KEEP_ALIVE_MS + 1000;
      this.sockets[name] = new Set();
      server.on('connection', (socket) => {
        this.sockets[name].add(socket);
        socket.on('close', () => this.sockets[name].delete(socket));
      });
      if (name !== 'control') server.on('clientError', (err, socket) => this.refuse(name, err, socket));
      this.apps[name] = app;
      this.servers[name] = server;
    }
  }

  // Replaces Node's default answer to a request its parser refused: journal it, answer 400, close.
  refuse(name, err, socket) {
    if (String(err.code || '').startsWith('HPE_')) {
      const head = err.rawPacket ? Buffer.from(err.rawPacket).subarray(0, 256).toString('latin1') : '';
      this.ctx.journal.refused(name, err.code, head);
      if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
      else socket.destroy();
      return;
    }
    socket.destroy();
  }

  // Each listener on a free port below the system's ephemeral range (32768 and up on Linux): a listener a
  // test closes is opened again on its port, which an outgoing connection of a test beside it could have
  // taken meanwhile if it were an ephemeral one.
  async listenAll() {
    await Promise.all(NAMES.map((name) => this.listenOnAFreePort(name)));
  }

  async listenOnAFreePort(name) {
    for (let attempt = 0; attempt < 200; attempt += 1) {
      const port = 20000 + Math.floor(Math.random() * 12000);
      try {
        await this.listen(name, port);
        return;
      } catch (err) {
        if (err.code !== 'EADDRINUSE' && err.code !== 'EACCES') throw err;
      }
    }
    await this.listen(name, 0);
  }

  listen(name, port) {
    const server = this.servers[name];
    return new Promise((resolve, reject) => {
      server.once('error', reject);
      server.listen(port, '127.0.0.1', () => {
        server.off('error', reject);
        this.ports[name] = server.address().port;
        resolve();
      });
    });
  }

  url(name) { return `http://127.0.0.1:${this.ports[name]}`; }

  isUp(name) { return this.servers[name].listening; }

  // Closes a listener (new connections refused, open ones dropped) or opens it again on the same port.
  async setUp(name, up) {
    const server = this.servers[name];
    if (up && !server.listening) await this.listen(name, this.ports[name]);
    if (!up && server.listening) {
      const closed = new Promise((resolve) => server.close(() => resolve()));
      for (const socket of this.sockets[name]) socket.destroy();
      await closed;
    }
  }

  // Opens again every listener a test closed, on its old port.
  async reopenAll() {
    await Promise.all(NAMES.filter((name) => !this.isUp(name)).map((name) => this.setUp(name, true)));
  }

  closeAll() {
    for (const name of NAMES) {
      this.servers[name].close();
      for (const socket of this.sockets[name]) socket.destroy();
    }
  }
}

module.exports = { Listeners, NAMES, makeApp };
