// The page side of the browser build (prepended to index.js): the canvas, the keyboard, the
// speaker, the game directory kept in the browser's IndexedDB, the class key and scenario the
// game starts with (from the page address or an imported scenario file), and the bar under the
// canvas (printed tables, export and import of saved runs, the scenario). The web presenter
// (platform/present_web.cpp) calls the functions of Module.korandel.

Module.korandel = (function () {
  'use strict';

  const GAME = '/game';
  const SHIPPED = ['HEADFIL1.TXT', 'HELPFIL1.TXT', 'SCRNHELP.TXT', 'tabheads.txt', 'parmfile.txt',
                   'destin.txt', 'histhis.bin'];
  const RUN_NAME = /^[A-Za-z0-9]{2,8}$/;
  const MAX_IMPORT_BYTES = 16 * 1024 * 1024;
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
                  waitingForKey: false, storage: 'starting', persisted: 0,
                  tones: 0, bells: 0 };

  function showMessage(text) {
    messageBox.textContent = text;
    fit();
  }

  function setStatus(text) {
    barStatus.textContent = text;
  }

  // ---- The picture ----

  function fit() {
    const full = document.fullscreenElement === screenBox;
    const availW = full ? window.innerWidth : window.innerWidth - 24;
    const used = full ? 0 : $('bar').offsetHeight + messageBox.offsetHeight + 40;
    const availH = Math.max(60, window.innerHeight - used);
    let w = availW;
    let h = w / aspect;
    if (h > availH) {
      h = availH;
      w = h * aspect;
    }
    canvas.style.width = Math.max(1, Math.floor(w)) + 'px';
    canvas.style.height = Math.max(1, Math.floor(h)) + 'px';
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
    Enter: 13, Escape: 27, Backspace: 8, Tab: 9,
    F2: EXTENDED + 60,  // a decision grid: last year's column into this year's
  };
  const keys = [];
  let waiter = null;

  function keyCode(event) {
    if (event.metaKey || event.altKey) return -1;
    if (Object.prototype.hasOwnProperty.call(KEYS, event.key)) return KEYS[event.key];
    if (event.ctrlKey || event.key.length !== 1) return -1;
    const c = event.key.charCodeAt(0);
    return c >= 32 && c < 256 && c !== 127 ? c : -1;
  }

  function onKeyDown(event) {
    const target = event.target;
    if (target && (target.tagName === 'INPUT' || target.tagName === 'SELECT' ||
                   target.tagName === 'TEXTAREA')) {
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
    keys.push({ code: code, time: performance.now() });
    if (waiter && waiter.forKey) finishWait(waiter);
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

  let syncing = false;
  let syncAgain = false;
  let lastSignature = '';
  let storageFailed = false;
  let storageRefused = false;  // no IndexedDB at all: nothing is tried again

  function walk(path, out) {
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const full = path + '/' + name;
      const st = FS.stat(full);
      if (FS.isDir(st.mode)) {
        out.push(full + '/');
        walk(full, out);
      } else {
        out.push(full + ':' + st.size + ':' + st.mtime.getTime());
      }
    }
    return out;
  }

  function signature() {
    try { return walk(GAME, []).join('\n'); } catch (e) { return ''; }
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

  function persistIfChanged() {
    if (!runtimeReady || storageRefused) return;
    const now = signature();
    if (now === lastSignature) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    const done = (error) => {
      syncing = false;
      if (error) {
        const full = error.name === 'QuotaExceededError' || /quota/i.test(String(error.message));
        storageProblem(full
          ? 'The browser\'s storage for this page is full: the last saved runs and printed ' +
            'tables could not be kept'
          : 'The browser refused to keep the game\'s files', error);
      } else {
        lastSignature = now;
        stats.persisted++;
        if (storageFailed) {
          // Room again: what was not kept is kept now.
          storageFailed = false;
          showMessage('');
        }
        stats.storage = 'kept';
      }
      refreshRuns();
      if (syncAgain) {
        syncAgain = false;
        persistIfChanged();
      }
    };
    try {
      FS.syncfs(false, done);
    } catch (error) {
      done(error);
    }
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
  // (the class key and scenario it was played under) when it has one.
  function savedRuns() {
    const dir = runDirectory();
    if (!dir) return [];
    let names;
    try { names = FS.readdir(dir); } catch (e) { return []; }
    const runs = [];
    for (const name of names) {
      const m = /^(.*)\.dmp$/i.exec(name);
      if (!m || !RUN_NAME.test(m[1])) continue;
      const beside = (ext) => {
        const found = names.find((n) => n.toLowerCase() === m[1].toLowerCase() + ext);
        return found ? dir + '/' + found : null;
      };
      runs.push({ name: m[1], dmp: dir + '/' + name, bin: beside('.bin'), opt: beside('.opt') });
    }
    runs.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    return runs;
  }

  function refreshRuns() {
    const select = $('runs');
    if (!select || !runtimeReady) return;
    const chosen = select.value;
    const runs = savedRuns();
    select.textContent = '';
    if (!runs.length) {
      const o = document.createElement('option');
      o.value = '';
      o.textContent = 'no saved runs';
      select.appendChild(o);
    }
    for (const run of runs) {
      const o = document.createElement('option');
      o.value = run.name;
      o.textContent = run.name;
      select.appendChild(o);
    }
    if (runs.some((r) => r.name === chosen)) select.value = chosen;
    $('export').disabled = !runs.length;
    $('export-all').disabled = !runs.length;
  }

  // ---- Zip files of stored (uncompressed) entries ----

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

  // The entries of a zip file; only stored entries, as Export writes them.
  function readZip(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = -1;
    for (let i = bytes.length - 22; i >= Math.max(0, bytes.length - 22 - 65535); i--) {
      if (view.getUint32(i, true) === 0x06054b50) {
        end = i;
        break;
      }
    }
    if (end < 0) throw new Error('not a zip file');
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    const entries = [];
    for (let n = 0; n < count; n++) {
      if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) {
        throw new Error('damaged zip directory');
      }
      const method = view.getUint16(at + 10, true);
      const size = view.getUint32(at + 20, true);
      const nameLength = view.getUint16(at + 28, true);
      const skip = view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
      const localAt = view.getUint32(at + 42, true);
      const name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength));
      at += 46 + nameLength + skip;
      if (name.endsWith('/')) continue;
      if (method !== 0) throw new Error(name + ' is compressed; import the .dmp and .bin files');
      if (localAt + 30 > bytes.length) throw new Error('damaged zip entry ' + name);
      const start = localAt + 30 + view.getUint16(localAt + 26, true) +
                    view.getUint16(localAt + 28, true);
      if (start + size > bytes.length) throw new Error('damaged zip entry ' + name);
      entries.push({ name: name, bytes: bytes.slice(start, start + size) });
    }
    return entries;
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
    for (const run of wanted) {
      entries.push({ name: run.dmp.split('/').pop(), bytes: FS.readFile(run.dmp) });
      if (run.bin) entries.push({ name: run.bin.split('/').pop(), bytes: FS.readFile(run.bin) });
      if (run.opt) entries.push({ name: run.opt.split('/').pop(), bytes: FS.readFile(run.opt) });
    }
    download(makeZip(entries), all ? 'korandel_runs_' + stamp() + '.zip' : wanted[0].name + '.zip');
    setStatus('Exported ' + wanted.map((r) => r.name).join(', ') + '.');
  }

  // Imported files go into the saved-run directory under their own base name, and only when
  // that name is one the game lists (2 to 8 letters or digits, .dmp, .bin or .opt). The files of
  // one run go in together or not at all: a run whose .opt a load would refuse as damaged is
  // refused whole, with the reason.
  async function importFiles(files) {
    const dir = runDirectory();
    if (!dir) {
      setStatus('destin.txt names no saved-run directory.');
      return;
    }
    makeDirectories(dir);
    const accepted = [];
    const refused = [];
    const runs = new Map();  // the run's name in lower case -> its files by extension
    const add = (name, bytes) => {
      const base = name.split(/[\\/]/).pop();
      const m = /^([A-Za-z0-9]{2,8})\.(dmp|bin|opt)$/i.exec(base);
      if (!m) {
        refused.push(base);
        return;
      }
      const key = m[1].toLowerCase();
      if (!runs.has(key)) runs.set(key, { name: m[1], files: {} });
      runs.get(key).files[m[2].toLowerCase()] = { base: base, bytes: bytes };
    };
    for (const file of files) {
      if (file.size > MAX_IMPORT_BYTES) {
        refused.push(file.name);
        continue;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (/\.zip$/i.test(file.name)) {
        try {
          for (const e of readZip(bytes)) add(e.name, e.bytes);
        } catch (e) {
          refused.push(file.name + ' (' + e.message + ')');
        }
      } else {
        add(file.name, bytes);
      }
    }
    for (const run of runs.values()) {
      const bases = Object.values(run.files).map((f) => f.base);
      if (run.files.opt) {
        const fault = runOptionsFault(run.files.opt.bytes);
        if (fault) {
          refused.push(bases.join(', ') + ' (' + run.files.opt.base + ' is damaged: ' + fault + ')');
          continue;
        }
      }
      const writes = Object.keys(run.files).map((ext) => ({
        path: dir + '/' + run.name + '.' + ext, bytes: run.files[ext].bytes }));
      // A whole run without an .opt leaves none of an older run of that name behind.
      const stale = run.files.dmp && !run.files.opt ? savedRuns().find(
        (r) => r.name.toLowerCase() === run.name.toLowerCase() && r.opt) : null;
      const changes = writes.some((w) => {
        const old = readOrNull(w.path);
        return old && !sameBytes(old, w.bytes);
      }) || !!stale;
      if (changes && !window.confirm('A saved run ' + run.name + ' is here already. Replace it?')) {
        refused.push(bases.join(', '));
        continue;
      }
      for (const w of writes) FS.writeFile(w.path, w.bytes);
      if (stale) FS.unlink(stale.opt);
      accepted.push(...bases);
    }
    persistIfChanged();
    refreshRuns();
    setStatus((accepted.length ? 'Imported ' + accepted.join(', ') + '. ' : '') +
              (refused.length ? 'Not imported: ' + refused.join(', ') + '.' : ''));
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

  function wire() {
    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('resize', fit);
    // What changed since the last key wait is kept when the page is hidden or closed.
    window.addEventListener('pagehide', () => persistIfChanged());
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') persistIfChanged();
    });
    document.addEventListener('fullscreenchange', fit);
    $('print-download').addEventListener('click', (e) => { e.currentTarget.blur();
                                                            downloadPrinted(); });
    $('export').addEventListener('click', (e) => { e.currentTarget.blur(); exportRuns(false); });
    $('export-all').addEventListener('click', (e) => { e.currentTarget.blur();
                                                        exportRuns(true); });
    $('runs').addEventListener('change', (e) => e.currentTarget.blur());
    $('no-scenario').addEventListener('click', (e) => { e.currentTarget.blur(); noScenario(); });
    $('import-scenario').addEventListener('change', (e) => {
      const file = (e.target.files || [])[0];
      e.target.value = '';
      e.target.blur();
      if (file) importScenario(file).catch((error) => setStatus('Import failed: ' + error.message));
    });
    $('import').addEventListener('change', (e) => {
      const files = Array.from(e.target.files || []);
      e.target.value = '';
      e.target.blur();
      importFiles(files).catch((error) => setStatus('Import failed: ' + error.message));
    });
    refreshRuns();
    fit();
  }

  wire();

  return { open: open, close: close, present: present, takeKey: takeKey, hasKey: hasKey,
           wait: wait, tone: tone, soundAvailable: soundAvailable, ended: programEnded, stats: stats,
           prepareGameDirectory: prepareGameDirectory,
           storageRefused: (what, error) => { storageRefused = true; storageProblem(what, error); },
           runtimeError: (line) => { lastRuntimeError = line; },
           savedRuns: savedRuns, withCrLf: withCrLf, importFiles: importFiles };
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
  Module.korandel.stats.storage = 'loading';
  addRunDependency('korandel-storage');
  let done = false;
  const finish = (error) => {
    if (done) return;
    done = true;
    if (error) Module.korandel.storageRefused(refused, error);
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
