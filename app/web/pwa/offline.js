// Keeps the game on the device after its first visit: registers the service worker that the
// build made (sw.js). A visit that finds a newer build installed starts again on it once this
// page has everything it loads, so that one page never runs files of two builds; a newer build
// found later, in the middle of play, waits for the next visit.
(() => {
  'use strict';
  if (!('serviceWorker' in navigator)) return;
  const container = navigator.serviceWorker;
  // A page that a worker did not answer runs the network's build, which is the newest.
  const ranCachedBuild = container.controller !== null;
  // How long after the page has loaded a newer build may still take over.
  const takeOverMs = 10000;
  let loadedAt = null;
  let asked = false;

  const takeOver = (worker) => {
    if (!ranCachedBuild || asked || loadedAt === null) return;
    if (performance.now() - loadedAt > takeOverMs) return;
    asked = true;
    worker.postMessage('take-over');
  };
  const watch = (worker) => {
    if (!worker) return;
    if (worker.state === 'installed') return takeOver(worker);
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') takeOver(worker);
    });
  };
  container.addEventListener('controllerchange', () => {
    if (asked) location.reload();
  });
  window.addEventListener('load', async () => {
    loadedAt = performance.now();
    try {
      const registration = await container.register('sw.js', {updateViaCache: 'none'});
      watch(registration.waiting);
      watch(registration.installing);
      registration.addEventListener('updatefound', () => watch(registration.installing));
    } catch (failure) {
      console.warn('Sevens cannot keep itself for offline play: ' + failure.message);
    }
  });
})();
