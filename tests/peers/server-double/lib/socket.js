'use strict';
// The Socket.IO channel (socket.io 2, Engine.IO 3) at /socket.io/ on the base listener.
// Not written yet: until then ctx.channel.push delivers nothing.

function install(/* ctx */) {}

module.exports = { name: 'socket', install };
