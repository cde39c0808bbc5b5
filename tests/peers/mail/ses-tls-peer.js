// An HTTPS stand-in for SES on 127.0.0.1: answers every POST with a SendRawEmail success.
// Usage: node ses-tls-peer.js CERT.pem KEY.pem   (prints "listening PORT" once ready)
'use strict';
const fs = require('fs');
const https = require('https');

const [certFile, keyFile] = process.argv.slice(2);
let requests = 0;
const server = https.createServer({ cert: fs.readFileSync(certFile), key: fs.readFileSync(keyFile) }, (req, res) => {
  req.resume();
  req.on('end', () => {
    requests += 1;
    res.writeHead(200, { 'Content-Type': 'text/xml' });
    res.end('<SendRawEmailResponse xmlns="http://ses.amazonaws.com/doc/2010-12-01/"><SendRawEmailResult>' +
      `<MessageId>tls-${requests}</MessageId></SendRawEmailResult><ResponseMetadata><RequestId>r-${requests}` +
      '</RequestId></ResponseMetadata></SendRawEmailResponse>');
  });
});
server.listen(0, '127.0.0.1', () => console.log(`listening ${server.address().port}`));
process.on('SIGTERM', () => process.exit(0));
