// The page side of the browser build (prepended to index.js): the canvas, the keyboard and the
// key pad of touch screens, the speaker, the game directory kept in the browser's IndexedDB
// (written by this page alone, a tab at a time, shared between the tabs), the class key and
// scenario the game starts with (from the page address or an imported scenario file), and the
// bar under the canvas (printed tables, export, import and deletion of saved runs, the
// scenario). The web presenter (platform/present_web.cpp) and the directory flush of
// platform/files.cpp call the functions of Module.korandel.

Module.korandel = (function () {
  'use strict';

  const GAME = '/game';
  const SHIPPED = ['HEADFIL1.TXT', 'HELPFIL1.TXT', 'SCRNHELP.TXT', 'tabheads.txt', 'parmfile.txt',
                   'destin.txt', 'histhis.bin'];
  const RUN_NAME = /^[A-Za-z0-9]{2,8}$/;
  // The most an import takes in one file, and what Export makes at most: past any store the
  // browser gives a page of 200 runs.
  const MAX_IMPORT_BYTES = 256 * 1024 * 1024;
  // The saved runs the browser keeps at most, and the files a zip of them can hold.
  const MAX_RUNS = 200;
  const MAX_ZIP_MEMBERS = 3 * MAX_RUNS;
  const MAX_SCENARIO_BYTES = 64 * 1024;
  // The scenarios shipped with the game, preloaded as NAME.txt; an imported scenario is kept,
  // under the player's file name, alone in its own folder of the game directory.
  const SHIPPED_SCENARIOS = '/data/scenarios';
  const IMPORTED_SCENARIO = GAME + '/imported-scenario';

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const screenBox = $('screen');
  const messageBox = $('message');
  const barStatus = $('bar-status');
  let context = null;
  let aspect = 4 / 3;
  let ended = false;
  let lastRuntimeError = '';

  // What the tests and a curious player can read: the time from the page's start to the first
  // wait for a key, each key's time to its frame, and whether the game waits for a key now.
  const stats = { firstPresentAt: 0, firstKeyWaitAt: 0, keyWaits: 0, presents: 0, keyToFrame: [], slowKeys: [],
                  waitingForKey: false, storage: 'starting', persisted: 0, writes: 0, writing: false, shared: 0,
                  tones: 0, bells: 0 };

  function showMessage(text) {
    messageBox.textContent = text;
    fit();
  }

  function setStatus(text) {
    barStatus.textContent = text;
  }

  // ---- The picture ----

  // The picture as large as the window allows below the message and above the bar and the key
  // pad, its display aspect kept; by whole multiples of its pixels (in the screen's own pixels)
  // where the window has room for twice its size or more, so that every border stays crisp.
  function fit() {
    const full = document.fullscreenElement === screenBox;
    const legend = $('legend');
    const beside = !full && legend && legend.offsetParent ? legend.offsetWidth + 12 : 0;
    const width = Math.min(window.innerWidth, document.documentElement.clientWidth || window.innerWidth);
    const availW = full ? window.innerWidth : width - 16 - beside;
    const heightOf = (id) => ($(id) && $(id).offsetParent ? $(id).offsetHeight + 8 : 0);
    const used = full ? 0 : heightOf('bar') + heightOf('pad') + heightOf('import-report') +
                            messageBox.offsetHeight + 32;
    const availH = Math.max(60, window.innerHeight - used);
    let w = Math.max(1, availW);
    let h = w / aspect;
    if (h > availH) {
      h = availH;
      w = h * aspect;
    }
    const ratio = window.devicePixelRatio || 1;
    const whole = Math.floor((w * ratio + 0.01) / canvas.width);
    if (whole >= 2) {
      w = canvas.width * whole / ratio;
      h = w / aspect;
    }
    stats.scale = +(w * ratio / canvas.width).toFixed(3);
    canvas.style.width = Math.max(1, Math.round(w)) + 'px';
    canvas.style.height = Math.max(1, Math.round(h)) + 'px';
  }

  function open(width, height, displayAspect) {
    if (!canvas) return false;
    canvas.width = width;
    canvas.height = height;
    aspect = displayAspect > 0 ? displayAspect : width / height;
    context = canvas.getContext('2d', { alpha: false });
    if (!context) return false;
    context.fillStyle = '#000';
    context.fillRect(0, 0, width, height);
    toGame();
    fit();
    return true;
  }

  function close() {
    context = null;
  }

  let keyStamp = 0;  // when the key being worked on was pressed
  let keyTaken = 0;  // and which key it was

  function present(pointer, width, first, last) {
    if (context && last >= first) {
      const rows = last - first + 1;
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer + first * width * 4,
                                           rows * width * 4);
      context.putImageData(new ImageData(pixels, width, rows), 0, first);
      if (!stats.presents) stats.firstPresentAt = performance.now();
      stats.presents++;
    }
    if (keyStamp) {
      const ms = performance.now() - keyStamp;
      if (stats.keyToFrame.length < 10000) stats.keyToFrame.push(ms);
      if (ms > 1 && stats.slowKeys.length < 100) stats.slowKeys.push([keyTaken, +ms.toFixed(2)]);
      keyStamp = 0;
    }
  }

  // Ctrl+F5: the picture at its display aspect, downloaded as a PNG file.
  function capture() {
    if (!context) return;
    const out = document.createElement('canvas');
    out.width = canvas.width;
    out.height = Math.round(canvas.width / aspect);
    const c = out.getContext('2d');
    c.imageSmoothingEnabled = false;
    c.drawImage(canvas, 0, 0, out.width, out.height);
    out.toBlob((blob) => { if (blob) download(blob, 'korandel_' + stamp() + '.png'); },
               'image/png');
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (screenBox.requestFullscreen) {
      screenBox.requestFullscreen().catch(() => {});
    }
  }

  // ---- Keys ----

  const EXTENDED = 0x100;
  const KEYS = {
    ArrowUp: EXTENDED + 72, ArrowDown: EXTENDED + 80, ArrowLeft: EXTENDED + 75,
    ArrowRight: EXTENDED + 77, Delete: EXTENDED + 83, Home: EXTENDED + 71, End: EXTENDED + 79,
    PageUp: EXTENDED + 73, PageDown: EXTENDED + 81, Insert: EXTENDED + 82,
    F1: EXTENDED + 59,  // the game's help, not the browser's: the key is kept from the page
    Enter: 13, Escape: 27, Backspace: 8,
    F2: EXTENDED + 60,  // a decision grid: last year's column into this year's
  };
  // Tab is the browser's: it moves from the game to the buttons under it.
  const keys = [];
  let waiter = null;

  function keyCode(event) {
    if (event.metaKey || event.altKey) return -1;
    if (Object.prototype.hasOwnProperty.call(KEYS, event.key)) return KEYS[event.key];
    if (event.ctrlKey || event.key.length !== 1) return -1;
    const c = event.key.charCodeAt(0);
    return c >= 32 && c < 256 && c !== 127 ? c : -1;
  }

  // The page's own controls (the bar, the key pad) keep their keys; Esc on them gives the keys
  // back to the game.
  function onPageControl(target) {
    return !!target && target !== canvas && /^(INPUT|SELECT|TEXTAREA|BUTTON)$/.test(target.tagName);
  }

  function toGame() {
    if (canvas && document.activeElement !== canvas) canvas.focus({ preventScroll: true });
  }

  function onKeyDown(event) {
    if (onPageControl(event.target)) {
      if (event.key === 'Escape') {
        event.preventDefault();
        toGame();
      }
      return;
    }
    startAudio();
    if (event.altKey && event.key === 'Enter') {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (event.ctrlKey && event.key === 'F5') {
      event.preventDefault();
      capture();
      return;
    }
    const code = keyCode(event);
    if (code < 0 || ended) return;
    event.preventDefault();
    sendCode(code);
  }

  function sendCode(code) {
    keys.push({ code: code, time: performance.now() });
    if (waiter && waiter.forKey) finishWait(waiter);
  }

  // A key of the on-page pad, named as KeyboardEvent.key names it.
  function sendKey(name) {
    startAudio();
    const code = keyCode({ key: name, ctrlKey: false, altKey: false, metaKey: false });
    if (code >= 0 && !ended) sendCode(code);
  }

  function takeKey() {
    if (!keys.length) return -1;
    const key = keys.shift();
    keyStamp = key.time;
    keyTaken = key.code;
    return key.code;
  }

  // ---- Waits: the program is suspended until the time has passed or a key comes ----

  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => { const next = turns.shift(); if (next) next(); };

  function finishWait(w) {
    if (waiter !== w) return;
    waiter = null;
    stats.waitingForKey = false;
    clearTimeout(w.timer);
    w.wakeUp();
  }

  function wait(milliseconds, forKey, wakeUp) {
    if (forKey) {
      if (!stats.keyWaits) stats.firstKeyWaitAt = performance.now();
      stats.keyWaits++;
      persistIfChanged();
      if (keys.length) {
        wakeUp();
        return;
      }
    }
    if (milliseconds <= 0 && !forKey) {
      // A turn for the browser: paint, take events, and go on at once.
      turns.push(wakeUp);
      channel.port2.postMessage(0);
      return;
    }
    const w = { wakeUp: wakeUp, forKey: forKey, timer: 0 };
    w.timer = setTimeout(() => finishWait(w), Math.max(0, milliseconds));
    waiter = w;
    stats.waitingForKey = forKey;
  }

  function hasKey() {
    return keys.length > 0;
  }

  // ---- The speaker: Web Audio once the player has pressed a key, else a visual bell ----

  let audio = null;
  let oscillator = null;

  function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!audio && Context) {
      try { audio = new Context(); } catch (e) { audio = null; }
    }
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
  }

  // Tones can be heard once the browser lets the page's audio run (after the first key); until
  // then the game shows its visual bell.
  function soundAvailable() {
    return !!audio && audio.state === 'running';
  }

  function bell() {
    screenBox.classList.add('bell');
    setTimeout(() => screenBox.classList.remove('bell'), 120);
  }

  function tone(hz) {
    if (oscillator) {
      try { oscillator.stop(); } catch (e) { /* already stopped */ }
      oscillator = null;
    }
    if (hz <= 0) return;
    if (!audio || audio.state !== 'running') {
      stats.bells++;
      bell();
      return;
    }
    stats.tones++;
    const gain = audio.createGain();
    gain.gain.value = 0.06;
    gain.connect(audio.destination);
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    oscillator.connect(gain);
    oscillator.start();
  }

  // ---- The game directory in IndexedDB ----
  // The game works on its directory in memory; the page keeps it in the browser's IndexedDB
  // (in the database and the record layout of emscripten's IDBFS, which reads it in at the
  // start). A write puts only what this tab changed since it last wrote or read, and deletes
  // only what this tab removed: two tabs of the game never delete each other's files. A tab
  // that has written saved runs tells the others (a BroadcastChannel), which read them in, so
  // that every tab lists the same runs. Every write ends, kept or refused, and a directory
  // flush of the game (a save) waits for it.

  const STORE = 'FILE_DATA';
  const CHANNEL = 'korandel-game-directory';
  let known = new Map();  // path -> the mtime (ms) of the copy in the store, as this tab knows it
  let writing = false;
  let waitingForWrite = [];  // what waits for the next write: callbacks of (error)
  let storageFailed = false;
  let storageRefused = false;  // no IndexedDB at all: nothing is tried again
  let tabs = null;  // the other tabs of the game

  function walk(path, out) {
    const names = FS.readdir(path);
    for (let i = 0; i < names.length; i++) {
      const name = names[i];
      if (name === '.' || name === '..') continue;
      const full = path + '/' + name;
      const st = FS.stat(full);
      out.set(full, { mtime: st.mtime.getTime(), mode: st.mode });
      if (FS.isDir(st.mode)) walk(full, out);
    }
    return out;
  }

  function localFiles() {
    try { return walk(GAME, new Map()); } catch (e) { return new Map(); }
  }

  // The files of saved runs (not a save's temporary files), which the tabs share.
  function isSharedRunFile(path) {
    const dir = runDirectory();
    return !!dir && path.startsWith(dir + '/') && path.indexOf('/', dir.length + 1) < 0 &&
           /\.(dmp|bin|opt)$/.test(path);
  }

  // What this tab knows the store holds: every file read in at the start.
  function rememberStored() {
    known = new Map();
    const files = localFiles();
    files.forEach((entry, path) => known.set(path, entry.mtime));
  }

  function openStore(use) {
    IDBFS.getDB(GAME, (error, db) => {
      if (error) {
        use(typeof error === 'object' ? error : new Error(String(error)), null);
        return;
      }
      use(null, db);
    });
  }

  // One transaction over the store; `fill` makes its requests. `done(error)` is called once:
  // when the transaction completes, or is refused or aborted (a full store aborts it).
  function transact(mode, fill, done) {
    openStore((error, db) => {
      if (error) { done(error); return; }
      let ended = false;
      const end = (e) => { if (!ended) { ended = true; done(e); } };
      let t;
      try {
        t = db.transaction([STORE], mode);
      } catch (e) {
        end(e);
        return;
      }
      t.oncomplete = () => end(null);
      t.onabort = () => end(t.error || new DOMException('The write was aborted', 'AbortError'));
      t.onerror = (event) => { event.preventDefault(); };
      try {
        fill(t.objectStore(STORE));
      } catch (e) {
        try { t.abort(); } catch (ignored) { /* already ended */ }
        end(e);
      }
    });
  }

  function isFull(error) {
    return !!error && (error.name === 'QuotaExceededError' || /quota/i.test(String(error.message)));
  }

  // Writes what changed in this tab; `done(error)`.
  function writeChanges(done) {
    const local = localFiles();
    const put = [];
    const removed = [];
    local.forEach((entry, path) => {
      if (known.get(path) !== entry.mtime) put.push(path);
    });
    known.forEach((mtime, path) => {
      if (!local.has(path)) removed.push(path);
    });
    if (!put.length && !removed.length) {
      done(null);
      return;
    }
    put.sort();
    const write = () => new Promise((resolve) => {
      transact('readwrite', (store) => {
        for (let i = 0; i < put.length; i++) {
          const path = put[i];
          const entry = local.get(path);
          const value = { timestamp: new Date(entry.mtime), mode: entry.mode };
          if (!FS.isDir(entry.mode)) value.contents = FS.readFile(path);
          store.put(value, path);
        }
        for (let i = 0; i < removed.length; i++) store.delete(removed[i]);
      }, resolve);
    });
    const locked = navigator.locks && navigator.locks.request
      ? navigator.locks.request(CHANNEL, write) : write();
    Promise.resolve(locked).then((error) => {
      if (!error) {
        for (let i = 0; i < put.length; i++) known.set(put[i], local.get(put[i]).mtime);
        for (let i = 0; i < removed.length; i++) known.delete(removed[i]);
        const shared = put.filter(isSharedRunFile);
        const gone = removed.filter(isSharedRunFile);
        if (tabs && (shared.length || gone.length)) {
          tabs.postMessage({ changed: shared, removed: gone });
        }
      }
      done(error || null);
    }, (error) => done(error || new Error('the write failed')));
  }

  // The next write, for `callback(error)`; writes run one after the other.
  function requestWrite(callback) {
    waitingForWrite.push(callback);
    if (!writing) startWrite();
  }

  function startWrite() {
    const callbacks = waitingForWrite;
    waitingForWrite = [];
    writing = true;
    stats.writing = true;
    writeChanges((error) => {
      writing = false;
      stats.writing = false;
      stats.writes++;
      for (let i = 0; i < callbacks.length; i++) callbacks[i](error);
      if (waitingForWrite.length) startWrite();
    });
  }

  // Saved runs another tab has written or removed, read in (unless this tab changed them too).
  function takeShared(message) {
    if (!runtimeReady || storageRefused || !message) return;
    const changed = (message.changed || []).filter(isSharedRunFile);
    const removed = (message.removed || []).filter(isSharedRunFile);
    const untouched = (path) => {
      let now = null;
      try { now = FS.stat(path).mtime.getTime(); } catch (e) { now = null; }
      return now === null ? !known.has(path) : known.get(path) === now;
    };
    for (let i = 0; i < removed.length; i++) {
      const path = removed[i];
      if (!untouched(path)) continue;
      try { FS.unlink(path); } catch (e) { /* gone already */ }
      known.delete(path);
    }
    const read = [];
    transact('readonly', (store) => {
      for (let i = 0; i < changed.length; i++) {
        const path = changed[i];
        const request = store.get(path);
        request.onsuccess = () => { if (request.result) read.push([path, request.result]); };
      }
    }, (error) => {
      if (!error) {
        for (let i = 0; i < read.length; i++) {
          const path = read[i][0];
          const entry = read[i][1];
          if (!untouched(path) || !entry.contents) continue;
          try {
            FS.writeFile(path, entry.contents);
            const at = entry.timestamp.getTime();
            FS.utime(path, at, at);
            known.set(path, at);
          } catch (e) { /* left to the next start */ }
        }
      }
      stats.shared++;
      refreshRuns();
    });
  }

  function storageProblem(what, error) {
    storageFailed = true;
    stats.storage = 'failed';
    const detail = error ? [error.name, error.message].filter(Boolean).join(': ')
                                                      .replace(/\.$/, '') : '';
    showMessage(what + (detail ? ' (' + detail + ')' : '') + '. You can go on playing, but ' +
                'what is not kept is lost when this page closes: use "Export run" to keep a ' +
                'saved run as files.');
  }

  // What the write's end means for the page: its message, the run list.
  function written(error) {
    if (error) {
      storageProblem(isFull(error)
        ? 'The browser\'s storage for this page is full: the last saved runs and printed ' +
          'tables could not be kept'
        : 'The browser refused to keep the game\'s files', error);
    } else {
      stats.persisted++;
      if (storageFailed) {
        // Room again: what was not kept is kept now.
        storageFailed = false;
        showMessage('');
      }
      stats.storage = 'kept';
    }
    refreshRuns();
  }

  function persistIfChanged() {
    if (!runtimeReady || storageRefused) return;
    requestWrite(written);
  }

  // The store's side of emscripten's FS.syncfs and of every fsync the game makes (which
  // emscripten's IDBFS would answer with a copy of the whole directory over the store, and
  // never answer at all when the store is full): a write of what changed.
  function keep(callback) {
    if (!runtimeReady || storageRefused) {
      callback(null);
      return;
    }
    requestWrite((error) => {
      written(error);
      callback(error);
    });
  }

  // The game's flush of a directory: `wakeUp(0)` once what changed is kept, 1 when the store
  // is full, 2 when the browser refused it (an fsync cannot say which: emscripten's answers
  // success either way). Without a store the game goes on as before.
  function flush(wakeUp) {
    keep((error) => wakeUp(error ? (isFull(error) ? 1 : 2) : 0));
  }

  function startSharing() {
    if (typeof BroadcastChannel !== 'function' || storageRefused) return;
    tabs = new BroadcastChannel(CHANNEL);
    tabs.onmessage = (event) => takeShared(event.data);
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // The saved-run directory named on the first line of destin.txt, inside the game directory.
  function runDirectory() {
    let name = 'runs';
    try {
      const text = new TextDecoder('latin1').decode(FS.readFile(GAME + '/destin.txt'));
      name = text.split(/\r?\n|\r/)[0].trim();
    } catch (e) { /* the default */ }
    if (!name || name.startsWith('/') || name.split(/[\\/]/).includes('..')) return null;
    return GAME + '/' + name.replace(/\\/g, '/').replace(/\/+$/, '');
  }

  function makeDirectories(path) {
    let at = '';
    for (const part of path.split('/').filter(Boolean)) {
      at += '/' + part;
      try { FS.mkdir(at); } catch (e) { /* exists */ }
    }
  }

  let runtimeReady = false;

  function prepareGameDirectory() {
    for (const name of SHIPPED) {
      let shipped;
      try { shipped = FS.readFile('/data/' + name); } catch (e) { continue; }
      let current = null;
      try { current = FS.readFile(GAME + '/' + name); } catch (e) { current = null; }
      if (!current || !sameBytes(current, shipped)) FS.writeFile(GAME + '/' + name, shipped);
    }
    const runs = runDirectory();
    if (runs) makeDirectories(runs);
    FS.chdir(GAME);
    runtimeReady = true;
    startSharing();
    const startable = setStartOptions();
    // Ask the browser not to clear the saved runs when it runs short of space.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    persistIfChanged();
    refreshRuns();
    return startable;
  }

  // ---- The game's own checks (app/web_checks.cpp), on the bytes of a file ----

  function decode(bytes) {
    return new TextDecoder('utf-8').decode(bytes);
  }

  function withBytes(bytes, use) {
    const at = _malloc(bytes.length + 1);
    try {
      HEAPU8.set(bytes, at);
      return use(at, bytes.length);
    } finally {
      _free(at);
    }
  }

  // What the check finds wrong ("line N: what"), or ''.
  function faultOf(check, bytes) {
    const capacity = 1024;
    const out = _malloc(capacity);
    try {
      const n = withBytes(bytes, (at, length) => check(at, length, out, capacity));
      return n > 0 ? decode(HEAPU8.slice(out, out + n)) : '';
    } finally {
      _free(out);
    }
  }

  function classKeyOf(value) {
    return withBytes(new TextEncoder().encode(value),
                     (at, length) => Module._korandel_class_key(at, length)) >>> 0;
  }

  const scenarioFault = (bytes) => faultOf(Module._korandel_scenario_fault, bytes);
  const runOptionsFault = (bytes) => faultOf(Module._korandel_run_options_fault, bytes);

  // Why a run's .dmp and .bin would not load ("NAME.bin is damaged: ..."), or ''.
  function savedRunFault(name, dump, records) {
    const nameBytes = new TextEncoder().encode(name);
    return withBytes(nameBytes, (n, nLength) => withBytes(dump, (d, dLength) =>
      faultOf((r, rLength, out, capacity) => Module._korandel_saved_run_fault(
        n, nLength, d, dLength, r, rLength, out, capacity), records)));
  }

  // ---- The class key and the scenario the game starts with ----
  // The page writes them into the game directory before the game starts (line 2 of destin.txt,
  // scenario.txt), and the game reads them as it reads its own files. The address gives them
  // (?class=K&scenario=NAME, a shipped scenario); without a scenario in the address, the
  // scenario the player imported is used.

  const inForce = { started: false, classKey: 0, scenario: '', title: '', from: '', bytes: null };

  function readOrNull(path) {
    try { return FS.readFile(path); } catch (e) { return null; }
  }

  function shippedScenarios() {
    let names;
    try { names = FS.readdir(SHIPPED_SCENARIOS); } catch (e) { return []; }
    return names.filter((n) => /\.txt$/.test(n)).map((n) => n.slice(0, -4)).sort();
  }

  function importedScenario() {
    let names;
    try { names = FS.readdir(IMPORTED_SCENARIO); } catch (e) { return null; }
    const name = names.find((n) => n !== '.' && n !== '..');
    if (!name) return null;
    const bytes = readOrNull(IMPORTED_SCENARIO + '/' + name);
    return bytes ? { name: name, bytes: bytes } : null;
  }

  // The title line of a scenario the game has accepted.
  function titleOf(bytes) {
    const m = /^[ \t]*title:[ \t]*(.*?)[ \t\r]*$/m.exec(decode(bytes));
    return m ? m[1] : '';
  }

  // What is wrong with the address, in the player's words; '' when nothing is.
  function addressFault(params) {
    const seen = new Set();
    for (const name of params.keys()) {
      if (name !== 'class' && name !== 'scenario') {
        return 'the address gives "' + name + '", which this page does not know: it takes ' +
               '"class" (a class key) and "scenario" (a shipped scenario)';
      }
      if (seen.has(name)) return 'the address gives "' + name + '" twice';
      seen.add(name);
    }
    if (params.has('class') && classKeyOf(params.get('class')) === 0) {
      return '"class=' + params.get('class') + '" is not a class key: a class key is a whole ' +
             'number from 1 to 4294967295';
    }
    if (params.has('scenario')) {
      const names = shippedScenarios();
      if (!names.includes(params.get('scenario'))) {
        return '"scenario=' + params.get('scenario') + '" is not a scenario of this page' +
               (names.length ? ': it has ' + names.join(', ') : ': it has none');
      }
    }
    return '';
  }

  function setStartOptions() {
    const params = new URLSearchParams(window.location.search);
    const fault = addressFault(params);
    if (fault) {
      showMessage('The game has not started: ' + fault + '. Correct the address and load the ' +
                  'page again.');
      showOptions();
      return false;
    }
    inForce.started = true;
    inForce.classKey = params.has('class') ? classKeyOf(params.get('class')) : 0;
    let scenario = null;
    if (params.has('scenario')) {
      const name = params.get('scenario');
      scenario = { name: name, bytes: FS.readFile(SHIPPED_SCENARIOS + '/' + name + '.txt'),
                   from: 'the address' };
    } else {
      scenario = importedScenario();
      if (scenario) scenario.from = 'imported';
    }
    if (inForce.classKey) {
      // Line 2 of the shipped destin.txt gives way to the key; its other lines stay.
      const lines = new TextDecoder('latin1').decode(FS.readFile(GAME + '/destin.txt'))
        .split('\n');
      while (lines.length < 3) lines.push('');
      lines[1] = 'class ' + inForce.classKey + (lines[0].endsWith('\r') ? '\r' : '');
      FS.writeFile(GAME + '/destin.txt', lines.join('\n'));
    }
    if (scenario) {
      FS.writeFile(GAME + '/scenario.txt', scenario.bytes);
      inForce.scenario = scenario.name;
      inForce.title = titleOf(scenario.bytes);
      inForce.bytes = scenario.bytes;
      inForce.from = scenario.from;
    } else {
      try { FS.unlink(GAME + '/scenario.txt'); } catch (e) { /* none */ }
    }
    showOptions();
    return true;
  }

  function showOptions() {
    const next = runtimeReady ? importedScenario() : null;
    $('no-scenario').disabled = !next;
    if (!inForce.started) {
      $('options').textContent = '';
      return;
    }
    const parts = [];
    parts.push(inForce.classKey ? 'Class key ' + inForce.classKey : 'No class key');
    if (inForce.scenario) {
      parts.push('scenario ' + inForce.scenario + (inForce.title ? ' (' + inForce.title + ')' : '') +
                 ', ' + (inForce.from === 'imported' ? 'imported' : 'from the address'));
    } else {
      parts.push('no scenario');
    }
    if (next && inForce.from !== 'the address' &&
        !(inForce.from === 'imported' && sameBytes(next.bytes, inForce.bytes))) {
      parts.push('from the next start: scenario ' + next.name);
    } else if (!next && inForce.from === 'imported') {
      parts.push('from the next start: no scenario');
    }
    $('options').textContent = parts.join('; ') + '.';
  }

  // A scenario file checked as the game's start-up checks it, and kept for the next start.
  async function importScenario(file) {
    if (!runtimeReady) {
      setStatus('The game\'s files are not ready yet: import the scenario again in a moment.');
      return;
    }
    const base = file.name.split(/[\\/]/).pop();
    if (file.size > MAX_SCENARIO_BYTES) {
      setStatus('Scenario ' + base + ' not imported: it is larger than 64 KB.');
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const fault = scenarioFault(bytes);
    if (fault) {
      setStatus('Scenario ' + base + ' not imported: ' + fault + '.');
      return;
    }
    removeImportedScenario();
    makeDirectories(IMPORTED_SCENARIO);
    // A name safe in any file system; the player's own name otherwise.
    const kept = base.replace(/[^A-Za-z0-9._ -]/g, '_');
    FS.writeFile(IMPORTED_SCENARIO + '/' + (/^\.*$/.test(kept) ? 'scenario.txt' : kept), bytes);
    persistIfChanged();
    showOptions();
    setStatus('Scenario ' + base + ' imported. It is used from the next start of the game ' +
              '(reload the page)' + (inForce.from === 'the address'
                ? ', when the address names no scenario.' : '.'));
  }

  function removeImportedScenario() {
    let names = [];
    try { names = FS.readdir(IMPORTED_SCENARIO); } catch (e) { return; }
    for (const n of names) {
      if (n !== '.' && n !== '..') FS.unlink(IMPORTED_SCENARIO + '/' + n);
    }
  }

  function noScenario() {
    if (!runtimeReady) return;
    removeImportedScenario();
    persistIfChanged();
    showOptions();
    setStatus('No imported scenario: the game starts without one from the next start ' +
              '(reload the page).');
  }

  // ---- The bar: printed tables, saved runs out and in ----

  function stamp() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '_' +
           two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
  }

  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  // The printer file with CR LF line ends, as a printer or a DOS program expects them.
  function withCrLf(bytes) {
    const out = [];
    for (let i = 0; i < bytes.length; i++) {
      if (bytes[i] === 10 && (i === 0 || bytes[i - 1] !== 13)) out.push(13);
      out.push(bytes[i]);
    }
    return new Uint8Array(out);
  }

  function downloadPrinted() {
    let bytes;
    try { bytes = FS.readFile(GAME + '/lpt1.txt'); } catch (e) { bytes = null; }
    if (!bytes || !bytes.length) {
      setStatus('Nothing has been printed yet.');
      return;
    }
    download(new Blob([withCrLf(bytes)], { type: 'text/plain' }), 'lpt1.txt');
    setStatus('lpt1.txt: ' + bytes.length + ' bytes printed so far.');
  }

  // The saved runs: a .dmp whose name is 2 to 8 letters or digits, with its .bin, and its .opt
  // (the class key and scenario it was played under) when it has one; in the order of the
  // game's Load list (by file name).
  function savedRuns() {
    const dir = runDirectory();
    if (!dir) return [];
    let names;
    try { names = FS.readdir(dir); } catch (e) { return []; }
    names = names.slice().sort();
    const runs = [];
    for (let i = 0; i < names.length; i++) {
      const name = names[i];
      const m = /^(.*)\.dmp$/.exec(name);
      if (!m || !RUN_NAME.test(m[1])) continue;
      const beside = (ext) => (names.includes(m[1] + ext) ? dir + '/' + m[1] + ext : null);
      runs.push({ name: m[1], dmp: dir + '/' + name, bin: beside('.bin'), opt: beside('.opt') });
    }
    return runs;
  }

  // How many runs the game's Load list shows: the page lists the same ones.
  function listSize() {
    return runtimeReady && Module._korandel_saved_run_list_size
      ? Module._korandel_saved_run_list_size() : 50;
  }

  function refreshRuns() {
    const select = $('runs');
    if (!select || !runtimeReady) return;
    const chosen = select.value;
    const runs = savedRuns();
    const listed = runs.slice(0, listSize());
    select.textContent = '';
    const option = (value, text, disabled) => {
      const o = document.createElement('option');
      o.value = value;
      o.textContent = text;
      o.disabled = !!disabled;
      select.appendChild(o);
    };
    if (!runs.length) option('', 'no saved runs');
    for (let i = 0; i < listed.length; i++) option(listed[i].name, listed[i].name);
    if (runs.length > listed.length) {
      option('', (runs.length - listed.length) + ' more, not in the game\'s Load list ' +
             '(first ' + listed.length + ' by name)', true);
    }
    if (listed.some((r) => r.name === chosen)) select.value = chosen;
    $('export').disabled = !listed.length;
    $('delete').disabled = !listed.length;
    $('export-all').disabled = !runs.length;
  }

  // ---- Zip files: Export writes stored members; Import reads stored and deflated ones ----

  const CRC_TABLE = (() => {
    const t = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      t[n] = c >>> 0;
    }
    return t;
  })();

  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }

  function makeZip(entries) {
    const parts = [];
    const central = [];
    let offset = 0;
    const d = new Date();
    const time = (d.getHours() << 11) | (d.getMinutes() << 5) | (d.getSeconds() >> 1);
    const date = ((d.getFullYear() - 1980) << 9) | ((d.getMonth() + 1) << 5) | d.getDate();
    for (const e of entries) {
      const name = new TextEncoder().encode(e.name);
      const crc = crc32(e.bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 20, true);
      local.setUint16(10, time, true);
      local.setUint16(12, date, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, e.bytes.length, true);
      local.setUint32(22, e.bytes.length, true);
      local.setUint16(26, name.length, true);
      parts.push(local.buffer, name, e.bytes);
      const c = new DataView(new ArrayBuffer(46));
      c.setUint32(0, 0x02014b50, true);
      c.setUint16(4, 20, true);
      c.setUint16(6, 20, true);
      c.setUint16(12, time, true);
      c.setUint16(14, date, true);
      c.setUint32(16, crc, true);
      c.setUint32(20, e.bytes.length, true);
      c.setUint32(24, e.bytes.length, true);
      c.setUint16(28, name.length, true);
      c.setUint32(42, offset, true);
      central.push(c.buffer, name);
      offset += 30 + name.length + e.bytes.length;
    }
    const centralSize = central.reduce((n, p) => n + p.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, entries.length, true);
    end.setUint16(10, entries.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob(parts.concat(central, [end.buffer]), { type: 'application/zip' });
  }

  // The members of a zip file: stored ones (as Export writes them) and deflated ones (as an
  // ordinary zip tool writes them, unpacked by the browser's DecompressionStream), each
  // checked against its size and CRC. Returns { entries, refused }: a member that cannot be
  // read is refused with the reason; a file that is no zip at all throws.
  async function readZip(bytes, limit) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = -1;
    for (let i = bytes.length - 22; i >= Math.max(0, bytes.length - 22 - 65535); i--) {
      if (view.getUint32(i, true) === 0x06054b50) {
        end = i;
        break;
      }
    }
    if (end < 0) throw new Error('it is not a zip file');
    const count = view.getUint16(end + 10, true);
    if (count > MAX_ZIP_MEMBERS) {
      throw new Error('it holds ' + count + ' files, more than the ' + MAX_RUNS +
                      ' saved runs the browser keeps can have');
    }
    let at = view.getUint32(end + 16, true);
    const entries = [];
    const refused = [];
    let unpacked = 0;
    for (let n = 0; n < count; n++) {
      if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) {
        throw new Error('its list of files is damaged');
      }
      const flags = view.getUint16(at + 8, true);
      const method = view.getUint16(at + 10, true);
      const crc = view.getUint32(at + 16, true);
      const packedSize = view.getUint32(at + 20, true);
      const size = view.getUint32(at + 24, true);
      const nameLength = view.getUint16(at + 28, true);
      const skip = view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
      const localAt = view.getUint32(at + 42, true);
      const name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength));
      at += 46 + nameLength + skip;
      if (name.endsWith('/')) continue;
      const refuse = (why) => refused.push({ name: name, why: why });
      if (flags & 1) { refuse('it is encrypted'); continue; }
      if (method !== 0 && method !== 8) { refuse('it is packed in a way this page cannot read (method ' + method + ')'); continue; }
      if (localAt + 30 > bytes.length || view.getUint32(localAt, true) !== 0x04034b50) {
        refuse('it is damaged');
        continue;
      }
      const start = localAt + 30 + view.getUint16(localAt + 26, true) +
                    view.getUint16(localAt + 28, true);
      if (start + packedSize > bytes.length) { refuse('it is cut short'); continue; }
      unpacked += size;
      if (size > limit || unpacked > limit) {
        refuse('unpacked it is larger than ' + megabytes(limit));
        continue;
      }
      const packed = bytes.subarray(start, start + packedSize);
      let data;
      try {
        data = method === 0 ? packed.slice() : await inflate(packed, size);
      } catch (error) {
        refuse(error.message);
        continue;
      }
      if (data.length !== size || crc32(data) !== crc) { refuse('it is damaged (its check sum differs)'); continue; }
      entries.push({ name: name, bytes: data });
    }
    return { entries: entries, refused: refused };
  }

  // A deflated member unpacked, at most `size` bytes of it.
  async function inflate(packed, size) {
    if (typeof DecompressionStream !== 'function') {
      throw new Error('it is compressed, and this browser cannot unpack it: unzip the file ' +
                      'and import its .dmp and .bin');
    }
    const reader = new Blob([packed]).stream()
      .pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const out = new Uint8Array(size);
    let filled = 0;
    for (;;) {
      let part;
      try {
        part = await reader.read();
      } catch (e) {
        throw new Error('it is damaged (it cannot be unpacked)');
      }
      if (part.done) break;
      if (filled + part.value.length > size) {
        reader.cancel().catch(() => {});
        throw new Error('it is damaged (it unpacks larger than its zip says)');
      }
      out.set(part.value, filled);
      filled += part.value.length;
    }
    return filled === size ? out : out.slice(0, filled);
  }

  function megabytes(bytes) {
    return Math.round(bytes / (1024 * 1024)) + ' MB';
  }

  function exportRuns(all) {
    const runs = savedRuns();
    const chosen = $('runs').value;
    const wanted = all ? runs : runs.filter((r) => r.name === chosen);
    if (!wanted.length) {
      setStatus('No saved run to export.');
      return;
    }
    const entries = [];
    let size = 22;
    for (let i = 0; i < wanted.length; i++) {
      const run = wanted[i];
      const paths = [run.dmp, run.bin, run.opt];
      for (let k = 0; k < paths.length; k++) {
        if (!paths[k]) continue;
        const entry = { name: paths[k].split('/').pop(), bytes: FS.readFile(paths[k]) };
        entries.push(entry);
        size += 76 + 2 * entry.name.length + entry.bytes.length;
      }
    }
    if (size > MAX_IMPORT_BYTES) {
      // What Export makes, Import takes back.
      setStatus('Not exported: the runs together are larger than ' + megabytes(MAX_IMPORT_BYTES) +
                ', which Import could not take back. Export the runs one by one.');
      return;
    }
    download(makeZip(entries), all ? 'korandel_runs_' + stamp() + '.zip' : wanted[0].name + '.zip');
    setStatus('Exported ' + (wanted.length === 1 ? wanted[0].name : wanted.length + ' runs') + '.');
  }

  // The import's outcome: a short line in the bar, and each file's reason in a list that
  // scrolls.
  function report(summary, lines) {
    setStatus(summary);
    const list = $('import-report');
    list.textContent = '';
    for (let i = 0; i < lines.length; i++) {
      const li = document.createElement('li');
      li.textContent = lines[i];
      list.appendChild(li);
    }
    list.hidden = !lines.length;
    fit();
  }

  const plural = (n, one, many) => n + ' ' + (n === 1 ? one : many);

  // Imported files go into the saved-run directory under their own base name, and only when
  // that name is one the game lists (2 to 8 letters or digits, .dmp, .bin or .opt). A run goes
  // in whole or not at all, and only when a load would take it: its .dmp and .bin checked as
  // the game's load checks them (app/web_checks.cpp), its .opt too. One question covers every
  // run the import would replace.
  async function importFiles(files) {
    const dir = runDirectory();
    if (!dir) {
      report('destin.txt names no saved-run directory.', []);
      return;
    }
    makeDirectories(dir);
    const refused = [];  // "FILE: why"
    const runs = new Map();  // the run's name in lower case -> { name, files: { ext: file } }
    const add = (name, bytes, from) => {
      const base = name.split(/[\\/]/).pop();
      const shown = from ? base + ' (in ' + from + ')' : base;
      const m = /^([A-Za-z0-9]{2,8})\.(dmp|bin|opt)$/i.exec(base);
      if (!m) {
        refused.push(shown + ': not a file of a saved run (NAME.dmp, NAME.bin or NAME.opt, ' +
                     'NAME 2 to 8 letters or digits)');
        return;
      }
      const key = m[1].toLowerCase();
      const ext = m[2].toLowerCase();
      let run = runs.get(key);
      if (!run) {
        run = { name: m[1], files: {} };
        runs.set(key, run);
      }
      if (run.name !== m[1]) {
        refused.push(shown + ': ' + run.name + ' comes in this import already; names that ' +
                     'differ only in case are one name on Windows and macOS');
      } else if (run.files[ext]) {
        refused.push(shown + ': ' + base + ' comes in this import twice; the first is taken');
      } else {
        run.files[ext] = { base: base, shown: shown, bytes: bytes };
      }
    };
    for (let i = 0; i < files.length; i++) {
      const file = files[i];
      if (file.size > MAX_IMPORT_BYTES) {
        refused.push(file.name + ': larger than ' + megabytes(MAX_IMPORT_BYTES) + ', more than ' +
                     'Export makes');
        continue;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (/\.zip$/i.test(file.name)) {
        let zip;
        try {
          zip = await readZip(bytes, MAX_IMPORT_BYTES);
        } catch (e) {
          refused.push(file.name + ': ' + e.message);
          continue;
        }
        for (let k = 0; k < zip.refused.length; k++) {
          refused.push(zip.refused[k].name + ' (in ' + file.name + '): ' + zip.refused[k].why);
        }
        for (let k = 0; k < zip.entries.length; k++) add(zip.entries[k].name, zip.entries[k].bytes, file.name);
      } else {
        add(file.name, bytes, '');
      }
    }
    // Each run checked as a load checks it.
    const present = savedRuns();
    const presentByKey = new Map();
    for (let i = 0; i < present.length; i++) presentByKey.set(present[i].name.toLowerCase(), present[i]);
    const sound = [];
    runs.forEach((run) => {
      const shown = Object.values(run.files).map((f) => f.shown).join(', ');
      const refuse = (why) => refused.push(shown + ': ' + why);
      if (!run.files.dmp || !run.files.bin) {
        refuse('a saved run is its ' + run.name + '.dmp and ' + run.name + '.bin together; ' +
               (run.files.dmp ? run.name + '.bin' : run.name + '.dmp') + ' is not in this import');
        return;
      }
      const fault = savedRunFault(run.name, run.files.dmp.bytes, run.files.bin.bytes);
      if (fault) { refuse(fault); return; }
      if (run.files.opt) {
        const optFault = runOptionsFault(run.files.opt.bytes);
        if (optFault) { refuse(run.files.opt.base + ' is damaged: ' + optFault); return; }
      }
      const old = presentByKey.get(run.name.toLowerCase());
      if (old && old.name !== run.name) {
        refuse('the saved run ' + old.name + ' is here already; names that differ only in ' +
               'case are one name on Windows and macOS');
        return;
      }
      sound.push({ run: run, old: old, shown: shown });
    });
    // The browser keeps at most MAX_RUNS runs.
    let count = present.length;
    const fitting = [];
    for (let i = 0; i < sound.length; i++) {
      if (!sound[i].old && count >= MAX_RUNS) {
        refused.push(sound[i].shown + ': the browser keeps at most ' + MAX_RUNS + ' saved runs ' +
                     '(delete or export some first)');
        continue;
      }
      if (!sound[i].old) count++;
      fitting.push(sound[i]);
    }
    // One question for every run the import would replace.
    const replacing = fitting.filter((s) => s.old && Object.keys(s.run.files).some((ext) => {
      const now = readOrNull(dir + '/' + s.run.name + '.' + ext);
      return !now || !sameBytes(now, s.run.files[ext].bytes);
    }) || (s.old && s.old.opt && !s.run.files.opt));
    let taken = fitting;
    if (replacing.length) {
      const names = replacing.map((s) => s.run.name);
      const listed = names.length > 20 ? names.slice(0, 20).join(', ') + ' and ' +
                                         (names.length - 20) + ' more' : names.join(', ');
      const yes = window.confirm('This import replaces ' + plural(names.length, 'saved run', 'saved runs') +
                                 ' kept here: ' + listed + '. Replace ' +
                                 (names.length === 1 ? 'it' : 'them') + '?');
      if (!yes) {
        for (let i = 0; i < replacing.length; i++) {
          refused.push(replacing[i].shown + ': not replaced (kept as it was)');
        }
        taken = fitting.filter((s) => !replacing.includes(s));
      }
    }
    for (let i = 0; i < taken.length; i++) {
      const run = taken[i].run;
      const exts = Object.keys(run.files);
      for (let k = 0; k < exts.length; k++) {
        FS.writeFile(dir + '/' + run.name + '.' + exts[k], run.files[exts[k]].bytes);
      }
      // A run without an .opt leaves none of an older run of that name behind.
      if (!run.files.opt && taken[i].old && taken[i].old.opt) FS.unlink(taken[i].old.opt);
    }
    persistIfChanged();
    refreshRuns();
    const parts = [];
    if (taken.length) {
      parts.push('Imported ' + (taken.length <= 3 ? taken.map((s) => s.run.name).join(', ')
                                                  : plural(taken.length, 'run', 'runs')) + '.');
    }
    if (refused.length) {
      parts.push('Not imported: ' + plural(refused.length, 'file or run', 'files or runs') +
                 ' (why, in the list below).');
    }
    if (!parts.length) parts.push('Nothing to import.');
    report(parts.join(' '), refused);
  }

  // The chosen run deleted, after a question.
  function deleteRun() {
    const name = $('runs').value;
    const run = savedRuns().find((r) => r.name === name);
    if (!run) {
      setStatus('No saved run to delete.');
      return;
    }
    if (!window.confirm('Delete the saved run ' + run.name + ' from this browser? It cannot be ' +
                        'undone: "Export run" keeps a copy as files.')) {
      setStatus('The saved run ' + run.name + ' is kept.');
      return;
    }
    const paths = [run.dmp, run.bin, run.opt];
    for (let i = 0; i < paths.length; i++) {
      if (paths[i]) {
        try { FS.unlink(paths[i]); } catch (e) { /* gone */ }
      }
    }
    persistIfChanged();
    refreshRuns();
    setStatus('The saved run ' + run.name + ' is deleted.');
  }

  // ---- The end of the program ----

  function programEnded(code) {
    ended = true;
    persistIfChanged();
    if (code === 0) {
      showMessage('The game has ended. Reload the page to play again; your saved runs stay ' +
                  'in this browser.');
    } else if (code === 9) {
      showMessage('The markets of this year could not be solved, and the game has ended. ' +
                  'Reload the page to play again.');
    } else if (code === 1) {
      showMessage('The game could not open its screen in this page.');
    } else {
      showMessage('The game stopped: ' + (lastRuntimeError || 'run-time error ' + code) +
                  '. Reload the page to play again.');
    }
  }

  // ---- The key pad of touch screens ----
  // Each button's aria-label is the key it sends, as KeyboardEvent.key names it. It shows by
  // itself where the screen is touched, and from its button in the bar anywhere.

  function showPad(on) {
    document.body.classList.toggle('touch', on);
    $('pad-toggle').setAttribute('aria-pressed', on ? 'true' : 'false');
    fit();
  }

  function wirePad() {
    const buttons = $('pad').querySelectorAll('button');
    for (let i = 0; i < buttons.length; i++) {
      const button = buttons[i];
      // The button takes no focus: the keyboard stays with the game.
      button.addEventListener('pointerdown', (e) => e.preventDefault());
      button.addEventListener('click', () => sendKey(button.getAttribute('aria-label')));
    }
    $('pad-toggle').addEventListener('click', () => {
      showPad(!document.body.classList.contains('touch'));
      toGame();
    });
    const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    if (coarse || navigator.maxTouchPoints > 0) showPad(true);
    // A tap on the picture does nothing but give it the keys.
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  function wire() {
    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('resize', fit);
    // What changed since the last key wait is kept when the page is hidden or closed.
    window.addEventListener('pagehide', () => persistIfChanged());
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') persistIfChanged();
    });
    document.addEventListener('fullscreenchange', fit);
    // Each button gives the keys back to the game once it has done its work.
    const onClick = (id, action) => $(id).addEventListener('click', () => {
      toGame();
      action();
    });
    onClick('print-download', downloadPrinted);
    onClick('export', () => exportRuns(false));
    onClick('export-all', () => exportRuns(true));
    onClick('delete', deleteRun);
    onClick('no-scenario', noScenario);
    // The file choosers open from buttons, so that the keyboard reaches them too.
    $('import-button').addEventListener('click', () => $('import').click());
    $('import-scenario-button').addEventListener('click', () => $('import-scenario').click());
    $('runs').addEventListener('change', toGame);
    $('import-scenario').addEventListener('change', (e) => {
      const file = (e.target.files || [])[0];
      e.target.value = '';
      toGame();
      if (file) importScenario(file).catch((error) => setStatus('Import failed: ' + error.message));
    });
    $('import').addEventListener('change', (e) => {
      const files = Array.from(e.target.files || []);
      e.target.value = '';
      toGame();
      importFiles(files).catch((error) => setStatus('Import failed: ' + error.message));
    });
    wirePad();
    refreshRuns();
    fit();
  }

  wire();

  return { open: open, close: close, present: present, takeKey: takeKey, hasKey: hasKey,
           wait: wait, tone: tone, soundAvailable: soundAvailable, ended: programEnded, stats: stats,
           prepareGameDirectory: prepareGameDirectory, flush: flush, keep: keep,
           storeRead: rememberStored,
           storageRefused: (what, error) => { storageRefused = true; storageProblem(what, error); },
           runtimeError: (line) => { lastRuntimeError = line; },
           savedRuns: savedRuns, withCrLf: withCrLf, importFiles: importFiles, sendKey: sendKey };
})();

