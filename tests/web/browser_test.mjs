// The browser test of the web build: Debian's chromium, headless, driven by puppeteer-core,
// loads build-web/ from a server of its own on 127.0.0.1 and plays the game from the keyboard
// as a player would. Usage:
//   node browser_test.mjs WEB_BUILD_DIR OUTPUT_DIR SOURCE_DIR
// Screenshots (web_*.png) and the figures measured (web_figures.txt) go to OUTPUT_DIR, which
// is the desktop build folder (its tools/korandel-sim plays on from a run the browser saved).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import crypto from 'node:crypto';
import zlib from 'node:zlib';

const [webDir, outDir, sourceDir] = process.argv.slice(2);
// The screenshots of a phone and a desktop window, kept outside the repository.
const shotsDir = process.env.KORANDEL_SHOTS || path.join(outDir, 'shots');
if (!webDir || !outDir || !sourceDir) {
  console.error('usage: node browser_test.mjs WEB_BUILD_DIR OUTPUT_DIR SOURCE_DIR');
  process.exit(2);
}

let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) {
    passes++;
    console.log('ok   ' + what);
  } else {
    failures++;
    console.log('FAIL ' + what);
  }
}

// ---- A static server for the build folder, on the loopback address only ----

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const serve = (folder) => (request, response) => {
  let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  if (name === '/') name = '/index.html';
  const file = path.join(path.resolve(folder), path.normalize(name));
  if (!file.startsWith(path.resolve(folder) + path.sep)) {
    response.writeHead(403);
    response.end();
    return;
  }
  fs.readFile(file, (error, data) => {
    if (error) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ||
                                              'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(data);
  });
};
// Each server is an origin of its own: a store of its own in the browser.
const servers = [];
async function newOrigin(folder) {
  const s = http.createServer(serve(folder || webDir));
  servers.push(s);
  await new Promise((resolve) => s.listen(0, '127.0.0.1', resolve));
  return `http://127.0.0.1:${s.address().port}/`;
}
const url = await newOrigin();

// ---- Chromium: headless, a fresh profile, nothing fetched from outside ----

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korandel-chromium-'));
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'korandel-downloads-'));
const importDir = fs.mkdtempSync(path.join(os.tmpdir(), 'korandel-import-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--no-default-browser-check', '--disable-default-apps', '--mute-audio',
              '--disable-features=Translate,MediaRouter,OptimizationHints',
              '--user-data-dir=' + profile, '--remote-debugging-pipe'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
async function launch() {
  const b = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                     pipe: true, ignoreDefaultArgs: true, args: args,
                                     timeout: 60000 });
  const session = await b.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  return b;
}
let browser = await launch();

const timeout = 30000;
const figures = [];
let page;
let pageErrors = [];

async function openPage(prepare) {
  const p = await browser.newPage();
  p.on('pageerror', (e) => pageErrors.push(e.message));
  p.on('console', (m) => {
    if (m.type() === 'error') pageErrors.push(m.text());
    if (process.env.KORANDEL_WEB_DEBUG) console.log('console: ' + m.text());
  });
  await p.setViewport({ width: 1024, height: 800 });
  if (prepare) await p.evaluateOnNewDocument(prepare);
  return p;
}

// Waits until the game has taken every key and waits for the next one.
async function idle() {
  await page.waitForFunction(() => window.Module && Module.korandel &&
                                   Module.korandel.stats.waitingForKey && !Module.korandel.hasKey(),
                             { timeout: timeout, polling: 10 });
}

async function press(...names) {
  for (const name of names) {
    await page.keyboard.press(name);
    await idle();
  }
}

// A number typed into a grid cell and confirmed, then down to the next row.
async function grid(values) {
  for (const v of values) {
    for (const c of v) await press(c);
    await press('Enter', 'ArrowDown');
  }
}

// Colour counts of the canvas in a rectangle, as "rrggbb" -> pixels.
async function colours(x1, y1, x2, y2) {
  return page.evaluate((x1, y1, x2, y2) => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(x1, y1, x2 - x1 + 1, y2 - y1 + 1).data;
    const counts = {};
    for (let i = 0; i < d.length; i += 4) {
      const k = ((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]).toString(16).padStart(6, '0');
      counts[k] = (counts[k] || 0) + 1;
    }
    return counts;
  }, x1, y1, x2, y2);
}

// The pixels of a rectangle as one string, to compare two pictures of the same place.
async function pixels(x1, y1, x2, y2) {
  return page.evaluate((x1, y1, x2, y2) => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(x1, y1, x2 - x1 + 1, y2 - y1 + 1).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += d[i] > 0 || d[i + 1] > 0 || d[i + 2] > 0 ? '#' : '.';
    return s;
  }, x1, y1, x2, y2);
}

const W = 640;
const H = 480;
const maxX = W - 1;
const maxY = H - 1;
// The year label is centred at (5/6 of the width, 1/15 of the height), in colour 7.
const yearBox = [Math.floor(5 * maxX / 6) - 60, Math.floor(maxY / 15) - 14,
                 Math.floor(5 * maxX / 6) + 60, Math.floor(maxY / 15) + 14];
const yearLabel = () => pixels(...yearBox);

// The main menu: the four top boxes filled (red, the chosen one light blue), black between
// them, and the year label at the top right.
async function checkMainMenu(what) {
  const w = Math.floor(maxX / 4);
  const top = Math.floor(2 * maxY / 11);
  const bottom = Math.floor(maxY / 4);
  let boxes = 0;
  let chosen = 0;
  for (let i = 1; i <= 4; i++) {
    const inside = await colours(w * (i - 1) + 14, top + 3, w * (i - 1) + 24, top + 6);
    if (inside.aa0000 === 44) boxes++;
    if (inside['5555ff'] === 44) chosen++;
    const between = await colours(w * i - 6, top + 3, w * i + 6, bottom - 6);
    if (Object.keys(between).length !== 1 || !between['000000']) boxes = -10;
  }
  check(boxes + chosen === 4 && chosen === 1,
        `${what}: four menu boxes, one chosen (${boxes} red, ${chosen} chosen)`);
  const label = await colours(...yearBox);
  check((label.aaaaaa || 0) > 40, `${what}: the year label is drawn (${label.aaaaaa || 0} pixels)`);
}

async function waitForMainMenu() {
  await page.waitForFunction(() => window.Module && Module.korandel &&
                                   Module.korandel.stats.keyWaits > 0, { timeout: timeout });
  await idle();
}

function readGameFile(name) {
  return page.evaluate((name) => {
    try {
      return Array.from(Module.FS.readFile('/game/' + name));
    } catch (e) {
      return null;
    }
  }, name);
}

async function waitForDownload(name) {
  const file = path.join(downloads, name);
  for (let i = 0; i < 200; i++) {
    if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload')) return fs.readFileSync(file);
    await new Promise((r) => setTimeout(r, 50));
  }
  return null;
}

// The entries of a zip of stored entries, as the page's Export writes them.
function zipEntries(zip) {
  const entries = {};
  let at = 0;
  while (at + 30 <= zip.length && zip.readUInt32LE(at) === 0x04034b50) {
    const size = zip.readUInt32LE(at + 18);
    const nameLength = zip.readUInt16LE(at + 26);
    const start = at + 30 + nameLength + zip.readUInt16LE(at + 28);
    entries[zip.subarray(at + 30, at + 30 + nameLength).toString()] = zip.subarray(start, start + size);
    at = start + size;
  }
  return entries;
}

// The value of a 6-byte Real48 (exponent byte, 39-bit mantissa, sign in the top bit).
function real48(b, at) {
  if (b[at] === 0) return 0;
  let mantissa = b[at + 5] & 0x7f;
  for (let i = 4; i >= 1; i--) mantissa = mantissa * 256 + b[at + i];
  return (b[at + 5] & 0x80 ? -1 : 1) * (1 + mantissa / 2 ** 39) * 2 ** (b[at] - 129);
}

// A group of checks whose failure (a wait that times out) is counted, and the next group runs.
async function section(name, body) {
  try {
    await body();
  } catch (error) {
    failures++;
    console.log(`FAIL ${name}: ${error && error.message ? error.message.split('\n')[0] : error}`);
    for (const p of await browser.pages()) await p.close().catch(() => {});
  }
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : NaN;
}

