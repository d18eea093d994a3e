// The browser build as a phone app, in Debian's chromium:
// - what the server sends: each file's precompressed copy for the encodings
//   the browser accepts (the same bytes once decoded), application/wasm,
//   cache headers that keep the versioned files for good and revalidate the
//   page; the manifest and its icons as a phone installs them;
// - a first visit on a 3x phone: what it costs on the wire, the service worker
//   taking the game in; a second visit with the network cut still starts
//   the game and reaches the loadout with the pictures drawn on the first
//   read back, not drawn again; the safe-area insets move the
//   interface; the loadout at rest leaves the interface's canvas alone and
//   it keeps showing the menu; a run holds the frame rate (the scene's
//   scale reported);
// - the touch targets of a new player's screens (consent, start, licence,
//   loadout) at the shapes phones and tablets have;
// - a new version on the server: fetched in the background while a run goes
//   on, taken at the next start, the old version's cache removed, the
//   player's data kept.
//
//   node --test phone_app_test.mjs           (scripts/web --test runs it)
// Settings: as play_test.mjs (RUNNER_CHROMIUM, RUNNER_WEB_DIR), and
// RUNNER_WEB_FPS_CHECK=1, which
// fails a run at 3x under 55 frames per second (without it the rate and the
// scene's scale are printed).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, renameSync, rmSync, symlinkSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { IMMUTABLE, REVALIDATE, serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const siteDir = resolve(process.env.RUNNER_WEB_DIR || join(here, '..', '..', 'build', 'web', 'site'));
const SECOND = 1000;
const MB = 1e6;

function findChromium() {
  if (process.env.RUNNER_CHROMIUM) return process.env.RUNNER_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  return '';
}
const executablePath = findChromium();
const noBrowser = executablePath ? false : 'no chromium on PATH (install it with scripts/deps, or set RUNNER_CHROMIUM)';
function chromiumArgs() {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

function version() {
  assert.ok(existsSync(join(siteDir, 'index.html')), `no page in ${siteDir}: build it with scripts/web`);
  const versions = readdirSync(join(siteDir, 'v'));
  assert.equal(versions.length, 1, `one version of the game is packed, not ${versions}`);
  return versions[0];
}

// Width and height of a PNG, from its header.
function pngSize(bytes) {
  assert.equal(bytes.toString('latin1', 1, 4), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the server sends each file precompressed for what the browser accepts, typed and cached right', async () => {
  const v = version();
  const { server, url } = await serve(siteDir, 0);
  try {
    const files = [
      { path: '', file: 'index.html', type: 'text/html', cache: REVALIDATE, packed: true },
      { path: 'sw.js', file: 'sw.js', type: 'text/javascript', cache: REVALIDATE, packed: true },
      { path: 'manifest.webmanifest', file: 'manifest.webmanifest', type: 'application/manifest+json', cache: REVALIDATE },
      { path: 'icons/icon-512.png', file: 'icons/icon-512.png', type: 'image/png', cache: REVALIDATE },
      { path: `v/${v}/index.js`, file: `v/${v}/index.js`, type: 'text/javascript', cache: IMMUTABLE, packed: true },
      { path: `v/${v}/index.wasm`, file: `v/${v}/index.wasm`, type: 'application/wasm', cache: IMMUTABLE, packed: true },
      { path: `v/${v}/index.data`, file: `v/${v}/index.data`, type: 'application/octet-stream', cache: IMMUTABLE, packed: true },
    ];
    const asks = [
      { accept: 'gzip, deflate, br', sent: 'br' },
      { accept: 'gzip, deflate', sent: 'gzip' },
      { accept: 'br;q=0, gzip', sent: 'gzip' },
      { accept: 'identity', sent: null },
      { accept: '', sent: null },
    ];
    for (const f of files) {
      const plain = readFileSync(join(siteDir, f.file));
      for (const ask of asks) {
        const what = `${f.path || '/'} for "${ask.accept}"`;
        // node's fetch would decode for us: a raw request shows what was sent.
        const res = await new Promise((done, fail) => {
          import('node:http').then(({ get }) => get(url + f.path, { headers: { 'accept-encoding': ask.accept } }, (r) => {
            const parts = [];
            r.on('data', (d) => parts.push(d));
            r.on('end', () => done({ headers: r.headers, body: Buffer.concat(parts), status: r.statusCode }));
          }).on('error', fail));
        });
        assert.equal(res.status, 200, what);
        assert.ok(res.headers['content-type'].startsWith(f.type), `${what}: ${res.headers['content-type']}`);
        assert.equal(res.headers['cache-control'], f.cache, what);
        const sent = f.packed ? ask.sent : null;
        assert.equal(res.headers['content-encoding'] ?? null, sent, what);
        const decoded = sent === 'br' ? brotliDecompressSync(res.body) : sent === 'gzip' ? gunzipSync(res.body) : res.body;
        assert.ok(decoded.equals(plain), `${what}: the decoded body is the file`);
        if (sent) assert.ok(res.body.length < plain.length * 0.6, `${what}: ${res.body.length} of ${plain.length} bytes`);
      }
    }
  } finally {
    server.close();
  }
});

test('the manifest and the service worker describe an installable game of this version', () => {
  const v = version();
  const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Runner');
  assert.ok(manifest.short_name && manifest.short_name.length <= 12, 'a short name fits under a home-screen icon');
  assert.ok(['standalone', 'fullscreen'].includes(manifest.display), manifest.display);
  assert.equal(manifest.orientation, 'portrait');
  for (const colour of [manifest.theme_color, manifest.background_color]) assert.match(colour, /^#[0-9a-f]{6}$/i);
  const sizes = manifest.icons.map((icon) => {
    const [w, h] = pngSize(readFileSync(join(siteDir, icon.src)));
    assert.equal(`${w}x${h}`, icon.sizes, `${icon.src} is the size it says`);
    return icon.sizes;
  });
  assert.deepEqual(sizes.sort(), ['192x192', '512x512']);
  const page = readFileSync(join(siteDir, 'index.html'), 'utf8');
  assert.match(page, /<link rel="manifest" href="manifest.webmanifest">/);
  assert.match(page, new RegExp(`src="v/${v}/index.js"`), 'the page loads this version');
  const worker = readFileSync(join(siteDir, 'sw.js'), 'utf8');
  assert.match(worker, new RegExp(`const VERSION = '${v}'`));
  const cached = JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]);
  for (const f of ['index.js', 'index.wasm', 'index.data']) assert.ok(cached.includes(`v/${v}/${f}`), f);
  for (const f of cached) assert.ok(existsSync(join(siteDir, f === './' ? 'index.html' : f)), `${f} is cached but missing`);
  assert.ok(!/skipWaiting/.test(worker), 'a new version waits for the next start');
});

