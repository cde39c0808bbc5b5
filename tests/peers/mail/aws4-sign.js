// Signs one request with the aws4 package and prints its Authorization header, to cross-check our signer.
// Usage: node aws4-sign.js '{"host":..,"region":..,"service":..,"method":..,"path":..,"headers":{..},"body":..,
//                            "accessKeyId":..,"secretAccessKey":..}'
'use strict';
const aws4 = require('aws4');

const input = JSON.parse(process.argv[2]);
const signer = new aws4.RequestSigner({
  host: input.host,
  region: input.region,
  service: input.service,
  method: input.method,
  path: input.path,
  headers: input.headers,
  body: input.body,
  doNotModifyHeaders: true,
}, { accessKeyId: input.accessKeyId, secretAccessKey: input.secretAccessKey });
signer.datetime = input.headers['X-Amz-Date'];  // sign for the given moment, not for now
console.log(signer.sign().headers.Authorization);