try {
  // ---- 1. Load the page and wait for the main menu ----
  page = await openPage();
  let bytes = 0;
  const files = [];
  page.on('response', async (r) => {
    try {
      const b = await r.buffer();
      bytes += b.length;
      files.push(path.basename(new URL(r.url()).pathname) + ' ' + b.length);
    } catch (e) { /* a redirect has no body */ }
  });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.korandel &&
                                   Module.korandel.stats.presents > 0, { timeout: timeout });
  await page.screenshot({ path: path.join(outDir, 'web_title.png') });
  await waitForMainMenu();
  const loadTimes = await page.evaluate(() => [Module.korandel.stats.firstPresentAt,
                                               Module.korandel.stats.firstKeyWaitAt]);
  figures.push(`page load to the first picture (the title): ${loadTimes[0].toFixed(0)} ms; ` +
               `to the main menu waiting for a key: ${loadTimes[1].toFixed(0)} ms`);
  await checkMainMenu('start');
  await page.screenshot({ path: path.join(outDir, 'web_menu.png') });
  const startLabel = await yearLabel();
  await new Promise((r) => setTimeout(r, 300));
  figures.push(`downloaded by the page: ${bytes} bytes (${files.sort().join(', ')})`);
  check(bytes > 0 && bytes <= 3 * 1024 * 1024, `the page downloads at most 3 MB (${bytes} bytes)`);
  const storage = await page.evaluate(() => Module.korandel.stats.storage);
  check(storage === 'kept', `the game directory is kept in IndexedDB (${storage})`);

  // Ctrl+F5: the picture as a PNG at the display aspect; Alt+Enter: full screen and back.
  await page.keyboard.down('Control');
  await page.keyboard.press('F5');
  await page.keyboard.up('Control');
  let png = null;
  for (let i = 0; i < 100 && !png; i++) {
    const name = fs.readdirSync(downloads).find((n) => /^korandel_.*\.png$/.test(n));
    if (name) png = fs.readFileSync(path.join(downloads, name));
    else await new Promise((r) => setTimeout(r, 50));
  }
  check(png && png.subarray(1, 4).toString() === 'PNG' && png.readUInt32BE(16) === 640 &&
        png.readUInt32BE(20) === 480, 'Ctrl+F5 downloads the picture as a 640x480 PNG');
  check(await page.evaluate(() => Module.korandel.stats.waitingForKey && !Module.korandel.hasKey()),
        'Ctrl+F5 does not reach the game');
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  const full = await page.waitForFunction(() => document.fullscreenElement &&
                                                document.fullscreenElement.id === 'screen',
                                          { timeout: 5000 }).then(() => true, () => false);
  check(full, 'Alt+Enter shows the game full screen');
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  const back = await page.waitForFunction(() => !document.fullscreenElement, { timeout: 5000 })
    .then(() => true, () => false);
  check(back, 'Alt+Enter again leaves full screen');
  await idle();

  // ---- 2. One year from the keyboard ----
  // Information, Statistics, settings page 1: buy the first three groups (the third, market
  // prices, is published without a lag); Esc back to the top.
  await press('Enter', 'Enter', 'Enter');
  const beforeBuy = await pixels(0, 0, maxX, maxY);
  await press('Enter');
  check((await pixels(0, 0, maxX, maxY)) !== beforeBuy, 'buying a statistics group changes the page');
  await press('ArrowDown', 'Enter', 'ArrowDown', 'Enter');
  // A key the settings page refuses beeps: a tone, or the visual bell where audio is blocked.
  const beeps = () => page.evaluate(() => Module.korandel.stats.tones + Module.korandel.stats.bells);
  const beepsBefore = await beeps();
  await press('Escape', 'ArrowLeft');
  check((await beeps()) > beepsBefore, 'a refused key beeps');
  await press('Escape', 'Escape', 'ArrowLeft');
  // Policy: grid 1, the first stage, grid 2, the second stage; twice, as the first year runs
  // code the browser compiles on its first call.
  const timing = (from) => page.evaluate((from) => Module.korandel.stats.keyToFrame.slice(from), from);
  const keyCount = () => page.evaluate(() => Module.korandel.stats.keyToFrame.length);
  const summary = (values) => `median ${percentile(values, 0.5).toFixed(2)} ms, p90 ` +
    `${percentile(values, 0.9).toFixed(2)} ms, max ${Math.max(...values).toFixed(2)} ms`;
  const stageKeys = [];
  let runningShown = false;
  async function stage() {
    const at = await keyCount();
    const before = await pixels(0, 0, maxX, maxY);
    await page.keyboard.press('Enter');
    // The running box is up for a while: it must reach the canvas before the next key wait.
    const running = await page.evaluate(() => !Module.korandel.stats.waitingForKey);
    if (running && !runningShown) {
      runningShown = (await pixels(0, 0, maxX, maxY)) !== before;
      if (runningShown) await page.screenshot({ path: path.join(outDir, 'web_running.png') });
    }
    await idle();
    stageKeys.push(...(await timing(at)).slice(0, 1));
  }
  const yearLabels = [];
  for (let year = 1; year <= 2; year++) {
    const from = await keyCount();
    const stagesBefore = stageKeys.length;
    await press('Enter', 'Enter', 'Enter');
    await grid(['62', '64', '40', '1.25', '3.5', '0.75', '80']);
    await press('Escape', 'ArrowDown');
    await stage();
    await press('Escape', 'ArrowDown', 'Enter', 'Enter');
    await grid(['32', '20', '30', '120', '1.05', '1.05', '0.95', '0']);
    await press('Escape', 'ArrowDown');
    await stage();
    await press('Escape', 'Escape');
    yearLabels.push(await yearLabel());
    const all = await timing(from);
    const stages = stageKeys.slice(stagesBefore);
    figures.push(`key to frame, year ${year}${year === 1 ? ' (first calls compiled)' : ''}: ` +
                 `${all.length} keys, ${summary(all)}; the two stage runs ` +
                 stages.map((v) => v.toFixed(2) + ' ms').join(' and '));
    const record = await readGameFile('histout.bin');
    check(record && record.length === 2829 * year,
          `year ${year} played: histout.bin holds ${year} record(s) (${record ? record.length : 'no'} bytes)`);
  }
  check(runningShown, 'a stage\'s running box is on the canvas while it runs');
  check(yearLabels[0] !== startLabel && yearLabels[1] !== yearLabels[0],
        'the year label moves on with each year');
  await checkMainMenu('after two years');
  const slow = await page.evaluate(() => Module.korandel.stats.slowKeys);
  figures.push('keys over 1 ms (key code, ms): ' + JSON.stringify(slow));

  // ---- 3. Print the tables (Information, tables, print all) and download lpt1.txt ----
  // Up on a top box opens its menu at the last item (the tables); its second item prints.
  await press('ArrowRight', 'ArrowUp', 'Enter', 'ArrowDown');
  await press('Enter');
  await press('Escape', 'Escape');
  const printed = await readGameFile('lpt1.txt');
  check(printed && printed.length > 100, `tables printed to lpt1.txt (${printed ? printed.length : 0} bytes)`);
  await page.click('#print-download');
  const got = await waitForDownload('lpt1.txt');
  check(got !== null, 'the bar downloads lpt1.txt');
  if (got) {
    const text = got.toString('latin1');
    const lines = text.split('\r\n');
    check(text.endsWith('\r\n') && !/[^\r]\n/.test(text) && !/\r(?!\n)/.test(text),
          `lpt1.txt has CR LF line ends (${lines.length - 1} lines)`);
    check(got.length === Buffer.from(await page.evaluate(() =>
      Array.from(Module.korandel.withCrLf(Module.FS.readFile('/game/lpt1.txt'))))).length,
          'the download holds every printed line');
  }

  // ---- 4. Saved runs: save (menu 3.1), reload, load (menu 3.2) ----
  // The top menu is on its second item, Information.
  let savedLabel = null;
  let savedRecords = null;
  await press('ArrowRight', 'Enter', 'Enter');  // Runs, 3.1: the save screen
  for (const c of 'web1') await press(c);
  await page.screenshot({ path: path.join(outDir, 'web_save.png') });
  await press('Enter');
  savedLabel = await yearLabel();
  await press('Escape', 'ArrowLeft');
  const savedNames = await page.evaluate(() => Module.korandel.savedRuns().map((r) => r.name));
  check(savedNames.includes('web1'), `the run is saved as web1 (${savedNames.join(', ') || 'no runs'})`);
  const savedDump = await readGameFile('runs/web1.dmp');
  check(savedDump && savedDump.length === 59224, `web1.dmp holds the run dump (${savedDump ? savedDump.length : 'no'} bytes)`);
  savedRecords = await readGameFile('runs/web1.bin');

  // ---- 5. Reload: the files are still there ----
  await page.evaluate(() => new Promise((resolve) => Module.FS.syncfs(false, resolve)));
  await page.reload({ waitUntil: 'load' });
  // This time a key as soon as the title shows: it ends the title's wait.
  await page.waitForFunction(() => window.Module && Module.korandel &&
                                   Module.korandel.stats.presents > 0, { timeout: timeout });
  await page.keyboard.press('Escape');
  await waitForMainMenu();
  const keyedMenu = await page.evaluate(() => Module.korandel.stats.firstKeyWaitAt);
  figures.push(`reload to the main menu, a key pressed when the title shows: ${keyedMenu.toFixed(0)} ms`);
  await checkMainMenu('after the reload');
  const kept = await readGameFile('lpt1.txt');
  check(kept && printed && kept.length === printed.length, 'lpt1.txt survives the reload');
  const reloaded = await page.evaluate(() => Module.korandel.savedRuns().map((r) => r.name));
  check(reloaded.includes('web1'), 'the saved run survives the reload');
  await press('ArrowRight', 'Enter', 'ArrowDown', 'Enter');  // Runs, 3.2: the run list
  await page.screenshot({ path: path.join(outDir, 'web_load.png') });
  await press('Enter');
  check((await yearLabel()) === savedLabel, 'the loaded run shows the saved year');
  await press('Escape', 'ArrowLeft');
  const loadedRecords = await readGameFile('histout.bin');
  check(loadedRecords && savedRecords && Buffer.from(loadedRecords).equals(Buffer.from(savedRecords)),
        `the loaded run's history is the saved web1.bin (${loadedRecords ? loadedRecords.length : 'no'} bytes)`);
  await checkMainMenu('after the load');

  // ---- 5b. A restart of the browser, the same profile: the files are still there ----
  await page.evaluate(() => new Promise((resolve) => Module.FS.syncfs(false, resolve)));
  await browser.close();
  browser = await launch();
  page = await openPage();
  await page.goto(url, { waitUntil: 'load' });
  await waitForMainMenu();
  const afterRestart = await readGameFile('lpt1.txt');
  check(afterRestart && printed && afterRestart.length === printed.length,
        'lpt1.txt survives a restart of the browser');
  const restarted = await page.evaluate(() => Module.korandel.savedRuns().map((r) => r.name));
  check(restarted.includes('web1'), 'the saved run survives a restart of the browser');

  // ---- 6. A chart: the results screen (menu 2.2), group 1, its first table's chart ----
  await press('Enter', 'ArrowDown', 'Enter');  // Information, 2.2: the group list
  await press('Enter');                        // group 1: its tables
  const before = await colours(0, Math.floor(maxY / 4), maxX, maxY);
  await press('ArrowRight', 'ArrowRight', 'Enter');
  await page.screenshot({ path: path.join(outDir, 'web_chart.png') });
  const after = await colours(0, Math.floor(maxY / 4), maxX, maxY);
  const lit = (c) => Object.entries(c).filter(([k]) => k !== '000000')
    .reduce((n, [, v]) => n + v, 0);
  check(lit(after) > lit(before) + 5000,
        `the chart is drawn (${lit(before)} lit pixels before, ${lit(after)} with the chart)`);
  await press(' ');
  await press('Escape', 'Escape', 'Escape');
  await checkMainMenu('after the chart');

  // ---- 7. A run saved in the browser, exported, goes on in korandel-sim ----
  await page.select('#runs', 'web1');
  await page.click('#export');
  const web1Zip = await waitForDownload('web1.zip');
  const entries = web1Zip ? zipEntries(web1Zip) : {};
  const web1Dump = await readGameFile('runs/web1.dmp');
  const web1Records = await readGameFile('runs/web1.bin');
  check(entries['web1.dmp'] && entries['web1.bin'] &&
        entries['web1.dmp'].equals(Buffer.from(web1Dump)) && entries['web1.bin'].equals(Buffer.from(web1Records)),
        'Export gives web1.dmp and web1.bin as the game saved them');
  const sim = path.join(outDir, 'tools', 'korandel-sim');
  check(fs.existsSync(sim), 'korandel-sim is built beside the test');
  if (entries['web1.dmp'] && fs.existsSync(sim)) {
    const game = path.join(importDir, 'game');
    execFileSync('bash', [path.join(sourceDir, 'scripts', 'prepare-game-dir.sh'), game]);
    fs.mkdirSync(path.join(game, 'runs'), { recursive: true });
    fs.writeFileSync(path.join(game, 'runs', 'web1.dmp'), entries['web1.dmp']);
    fs.writeFileSync(path.join(game, 'runs', 'web1.bin'), entries['web1.bin']);
    let code = 0;
    try {
      execFileSync(sim, ['--load', 'web1', '--years', '1'], { cwd: game, stdio: 'pipe' });
    } catch (error) {
      code = error.status;
    }
    const history = fs.statSync(path.join(game, 'histout.bin')).size;
    check(code === 0 && history === entries['web1.bin'].length + 2829,
          `korandel-sim --load plays on from the exported run (exit ${code}, ${history} bytes of history)`);
  }

  // ---- 8. Import and export of saved runs through the bar ----
  // The run the game saved as web1, imported under another name.
  const dump = Buffer.from(web1Dump);
  const records = Buffer.from(web1Records);
  fs.writeFileSync(path.join(importDir, 'imp2.dmp'), dump);
  fs.writeFileSync(path.join(importDir, 'imp2.bin'), records);
  fs.writeFileSync(path.join(importDir, 'toolongname.dmp'), dump);
  const input = await page.$('#import');
  await input.uploadFile(path.join(importDir, 'imp2.dmp'), path.join(importDir, 'imp2.bin'),
                         path.join(importDir, 'toolongname.dmp'));
  await page.waitForFunction(() => /Imported/.test(document.getElementById('bar-status').textContent),
                             { timeout: timeout });
  const imported = await page.evaluate(() => Module.korandel.savedRuns().map((r) => r.name));
  check(imported.includes('imp2') && !imported.includes('toolongname'),
        `import keeps a run with a name the game lists and refuses others (${imported.join(', ')})`);
  await page.select('#runs', 'imp2');
  await page.click('#export');
  const zip = await waitForDownload('imp2.zip');
  check(zip && zip.includes(dump) && zip.includes(records) && zip.includes(Buffer.from('imp2.dmp')),
        'export gives the run\'s .dmp and .bin in one zip');
  // The zip goes back in under another name: the entries' names are what count.
  if (zip) {
    fs.writeFileSync(path.join(importDir, 'class.zip'), zip);
    await page.evaluate(() => Module.FS.unlink('/game/runs/imp2.dmp'));
    await input.uploadFile(path.join(importDir, 'class.zip'));
    await page.waitForFunction(() => Module.korandel.savedRuns().some((r) => r.name === 'imp2'),
                               { timeout: timeout });
    const back = await readGameFile('runs/imp2.dmp');
    check(back && Buffer.from(back).equals(dump), 'a zip made by Export imports back unchanged');
  }

  // ---- 9. Failures the player can read ----
  // A save that cannot be written (a file where the run directory should be) is told in the
  // game's message box, and the game goes on.
  await page.evaluate(() => {
    Module.FS.rename('/game/runs', '/game/runs_kept');
    Module.FS.writeFile('/game/runs', 'not a folder');
  });
  await press('ArrowRight', 'Enter', 'Enter');
  for (const c of 'bad1') await press(c);
  const beforeSave = await colours(0, Math.floor(maxY / 4), maxX, maxY);
  await press('Enter');
  const failedSave = await colours(0, Math.floor(maxY / 4), maxX, maxY);
  await page.screenshot({ path: path.join(outDir, 'web_save_failed.png') });
  check((failedSave.aa0000 || 0) > (beforeSave.aa0000 || 0) + 2000,
        'a save that cannot be written shows the game\'s red message box');
  await press(' ', 'Escape', 'ArrowLeft');
  await checkMainMenu('after the failed save');
  await page.evaluate(() => {
    Module.FS.unlink('/game/runs');
    Module.FS.rename('/game/runs_kept', '/game/runs');
  });
  check(!(await page.evaluate(() => Module.korandel.savedRuns().some((r) => r.name === 'bad1'))),
        'and nothing is saved');

  // Storage full: IndexedDB refuses every write as over its quota (headless Chromium's quota
  // cannot be made small), then a file changes and the game waits for a key.
  await page.evaluate(() => {
    window.realPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
    Module.FS.writeFile('/game/lpt1.txt', 'one more line\n', { flags: 'a' });
  });
  await press('ArrowRight');
  const fullText = await page.waitForFunction(
    () => /storage for this page is full/.test(document.getElementById('message').textContent),
    { timeout: timeout }).then(() => page.$eval('#message', (e) => e.textContent), () => '');
  check(fullText !== '', `a full storage is reported on the page ("${fullText.slice(0, 70)}...")`);
  await page.screenshot({ path: path.join(outDir, 'web_storage_full.png') });
  await page.evaluate(() => { IDBObjectStore.prototype.put = window.realPut; });
  await press('ArrowLeft');
  const cleared = await page.waitForFunction(
    () => document.getElementById('message').textContent === '', { timeout: timeout })
    .then(() => true, () => false);
  check(cleared, 'with room again the files are kept and the message goes');

  const noStorage = await openPage(() => {
    Object.defineProperty(window, 'indexedDB', { get: () => undefined });
  });
  page = noStorage;
  await page.goto(url, { waitUntil: 'load' });
  await waitForMainMenu();
  const storageText = await page.$eval('#message', (e) => e.textContent);
  check(/refused to keep/.test(storageText) && /Export run/.test(storageText),
        'without IndexedDB the page says the files are not kept, and the game runs');
  await noStorage.close();
  const noWasm = await openPage(() => { delete window.WebAssembly; });
  page = noWasm;
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('message').textContent.length > 0,
                             { timeout: timeout });
  const wasmText = await page.$eval('#message', (e) => e.textContent);
  check(/needs WebAssembly/.test(wasmText), 'without WebAssembly the page says so');
  check(!(await page.evaluate(() => 'Module' in window)), 'without WebAssembly the game is not loaded');
  await noWasm.close();

  // A division by zero (a household size of 0 in parmfile.txt) ends the game with run-time
  // error 200 at the division, as the desktop game's trap does, and writes no year.
  const zeroSize = await openPage(() => {
    window.Module = {
      onRuntimeInitialized: () => {
        const text = new TextDecoder().decode(Module.FS.readFile('/game/parmfile.txt'));
        Module.FS.writeFile('/game/parmfile.txt',
                            text.replace(/^(Landless north .*\s)5\.5$/m, '$10'));
      },
    };
  });
  page = zeroSize;
  await page.goto(url, { waitUntil: 'load' });
  const stopped = await page.waitForFunction(
    () => /Runtime error/.test(document.getElementById('message').textContent) ||
          (window.Module && Module.korandel && Module.korandel.stats.waitingForKey),
    { timeout: timeout }).then(() => page.$eval('#message', (e) => e.textContent));
  if (!/Runtime error/.test(stopped)) {
    // Start-up does not divide by the household size: the first stage does.
    await press('ArrowLeft', 'Enter', 'Enter', 'Enter');
    await grid(['62', '64', '40', '1.25', '3.5', '0.75', '80']);
    await press('Escape', 'ArrowDown');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /Runtime error/.test(document.getElementById('message').textContent),
                               { timeout: timeout }).catch(() => {});
  }
  const fault = await page.$eval('#message', (e) => e.textContent);
  check(/Runtime error 200 at dynamics\/[a-z_]+\.cpp:\d+/.test(fault),
        `a division by zero stops the game with run-time error 200 at the division ("${fault}")`);
  const history = await readGameFile('histout.bin');
  check(!history || history.length === 0, 'and no year is written');
  await zeroSize.close();

  // ---- 10. A class key and a scenario from the address and from an imported file ----
  // Only the pages of this section use the game directory from here on.
  for (const p of await browser.pages()) await p.close();

  // A bad address is refused on the page, and the game does not start.
  const badAddresses = [
    ['?class=0', /"class=0" is not a class key/],
    ['?class=abc', /"class=abc" is not a class key/],
    ['?class=4294967296', /"class=4294967296" is not a class key/],
    ['?class=5&scenario=nosuch', /"scenario=nosuch" is not a scenario of this page/],
    ['?class=5&clas=6', /"clas", which this page does not know/],
  ];
  for (const [query, expected] of badAddresses) {
    page = await openPage();
    await page.goto(url + query, { waitUntil: 'load' });
    const text = await page.waitForFunction(() => document.getElementById('message').textContent,
                                            { timeout: timeout }).then((h) => h.jsonValue());
    const started = await page.evaluate(() => Module.korandel.stats.presents +
                                              Module.korandel.stats.keyWaits);
    check(expected.test(text) && /has not started/.test(text) && started === 0,
          `${query} is refused before the game starts ("${text}")`);
    await page.close();
  }

  // The columns of the series drawn in the first stage, at their places in a year record.
  const drawn = ['worldPrice[0]', 'worldPrice[1]', 'worldPrice[2]', 'inputWorldPrice',
                 'interestRate', 'exchangeRate', 'handlingCost', 'naturalInput[1]',
                 'naturalInput[2]', 'naturalInput[3]'];
  const simHelp = execFileSync(sim, ['--help']).toString();
  // The game and korandel-sim read a scenario from the same change on: before it, a year under
  // a scenario is checked only against korandel-sim's year under the same files.
  const scenariosRead = /--scenario/.test(simHelp);
  // korandel-sim's first year under class key 5 and a scenario (none when null): the year's
  // record and the values of the drawn series by name.
  let simRuns = 0;
  function simYear(scenarioText) {
    const game = path.join(importDir, 'sim' + ++simRuns);
    execFileSync('bash', [path.join(sourceDir, 'scripts', 'prepare-game-dir.sh'), game]);
    const args = ['--years', '1', '--seed', '5', '--state', 'state.csv'];
    if (scenarioText !== null) {
      fs.writeFileSync(path.join(game, 'lesson.txt'), scenarioText);
      if (/--scenario/.test(simHelp)) args.push('--scenario', 'lesson.txt');
      else fs.writeFileSync(path.join(game, 'scenario.txt'), scenarioText);
    }
    execFileSync(sim, args, { cwd: game, stdio: 'pipe' });
    const [head, row] = fs.readFileSync(path.join(game, 'state.csv'), 'latin1').split(/\r?\n/);
    const names = head.split(',');
    const cells = row.split(',');
    const at = {};
    const values = {};
    for (const name of drawn) {
      at[name] = 6 * (names.indexOf(name) - 1);
      values[name] = Number(cells[names.indexOf(name)]);
    }
    return { record: fs.readFileSync(path.join(game, 'histout.bin')).subarray(0, 2829), at, values };
  }
  const sameDraws = (a, b, at) => drawn.filter((n) => !Buffer.from(a.subarray(at[n], at[n] + 6))
    .equals(Buffer.from(b.subarray(at[n], at[n] + 6))));

  // The first year from the main menu as a start shows it (on Information).
  async function playYear() {
    await press('ArrowLeft', 'Enter', 'Enter', 'Enter');
    await grid(['62', '64', '40', '1.25', '3.5', '0.75', '80']);
    await press('Escape', 'ArrowDown', 'Enter');
    await press('Escape', 'ArrowDown', 'Enter', 'Enter');
    await grid(['32', '20', '30', '120', '1.05', '1.05', '0.95', '0']);
    await press('Escape', 'ArrowDown', 'Enter');
    await press('Escape', 'Escape');
    return readGameFile('histout.bin');
  }
  const optionsText = () => page.$eval('#options', (e) => e.textContent);

  // A scenario file is checked as the game's start-up checks it: a bad line is refused with
  // its number and what is wrong; a sound one is used from the next start.
  page = await openPage();
  await page.goto(url, { waitUntil: 'load' });
  await waitForMainMenu();
  const scenarioInput = await page.$('#import-scenario');
  async function importScenario(name, text) {
    fs.writeFileSync(path.join(importDir, name), text);
    await page.$eval('#bar-status', (e) => { e.textContent = ''; });
    await scenarioInput.uploadFile(path.join(importDir, name));
    return page.waitForFunction(() => document.getElementById('bar-status').textContent,
                                { timeout: timeout }).then((h) => h.jsonValue());
  }
  for (const [text, expected] of [
    ['# the base history\nyear 0: naturalInput * 0.6\n', /line 2: year 0 is the base history/],
    ['year 2: rainfall * 0.5\n', /line 1: unknown series "rainfall"/],
  ]) {
    const said = await importScenario('bad.txt', text);
    check(expected.test(said) && /not imported/.test(said), `a bad scenario is refused ("${said}")`);
  }
  check(/^No class key; no scenario\.$/.test(await optionsText()) &&
        (await readGameFile('imported-scenario/bad.txt')) === null,
        'a refused scenario is not kept');
  const dryYear = 'title: A dry first year\nyear 1: naturalInput * 0.6\n';
  await importScenario('dry.txt', dryYear);
  check(/from the next start: scenario dry\.txt/.test(await optionsText()),
        `an imported scenario is used from the next start ("${await optionsText()}")`);
  await page.click('#no-scenario');
  check(/^No class key; no scenario\.$/.test(await optionsText()),
        'No scenario forgets the imported one');
  await importScenario('dry.txt', dryYear);

  // The next start under class key 5 plays the imported scenario; its year's draws are
  // korandel-sim's under --seed 5 and the same scenario, and its natural input 0.6 times the
  // unshocked one.
  await page.close();
  page = await openPage();
  await page.goto(url + '?class=5', { waitUntil: 'load' });
  await waitForMainMenu();
  const shown = await optionsText();
  check(shown === 'Class key 5; scenario dry.txt (A dry first year), imported.',
        `the page shows the key and the scenario in force ("${shown}")`);
  const destin = Buffer.from(await readGameFile('destin.txt')).toString('latin1');
  const scenarioFile = await readGameFile('scenario.txt');
  check(destin.split('\n')[1] === 'class 5' && scenarioFile &&
        Buffer.from(scenarioFile).toString() === dryYear,
        'the game directory holds destin.txt\'s "class 5" and the scenario.txt imported');
  const dryRecord = Buffer.from(await playYear());
  const simDry = simYear(dryYear);
  const simPlain = simYear(null);
  const differ = sameDraws(dryRecord, simDry.record, simDry.at);
  check(dryRecord.length === 2829 && differ.length === 0,
        `the year's drawn series are korandel-sim's under --seed 5 and the scenario (${differ.join(', ') || 'all equal'})`);
  const ratios = [1, 2, 3].map((k) => real48(dryRecord, simPlain.at[`naturalInput[${k}]`]) /
                                      simPlain.values[`naturalInput[${k}]`]);
  if (scenariosRead) {
    check(ratios.every((r) => Math.abs(r - 0.6) < 1e-9),
          `the scenario's year has 0.6 times the unshocked natural input (${ratios.map((r) => r.toFixed(6)).join(', ')})`);
  } else {
    console.log('note: korandel-sim has no --scenario: the scenario\'s effect is not checked');
  }

  // The run saved under the key and the scenario keeps them in cls5.opt; Export and Export
  // all take it along.
  await press('ArrowRight', 'ArrowRight', 'Enter', 'Enter');
  for (const c of 'cls5') await press(c);
  await press('Enter', 'Escape', 'ArrowLeft', 'ArrowLeft');
  const savedOptions = await readGameFile('runs/cls5.opt');
  check(savedOptions && Buffer.from(savedOptions).toString() ===
        'class 5\n' + (scenariosRead ? dryYear : ''),
        'the saved run keeps its key and scenario in cls5.opt');
  await page.select('#runs', 'cls5');
  await page.click('#export');
  const cls5 = zipEntries((await waitForDownload('cls5.zip')) || Buffer.alloc(0));
  await page.click('#export-all');
  let allZip = null;
  for (let i = 0; i < 200 && !allZip; i++) {
    const name = fs.readdirSync(downloads).find((n) => /^korandel_runs_.*\.zip$/.test(n));
    if (name && !fs.existsSync(path.join(downloads, name + '.crdownload'))) {
      allZip = fs.readFileSync(path.join(downloads, name));
    } else {
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  const all = zipEntries(allZip || Buffer.alloc(0));
  check(['cls5.dmp', 'cls5.bin', 'cls5.opt'].every((n) => cls5[n]) && savedOptions &&
        cls5['cls5.opt'].equals(Buffer.from(savedOptions)) && all['cls5.opt'] &&
        all['cls5.opt'].equals(Buffer.from(savedOptions)) && all['web1.dmp'] && !all['web1.opt'],
        'Export and Export all take cls5.opt along (and no .opt for a run without one)');

  // A run whose .opt a load would refuse is refused whole, with the reason.
  const runInput = await page.$('#import');
  fs.writeFileSync(path.join(importDir, 'dmg1.dmp'), cls5['cls5.dmp'] || '');
  fs.writeFileSync(path.join(importDir, 'dmg1.bin'), cls5['cls5.bin'] || '');
  fs.writeFileSync(path.join(importDir, 'dmg1.opt'), 'class 5\nyear 1: naturalInput / 2\n');
  await page.$eval('#bar-status', (e) => { e.textContent = ''; });
  await runInput.uploadFile(...['dmg1.dmp', 'dmg1.bin', 'dmg1.opt'].map((n) => path.join(importDir, n)));
  await page.waitForFunction(() => document.getElementById('bar-status').textContent, { timeout: timeout });
  const refusedRun = await page.$eval('#bar-status', (e) => e.textContent) + ' ' +
                     await page.evaluate(() => (document.getElementById('import-report') || {}).textContent || '');
  const dmgFiles = await page.evaluate(() => Module.FS.readdir('/game/runs').filter((n) => /^dmg1/.test(n)));
  check(/Not imported: .*dmg1\.opt is damaged: line 2: /.test(refusedRun) && dmgFiles.length === 0,
        `an import with a damaged .opt refuses the run with the reason ("${refusedRun}")`);
  await page.click('#no-scenario');

  // A shipped scenario named in the address.
  const shipped = path.join(sourceDir, 'data', 'scenarios', 'drought.txt');
  if (fs.existsSync(shipped)) {
    await page.close();
    page = await openPage();
    await page.goto(url + '?class=5&scenario=drought', { waitUntil: 'load' });
    await waitForMainMenu();
    const droughtShown = await optionsText();
    check(/^Class key 5; scenario drought .*from the address\.$/.test(droughtShown),
          `the page shows the address's key and scenario ("${droughtShown}")`);
    const droughtRecord = Buffer.from(await playYear());
    const simDrought = simYear(fs.readFileSync(shipped, 'latin1'));
    const droughtDiffer = sameDraws(droughtRecord, simDrought.record, simDrought.at);
    check(droughtRecord.length === 2829 && droughtDiffer.length === 0,
          `?class=5&scenario=drought draws korandel-sim's series under --seed 5 and drought.txt (${droughtDiffer.join(', ') || 'all equal'})`);
  } else {
    console.log('note: no data/scenarios/drought.txt shipped: ?scenario=drought not played');
  }
  await page.close();

  // ---- 11. The store: two tabs, a full store ----
  // What the browser's store holds under /game (the IDBFS records), by path.
  const stored = (p, pattern) => p.evaluate((pattern) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/game');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const out = {};
      const t = db.transaction(['FILE_DATA'], 'readonly');
      const cursor = t.objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        if (new RegExp(pattern).test(c.key)) out[c.key] = c.value.contents ? Array.from(c.value.contents) : null;
        c.continue();
      };
      t.oncomplete = () => { db.close(); resolve(out); };
    };
  }), pattern.source);
  const storedRunNames = async (p) => Object.keys(await stored(p, /^\/game\/runs\/[^/]+$/))
    .map((k) => k.split('/').pop()).sort();
  // Menu 3.1 from the main menu's second item (Information, where a start leaves it); back
  // there with saved().
  async function saveAs(name) {
    await press('ArrowRight', 'Enter', 'Enter');
    for (const c of name) await press(c);
    await press('Enter');
  }
  const saved = () => press('Escape', 'ArrowLeft');
  // Once what changed in the page's game directory is in the store.
  const writesDone = () => page.evaluate(() => new Promise((resolve) => Module.FS.syncfs(false, resolve)));

  // Two tabs of one store: each saves a run; the store keeps both, and each tab lists the
  // other's run without a reload.
  await section('two tabs', async () => {
    const tabsUrl = await newOrigin();
    const tabA = await openPage();
    await tabA.goto(tabsUrl, { waitUntil: 'load' });
    page = tabA;
    await waitForMainMenu();
    const tabB = await openPage();
    await tabB.goto(tabsUrl, { waitUntil: 'load' });
    page = tabB;
    await waitForMainMenu();
    await tabB.bringToFront();
    await saveAs('tabb');
    await saved();
    await writesDone();
    page = tabA;
    await tabA.bringToFront();
    await saveAs('taba');
    await saved();
    await writesDone();
    const bothStored = await storedRunNames(tabA);
    check(['taba.bin', 'taba.dmp', 'tabb.bin', 'tabb.dmp'].every((n) => bothStored.includes(n)),
          `two tabs' saves are both kept in the store (${bothStored.join(', ')})`);
    const listedIn = (p) => p.waitForFunction(() => {
      const names = Module.korandel.savedRuns().map((r) => r.name);
      return names.includes('taba') && names.includes('tabb');
    }, { timeout: 5000 }).then(() => true, () => false);
    check((await listedIn(tabA)) && (await listedIn(tabB)), 'each tab lists the other tab\'s run');
    // A's game loads B's run from its own Load list (taba first, tabb second).
    await press('ArrowRight', 'Enter', 'ArrowDown', 'Enter', 'ArrowDown', 'Enter');
    await press('Escape', 'ArrowLeft');
    const loadedB = Buffer.from((await readGameFile('histout.bin')) || []);
    const storedB = await stored(tabA, /^\/game\/runs\/tabb\.bin$/);
    check(storedB['/game/runs/tabb.bin'] && loadedB.equals(Buffer.from(storedB['/game/runs/tabb.bin'])),
          'a tab loads the run the other tab saved');
    await tabB.close();
    await tabA.reload({ waitUntil: 'load' });
    await waitForMainMenu();
    const afterTabs = await page.evaluate(() => Module.korandel.savedRuns().map((r) => r.name));
    check(afterTabs.includes('taba') && afterTabs.includes('tabb'),
          `after the tabs, a reload lists both runs (${afterTabs.join(', ')})`);
    await tabA.close();
  });

  // A full store (a real quota, set through the DevTools protocol, below what the store holds):
  // the save says so in the game's message box, the game goes on, and the run saved before
  // stands in the store.
  await section('a full store', async () => {
    const quotaUrl = await newOrigin();
    page = await openPage();
    await page.goto(quotaUrl, { waitUntil: 'load' });
    await waitForMainMenu();
    await saveAs('qa1');
    await saved();
    await writesDone();
    const qa1Before = await stored(page, /^\/game\/runs\/qa1\./);
    // The browser takes a new quota when it next opens the store, once the last page has closed
    // it for a while.
    await page.close();
    await new Promise((r) => setTimeout(r, 3000));
    page = await openPage();
    const devtools = await page.target().createCDPSession();
    const origin = quotaUrl.replace(/\/$/, '');
    await devtools.send('Storage.overrideQuotaForOrigin', { origin: origin, quotaSize: 32 * 1024 });
    await page.goto(quotaUrl, { waitUntil: 'load' });
    await waitForMainMenu();
    // A year on, so that the new save differs from the old one.
    await playYear();
    await press('ArrowRight');
    const beforeFull = await colours(0, Math.floor(maxY / 4), maxX, maxY);
    await saveAs('qa1');
    const fullBox = await colours(0, Math.floor(maxY / 4), maxX, maxY);
    await page.screenshot({ path: path.join(outDir, 'web_quota_full.png') });
    check((fullBox.aa0000 || 0) > (beforeFull.aa0000 || 0) + 2000,
          'a save into a full store ends with the game\'s red message box');
    await press(' ', 'Escape', 'ArrowLeft');
    await checkMainMenu('after the save into a full store');
    const qa1After = await stored(page, /^\/game\/runs\/qa1\./);
    check(JSON.stringify(Object.keys(qa1After).sort()) === JSON.stringify(Object.keys(qa1Before).sort()) &&
          Object.keys(qa1Before).every((k) => Buffer.from(qa1Before[k]).equals(Buffer.from(qa1After[k]))),
          `the run saved before stands whole in the store (${Object.keys(qa1After).join(', ')})`);
    const left = await page.evaluate(() => Module.FS.readdir('/game/runs').filter((n) => /new|ready/.test(n)));
    check(left.length === 0, `the failed save leaves no temporary files (${left.join(', ')})`);
    await devtools.send('Storage.overrideQuotaForOrigin', { origin: origin });
    await saveAs('qa1');
    await saved();
    const qa1Again = await stored(page, /^\/game\/runs\/qa1\./);
    const keptAgain = Object.keys(qa1Again).sort().join(', ');
    check(keptAgain === '/game/runs/qa1.bin, /game/runs/qa1.dmp' &&
          !Buffer.from(qa1Again['/game/runs/qa1.dmp']).equals(Buffer.from(qa1Before['/game/runs/qa1.dmp'])),
          `with room again the new save is kept (${keptAgain})`);
    await page.close();
  });

  // ---- 12. Imports checked as a load checks them, one question, reasons in a list ----
  const importsUrl = await newOrigin();
  // A zip written here: stored members, or deflated as an ordinary zip tool writes them.
  await section('imports and the keyboard', async () => {
    function makeZip(members, deflate) {
      const locals = [];
      const central = [];
      let offset = 0;
      for (const [name, data] of members) {
        const packed = deflate ? zlib.deflateRawSync(data) : data;
        const n = Buffer.from(name);
        const head = Buffer.alloc(30);
        head.writeUInt32LE(0x04034b50, 0);
        head.writeUInt16LE(20, 4);
        head.writeUInt16LE(deflate ? 8 : 0, 8);
        head.writeUInt32LE(zlib.crc32 ? zlib.crc32(data) : crc32(data), 14);
        head.writeUInt32LE(packed.length, 18);
        head.writeUInt32LE(data.length, 22);
        head.writeUInt16LE(n.length, 26);
        const entry = Buffer.alloc(46);
        entry.writeUInt32LE(0x02014b50, 0);
        entry.writeUInt16LE(20, 4);
        entry.writeUInt16LE(20, 6);
        entry.writeUInt16LE(deflate ? 8 : 0, 10);
        head.copy(entry, 16, 14, 26);
        entry.writeUInt16LE(n.length, 28);
        entry.writeUInt32LE(offset, 42);
        locals.push(head, n, packed);
        central.push(entry, n);
        offset += 30 + n.length + packed.length;
      }
      const dir = Buffer.concat(central);
      const end = Buffer.alloc(22);
      end.writeUInt32LE(0x06054b50, 0);
      end.writeUInt16LE(members.length, 8);
      end.writeUInt16LE(members.length, 10);
      end.writeUInt32LE(dir.length, 12);
      end.writeUInt32LE(offset, 16);
      return Buffer.concat([...locals, dir, end]);
    }
    function crc32(data) {
      let c = 0xFFFFFFFF;
      for (const b of data) {
        c ^= b;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      }
      return (c ^ 0xFFFFFFFF) >>> 0;
    }
    page = await openPage();
    let dialogs = [];
    page.on('dialog', async (d) => { dialogs.push(d.message()); await d.accept(); });
    await page.goto(importsUrl, { waitUntil: 'load' });
    await waitForMainMenu();
    const importInput = await page.$('#import');
    // Files written to the import folder and imported; what the bar and the list say.
    async function importSet(files) {
      const paths = [];
      for (const [name, data] of files) {
        fs.writeFileSync(path.join(importDir, name), data);
        paths.push(path.join(importDir, name));
      }
      await page.$eval('#bar-status', (e) => { e.textContent = ''; });
      await importInput.uploadFile(...paths);
      const status = await page.waitForFunction(() => document.getElementById('bar-status').textContent,
                                                { timeout: timeout }).then((h) => h.jsonValue());
      const list = await page.$$eval('#import-report li', (items) => items.map((i) => i.textContent));
      return { status, list };
    }
    const runNames = () => page.evaluate(() => Module.korandel.savedRuns().map((r) => r.name));
    const oneYear = records.subarray(0, 2829);
    const random = (n) => crypto.randomBytes(n);
    const hostile = [
      ['a 1,000-byte dump', [['bad1.dmp', random(1000)], ['bad1.bin', records]], /bad1\.dmp is damaged/],
      ['an empty pair', [['emp1.dmp', Buffer.alloc(0)], ['emp1.bin', Buffer.alloc(0)]], /emp1\.dmp is damaged/],
      ['random year records', [['rnd1.dmp', dump], ['rnd1.bin', random(2829 * 2)]], /rnd1\.bin is damaged: a table switch/],
      ['records cut short', [['cut1.dmp', dump], ['cut1.bin', records.subarray(0, 4000)]], /cut1\.bin is damaged: not a whole number of years/],
      ['a pair of two runs', [['two1.dmp', dump], ['two1.bin', oneYear]], /two1\.dmp and two1\.bin are of two different runs/],
      ['a 16 MB random dump', [['huge1.dmp', random(16 * 1024 * 1024)], ['huge1.bin', records]], /huge1\.dmp is damaged/],
      ['a dump alone', [['solo1.dmp', dump]], /solo1\.bin is not in this import/],
      ['a file of no run', [['notes.txt', Buffer.from('hello')]], /notes\.txt: not a file of a saved run/],
      ['a zip of 1,000 members', [['many.zip', makeZip(Array.from({ length: 1000 }, (_, i) => [`m${i}.dmp`, Buffer.alloc(10)]))]],
       /many\.zip: it holds 1000 files/],
      ['random bytes named .zip', [['fake.zip', random(5000)]], /fake\.zip: it is not a zip file/],
    ];
    for (const [what, files, reason] of hostile) {
      const before = await runNames();
      const { status, list } = await importSet(files);
      const after = await runNames();
      check(after.join() === before.join() && /Not imported/.test(status) && list.some((l) => reason.test(l)),
            `${what} is refused with the reason ("${status}"; "${list.find((l) => reason.test(l)) || list.join(' | ')}")`);
    }
    // Case: a second name that differs only in case is refused.
    await importSet([['od1.dmp', dump], ['od1.bin', records]]);
    const caseClash = await importSet([['OD1.dmp', dump], ['OD1.bin', records]]);
    check((await runNames()).filter((n) => /^od1$/i.test(n)).join() === 'od1' &&
          caseClash.list.some((l) => /OD1.*differ only in case/.test(l)),
          `a name that differs from a run's only in case is refused ("${caseClash.list.join(' | ')}")`);
    // Deflated members, as an ordinary zip tool writes them, and a zip past 16 MB (what Export all
    // of many runs makes), go in.
    const deflated = await importSet([['tool.zip', makeZip([['dfl1.dmp', dump], ['dfl1.bin', records]], true)]]);
    const dfl1 = await readGameFile('runs/dfl1.dmp');
    check(/Imported dfl1/.test(deflated.status) && dfl1 && Buffer.from(dfl1).equals(dump),
          `a zip of deflated members imports ("${deflated.status}")`);
    const large = await importSet([['large.zip', makeZip([['big1.dmp', dump], ['big1.bin', records],
                                                          ['filler.txt', random(19 * 1024 * 1024)]], false)]]);
    check((await runNames()).includes('big1') && large.list.some((l) => /filler\.txt/.test(l)),
          `a 19 MB zip is read, its run taken and its other file refused ("${large.status}")`);
    // One question for the whole import, naming the runs it replaces; the status stays short and
    // the canvas on the page, with the reasons in a list that scrolls.
    const five = [];
    for (let i = 1; i <= 5; i++) five.push([`rep${i}.dmp`, dump], [`rep${i}.bin`, records]);
    await importSet([['five.zip', makeZip(five, false)]]);
    // The same runs again, each now with an .opt: all five are replaced.
    const withOpt = five.concat([1, 2, 3, 4, 5].map((i) => [`rep${i}.opt`, Buffer.from('class 7\n')]));
    dialogs = [];
    const bad = Array.from({ length: 400 }, (_, i) => [`zz${i}.txt`, Buffer.from('x')]);
    const replaced = await importSet([['again.zip', makeZip(withOpt.concat(bad), false)]]);
    check(dialogs.length === 1 && /rep1, rep2, rep3, rep4, rep5/.test(dialogs[0]),
          `one question for the import, naming every run it replaces (${dialogs.length}: "${dialogs[0] || ''}")`);
    const optKept = await readGameFile('runs/rep3.opt');
    check(optKept && Buffer.from(optKept).toString() === 'class 7\n', 'the replaced runs are the imported ones');
    const layout = await page.evaluate(() => {
      const list = document.getElementById('import-report');
      return { top: document.getElementById('canvas').getBoundingClientRect().top + window.scrollY,
               status: document.getElementById('bar-status').textContent.length,
               scrolls: list.scrollHeight > list.clientHeight, items: list.children.length };
    });
    check(layout.status < 160 && layout.top >= 0 && layout.scrolls && layout.items === 400,
          `400 refusals: a short status (${layout.status} characters), the canvas on the page (top ${layout.top}), the reasons in a list that scrolls (${layout.items})`);
    await page.screenshot({ path: path.join(outDir, 'web_import_report.png') });
    // A run deleted after a question; gone from the store too.
    dialogs = [];
    await page.select('#runs', 'rep2');
    await page.click('#delete');
    await writesDone();
    const rep2Stored = await stored(page, /^\/game\/runs\/rep2\./);
    check(dialogs.length === 1 && /Delete the saved run rep2/.test(dialogs[0]) &&
          !(await runNames()).includes('rep2') && Object.keys(rep2Stored).length === 0,
          'Delete run asks once and removes the run from the page and the store');
    // The store keeps at most 200 runs; the run list shows the game's Load list, the first 50
    // by name, and counts the others.
    const have = (await runNames()).length;
    const fill = [];
    for (let i = 0; i < 200 - have; i++) {
      const n = 'l' + String(i).padStart(3, '0');
      fill.push([n + '.dmp', dump], [n + '.bin', records]);
    }
    const filled = await importSet([['fill.zip', makeZip(fill, false)]]);
    const over = await importSet([['over1.dmp', dump], ['over1.bin', records]]);
    const options = await page.$$eval('#runs option', (o) => o.map((x) => [x.value, x.textContent, x.disabled]));
    const listed = options.filter((o) => !o[2]).map((o) => o[0]);
    const sorted = [...(await runNames())].sort();
    check((await runNames()).length === 200 && /Imported/.test(filled.status) &&
          over.list.some((l) => /over1.*at most 200 saved runs/.test(l)),
          `the 201st run is refused with the reason ("${over.list.join(' | ')}")`);
    check(listed.length === 50 && listed.join() === sorted.slice(0, 50).join() &&
          /150 more, not in the game's Load list/.test(options[options.length - 1][1]),
          `the run list shows the game's first 50 by name and counts the rest ("${options[options.length - 1][1]}")`);

    // ---- 13. The keyboard: the keys come back to the game; the bar is reached by Tab ----
    await idle();
    await page.focus('#runs');
    const runBefore = await page.$eval('#runs', (e) => e.value);
    await page.keyboard.press('ArrowDown');
    const runChosen = await page.$eval('#runs', (e) => e.value);
    const keysBefore = await keyCount();
    await page.keyboard.press('ArrowRight');
    await idle();
    check(runChosen !== runBefore && (await page.$eval('#runs', (e) => e.value)) === runChosen &&
          (await keyCount()) > keysBefore,
          `after a run is chosen in the list the next key reaches the game (${runBefore} -> ${runChosen})`);
    await press('ArrowLeft');
    await page.focus('#canvas');
    await page.keyboard.press('Tab');
    const tabbed = await page.evaluate(() => document.activeElement.id);
    await page.keyboard.press('Escape');
    const backTo = await page.evaluate(() => document.activeElement.id);
    check(tabbed === 'print-download' && backTo === 'canvas',
          `Tab from the game reaches the bar (${tabbed}), Esc there gives the keys back (${backTo})`);
    await page.close();
  });

  // ---- 14. Devices: a phone with a touch screen, a large window, a page that cannot start ----
  await section('devices', async () => {
    page = await openPage();
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    await page.goto(importsUrl, { waitUntil: 'load' });
    await waitForMainMenu();
    const phone = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, right: r.right, width: r.width, pad: getComputedStyle(document.getElementById('pad')).display,
               page: document.documentElement.scrollWidth };
    });
    check(phone.pad === 'grid' && phone.left >= 0 && phone.right <= 390 && phone.width > 300 && phone.page <= 390,
          `on a 390 px touch screen the picture fits (${phone.left.toFixed(0)} to ${phone.right.toFixed(0)}, page ${phone.page} px wide) and the key pad shows (${phone.pad})`);
    const menuBefore = await pixels(0, 0, maxX, maxY);
    const tapKeys = await keyCount();
    await page.tap('#canvas');
    await new Promise((r) => setTimeout(r, 200));
    check((await keyCount()) === tapKeys && (await pixels(0, 0, maxX, maxY)) === menuBefore,
          'a tap on the picture sends no key');
    // Played from the pad alone: Policy, the first grid, a number typed into its first cell.
    const tap = async (...labels) => {
      for (const label of labels) {
        await page.tap(`#pad button[aria-label="${label}"]`);
        await idle();
      }
    };
    // The help key opens the screen's help over the menu; Esc closes it.
    await tap('F1');
    const withHelp = await pixels(0, 0, maxX, maxY);
    await tap('Escape');
    check(withHelp !== menuBefore && (await pixels(0, 0, maxX, maxY)) === menuBefore,
          'the pad\'s help key opens the help over the menu, and its Esc closes it');
    await tap('ArrowLeft', 'Enter', 'Enter', 'Enter');
    const beforeDigits = await pixels(0, 0, maxX, maxY);
    await tap('6', '.', '5', 'Backspace', '2');
    check((await pixels(0, 0, maxX, maxY)) !== beforeDigits, 'digits, the point and Backspace from the pad reach the grid');
    await tap('Enter');
    const beforeCopy = await pixels(0, 0, maxX, maxY);
    await tap('F2');
    check((await pixels(0, 0, maxX, maxY)) !== beforeCopy, 'the pad\'s copy key fills the grid with last year\'s column');
    await tap('Escape', 'Escape', 'ArrowRight');
    await checkMainMenu('after playing from the key pad');
    fs.mkdirSync(shotsDir, { recursive: true });
    await page.screenshot({ path: path.join(shotsDir, 'phone_390.png') });
    const padLabels = await page.$$eval('#pad button', (b) => b.map((x) => x.getAttribute('aria-label')).sort());
    check(JSON.stringify(padLabels) === JSON.stringify(['.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
          'ArrowDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'Backspace', 'Enter', 'Escape', 'F1', 'F2']),
          `the key pad has every key, each labelled as KeyboardEvent.key names it (${padLabels.join(' ')})`);
    await page.close();
    // Whole multiples of the picture where the window has room for twice its size.
    for (const [w, h, ratio, expected] of [[1600, 1200, 1, 2], [2000, 1400, 1, 2], [1024, 800, 1, null], [1280, 900, 2, 3]]) {
      page = await openPage();
      await page.setViewport({ width: w, height: h, deviceScaleFactor: ratio });
      await page.goto(importsUrl, { waitUntil: 'load' });
      await waitForMainMenu();
      const scale = await page.evaluate(() => Module.korandel.stats.scale);
      check(expected ? scale === expected : scale < 2,
            `a ${w}x${h} window (${ratio} device pixels per pixel) shows the picture at ${scale} times ${expected ? '(whole)' : '(kept aspect)'}`);
      if (w === 1280) await page.screenshot({ path: path.join(shotsDir, 'desktop_1280.png') });
      await page.close();
    }
    // A folder without index.data, and the page opened as a file, say what is wrong.
    const partial = fs.mkdtempSync(path.join(os.tmpdir(), 'korandel-partial-'));
    for (const f of ['index.html', 'index.js', 'index.wasm']) fs.copyFileSync(path.join(webDir, f), path.join(partial, f));
    const partialUrl = await newOrigin(partial);
    for (const [where, expected] of [[partialUrl, /index\.data could not be loaded/],
                                     ['file://' + path.resolve(webDir) + '/index.html', /cannot run from a file/]]) {
      page = await openPage();
      await page.goto(where, { waitUntil: 'load' });
      const said = await page.waitForFunction(() => document.getElementById('message').textContent,
                                              { timeout: timeout }).then((h) => h.jsonValue(), () => '');
      check(expected.test(said), `${where.startsWith('file:') ? 'a page opened as a file' : 'a folder without index.data'} says so ("${said.slice(0, 80)}...")`);
      await page.close();
    }
    fs.rmSync(partial, { recursive: true, force: true });
    pageErrors = pageErrors.filter((e) => !/index\.data|Not Found|404/.test(e));
  });

  // ---- 15. Offline: after one visit the game starts and plays with no network ----
  await section('offline', async () => {
    const offline = fs.mkdtempSync(path.join(os.tmpdir(), 'korandel-offline-'));
    for (const f of fs.readdirSync(webDir).filter((n) => /^(index\.|sw\.js$)/.test(n))) {
      fs.copyFileSync(path.join(webDir, f), path.join(offline, f));
    }
    const offlineUrl = await newOrigin(offline);
    const offlineServer = servers[servers.length - 1];
    const offlinePort = offlineServer.address().port;
    page = await openPage();
    await page.goto(offlineUrl, { waitUntil: 'load' });
    await waitForMainMenu();
    const cached = () => page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const out = {};
      for (const n of names) out[n] = (await (await caches.open(n)).keys()).length;
      return out;
    });
    const firstCache = await cached();
    offlineServer.close();
    offlineServer.closeAllConnections();
    await page.reload({ waitUntil: 'load' });
    await waitForMainMenu();
    await checkMainMenu('offline');
    const offlineLabel = await yearLabel();
    await playYear();
    await press('ArrowRight');
    check((await yearLabel()) !== offlineLabel && Object.keys(firstCache).length === 1,
          `with the server gone the page starts from the cache and plays a year (${JSON.stringify(firstCache)})`);
    const loadOffline = await page.evaluate(() => Module.korandel.stats.firstPresentAt);
    figures.push(`page load to the title from the service worker's cache: ${loadOffline.toFixed(0)} ms`);
    // A new build (here the same files under a new name) replaces the cache.
    fs.writeFileSync(path.join(offline, 'sw.js'), fs.readFileSync(path.join(offline, 'sw.js'), 'utf8')
      .replace(/const BUILD = '[^']*'/, "const BUILD = 'nextbuild'"));
    fs.writeFileSync(path.join(offline, 'index.html'), fs.readFileSync(path.join(offline, 'index.html'), 'utf8')
      .replace('</body>', '<!-- next build --></body>'));
    const again = http.createServer(serve(offline));
    servers.push(again);
    await new Promise((resolve) => again.listen(offlinePort, '127.0.0.1', resolve));
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(async () => (await caches.keys()).join() === 'korandel-nextbuild',
                               { timeout: timeout, polling: 100 }).catch(() => {});
    await page.reload({ waitUntil: 'load' });
    await waitForMainMenu();
    const newCache = await cached();
    const newPage = await page.content();
    check(JSON.stringify(Object.keys(newCache)) === '["korandel-nextbuild"]' && /next build/.test(newPage),
          `a new build replaces the cache (${JSON.stringify(newCache)})`);
    await page.close();
    fs.rmSync(offline, { recursive: true, force: true });
  });

  check(pageErrors.length === 0, `no errors on the page (${pageErrors.join(' | ')})`);
} catch (error) {
  failures++;
  console.log('FAIL ' + (error && error.stack ? error.stack : error));
  if (page) {
    try { await page.screenshot({ path: path.join(outDir, 'web_failure.png') }); } catch (e) { /* gone */ }
  }
} finally {
  await browser.close();
  for (const s of servers) s.close();
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.rmSync(importDir, { recursive: true, force: true });
}

for (const f of figures) console.log('figure: ' + f);
fs.writeFileSync(path.join(outDir, 'web_figures.txt'), figures.join('\n') + '\n');
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
