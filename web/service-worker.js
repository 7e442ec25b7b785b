// Keeps the game's files for playing offline. scripts/build-web.sh writes the build's version and its files
// in, so every build is a new worker: the browser installs it in the background at the next visit, it takes
// over at once, and the page plays the new build from its next start. A visit without a network plays from
// the files kept; anything else (a QA script) always comes from the network.
'use strict';
const version = '@VERSION@';
const files = [@FILES@];
const cacheName = 'sluice-' + version;
const folder = new URL('./', self.location).pathname;

self.addEventListener('install', (event) => {
  // Each file checked back with the server, so that all are this version's; one the browser's cache holds
  // already (the page has just loaded it) costs no second download.
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, {cache: 'no-cache'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('sluice-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin || !url.pathname.startsWith(folder)) return;
  const file = url.pathname.slice(folder.length) || 'sluice.html';
  if (!files.includes(file)) return;
  // The page's address may carry a query (?script=PATH): the file is the same.
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(file))
    .then((kept) => kept || fetch(event.request)));
});
