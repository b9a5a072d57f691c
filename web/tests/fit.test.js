// The game on screens of every shape, and what a player does once: no bands on a tall phone
// (390 x 844, a 9:21 one) and a centred column on a wide desktop window, in Italian and English
// (screenshots to $VERAVOZ_SHOTS); a storage that refuses the save brings the notice and a
// working one clears it; the wardrobe turntable under one finger, and its "Saved" only once
// IndexedDB has the save; links that open a new tab or the mail app; sound only after the
// first tap; the reminders' one log line.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { serve, launch, phone, openGame, query, waitFor, tap, siteDir, setHidden, saveStored, newPlayer,
  nicknameAndWardrobe } =
  require('./lib');

const shots = process.env.VERAVOZ_SHOTS || path.resolve(__dirname, '../../build-web/shots');
let server, base, browser;
test.before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(siteDir());
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
});
test.after(async () => { await browser.close(); server.close(); });

// The game's log file (its info lines go there only; warnings and errors reach the console too).
function gameLog(page) {
  return page.evaluate(() => {
    try { return FS.readFile('/save/veravoz/veravoz.log', { encoding: 'utf8' }).split('\n'); } catch (e) { return []; }
  });
}

// Waits until the game's log has a line with `text`.
async function logged(page, text, timeout = 20000) {
  await page.waitForFunction((t) => {
    try { return FS.readFile('/save/veravoz/veravoz.log', { encoding: 'utf8' }).includes(t); } catch (e) { return false; }
  }, text, { timeout, polling: 100 });
}

// How many lines of the game's log hold `text`; waits until that many do.
async function countInLog(page, text) {
  return (await gameLog(page)).filter((l) => l.includes(text)).length;
}
async function waitForCount(page, text, n, timeout = 20000) {
  await page.waitForFunction(([t, k]) => {
    try {
      return FS.readFile('/save/veravoz/veravoz.log', { encoding: 'utf8' }).split('\n')
        .filter((l) => l.includes(t)).length >= k;
    } catch (e) { return false; }
  }, [text, n], { timeout, polling: 100 });
}

// Where a control is on the page (CSS pixels), or null.
async function rectOf(page, p) {
  const r = await query(page, 'rect', p);
  if (!r) return null;
  const [x, y, w, h] = r.split(' ').map(Number);
  return { x, y, w, h };
}

// The game's canvas on the page, and what the game made of it.
async function canvasInfo(page) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const [sw, sh, canvasHeight] = (await query(page, 'canvas')).split(' ').map(Number);
  return { box, sw, sh, canvasHeight };
}

const SCREENS = [
  { name: 'phone-9x19.5', viewport: { width: 390, height: 844 } },
  { name: 'phone-9x21', viewport: { width: 360, height: 840 } },
  { name: 'desktop', viewport: { width: 1280, height: 800 } },
];

for (const lang of ['it', 'en']) {
  test(`every screen shape, no bands on tall phones (${lang})`, async () => {
    const context = await phone(browser, { viewport: SCREENS[1].viewport });
    const page = await context.newPage();
    await openGame(page, base, `?lang=${lang}`);
    await waitFor(page, 'active', 'TermPanel', '1');
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(shots, `fit-terms-9x21-${lang}.png`) });
    await newPlayer(page, lang);
    await saveStored(page);
    for (const screen of SCREENS) {
      await page.setViewportSize(screen.viewport);
      await page.reload();  // the room is built for the screen it opens on
      await openGame(page, base, `?lang=${lang}`);
      await waitFor(page, 'scene', '', 'Room1', 30000);
      await waitFor(page, 'text', 'TopBar/NicknameText', 'Nova');
      await page.waitForTimeout(1200);
      const c = await canvasInfo(page);
      const top = await rectOf(page, 'TopBar');
      const bottom = await rectOf(page, 'BottomBar');
      const tall = screen.viewport.height / screen.viewport.width;
      const want = Math.min(2520, Math.max(1920, 1080 * tall));
      const what = `${screen.name}: canvas ${JSON.stringify(c)} top ${JSON.stringify(top)} bottom ${JSON.stringify(bottom)}`;
      if (tall >= 16 / 9) {
        // The page's canvas is the whole screen and the game's canvas its shape: the bars
        // touch the screen's edges.
        assert.ok(Math.abs(c.box.w - screen.viewport.width) < 1 && Math.abs(c.box.h - screen.viewport.height) < 1, what);
        assert.ok(Math.abs(c.canvasHeight - want) < 2, what);
        assert.ok(Math.abs(top.y) < 1, what);
        assert.ok(Math.abs(bottom.y + bottom.h - c.box.h) < 1, what);
        assert.ok(Math.abs(top.w - c.box.w) < 1, what);
      } else {
        // A wide window: a centred 9:16 column, top to bottom.
        assert.strictEqual(c.canvasHeight, 1920, what);
        assert.ok(Math.abs(c.box.h - screen.viewport.height) < 1, what);
        const left = c.box.x + top.x, right = screen.viewport.width - (left + top.w);
        assert.ok(Math.abs(left - right) < 2, what);
        assert.ok(Math.abs(top.w / c.box.h - 9 / 16) < 0.01, what);
        assert.ok(Math.abs(top.y) < 1 && Math.abs(bottom.y + bottom.h - c.box.h) < 1, what);
      }
      // Everything reachable from the bottom bar lies on the screen.
      for (const control of ['RecordButton', 'UpgradeTabButton', 'RoomsButton', 'WardrobeButton', 'SettingsButton']) {
        const r = await rectOf(page, control);
        assert.ok(r && r.x >= -0.5 && r.y >= -0.5 && r.x + r.w <= c.box.w + 0.5 && r.y + r.h <= c.box.h + 0.5,
                  `${screen.name} ${control} ${JSON.stringify(r)}`);
      }
      await page.screenshot({ path: path.join(shots, `fit-room-${screen.name}-${lang}.png`) });
      if (screen.name === 'phone-9x21') {
        await tap(page, 'WardrobeButton');
        await waitFor(page, 'scene', '', '1_Room_Guardaroba', 30000);
        await page.waitForTimeout(1500);
        const card = await rectOf(page, 'WardrobeCard');
        assert.ok(Math.abs(card.y + card.h - c.box.h) < 1, `wardrobe card at the bottom ${JSON.stringify(card)}`);
        await page.screenshot({ path: path.join(shots, `fit-wardrobe-9x21-${lang}.png`) });
        await page.goBack();
        await waitFor(page, 'scene', '', 'Room1', 30000);
        await saveStored(page);
      }
    }
    await context.close();
  });
}

