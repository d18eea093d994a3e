// The page's service worker: keeps one version of the game in the browser's
// cache, so a start needs no network at all. A new build is a new worker
// (tools/web/pack_site.mjs writes its version and files in): it fetches its
// files in the background while the old version plays on, and takes over at
// the next start, once no page of the old one is open (it never skips the
// wait, so a run is never swapped under the player). Once it has taken over
// it removes the caches of older versions.
/* global self, caches, fetch */
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `runner-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('runner-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// Cache first: the cached files are the version this worker belongs to.
// Anything else (or a file evicted from the cache) goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The board's address is the host's and may change under a version: always
  // asked for; offline, no board this start.
  if (url.pathname === new URL('board.json', self.location.href).pathname) {
    event.respondWith(fetch(request).catch(() => new Response('{}', {
      headers: { 'Content-Type': 'application/json' },
    })));
    return;
  }
  const key = request.mode === 'navigate' ? new URL('./', self.location.href).href : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: request.mode === 'navigate' }))
    .then((hit) => hit || fetch(request)));
});
