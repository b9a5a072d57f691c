// The driver's own scripts (scripts/*.vz), played headless inside the page by the
// WebAssembly build, so the browser build and the desktop build cannot drift apart. Each
// script's header says its driver options and expected exit, as tools/run-script.sh reads.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { serve, launch, siteDir } = require('./lib');

const scriptsDir = path.resolve(__dirname, '../../scripts');

function header(file) {
  let want = 0;
  let args = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (!line.startsWith('#')) break;
    let m = line.match(/^#\s*expect-exit:\s*([0-9]+)/);
    if (m) want = Number(m[1]);
    m = line.match(/^#\s*args:\s*(.*)$/);
    if (m) args = m[1].trim().split(/\s+/);
  }
  if (!args.includes('--seed')) args = ['--seed', '1', ...args];
  return { want, args };
}

test('the driver scripts pass inside the page', async (t) => {
  const server = await serve(siteDir());
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });
  const page = await browser.newPage();
  const out = [];
  page.on('console', (m) => out.push(m.text()));
  await page.goto(`http://127.0.0.1:${server.address().port}/?script=&sw=off`);
  await page.waitForFunction(() => document.body.dataset.game === 'running', null, { timeout: 60000 });
  const names = fs.readdirSync(scriptsDir).filter((f) => f.endsWith('.vz')).sort();
  assert.ok(names.length > 10);
  const failed = [];
  for (const [i, name] of names.entries()) {
    const { want, args } = header(path.join(scriptsDir, name));
    out.length = 0;
    const argv = [`/scripts/${name}`, '--data-dir', `/tmp/script-${i}`, ...args].join('\n');
    const got = await page.evaluate((a) => Module.ccall('vz_web_run_script', 'number', ['string'], [a]), argv);
    if (got !== want) failed.push(`${name}: exit ${got}, expected ${want}\n  ${out.slice(-8).join('\n  ')}`);
  }
  assert.deepStrictEqual(failed, [], failed.join('\n'));
});
