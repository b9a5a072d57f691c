// Keeps every file of the site, so the game starts with no network after the first visit.
// The cache is named after the content of the deploy: a new deploy installs beside the old
// one and replaces it once it has every file.
const CACHE = 'veravoz-@VERSION@-@STAMP@';
const FILES = [
  './',
@FILES@
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('veravoz-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  if (url.pathname.endsWith('/version.json')) {
    // The version file (also the game's connection probe) from the network when there is
    // one, so a new deploy is seen; without one the last copy says the site is there.
    event.respondWith(fetch(event.request, { cache: 'no-store' }).then((r) => {
      if (r.ok) { const copy = r.clone(); caches.open(CACHE).then((c) => c.put('version.json', copy)); }
      return r;
    }).catch(() => caches.match('version.json', { ignoreSearch: true })
      .then((r) => r || Response.error())));
    return;
  }
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((r) => r || fetch(event.request)));
});
