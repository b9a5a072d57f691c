// The game's life in a phone's browser: one tab at a time, an offline start from the service
// worker, an hour away that ends in the offline panel, a pinch that zooms the room, the update
// panel's reload, the browser's back as the back key, and a page closed right after a save
// point, many times over, that never leaves a damaged save.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { serve, launch, phone, openGame, query, waitFor, tap, siteDir, setHidden, saveStored, newPlayer } =
  require('./lib');

let server, base, browser;
test.before(async () => {
  server = await serve(siteDir());
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
});
test.after(async () => { await browser.close(); server.close(); });

// A phone with a player in room 1 and the save stored.
async function playerInRoom() {
  const context = await phone(browser);
  const page = await context.newPage();
  await openGame(page, base, '?lang=en');
  await newPlayer(page, 'en');
  return { context, page };
}

test('a second tab shows a notice, leaves the game alone, and takes over once the first is closed', async () => {
  const context = await phone(browser);
  const first = await context.newPage();
  await openGame(first, base, '?lang=en');
  assert.strictEqual(await first.evaluate(() => document.body.dataset.game), 'running');
  const second = await context.newPage();
  await openGame(second, base, '?lang=en');
  assert.strictEqual(await second.evaluate(() => document.body.dataset.game), 'other-tab');
  assert.strictEqual(await second.textContent('#notice-text'), 'The game is open in another tab.');
  assert.ok(await second.isVisible('#notice'));
  // The refused tab never loaded the game, so it cannot have touched the save.
  assert.strictEqual(await second.evaluate(() => typeof Module.ccall), 'undefined');
  await waitFor(first, 'active', 'TermPanel', '1');
  // Once the first tab is gone, the waiting one takes the game over.
  await first.close();
  await second.waitForFunction(() => document.body.dataset.game === 'running', null, { timeout: 30000 });
  assert.ok(await second.isHidden('#notice'));
  await waitFor(second, 'active', 'TermPanel', '1');
  await context.close();
});

test('after the first visit the game starts with no network at all', async () => {
  const context = await phone(browser);
  const page = await context.newPage();
  await openGame(page, base, '?lang=en');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || (location.reload(), false),
                             null, { timeout: 30000 }).catch(() => {});
  await page.reload();
  await openGame(page, base, '?lang=en');
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'controlled by the worker');
  await context.setOffline(true);
  await page.reload();
  await openGame(page, base, '?lang=en');
  assert.strictEqual(await page.evaluate(() => document.body.dataset.game), 'running');
  // The start-up check asks the site itself, which the worker answers: no "no connection" panel.
  await waitFor(page, 'scene', '', '0_CreaGiocatore', 30000);
  assert.strictEqual(await query(page, 'active', 'NoConnectionPanel'), '0');
  await waitFor(page, 'active', 'TermPanel', '1');
  await context.close();
});

test('an hour with the page hidden ends in the offline panel', async () => {
  const { context, page } = await playerInRoom();
  await page.waitForTimeout(1000);
  await setHidden(page, true);
  await saveStored(page);
  // An hour passes on the wall clock while the page sleeps.
  await page.evaluate(() => {
    const realNow = Date.now.bind(Date);
    Date.now = () => realNow() + 3600 * 1000;
  });
  await setHidden(page, false);
  await waitFor(page, 'active', 'OfflineRewardsPanel', '1', 20000);
  assert.notStrictEqual(await query(page, 'text', 'CoinsOfflineText'), '');
  await context.close();
});

test('two fingers pinching change the room zoom', async () => {
  const { context, page } = await playerInRoom();
  const before = Number(await query(page, 'zoom'));
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height * 0.55 };
  });
  const cdp = await context.newCDPSession(page);
  const fingers = (d) => [{ x: box.x - d, y: box.y, id: 1 }, { x: box.x + d, y: box.y, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(30) });
  for (let d = 30; d <= 150; d += 8) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
    await page.waitForTimeout(20);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(300);
  const after = Number(await query(page, 'zoom'));
  assert.ok(Number.isFinite(before) && after !== before, `zoom ${before} -> ${after}`);
  await context.close();
});

test('a newer deploy: the update panel reloads the page into it', async () => {
  let newer = true;
  const deploy = await serve(siteDir(), (p) => (newer && p === '/version.json' ? '{"versionCode": "999.5"}' : null));
  const context = await phone(browser);
  const page = await context.newPage();
  await openGame(page, `http://127.0.0.1:${deploy.address().port}/`, '?lang=en');
  await waitFor(page, 'active', 'NewUpdate', '1', 30000);
  newer = false;  // the reload finds the new deploy in place
  const reloaded = page.waitForEvent('load', { timeout: 30000 });
  await tap(page, 'NewUpdate/MainPanel/StoreButton');
  await reloaded;
  await openGame(page, `http://127.0.0.1:${deploy.address().port}/`, '?lang=en');
  await waitFor(page, 'scene', '', '0_CreaGiocatore', 30000);
  assert.strictEqual(context.pages().length, 1, 'no other tab was opened');
  await context.close();
  deploy.close();
});

test("the browser's back is the game's back key", async () => {
  const { context, page } = await playerInRoom();
  await page.waitForTimeout(1000);
  await tap(page, 'UpgradeTabButton');
  await waitFor(page, 'active', 'UpgradeTabPanel', '1');
  await page.waitForTimeout(1000);
  await page.goBack();
  await waitFor(page, 'active', 'UpgradeTabPanel', '0');
  assert.strictEqual(await query(page, 'scene'), 'Room1', 'the page stays on the game');
  await page.waitForTimeout(1000);
  await page.goBack();
  await waitFor(page, 'active', 'ExitPanel', '1');
  await context.close();
});

test('a page closed right after a save point never leaves a damaged save', async () => {
  const { context, page } = await playerInRoom();
  await setHidden(page, true);
  await saveStored(page);
  await page.close();
  for (let i = 0; i < 8; i++) {
    const p = await context.newPage();
    const errors = [];
    p.on('console', (m) => { if (/damaged|corrupt|danneggiat|cannot read the save/i.test(m.text())) errors.push(m.text()); });
    await openGame(p, base, '?lang=en');
    await waitFor(p, 'scene', '', 'Room1', 30000);
    await waitFor(p, 'text', 'TopBar/NicknameText', 'Nova');
    assert.deepStrictEqual(errors, [], `round ${i}`);
    // The save point, and the page gone a moment later, at a different point of the sync.
    await setHidden(p, true);
    await p.waitForTimeout(i * 7);
    await p.close({ runBeforeUnload: false });
  }
  await context.close();
});
