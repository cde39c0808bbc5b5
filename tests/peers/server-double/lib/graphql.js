'use strict';
// POST /graphql on the base listener: the five team documents, byte for byte, against the team schema.
// Not written yet: until then /graphql answers 404 like any unknown path.

function install(/* ctx */) {}

module.exports = { name: 'graphql', install };
