#!/usr/bin/env node
'use strict';
// The product-server double: plays the product server and its side services on 127.0.0.1 for the tests.
// Usage: node double.js [--ready-file PATH] [--exit-with-stdin] [--consent-page] [--banner]
// Prints one ready line (JSON with every listener's URL) once all listeners are up. See README.md.
const fs = require('fs');
const path = require('path');
const { createContext } = require('./lib/context');
const modules = require('./lib/modules');
const { NAMES } = require('./lib/listeners');
const { errorJson } = require('./lib/errors');

function parseArguments(argv) {
  const options = { readyFile: null, exitWithStdin: false, consentPage: false, banner: false };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '--ready-file' && i + 1 < argv.length) options.readyFile = argv[++i];
    else if (arg === '--exit-with-stdin') options.exitWithStdin = true;
    else if (arg === '--consent-page') options.consentPage = true;
    else if (arg === '--banner') options.banner = true;
    else {
      process.stderr.write(`double: unknown argument ${arg}\n`);
      process.exit(2);
    }
  }
  return options;
}

// Unknown paths answer 404; an exception in a handler answers 500 and leaves one line on stderr.
function finishApps(ctx) {
  for (const name of NAMES) {
    const app = ctx.apps[name];
    if (name === 'control') {
      app.use('/__test', require('express').json({ limit: '20mb', type: () => true }), ctx.control);
      app.use((req, res) => res.status(404).json({ error: `Unknown control path: ${req.path}` }));
      app.use((err, req, res, next) => { // eslint-disable-line no-unused-vars
        res.status(400).json({ error: 'Invalid field: body (not JSON)', field: 'body' });
      });
      continue;
    }
    app.use((req, res) => res.status(404).json(errorJson(404, 'Not Found')));
    app.use((err, req, res, next) => { // eslint-disable-line no-unused-vars
      ctx.log(`handler error at request ${req.entry ? req.entry.seq : '?'}: ${err && err.stack}`);
      if (res.headersSent) { res.destroy(); return; }
      res.status(500).json(errorJson(500, 'Internal Server Error'));
    });
  }
}

function readyLine(ctx) {
  const urls = Object.fromEntries(NAMES.map((name) => [name, ctx.url(name)]));
  return JSON.stringify({ ready: true, pid: process.pid, base: urls.base, graphql: `${urls.base}/graphql`, echo: urls.echo,
    geo: urls.geo, probe: urls.probe, collect: urls.collect, liWww: urls.liWww, liApi: urls.liApi, admin: urls.admin,
    control: urls.control });
}

function writeAtomically(file, text) {
  const temporary = path.join(path.dirname(file), `.${path.basename(file)}.${process.pid}.tmp`);
  fs.writeFileSync(temporary, text);
  fs.renameSync(temporary, file);
}

// The program's settings keys with this double's addresses and test keys; the file is
// $XDG_CONFIG_HOME/Velmora/Velmora.conf.
function settingsLines(ctx) {
  const settings = {
    SERVER_BASE_URL: ctx.url('base'),
    PUBLIC_IP_SERVICE_URL: ctx.url('echo'),
    GEOLOCATION_SERVICE_URL: ctx.url('geo'),
    GEOLOCATION_API_KEY: ctx.keys.geoKey,
    REACHABILITY_PROBE_URL: ctx.url('probe'),
    REQUEST_CHECKSUM_KEY: ctx.keys.checksumKey,
    ANALYTICS_COLLECTOR_HOST: ctx.url('collect'),
    ANALYTICS_TRACKING_ID: 'UA-TEST-1',
  };
  return Object.entries(settings).map(([key, value]) => `  ${key}=${value}`);
}

function printBanner(ctx) {
  const users = ctx.state.users.filter((u) => !u.email.startsWith('member'));
  const lines = ['', 'Fixture accounts (e-mail / password / jwt):'];
  for (const u of users) {
    const password = u.password || `(set with POST ${ctx.url('control')}/__test/users/${u._id}/password)`;
    const notes = [u.confirmed ? '' : 'unconfirmed', u.blocked ? 'blocked' : ''].filter(Boolean).join(', ');
    lines.push(`  ${u.email}  ${password}  ${u.jwt}${notes ? `  (${notes})` : ''}`);
  }
  lines.push('', 'Velmora.conf lines that point the program at this double (under [General]):', ...settingsLines(ctx),
    '', `Hooks and fixtures: ${path.join(__dirname, 'README.md')}`, 'Stop with Ctrl+C.', '');
  process.stdout.write(lines.join('\n'));
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  process.on('uncaughtException', (err) => process.stderr.write(`double: uncaught: ${err && err.stack}\n`));
  process.on('unhandledRejection', (err) => process.stderr.write(`double: unhandled: ${err && err.stack}\n`));
  const ctx = createContext(options);
  for (const module of modules) module.install(ctx);
  finishApps(ctx);
  await ctx.listeners.listenAll();
  ctx.reset('default');
  const line = readyLine(ctx);
  if (options.readyFile) writeAtomically(options.readyFile, `${line}\n`);
  process.stdout.write(`${line}\n`);
  if (options.banner) printBanner(ctx);

  const stop = () => { ctx.listeners.closeAll(); process.exit(0); };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
  if (options.exitWithStdin) {
    process.stdin.on('end', stop);
    process.stdin.on('error', stop);
    process.stdin.resume();
  }
}

main().catch((err) => {
  process.stderr.write(`double: could not start: ${err && err.stack}\n`);
  process.exit(1);
});
