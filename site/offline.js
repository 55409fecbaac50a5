// Offline and installable: registers the site's service worker (sw.js),
// which keeps the whole site in the browser's cache on the first visit. When
// a new build of the site has been fetched, the page moves to it at the menu
// (never while a program runs), by loading itself again.
'use strict';

const Offline = {
  ready: false,  // the whole site is in the cache
  waiting: null,
  async register() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    let reg;
    try {
      reg = await navigator.serviceWorker.register('sw.js');
    } catch (e) {
      return;
    }
    const hadController = !!navigator.serviceWorker.controller;
    const watch = (worker) => {
      if (!worker) return;
      const changed = () => {
        if (worker.state === 'activated') this.ready = true;
        if (worker.state === 'installed' && hadController) {
          this.waiting = worker;
          this.takeOverAtMenu();
        }
      };
      worker.addEventListener('statechange', changed);
      changed();
    };
    watch(reg.installing);
    watch(reg.waiting);
    if (reg.active && !reg.installing && !reg.waiting) this.ready = true;
    reg.addEventListener('updatefound', () => watch(reg.installing));
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadController && this.movingOn) location.reload();
    });
  },
  // A new build waits until the page is at its menu.
  takeOverAtMenu() {
    if (!this.waiting) return;
    if (running.length) {
      setTimeout(() => this.takeOverAtMenu(), 1000);
      return;
    }
    this.movingOn = true;
    this.waiting.postMessage('take-over');
  },
};
window.addEventListener('load', () => Offline.register());