// The player's way from a fresh page to the loadout; returns once it is
// usable. `look(screen)` is called on each screen on the way.
async function toLoadout(p, { fresh, look = async () => {} }) {
  if (fresh) {
    await p.untilShown('ConsentCanvas/ConsentPanel/Card/Agree');
    await look('consent');
    await p.tap('ConsentCanvas/ConsentPanel/Card/Agree');
    await p.until('the consent card to close', async () => !(await p.shown('ConsentCanvas/ConsentPanel')));
  }
  await p.untilShown('StartCanvas/StartButton');
  await look('start');
  await p.tap('StartCanvas/StartButton');
  await p.until('the run button', async () => (await p.probe('LoadoutCanvas/RunButton')).interactable === true,
    60 * SECOND);
  const licence = 'LicenceCanvas/LicencePopup';
  if (fresh) {
    await p.untilShown(licence, 10 * SECOND);
    await p.page.waitForTimeout(500);  // the popup settles
    await look('licence');
    await p.tap(`${licence}/Panel/Accept`);
    await p.until('the licence to close', async () => !(await p.shown(licence)));
  }
  await look('loadout');
}

// A page of the game, seen and touched as a player does.
class Player {
  constructor(page) { this.page = page; }

  async probe(path) {
    return JSON.parse(await this.page.evaluate((q) => Module.ccall('runner_web_probe', 'string', ['string'], [q]), path));
  }
  // The bake cache's { hits, misses } so far: pictures read back, drawn anew.
  async baked() {
    return JSON.parse(await this.page.evaluate(() => Module.ccall('runner_web_baked', 'string', [], [])));
  }
  async shown(path) {
    const w = await this.probe(path);
    return w.found && w.shown;
  }
  async until(what, check, ms = 30 * SECOND) {
    const end = Date.now() + ms;
    while (!(await check())) {
      if (Date.now() > end) {
        const shot = join(tmpdir(), 'web-phone-timed-out.png');
        await this.page.screenshot({ path: shot }).catch(() => {});
        assert.fail(`timed out waiting for ${what} (screenshot: ${shot}, under the finger: ${await this.lastHit})`);
      }
      await this.page.waitForTimeout(100);
    }
  }
  async untilShown(path, ms) { await this.until(`${path} to show`, () => this.shown(path), ms); }
  // The widget's rectangle in CSS pixels from the page's top-left.
  async cssRect(path) {
    const w = await this.probe(path);
    return this.page.evaluate((r) => {
      const c = Module.canvas;
      const box = c.getBoundingClientRect();
      const k = box.width / c.width;
      return { x: box.left + r.x * k, y: box.top + (c.height - r.y - r.height) * k, width: r.width * k, height: r.height * k };
    }, w);
  }
  // The path of the widget a tap at the centre of `path` reaches ("" while it is not on the screen).
  async hit(path) {
    const w = await this.probe(path);
    if (!(w.found && w.shown && w.laidOut)) return '';
    return this.page.evaluate(([x, y]) => Module.ccall('runner_web_hit', 'string', ['number', 'number'], [x, y]),
      [w.x + w.width / 2, w.y + w.height / 2]);
  }
  // Taps `path` once nothing covers it (an advertisement between screens is closed first).
  async tap(path) {
    await this.until(`${path} to be uncovered`, async () => {
      const top = await this.hit(path);
      this.lastHit = top;
      const close = 'DemoAdvertisement/Close';
      if (top.startsWith('DemoAdvertisement/') && path !== close && (await this.hit(close)) === close &&
          (await this.probe(close)).interactable) {
        await this.tapAt(close);
      }
      return top === path || top.startsWith(path + '/');
    });
    await this.tapAt(path);
  }
  async tapAt(path) {
    const r = await this.cssRect(path);
    await this.page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
    await this.page.waitForTimeout(150);
  }
  async open(url, reload = false) {
    if (reload) await this.page.reload(); else await this.page.goto(url);
    await this.page.waitForFunction(() => window.Module && Module.runnerFirstFrameMs > 0, null, { timeout: 120 * SECOND });
  }
  // Frames per second over `ms`, as the page's display loop sees them.
  fps(ms = 2000) {
    return this.page.evaluate((span) => new Promise((done) => {
      let frames = 0;
      const start = performance.now();
      const count = () => (performance.now() - start < span ? (++frames, requestAnimationFrame(count)) : done(frames * 1000 / span));
      requestAnimationFrame(count);
    }), ms);
  }
  // Frames per second over `ms`, and how many of the page's frames drew the interface's canvas.
  interfaceDraws(ms) {
    return this.page.evaluate((span) => new Promise((done) => {
      let frames = 0, drawn = 0;
      const start = performance.now();
      const count = () => {
        if (performance.now() - start >= span) return done({ fps: frames * 1000 / span, frames, drawn });
        ++frames;
        drawn += Module.ccall('runner_web_interface_drawn', 'number', [], []);
        return requestAnimationFrame(count);
      };
      requestAnimationFrame(count);
    }), ms);
  }
  // Every widget a tap can reach (found on a grid of taps every 4 CSS
  // pixels: what a covering panel hides does not count), with its size in CSS pixels.
  touchTargets() {
    return this.page.evaluate(() => {
      const c = Module.canvas;
      const perCss = c.width / c.getBoundingClientRect().width;
      const step = 4 * perCss;
      const found = new Map();
      for (let y = step / 2; y < c.height; y += step) {
        for (let x = step / 2; x < c.width; x += step) {
          const path = Module.ccall('runner_web_hit', 'string', ['number', 'number'], [x, y]);
          if (!path || found.has(path)) continue;
          const w = JSON.parse(Module.ccall('runner_web_probe', 'string', ['string'], [path]));
          found.set(path, w.interactable === true ? { path, width: w.width / perCss, height: w.height / perCss } : null);
        }
      }
      return [...found.values()].filter(Boolean);
    });
  }
}