test('a storage that refuses the save shows the notice, and one that takes it again clears it', async () => {
  const context = await phone(browser);
  await context.addInitScript(() => {
    window.vzLines = [];
    for (const level of ['log', 'warn', 'error']) {
      const original = console[level].bind(console);
      console[level] = (...a) => { window.vzLines.push(a.join(' ')); original(...a); };
    }
  });
  const page = await context.newPage();
  await openGame(page, base, '?lang=en');
  await newPlayer(page, 'en');
  await saveStored(page);
  assert.strictEqual(await query(page, 'active', 'SaveNotice'), '0');
  // The storage breaks in two ways: every write transaction aborted (as a blocked or evicted
  // store does), and every write refused for quota; each time the notice names it, and once
  // the storage works again it says so.
  await page.evaluate(() => {
    window.vzBreakStorage = '';
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.vzBreakStorage === 'quota') throw new DOMException('over quota', 'QuotaExceededError');
      const req = put.apply(this, args);
      if (window.vzBreakStorage === 'abort') this.transaction.abort();
      return req;
    };
  });
  const notice = () => query(page, 'text', 'SaveNotice/SaveNoticeText');
  const notStored = "web: the pause's save is not stored in the browser's storage";
  const stored = "web: the pause's save is stored in the browser's storage";
  for (const c of [{ how: 'abort', reason: 'writing fails.', error: /AbortError|TransactionInactiveError/ },
                   { how: 'quota', reason: 'the storage is full.', error: /QuotaExceededError/ }]) {
    await page.evaluate((how) => { window.vzBreakStorage = how; window.vzLines.length = 0; }, c.how);
    const before = { failed: await countInLog(page, notStored), stored: await countInLog(page, stored) };
    await setHidden(page, true);  // the pause: its save point and a sync
    await waitForCount(page, notStored, before.failed + 1);
    assert.strictEqual(await countInLog(page, stored), before.stored, `${c.how}: never called stored`);
    assert.ok(await page.evaluate((re) => window.vzLines.some((l) => new RegExp(re).test(l)), c.error.source),
              `${c.how}: the storage's own error is in the console`);
    await setHidden(page, false);
    await waitFor(page, 'active', 'SaveNotice', '1');
    assert.strictEqual(await notice(), `Progress is not being saved: ${c.reason} Trying again at every save.`, c.how);
    // The next syncs go on (a failed one does not stall them) and reach IndexedDB.
    await page.evaluate(() => { window.vzBreakStorage = ''; });
    await setHidden(page, true);
    await waitForCount(page, stored, before.stored + 1);
    await setHidden(page, false);
    await waitFor(page, 'text', 'SaveNotice/SaveNoticeText', 'Progress is being saved again.');
    assert.strictEqual(await query(page, 'active', 'SaveNotice'), '1', c.how);
  }
  // And what IndexedDB holds is a whole save: a reload finds the player.
  await saveStored(page);
  await page.reload();
  await openGame(page, base, '?lang=en');
  await waitFor(page, 'scene', '', 'Room1', 30000);
  await waitFor(page, 'text', 'TopBar/NicknameText', 'Nova');
  await context.close();
});

