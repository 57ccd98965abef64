// Keeps the game for offline use: the files of this build are stored when the
// worker installs (the build writes their list and a version made from their
// contents below), the narration of each language when first fetched; older
// builds' stores are dropped once this one is active.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;

self.addEventListener("install", (e) => {
  e.waitUntil(caches.open(VERSION).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== "GET" || url.origin !== location.origin) return;
  e.respondWith(caches.open(VERSION).then((c) => c.match(e.request, { ignoreSearch: true }).then((hit) => hit ||
    fetch(e.request).then((res) => {
      if (res.ok && url.pathname.includes("/narration/")) c.put(e.request, res.clone());
      return res;
    }))));
});
