// The page's service worker: it keeps one build of the game on the device, so that after a first
// visit the page starts with no network. `build` (written above this code by the build) names
// the build's identity and each of its files with its SHA-256.
//
// - Installing fetches every file of the build past the browser's cache and checks it against its
//   hash: a server that already serves another build fails the install, so a cache never holds
//   files of two builds. The cache is named by the build.
// - The page's own files are answered from that cache, the page itself for any navigation to it
//   (with its query, such as ?config=). Everything else goes to the network as if there were no
//   worker: other addresses of the origin, other origins, the game's own files asked for with a
//   query, and whatever address the page's ?config= names, even one of the game's files, so that
//   the remote configuration is always the network's answer or none. Nothing is stored on the
//   way.
// - A new build's worker waits until the page asks it to take over (offline.js), then deletes
//   every other build's cache.
'use strict';

const cacheName = `sevens-${build.id}`;
const scope = self.registration.scope;
const page = new URL('index.html', scope).href;
const hashes = new Map(Object.entries(build.files).map(([name, hash]) =>
  [new URL(name, scope).href, hash]));

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function keep() {
  const cache = await caches.open(cacheName);
  await Promise.all([...hashes].map(async ([address, hash]) => {
    const response = await fetch(address, {cache: 'no-cache'});
    if (!response.ok) throw new Error(`${address}: HTTP ${response.status}`);
    if (await sha256(await response.clone().arrayBuffer()) !== hash) {
      throw new Error(`${address} is not the file of build ${build.id}`);
    }
    await cache.put(address, response);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(keep().catch(async (failure) => {
    await caches.delete(cacheName);
    throw failure;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('sevens-') && name !== cacheName) await caches.delete(name);
    }
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// The address of the remote configuration that the page asking names with ?config=, or null.
async function configurationOf(clientId) {
  const client = clientId && await self.clients.get(clientId);
  if (!client) return null;
  const named = new URL(client.url).searchParams.get('config');
  if (!named) return null;
  try {
    return new URL(named, client.url).href;
  } catch {
    return null;
  }
}

async function answer(event, key) {
  if (event.request.mode !== 'navigate' &&
      await configurationOf(event.clientId) === event.request.url) {
    return fetch(event.request);
  }
  return (await caches.match(key, {cacheName})) ?? fetch(event.request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  let key = null;
  if (request.mode === 'navigate') {
    const bare = url.origin + url.pathname;
    if (bare === scope || bare === page) key = page;
  } else if (url.search === '' && hashes.has(url.href)) {
    key = url.href;
  }
  if (key) event.respondWith(answer(event, key));
});

// A tap on a reminder: the game's window in front with the reminder handed to it, or, with none
// open, the game opened with it.
self.addEventListener('notificationclick', (event) => {
  const notification = event.notification;
  notification.close();
  const id = notification.data && notification.data.sevens;
  if (typeof id !== 'string') return;
  event.waitUntil((async () => {
    const windows = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
    const game = windows.find((client) => client.url.startsWith(scope));
    if (game) {
      game.postMessage({sevens: 'notification-click', id});
      await game.focus();
      return;
    }
    const address = new URL(scope);
    address.searchParams.set('notification', id);
    await self.clients.openWindow(address.href);
  })());
});
