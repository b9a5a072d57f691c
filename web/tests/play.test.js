// A new player on a phone, with a finger: terms, nickname, wardrobe, a vlip recorded and
// collected, an upgrade bought; a reload finds the coins and the levels. Screenshots of the
// phone-sized page in both languages go to $VERAVOZ_SHOTS (default build-web/shots).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { serve, launch, phone, openGame, query, waitFor, tap, tapUntil, siteDir, setHidden, saveStored, newPlayer } = require('./lib');

const shots = process.env.VERAVOZ_SHOTS || path.resolve(__dirname, '../../build-web/shots');

async function recordVlip(page) {
  await tap(page, 'RecordButton');
  await waitFor(page, 'active', 'CategoryListPanel', '1');
  await page.waitForTimeout(800);  // the list slides in
  await tap(page, 'IntrattenimentoBTN');
  await waitFor(page, 'active', 'NewVlipPanel', '1');
  await waitFor(page, 'active', 'RewardVlipPanel', '1', 40000);
  await page.waitForTimeout(500);
  await tapUntil(page, 'CloseButton', 'active', 'RewardVlipPanel', '0');
  await page.waitForTimeout(1500);
}

const coins = async (page) => Number((await query(page, 'text', 'TopBar/CoinsText')).replace(/[^0-9]/g, ''));

test('a new player plays with touch taps and finds the progress after a reload', async (t) => {
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(siteDir());
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });

  for (const lang of ['en', 'it']) {
    const context = await phone(browser);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await openGame(page, base, `?lang=${lang}`);
    assert.strictEqual(await page.evaluate(() => document.body.dataset.game), 'running');
    await page.screenshot({ path: path.join(shots, `terms-${lang}.png`) });
    await newPlayer(page, lang, shots);
    await page.screenshot({ path: path.join(shots, `room-${lang}.png`) });
    const before = await coins(page);
    // Vlips until the first upgrade is affordable (the result pays coins each time).
    for (let i = 0; i < 3; i++) await recordVlip(page);
    const earned = await coins(page);
    assert.ok(earned > before, `coins went from ${before} to ${earned}`);
    await tap(page, 'UpgradeTabButton');
    await waitFor(page, 'active', 'UpgradeTabPanel', '1');
    await page.waitForTimeout(1000);  // the panel slides in
    assert.strictEqual(await query(page, 'text', 'IntrattenimentoLevelText'), '1');
    await page.screenshot({ path: path.join(shots, `upgrades-before-${lang}.png`) });
    await tap(page, 'IntrattenimentoUpgradeGaObj');
    await waitFor(page, 'text', 'IntrattenimentoLevelText', '2');
    await page.screenshot({ path: path.join(shots, `upgrades-${lang}.png`) });
    const left = await coins(page);
    assert.ok(left < earned, `the upgrade cost coins (${earned} -> ${left})`);
    await tap(page, 'UpgradeTabPanel/Card/CloseButton');
    // Switching to another app is the game's save point; its save reaches IndexedDB.
    await page.waitForTimeout(500);
    await setHidden(page, true);
    await saveStored(page);

    await page.reload();
    await openGame(page, base, `?lang=${lang}`);
    await waitFor(page, 'scene', '', 'Room1', 30000);
    await waitFor(page, 'text', 'TopBar/NicknameText', 'Nova');
    // Passive income and the time away only add to what was saved.
    const back = await coins(page);
    assert.ok(back >= left, `the coins after the reload: ${back}, saved ${left}`);
    await tap(page, 'UpgradeTabButton');
    await waitFor(page, 'active', 'UpgradeTabPanel', '1');
    assert.strictEqual(await query(page, 'text', 'IntrattenimentoLevelText'), '2');
    assert.deepStrictEqual(errors, []);
    await context.close();
  }
});
