// The page played in headless Chromium: start, a touch hold and throw, a mouse hold and throw, the bot
// winning level 1, and the saved level number found again after a reload.
//   node web/browser_test.mjs PAGE_DIR   (NODE_PATH must reach puppeteer-core; tools/web.sh test)
// Prints one line per check and "N passed, N failed" at the end; exits non-zero on any failure.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const here = dirname(fileURLToPath(import.meta.url));
const pageDir = process.argv[2] ?? join(here, '../build/web');
const chromium = process.env.BT_CHROMIUM ?? '/usr/bin/chromium';
const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // Chromium's sandbox refuses root

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail ? ': ' + detail : ''}`);
  ok ? ++passed : ++failed;
}

// The page's server, on a free loopback port.
async function serve() {
  const server = spawn(process.execPath, [join(here, 'serve.mjs'), pageDir, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => { const m = String(d).match(/serving (\S+)/); if (m) resolve(m[1]); });
    server.on('exit', (code) => reject(new Error('the page server stopped with code ' + code)));
  });
  return { server, url };
}

// A page whose --trace lines are collected as records; waitFor(pred) resolves with the first
// record (from `since` on) that matches, or null after `seconds`.
async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 640, hasTouch: true });
  const records = [];
  const errors = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{')) {
      try { records.push(JSON.parse(text)); } catch { /* not a trace line */ }
    } else if (m.type() === 'error' && !text.includes('favicon')) errors.push(text);
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  const waitFor = async (pred, seconds, since = 0) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const hit = records.slice(since).find(pred);
      if (hit || Date.now() > end) return hit ?? null;
      await new Promise((r) => setTimeout(r, 100));
    }
  };
  await page.goto(url);
  return { page, records, errors, waitFor };
}

const isText = (object, text) => (r) => r.kind === 'ui' && r.object === object && (text === undefined || r.text === text);
const isEvent = (name) => (r) => r.kind === 'event' && r.name === name;
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));

const { server, url } = await serve();
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags });
try {
  // 1. A player: the menu, a tap to play, a balloon held by touch and by mouse, each paid for.
  {
    const p = await openPage(browser, url + '?trace');
    const level = await p.waitFor((r) => r.kind === 'level', 60);
    check(level?.levelNo === 0, 'a fresh page boots level 1', JSON.stringify(level));
    check(!!await p.waitFor(isText('LevelText', 'LEVEL 1'), 10), 'the menu shows LEVEL 1');
    check(!!await p.waitFor(isText('BallCountText', '5'), 10), 'the carrier starts with five balls');
    await sleep(1);  // the menu takes taps once its fade-in is over
    await p.page.touchscreen.tap(180, 500);  // the lower part of the screen starts play
    check(!!await p.waitFor(isEvent('StartGame'), 10), 'a tap starts play');
    await sleep(0.5);
    const beforeTouch = p.records.length;
    await p.page.touchscreen.touchStart(180, 450);
    const touchPaid = await p.waitFor(isText('BallCountText', '4'), 10, beforeTouch);
    await sleep(0.6);
    const beforeLift = p.records.length;
    await p.page.touchscreen.touchEnd();
    check(!!touchPaid, 'a finger held hangs a balloon, paid from the carrier (5 -> 4)');
    const thrown = await p.waitFor((r) => r.kind === 'throw', 10, beforeLift);
    check(thrown !== null && thrown.hold > 0.3, 'lifting the finger throws it', JSON.stringify(thrown));
    await sleep(1.5);
    // The next balloon hangs by itself after a throw; the mouse holds and throws it.
    await p.page.mouse.move(180, 450);
    await p.page.mouse.down();
    await sleep(0.8);
    const beforeUp = p.records.length;
    await p.page.mouse.up();
    const mouseThrow = await p.waitFor((r) => r.kind === 'throw', 10, beforeUp);
    check(mouseThrow !== null && mouseThrow.hold > 0.3, 'the mouse holds and throws the same way',
          JSON.stringify(p.records.slice(beforeUp - 30).filter((r) => r.kind !== 'log')));
    check(p.errors.length === 0, 'no errors on the page', p.errors.join(' | '));
    await p.page.close();
  }
  // 2. The bot wins level 1 in the page; the next level is saved and is there after a reload.
  {
    const p = await openPage(browser, url + '?trace&autoplay&level=0');
    const end = await p.waitFor(isEvent('EndGame'), 240);
    check(end?.state === true, 'the bot wins level 1', JSON.stringify(end));
    const next = await p.waitFor((r) => r.kind === 'level' && r.levelNo === 1, 30);
    check(!!next, 'the next level boots after the win');
    await p.page.waitForFunction(() => Module.savesSettled && Module.savesSettled(), { timeout: 10000 }).catch(() => {});
    check(p.errors.length === 0, 'no errors on the page', p.errors.join(' | '));
    await p.page.close();

    const again = await openPage(browser, url + '?trace');
    const level = await again.waitFor((r) => r.kind === 'level', 60);
    check(level?.levelNo === 1, 'after a reload the saved level number is back', JSON.stringify(level));
    check(!!await again.waitFor(isText('LevelText', 'LEVEL 2'), 10), 'the menu shows LEVEL 2');
    await again.page.close();
  }
  // 3. A link can't pick a file outside the assets.
  {
    const p = await openPage(browser, url + '?script=../save/save.json');
    const start = Date.now();
    while (!p.errors.some((e) => e.includes('URL parameter script')) && Date.now() - start < 30000) await sleep(0.1);
    check(p.errors.some((e) => e.includes('URL parameter script')), 'a script outside the assets is refused with a message');
    await p.page.close();
  }
} finally {
  await browser.close();
  server.kill();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