test('a phone installs the game: small on the wire, offline on the second visit, inside the notch, at the frame rate',
  { skip: noBrowser }, async () => {
    version();
    const { server, url, sent } = await serve(siteDir, 0);
    const browser = await chromium.launch({ executablePath, headless: true, args: chromiumArgs() });
    const errors = [];
    try {
      const context = await browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
      });
      const page = await context.newPage();
      page.on('pageerror', (e) => errors.push(e.message));
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      const encodings = {};
      page.on('response', (r) => {
        const path = new URL(r.url()).pathname;
        if (/\.(wasm|data|js)$/.test(path)) encodings[path.replace(/.*\//, '')] = r.headers()['content-encoding'] || 'none';
      });
      const p = new Player(page);

      // First visit: the game, then the worker keeping it.
      await p.open(url);
      await toLoadout(p, { fresh: true });
      await p.until('the service worker', () => page.evaluate(() => Module.runnerWorker === 'ready'), 60 * SECOND);
      await p.until('the page to be controlled by it', () => page.evaluate(() => !!navigator.serviceWorker.controller));
      const firstVisit = sent.bytes;
      console.log(`first visit: ${(firstVisit / MB).toFixed(2)} MB on the wire (${JSON.stringify(encodings)}),` +
        ` worker included; files sent: ${JSON.stringify(sent.files)}`);
      assert.ok(firstVisit < 1.5 * MB, `the first visit sent ${firstVisit} bytes`);
      for (const f of ['index.wasm', 'index.data']) assert.notEqual(encodings[f], 'none', `${f} came uncompressed`);
      await p.until('the data to be stored',
        () => page.evaluate(() => Module.runnerStoredChanges > 0 && Module.runnerDataStored()));
      assert.ok((await p.baked()).misses > 0, 'a first visit draws its pictures');
      // Every picture the first visit draws is kept: the drawing has stopped (its count held for three
      // seconds; a busy machine draws them in bursts) and no store is waiting or under way.
      let drawn = -1, drawnSince = 0;
      await p.until('the drawn pictures to be kept', async () => {
        const misses = (await p.baked()).misses;
        if (misses !== drawn) { drawn = misses; drawnSince = Date.now(); return false; }
        return Date.now() - drawnSince > 3 * SECOND &&
          page.evaluate(() => Module.runnerBakedStores > 0 && !Module.runnerBakedPending());
      }, 60 * SECOND);
      const firstFrame = await page.evaluate(() => Module.runnerFirstFrameMs);

      // Second visit without any network: the game starts from the worker's cache.
      await context.setOffline(true);
      const before = sent.bytes;
      await p.open(url, true);
      await toLoadout(p, { fresh: false });
      assert.equal(sent.bytes, before, 'nothing came from the server on the offline visit');
      // The pictures of the first visit are read back, none drawn again.
      const baked = await p.baked();
      assert.deepEqual({ ...baked, hits: baked.hits > 0 }, { hits: true, misses: 0 }, JSON.stringify(baked));
      console.log(`offline: the second visit reached the loadout; first frame after ${firstFrame.toFixed(0)} ms` +
        ` on the first visit, ${(await page.evaluate(() => Module.runnerFirstFrameMs)).toFixed(0)} ms on this one` +
        ` (${baked.hits} pictures read back)`);

      // A notch of 47 CSS px and a bar of 34 (as a 390x844 phone has): the top bar moves below the notch.
      const gear = 'LoadoutCanvas/TopBar/Settings';
      const topBefore = (await p.cssRect(gear)).y;
      await page.evaluate(() => {
        document.getElementById('safe-area').style.padding = '47px 0px 34px 0px';
        Module.runnerReadSafeArea();
      });
      await p.until('the interface to keep out of the notch', async () => (await p.cssRect(gear)).y >= 47);
      const insets = await page.evaluate(() => Module.runnerSafeInsets);
      assert.deepEqual(insets, [0, 47 * 3, 0, 34 * 3], 'canvas pixels at 3x');
      console.log(`safe area: the settings gear moved from ${topBefore.toFixed(0)} to ${(await p.cssRect(gear)).y.toFixed(0)} CSS px`);
      await page.evaluate(() => {
        document.getElementById('safe-area').style.padding = '';
        Module.runnerReadSafeArea();
      });

      // The loadout at rest leaves the interface's canvas alone, which keeps
      // showing the menu: the page with the scene's canvas hidden shows the
      // same picture a second apart, and not the bare page.
      // (A canvas that keeps its buffer would show it whatever: this one is cleared after each picture it shows.)
      assert.equal(await page.evaluate(() => Module.canvas.getContext('webgl2').getContextAttributes().preserveDrawingBuffer),
        false);
      await page.waitForTimeout(1000);
      const rest = await p.interfaceDraws(2000);
      assert.equal(rest.drawn, 0, `the loadout at rest drew its interface in ${rest.drawn} of ${rest.frames} frames`);
      console.log(`loadout at 3x: ${rest.fps.toFixed(1)} frames per second, the interface drawn in 0 of ${rest.frames}`);
      const layer = (id, visibility) => page.evaluate(([q, v]) => { document.querySelector(q).style.visibility = v; },
        [id, visibility]);
      await layer('#scene', 'hidden');
      const menu = await page.screenshot();
      await page.waitForTimeout(1000);
      const menuLater = await page.screenshot();
      await layer('#canvas', 'hidden');
      const bare = await page.screenshot();
      await layer('#canvas', '');
      await layer('#scene', '');
      assert.ok(menu.equals(menuLater), 'the menu kept on its canvas changed while nothing was drawn');
      assert.ok(!menu.equals(bare), 'the interface canvas shows nothing at rest');

      // A run at 3x: the scene's scale comes down until the frames keep up.
      await p.tap('LoadoutCanvas/RunButton');
      await p.untilShown('RunCanvas/TutorialCounter', 60 * SECOND);
      await p.until('the screen to be kept awake', () => page.evaluate(() => Module.runnerWakeLock !== 'off'), 10 * SECOND);
      console.log(`wake lock in the run: ${await page.evaluate(() => Module.runnerWakeLock)}`);
      await page.waitForTimeout(6000);  // the scaler settles
      const fps = await p.fps(3000);
      const scale = await page.evaluate(() => Module.ccall('runner_web_scene_scale', 'number', [], []));
      console.log(`run at 3x (1170x2532): ${fps.toFixed(1)} frames per second, the scene at ${scale.toFixed(2)} of the pixels`);
      // At 3x the scene may come down to a third: one pixel a point, as a 1x phone draws it.
      assert.ok(scale >= 1 / 3 - 1e-3 && scale <= 1, `scale ${scale}`);
      // A frame rate is a measurement, not a test: on a shared machine's
      // software GPU it says more about the machine. RUNNER_WEB_FPS_CHECK=1
      // holds it to the phone's 55 (on a quiet machine or a real GPU).
      if (process.env.RUNNER_WEB_FPS_CHECK === '1') {
        assert.ok(fps >= 55, `the run draws ${fps.toFixed(1)} frames per second at 3x`);
      }
      assert.deepEqual(errors.filter((e) => !/ERR_INTERNET_DISCONNECTED/.test(e)), [], 'the page reported errors');
    } finally {
      await browser.close();
      server.close();
    }
  });

