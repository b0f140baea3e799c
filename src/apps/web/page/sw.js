// The offline copy of the game: every file of this build in a cache named by their hash, the page
// among them, so that a visit after the first starts from the copy at once, with or without a
// network. The icons but the tab's are not fetched for it: the browser asks for them only to install
// the game or list it, and what it asks for is kept then. The browser looks for a new worker at every
// visit; a new build's worker, once it has its copy, takes over at once and drops the caches of older
// builds, and the visit after runs the new build.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'digitfit-' + VERSION;
const FILES = @FILES@;
const KEPT_WHEN_ASKED = /\/icon-[\w.-]+\.png$/;

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      await Promise.all(
        FILES.map(async (url) => {
          // Every file but the page is named by its bytes: whatever copy the HTTP cache has is this
          // build's, most likely the one the page has just loaded. So is the page, unless that was
          // another build's. A refusal kept there is asked again.
          const page = url === 'index.html';
          let response = await fetch(new Request(page ? './' : url, { cache: 'force-cache' }));
          if (!response.ok || (page && !(await response.clone().text()).includes(VERSION)))
            response = await fetch(new Request(url, { cache: 'no-cache' }));
          if (!response.ok) throw new Error(url + ': ' + response.status);
          if (page && !(await response.clone().text()).includes(VERSION)) throw new Error('index.html belongs to another build');
          await cache.put(url, response);
        }),
      );
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const key of await caches.keys()) if (key.startsWith('digitfit-') && key !== CACHE) await caches.delete(key);
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // Whatever its query (?seed=N), the page is index.html.
    event.respondWith((async () => (await (await caches.open(CACHE)).match('index.html')) || fetch(request))());
    return;
  }
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const cached = await cache.match(request);
      if (cached) return cached;
      const response = await fetch(request);
      if (response.ok && KEPT_WHEN_ASKED.test(new URL(request.url).pathname)) await cache.put(request, response.clone());
      return response;
    })(),
  );
});
