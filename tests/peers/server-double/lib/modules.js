'use strict';
// The area modules, installed in this order. Each exports install(ctx) (see README.md, "Writing a module").
module.exports = [
  require('./control'),
  require('./side-services'),
  require('./user-hooks'),
  require('./uploads'),
  require('./rest/auth'),
  require('./rest/users'),
  require('./rest/devices'),
  require('./rest/besttimes'),
  require('./rest/teams'),
  require('./rest/store'),
  require('./oauth'),
  require('./graphql'),
  require('./socket'),
];