// The site as the next build would pack it: the same game under version
// `next` (the page, the worker and the folder renamed), beside `dir`.
function packNextVersion(dir, next) {
  const v = version();
  cpSync(siteDir, dir, { recursive: true });
  renameSync(join(dir, 'v', v), join(dir, 'v', next));
  for (const f of ['index.html', 'sw.js']) {
    const file = join(dir, f);
    writeFileSync(file, readFileSync(file, 'utf8').replaceAll(v, next));
    for (const packed of ['.br', '.gz']) rmSync(file + packed, { force: true });
  }
}

test('a new version comes in the background, waits out the run, and takes over at the next start',
  { skip: noBrowser }, async () => {
    const v = version();
    const next = `next${v}`;
    const work = mkdtempSync(join(tmpdir(), 'runner-versions-'));
    const served = join(work, 'site');
    // The server's folder is a link, turned to the next version in one step.
    const point = (to) => {
      symlinkSync(to, served + '.new');
      renameSync(served + '.new', served);
    };
    point(siteDir);
    packNextVersion(join(work, 'next'), next);
    const { server, url, sent } = await serve(served, 0);
    const browser = await chromium.launch({ executablePath, headless: true, args: chromiumArgs() });
    try {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
      const caches = (page) => page.evaluate(() => caches.keys().then((keys) => keys.sort()));
      const loaded = (page) => page.evaluate(() => document.querySelector('script[src$="index.js"]').getAttribute('src'));
      let p = new Player(await context.newPage());
      await p.open(url);
      const fresh = await p.baked();
      await toLoadout(p, { fresh: true });
      await p.until('the page to be controlled by the worker', () => p.page.evaluate(() => !!navigator.serviceWorker.controller));
      await p.until('the data to be stored',
        () => p.page.evaluate(() => Module.runnerStoredChanges > 0 && Module.runnerDataStored()));
      assert.deepEqual(await caches(p.page), [`runner-${v}`]);
      await p.tap('LoadoutCanvas/RunButton');
      await p.untilShown('RunCanvas/TutorialCounter', 60 * SECOND);

      // Mid-run the server gets the next version; the browser looks for one
      // (as it does on its own every so often) and installs it beside the old.
      point(join(work, 'next'));
      await p.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await p.until('the next version to be installed and waiting',
        () => p.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting)), 60 * SECOND);
      assert.ok(sent.files[`/v/${next}/index.wasm`] >= 1, 'the next version was fetched in the background');
      assert.deepEqual(await caches(p.page), [`runner-${next}`, `runner-${v}`].sort());
      await p.page.waitForTimeout(2000);
      assert.ok(await p.shown('RunCanvas/TutorialCounter'), 'the run goes on');
      assert.equal(await loaded(p.page), `v/${v}/index.js`, 'the run is still the old version');
      assert.ok(await p.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting)),
        'the next version waits while the game is open');

      // The next start (the game closed, then opened again): the new version, from its cache, the old one gone.
      await p.page.close();
      p = new Player(await context.newPage());
      const before = { ...sent.files };
      await p.open(url);
      assert.equal(await loaded(p.page), `v/${next}/index.js`);
      assert.deepEqual(await p.baked(), fresh, 'a new version draws its pictures anew, as a first visit does');
      assert.equal(sent.files[`/v/${next}/index.wasm`], before[`/v/${next}/index.wasm`], 'the game came from the cache');
      await p.until('the old version\'s cache to go', async () => (await caches(p.page)).length === 1);
      assert.deepEqual(await caches(p.page), [`runner-${next}`]);
      // The player's data outlives the version: the consent given is not asked for again.
      await p.untilShown('StartCanvas/StartButton');
      assert.ok(!(await p.shown('ConsentCanvas/ConsentPanel')), 'the new version asks for the consent again');
    } finally {
      await browser.close();
      server.close();
      rmSync(work, { recursive: true, force: true });
    }
  });