test('the wardrobe turntable follows one finger', async () => {
  const context = await phone(browser);
  const page = await context.newPage();
  await openGame(page, base, '?lang=en');
  await newPlayer(page, 'en');
  await tap(page, 'WardrobeButton');
  await waitFor(page, 'scene', '', '1_Room_Guardaroba', 30000);
  await page.waitForTimeout(1500);
  const before = Number(await query(page, 'yaw', 'Avatar'));
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height * 0.35 };
  });
  const cdp = await context.newCDPSession(page);
  const finger = (x) => [{ x, y: box.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger(box.x - 80) });
  for (let x = box.x - 80; x <= box.x + 80; x += 10) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: finger(x) });
    await page.waitForTimeout(20);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(300);
  const after = Number(await query(page, 'yaw', 'Avatar'));
  const turned = ((after - before) % 360 + 540) % 360 - 180;
  assert.ok(Number.isFinite(before) && Math.abs(turned) > 10, `yaw ${before} -> ${after}`);
  // A finger to the right turns it the other way from one to the left.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger(box.x + 80) });
  for (let x = box.x + 80; x >= box.x - 80; x -= 10) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: finger(x) });
    await page.waitForTimeout(20);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(300);
  const back = Number(await query(page, 'yaw', 'Avatar'));
  const returned = ((back - before) % 360 + 540) % 360 - 180;
  assert.ok(Math.abs(returned) < Math.abs(turned) / 2, `yaw ${before} -> ${after} -> ${back}`);
  // "Saved" only once IndexedDB holds the save: not while every write transaction aborts.
  await page.evaluate(() => {
    window.vzBreakStorage = true;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const req = put.apply(this, args);
      if (window.vzBreakStorage) this.transaction.abort();
      return req;
    };
  });
  const failures = await page.evaluate(() => Module.vzSyncFailures);
  await tap(page, 'SaveButton');
  await page.waitForFunction((n) => Module.vzSyncFailures > n + 1, failures, { timeout: 20000 });
  assert.strictEqual(await query(page, 'active', 'SavedNotice'), '0', 'not called saved');
  await page.evaluate(() => { window.vzBreakStorage = false; });
  await waitFor(page, 'active', 'SavedNotice', '1');  // the next sync stores it
  await context.close();
});

test('links open in a new tab or the mail app, and the game stays', async () => {
  const context = await phone(browser);
  await context.addInitScript(() => {
    window.vzOpened = [];
    window.open = (url, target, features) => { window.vzOpened.push({ url: String(url), target, features }); return null; };
  });
  const page = await context.newPage();
  await openGame(page, base, '?lang=en');
  await newPlayer(page, 'en');
  const opened = () => page.evaluate(() => window.vzOpened);
  const cases = [
    { button: 'PrivacyButton', url: /^https:\/\/www\.example\.com\/veravoz\/privacy$/ },
    { button: 'BugReportButton', url: /^mailto:support@example\.com\?subject=/ },
    { button: 'DeveloperButton', url: /^https:\/\/play\.google\.com\/store\/apps\/developer/ },
  ];
  for (const c of cases) {
    await tap(page, 'SettingsButton');
    await waitFor(page, 'active', 'SettingsPanel', '1');
    await page.waitForTimeout(700);
    const n = (await opened()).length;
    await tap(page, c.button);
    await page.waitForFunction((k) => window.vzOpened.length > k, n, { timeout: 10000 });
    const last = (await opened())[n];
    assert.match(last.url, c.url, c.button);
    assert.strictEqual(last.target, '_blank', c.button);
    assert.match(last.features || '', /noopener/, c.button);
    assert.strictEqual(await query(page, 'scene'), 'Room1', 'the game stays on its page');
    assert.strictEqual(context.pages().length, 1);
    // Back to the room for the next one.
    await tap(page, 'CloseSettingsButton');
    await waitFor(page, 'active', 'SettingsPanel', '0');
    await page.waitForTimeout(500);
  }
  await context.close();
});

test('the sound device opens at the first tap, not before; reminders say once they are skipped', async () => {
  const context = await phone(browser);
  const page = await context.newPage();
  await openGame(page, base, '?lang=en');
  await waitFor(page, 'active', 'TermPanel', '1');
  await page.waitForTimeout(1500);  // frames run, music would be asked for
  const noContext = () => page.evaluate(() => !(Module.SDL2 && Module.SDL2.audioContext));
  assert.ok(await noContext(), 'no audio context before a tap');
  assert.ok(!(await gameLog(page)).some((l) => l.includes('sound device')));
  await tap(page, 'TermPanel/Box/AcceptButton');
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext, null, { timeout: 10000 });
  await logged(page, 'front: sound device opened at the first tap');
  await tap(page, 'ComeGiocarePanel/Box/DoneButton');
  assert.strictEqual((await gameLog(page)).filter((l) => l.includes('sound device')).length, 1);
  // The reminders are set at the pause: the web build says once that it has none.
  await nicknameAndWardrobe(page);
  await setHidden(page, true);
  await saveStored(page);
  await setHidden(page, false);
  await page.waitForTimeout(500);
  await setHidden(page, true);
  await saveStored(page);
  const reminders = (await gameLog(page)).filter((l) => l.includes('Notifications:'));
  assert.strictEqual(reminders.length, 1, reminders.join('\n'));
  assert.ok(reminders[0].includes('Notifications: reminders have no web form without a push server; they are skipped'),
            reminders[0]);
  await context.close();
});
