#!/usr/bin/env node
// Serves a folder on 127.0.0.1 with the two headers that give the page
// cross-origin isolation (threads need it):
//   node tools/web/serve.js build/web [PORT]     (PORT 0: any free port)
// Prints the address to open. The web tests and the benchmark use it too.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml", ".png": "image/png", ".mp4": "video/mp4",
};

function serve(root, port, host = "127.0.0.1") {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let file;
    try {
      const pathname = decodeURIComponent(new URL(req.url, "http://x").pathname);
      file = path.resolve(root, "." + (pathname.endsWith("/") ? pathname + "index.html" : pathname));
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    // Nothing outside the folder is served.
    if (file !== root && !file.startsWith(root + path.sep)) return res.writeHead(403).end();
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) return res.writeHead(404).end("not found");
      res.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Content-Length": st.size,
        "Cross-Origin-Opener-Policy": "same-origin",
        "Cross-Origin-Embedder-Policy": "require-corp",
        "Cross-Origin-Resource-Policy": "same-origin",
        "Cache-Control": "no-cache",
      });
      if (req.method === "HEAD") return res.end();
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const [root = "build/web", port = "8080"] = process.argv.slice(2);
  serve(root, Number(port)).then((server) => {
    console.log(`Tapstory on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  });
}