test('every widget a player can tap is at least 44x44 CSS pixels on the shapes phones and tablets have',
  { skip: noBrowser }, async () => {
    version();
    const shapes = [[360, 640], [390, 844], [430, 932], [844, 390], [820, 1180]];
    const { server, url } = await serve(siteDir, 0);
    const browser = await chromium.launch({ executablePath, headless: true, args: chromiumArgs() });
    const offenders = [];
    try {
      for (const [width, height] of shapes) {
        const context = await browser.newContext({ viewport: { width, height }, isMobile: true, hasTouch: true });
        const p = new Player(await context.newPage());
        await p.open(url);
        // A new player's way in (the loadout's other menus wait behind the tutorial).
        const screens = [];
        await toLoadout(p, { fresh: true, look: async (name) => screens.push([name, await p.touchTargets()]) });
        for (const [name, targets] of screens) {
          assert.ok(targets.length > 0, `nothing to tap on the ${name} screen at ${width}x${height}`);
          for (const t of targets) {
            if (t.width < 44 || t.height < 44) {
              offenders.push(`${width}x${height} ${name}: ${t.path} ${t.width.toFixed(0)}x${t.height.toFixed(0)}`);
            }
          }
        }
        await context.close();
      }
    } finally {
      await browser.close();
      server.close();
    }
    assert.deepEqual(offenders, [], 'touch targets under 44x44 CSS px');
  });