Module.canvas = document.getElementById('canvas');
Module.print = (line) => {
  console.log(line);
  if (/^Runtime error /.test(line)) Module.korandel.runtimeError(line);
};
Module.printErr = (line) => console.warn(line);
Module.onAbort = (what) => {
  document.getElementById('message').textContent =
    'The game stopped because of an internal fault (' + what + '). Reload the page to play again.';
};
Module.preRun = (Module.preRun || []).concat([() => {
  FS.mkdir('/game');
  const refused = 'This browser refused to keep the game\'s files (saved runs, printed tables) ' +
                  'in its storage';
  // Reading indexedDB itself throws where the browser forbids storage for this page.
  let available = false;
  let why = null;
  try {
    available = typeof indexedDB !== 'undefined' && !!indexedDB;
  } catch (error) {
    why = error;
  }
  if (!available) {
    Module.korandel.storageRefused(refused, why || { name: 'no IndexedDB' });
    return;
  }
  FS.mount(IDBFS, {}, '/game');
  // The store is read in by IDBFS, and written by the page alone (Module.korandel.keep).
  const readIn = IDBFS.syncfs;
  IDBFS.syncfs = (mount, populate, callback) =>
    populate ? readIn(mount, true, callback) : Module.korandel.keep(callback);
  Module.korandel.stats.storage = 'loading';
  addRunDependency('korandel-storage');
  let done = false;
  const finish = (error) => {
    if (done) return;
    done = true;
    if (error) Module.korandel.storageRefused(refused, error);
    else Module.korandel.storeRead();
    removeRunDependency('korandel-storage');
  };
  try {
    FS.syncfs(true, finish);
  } catch (error) {
    finish(error);
  }
}]);
// A page that embeds the game may set its own onRuntimeInitialized: it runs after the game
// directory is ready, before the game starts.
// The game starts only once the page has checked its address and written the class key and the
// scenario into the game directory.
Module.noInitialRun = true;
Module.onRuntimeInitialized = ((own) => () => {
  const startable = Module.korandel.prepareGameDirectory();
  if (typeof own === 'function') own();
  if (startable) callMain([]);
})(Module.onRuntimeInitialized);
