'use strict';
// The area modules, installed in this order. Each exports install(ctx) (see README.md, "Writing a module").
module.exports = [
  require('./control'),
  require('./uploads'),
  require('./rest/users'),
  require('./graphql'),
  require('./socket'),
];
