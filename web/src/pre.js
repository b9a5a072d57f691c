// Runs before the game's main: the save folder in IndexedDB, the page's settings, the
// language, and the sync that stores the save after the frames that changed it.
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency, _vz_web_save_synced */
Module.vzArg = (name) => new URLSearchParams(location.search).get(name);
Module.vzSyncs = 0;          // syncs to IndexedDB completed
Module.vzSyncFailures = 0;
Module.vzReady = Module.vzReady || (() => {});
Module.vzStopped = Module.vzStopped || (() => {});
Module.vzFailed = Module.vzFailed || (() => {});
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const lang = (navigator.language || 'en').replace('-', '_');
  ENV.LANG = lang + '.UTF-8';
  ENV.HOME = '/save';
  // The connection probe and the version check ask the site itself: the service worker
  // answers from its cache when the network is gone, so an installed game plays on.
  const here = new URL('.', location.href);
  FS.mkdir('/web');
  FS.writeFile('/web/settings.json', JSON.stringify({
    net: { probeUrl: new URL('version.json?probe', here).href,
           versionUrl: new URL('version.json', here).href },
    // The web game's "store page" is the site: its update panel reloads into the new deploy.
    links: { gameStorePage: here.href },
  }));
  FS.mkdir('/save');
  // A script page keeps its data in memory only: it never touches the player's save.
  if (Module.vzArg('script') !== null) return;
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('vz-save');
  FS.syncfs(true, (err) => {
    if (err) console.error('web: cannot read the save from the browser storage: ' + err);
    removeRunDependency('vz-save');
  });
  // Any change under /save marks it for the next sync (the file system's own entry points,
  // which the C library's calls all go through).
  let dirty = false;
  const under = (p) => typeof p === 'string' && p.startsWith('/save');
  for (const name of ['write', 'rename', 'unlink', 'mkdir', 'rmdir', 'truncate', 'ftruncate']) {
    const original = FS[name];
    FS[name] = function (...args) {
      const a = args[0];
      if (under(a) || (a && under(a.path)) || under(args[1])) dirty = true;
      return original.apply(this, args);
    };
  }
  // The library's writing side loses errors (its handlers read `this.error`, and an aborted
  // transaction never calls back, which would stop every later sync): the save goes in one
  // transaction that either completes or is aborted whole, and its end is always reported.
  const libraryReconcile = IDBFS.reconcile;
  IDBFS.reconcile = (src, dst, callback) => {
    if (dst.type !== 'remote') return libraryReconcile(src, dst, callback);
    const changed = (key) => !dst.entries[key] ||
        src.entries[key].timestamp.getTime() !== dst.entries[key].timestamp.getTime();
    const create = Object.keys(src.entries).filter(changed).sort();
    const remove = Object.keys(dst.entries).filter((key) => !src.entries[key]).sort().reverse();
    if (!create.length && !remove.length) return callback(null);
    let reported = false;
    const report = (err) => { if (!reported) { reported = true; callback(err); } };
    let tx;
    try {
      tx = dst.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      return report(e);
    }
    let failure = null;
    const fail = (err) => {
      if (!failure) failure = err || new Error('a storage request failed');
      try { tx.abort(); } catch (e) { /* already finished */ }
    };
    tx.oncomplete = () => report(failure);
    tx.onabort = () => report(failure || tx.error || new Error('the storage transaction was aborted'));
    tx.onerror = (e) => { e.preventDefault(); fail(e.target.error); };
    const store = tx.objectStore(IDBFS.DB_STORE_NAME);
    const request = (make) => {
      if (failure) return;
      try {
        const req = make();
        req.onerror = (e) => { e.preventDefault(); e.stopPropagation(); fail(req.error); };
      } catch (e) {
        fail(e);
      }
    };
    for (const path of create) {
      IDBFS.loadLocalEntry(path, (err, entry) => {
        if (err) return fail(err);
        request(() => store.put(entry, path));
      });
    }
    for (const path of remove) request(() => store.delete(path));
  };
  let inFlight = false;
  let again = false;
  // The pause (the page hidden) asks for its save to be stored; the sync that carries it says
  // so when it ends.
  let pauseWaiting = false;
  Module.vzSaveIdle = () => !dirty && !inFlight && !again;
  Module.vzPauseComing = () => { pauseWaiting = true; };
  let writes = 0;  // the game's save writes so far, as last told
  Module.vzSyncSave = (now, written) => {
    if (written > writes) writes = written;
    if (!dirty && !now) return;
    if (inFlight) { again = true; return; }
    dirty = false;
    inFlight = true;
    const forPause = pauseWaiting;
    const covers = writes;
    pauseWaiting = false;
    FS.syncfs(false, (err) => {
      inFlight = false;
      if (err) {
        Module.vzSyncFailures++;
        console.error('web: cannot store the save: ' + (err.name || '') + ' ' + (err.message || err));
      } else {
        Module.vzSyncs++;
      }
      if (typeof _vz_web_save_synced === 'function') {
        const quota = err && err.name === 'QuotaExceededError';
        _vz_web_save_synced(err ? 0 : 1, quota ? 1 : 0, forPause ? 1 : 0, covers);
      }
      if (again || dirty) { again = false; Module.vzSyncSave(true); }
    });
  };
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
});
