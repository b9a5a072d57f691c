#!/usr/bin/env node
// The web build's figures (a benchmark, not a test): the site's compressed size, the time
// from navigation to the first drawn frame in headless chromium, and the main-thread time of
// a steady room-8 frame with full equipment in the page against the desktop build's.
//   node web/bench/frame_bench.js [NATIVE_VERAVOZ]   (after make web; default build/app/veravoz)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { serve, launch, siteDir } = require('../tests/lib');

const root = path.resolve(__dirname, '../..');
const scriptFile = path.join(__dirname, 'room8_full.vz');
const statsRe = /logic median ([0-9.]+) ms, p99 ([0-9.]+) ms; drawing median ([0-9.]+) ms, p99 ([0-9.]+) ms/;

function siteSize(dir) {
  let raw = 0, gz = 0;
  const walk = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) { walk(p); continue; }
      const b = fs.readFileSync(p);
      raw += b.length;
      gz += zlib.gzipSync(b, { level: 9 }).length;
    }
  };
  walk(dir);
  return { raw, gz };
}

(async () => {
  const site = siteDir();
  const size = siteSize(site);
  console.log(`site: ${(size.raw / 1e6).toFixed(2)} MB, gzip -9 transfer ${(size.gz / 1e6).toFixed(2)} MB`);

  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  const firsts = [];
  for (let i = 0; i < 3; i++) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                               isMobile: true, hasTouch: true });
    const page = await context.newPage();
    await page.goto(base + '?lang=en&sw=off');
    firsts.push(await (await page.waitForFunction(() => Module.vzFirstFrameMs, null, { timeout: 60000 })).jsonValue());
    await context.close();
  }
  console.log(`navigation to first frame: ${firsts.map((f) => f.toFixed(0)).join(', ')} ms`);

  // The same window size as the desktop window (540 x 960).
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const out = [];
  page.on('console', (m) => out.push(m.text()));
  await page.goto(base + '?script=&sw=off');
  await page.waitForFunction(() => document.body.dataset.game === 'running');
  const [code, webRunMs] = await page.evaluate((text) => {
    FS.writeFile('/tmp/bench.vz', text);
    const t0 = performance.now();
    const c = Module.ccall('vz_web_play_script', 'number', ['string'], ['/tmp/bench.vz\n--data-dir\n/tmp/bench\n--seed\n1']);
    return [c, performance.now() - t0];
  }, fs.readFileSync(scriptFile, 'utf8'));
  await browser.close();
  server.close();
  const webLine = out.find((l) => statsRe.test(l));
  if (code !== 0 || !webLine) throw new Error(`the page's run failed (${code}): ${out.slice(-5).join(' | ')}`);

  const exe = process.argv[2] || path.join(root, 'build/app/veravoz');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vz-bench-'));
  const t0 = Date.now();
  const native = execFileSync(path.join(root, 'tools/with-xvfb.sh'),
    [exe, 'play', '--script', scriptFile, '--fast', '--frame-stats', '--data-dir', dir, '--seed', '1']).toString();
  const nativeRunMs = Date.now() - t0;
  fs.rmSync(dir, { recursive: true, force: true });
  const nativeLine = native.split('\n').find((l) => statsRe.test(l));
  const w = webLine.match(statsRe).slice(1).map(Number);
  const n = nativeLine.match(statsRe).slice(1).map(Number);
  console.log(`room 8, full equipment, 540x960, median ms (logic + drawing):`);
  console.log(`  browser ${w[0]} + ${w[2]} = ${(w[0] + w[2]).toFixed(3)}`);
  console.log(`  native  ${n[0]} + ${n[2]} = ${(n[0] + n[2]).toFixed(3)}`);
  console.log(`  ratio   ${((w[0] + w[2]) / (n[0] + n[2])).toFixed(2)}x (logic ${(w[0] / n[0]).toFixed(2)}x, drawing ${(w[2] / n[2]).toFixed(2)}x)`);
  // The page's clock is coarse (0.1 ms steps): the whole run's time per frame as well (boot
  // and room frames alike; the native figure includes starting the process and Xvfb).
  const frames = 480 + 1500;
  console.log(`whole run per frame: browser ${(webRunMs / frames).toFixed(3)} ms, native ${(nativeRunMs / frames).toFixed(3)} ms`);
})().catch((e) => { console.error(e); process.exit(1); });
