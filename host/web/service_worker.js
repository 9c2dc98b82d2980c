// The site's files kept by the browser under one version of the game, so that it plays offline and
// a page is always served one version whole. The build writes in the version (a hash of every file)
// and the list of files. A new version is fetched in the background while the old one plays, takes
// over once it has every file, and shows at the next load.
const VERSION = '@VERSION@';
const FILES = [/* @FILES@ */];
const KEPT = `quadrimosaic-${VERSION}`;

self.addEventListener('install', (event) => {
  // From the site itself, past the browser's HTTP cache, which may still hold the old page.
  const requests = FILES.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(KEPT).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('quadrimosaic-') && n !== KEPT)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page (whatever its parameters, such as ?time= or ?keys=) and its files from the kept
// version; anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(KEPT)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
