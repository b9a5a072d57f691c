// Shared by the browser tests: a static server for the site (127.0.0.1, a free port), and
// Debian's chromium emulating a phone.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.data': 'application/octet-stream',
};

// Serves `site`; `override(urlPath)` may answer instead (a newer version file, say).
function serve(site, override) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let p = decodeURIComponent(url.pathname);
    if (p.endsWith('/')) p += 'index.html';
    const o = override && override(p);
    if (o) { res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-cache' }); res.end(o); return; }
    const file = path.join(site, path.normalize(p).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404); res.end('not found'); return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH: run tools/install-deps.sh');
}

async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function phone(browser, opts = {}) {
  return browser.newContext({ ...PHONE, ...opts });
}

module.exports = { serve, launch, phone, PHONE };

// ---- the game in a page
function query(page, what, arg = '') {
  return page.evaluate(([w, a]) => Module.ccall('vz_web_query', 'string', ['string', 'string'], [w, a]),
                       [what, arg]);
}

// Opens the game and waits for its first frames.
async function openGame(page, base, search = '') {
  await page.goto(base + search);
  await page.waitForFunction(() => ['running', 'other-tab', 'failed'].includes(document.body.dataset.game),
                             null, { timeout: 60000 });
}

async function waitFor(page, what, arg, want, timeout = 45000) {
  await page.waitForFunction(([w, a, v]) => {
    if (typeof Module === 'undefined' || !Module.ccall) return false;
    return Module.ccall('vz_web_query', 'string', ['string', 'string'], [w, a]) === v;
  }, [what, arg, want], { timeout, polling: 50 });
}

// Taps the middle of the control at PATH with a finger, once it is shown.
async function tap(page, path, timeout = 45000) {
  const handle = await page.waitForFunction((p) => {
    if (typeof Module === 'undefined' || !Module.ccall) return null;
    const r = Module.ccall('vz_web_query', 'string', ['string', 'string'], ['rect', p]);
    if (!r) return null;
    const [x, y, w, h] = r.split(' ').map(Number);
    const c = document.getElementById('canvas').getBoundingClientRect();
    return { x: c.left + x + w / 2, y: c.top + y + h / 2 };
  }, path, { timeout, polling: 50 });
  const at = await handle.jsonValue();
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout(150);  // a few frames for the tap to land
}

// Taps PATH until QUERY(what, arg) reads WANT, as a player taps again when a busy phone
// missed the first one (a panel still sliding in ignores taps).
async function tapUntil(page, path, what, arg, want, tries = 4) {
  for (let i = 0; i < tries; i++) {
    await tap(page, path);
    try {
      await waitFor(page, what, arg, want, 5000);
      return;
    } catch (e) {
      if (i === tries - 1) throw e;
    }
  }
}

module.exports.query = query;
module.exports.tapUntil = tapUntil;
module.exports.openGame = openGame;
module.exports.waitFor = waitFor;
module.exports.tap = tap;
module.exports.siteDir = () => {
  const dir = process.env.VERAVOZ_SITE || path.resolve(__dirname, '../../build-web/site');
  if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error(`no site in ${dir}: run make web`);
  return dir;
};

// The phone's app switch: the page goes hidden (or visible again), as a locked phone or
// another app makes it. Headless pages never do by themselves.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Waits until every change under the save folder is in IndexedDB.
async function saveStored(page) {
  await page.waitForFunction(() => Module.vzSaveIdle && Module.vzSaveIdle(), null, { timeout: 45000 });
}
module.exports.setHidden = setHidden;
module.exports.saveStored = saveStored;

// Terms, nickname "Nova" and the wardrobe with touch taps, into room 1.
async function newPlayer(page, lang, shots) {
  await waitFor(page, 'active', 'TermPanel', '1');
  await tap(page, 'TermPanel/Box/AcceptButton');
  await waitFor(page, 'pref', 'TermsAccettati', '1');
  await tap(page, 'ComeGiocarePanel/Box/DoneButton');
  await nicknameAndWardrobe(page, async () => {
    await tap(page, 'HairModel/Next');
    await waitFor(page, 'text', 'HairModel/Label', lang === 'it' ? 'Modello 1' : 'Model 1');
    if (shots) await page.screenshot({ path: path.join(shots, `wardrobe-${lang}.png`) });
  });
  await waitFor(page, 'text', 'TopBar/NicknameText', 'Nova');
}

// From the instructions to room 1: the nickname "Nova", then the first wardrobe, where
// IN_WARDROBE (if given) runs before its Confirm.
async function nicknameAndWardrobe(page, inWardrobe) {
  await tap(page, 'InstructionsPanel/Box/CloseButton');
  await tap(page, 'NicknameInput');
  await page.keyboard.type('Nova');
  await waitFor(page, 'text', 'NicknameInput', 'Nova');
  await tap(page, 'Form/ConfirmButton');
  await tap(page, 'WelcomePanel/Box/ContinueButton');
  await waitFor(page, 'scene', '', '0A_Guardaroba', 30000);
  if (inWardrobe) await inWardrobe();
  await tap(page, 'Choices/ConfirmButton');
  await waitFor(page, 'scene', '', 'Room1', 30000);
}

module.exports.nicknameAndWardrobe = nicknameAndWardrobe;
module.exports.newPlayer = newPlayer;
