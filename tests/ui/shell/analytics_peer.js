// A collector for the analytics tests: prints each request as one JSON line; answers 500 to bodies that
// contain "fail", 200 otherwise. The first line printed is the port.
const http = require('http');
const server = http.createServer((req, res) => {
  let body = '';
  req.on('data', (chunk) => { body += chunk; });
  req.on('end', () => {
    process.stdout.write(JSON.stringify({ method: req.method, path: req.url, headers: req.headers, body }) + '\n');
    res.statusCode = body.includes('fail') ? 500 : 200;
    res.end();
  });
});
server.listen(0, '127.0.0.1', () => process.stdout.write(server.address().port + '\n'));
