// The page around the game: one tab at a time, the service worker, sound at the first tap,
// the update reload, and the browser's own gestures kept off the game.
'use strict';
(() => {
  const params = new URLSearchParams(location.search);
  const italian = (params.get('lang') || navigator.language || '').toLowerCase().startsWith('it');
  const texts = italian ? {
    otherTab: 'Il gioco è aperto in un\'altra scheda.',
    failed: 'Il gioco non si avvia in questo browser.',
    closed: 'Il gioco è stato chiuso.',
    reopen: 'Riapri',
  } : {
    otherTab: 'The game is open in another tab.',
    failed: 'The game cannot start in this browser.',
    closed: 'The game was closed.',
    reopen: 'Open again',
  };
  const canvas = document.getElementById('canvas');
  const notice = document.getElementById('notice');
  function showNotice(text, button, onClick) {
    document.getElementById('notice-text').textContent = text;
    const b = document.getElementById('notice-button');
    b.hidden = !button;
    if (button) { b.textContent = button; b.onclick = onClick; }
    notice.hidden = false;
  }

  // Browser gestures: no context menu, selection, double-tap zoom, pull to refresh or
  // pinch-zoom of the page; the game gets the touches (SDL listens on the canvas).
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('dblclick', (e) => e.preventDefault());

  // Sound: browsers start audio only after a tap.
  const resumeAudio = () => {
    const sdl = window.Module && window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  };
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    document.addEventListener(type, resumeAudio, { capture: true });

  // The service worker keeps every file for offline starts.
  let registration = null;
  if ('serviceWorker' in navigator && params.get('sw') !== 'off') {
    navigator.serviceWorker.register('sw.js').then((r) => { registration = r; })
      .catch((e) => console.warn('web: no service worker: ' + e));
  }

  window.Module = {
    canvas,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    vzReady: () => { document.body.dataset.game = 'running'; },
    vzStopped: () => {
      document.body.dataset.game = 'stopped';
      showNotice(texts.closed, texts.reopen, () => location.reload());
    },
    vzFailed: (what) => {
      document.body.dataset.game = 'failed';
      showNotice(texts.failed);
      console.error('web: cannot start: ' + what);
    },
    // The update panel's button: fetch the new deploy into the cache, then reload into it.
    vzReloadToUpdate: () => {
      const reload = () => location.reload();
      if (!registration) { reload(); return; }
      registration.update().then(() => {
        const w = registration.installing || registration.waiting;
        if (!w) { reload(); return; }
        w.addEventListener('statechange', () => { if (w.state === 'activated') reload(); });
        setTimeout(reload, 10000);
      }).catch(reload);
    },
  };
  window.addEventListener('error', (e) => console.error('web: ' + e.message));

  // The phone's back key is the browser's back: an entry of the page's own in the history
  // turns it into the game's back key (Escape), and is put back for the next press.
  if (params.get('script') === null) {
    history.pushState({ veravoz: true }, '');
    window.addEventListener('popstate', () => {
      for (const type of ['keydown', 'keyup'])
        window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true }));
      history.pushState({ veravoz: true }, '');
    });
  }

  function start() {
    const s = document.createElement('script');
    s.src = 'veravoz.js';
    s.onerror = () => window.Module.vzFailed('veravoz.js');
    document.body.appendChild(s);
  }

  // One tab runs the game; another shows a notice and never touches the save until the first
  // is closed. A script page (?script=) keeps its data in memory and may run beside the game.
  if (params.get('script') !== null || !(navigator.locks && navigator.locks.request)) {
    start();
  } else {
    const run = () => {
      notice.hidden = true;
      start();
      return new Promise(() => {});  // held while this page lives
    };
    navigator.locks.request('veravoz-idle-game', { ifAvailable: true }, (lock) => {
      if (lock) return run();
      // Refused; once the other tab is closed, this one takes the game over.
      document.body.dataset.game = 'other-tab';
      showNotice(texts.otherTab);
      navigator.locks.request('veravoz-idle-game', run);
      return undefined;
    });
  }
})();
