// Tapstory's service worker. It keeps the game's own files, so the game
// installs and plays offline after the first visit: they come from the
// network while there is one (so a new build is picked up at once) and from
// its cache when not. It also adds the two cross-origin-isolation headers to
// what it serves, for static hosts that cannot send them (threads need them).
"use strict";
const CACHE = "tapstory-v1";
const FILES = ["./", "index.html", "tapstory.js", "tapstory.wasm", "tapstory.data", "tapstory.worker.js",
               "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

function isOwnFile(url) {
  return FILES.some((f) => new URL(f, self.registration.scope).pathname === url.pathname);
}

function isolated(response) {
  if (!response || response.status === 0 || response.type === "opaque") return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  headers.set("Cross-Origin-Resource-Policy", "same-origin");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // Other origins (ad files, remote values) and other methods go to the network untouched.
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok && isOwnFile(url)) cache.put(request, response.clone()).catch(() => {});
      return isolated(response);
    } catch (offline) {
      const cached = await cache.match(request, { ignoreSearch: true });
      if (cached) return isolated(cached);
      throw offline;
    }
  })());
});
