// Frame rates of the browser build on a phone-sized page, for comparing
// builds (not a test: on a shared machine's software GPU the numbers say as
// much about the machine's load). For each site folder and each device pixel
// ratio it plays a new player's way through the tutorial into a run and
// reports the frames per second on the consent card, the licence popup, the
// first loadout (under the tutorial's invitation), the first lesson's panel
// (the moment the phone test measures), the loadout after the tutorial, the
// shop, and five seconds into a run with its head-up display (with the
// scene's scale the page chose), plus how many of the
// page's frames drew the interface where the build can tell. Sites are
// measured in turn, round after round, so that each comparison is from the
// same minutes.
//   node frame_rates.mjs [--rounds N] [--dpr 1,3] SITE...
// FRAME_RATES_SHOTS=DIR keeps a screenshot of each moment measured.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const args = process.argv.slice(2);
let rounds = 2;
let ratios = [3, 1];
const sites = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--rounds') rounds = Number(args[++i]);
  else if (args[i] === '--dpr') ratios = args[++i].split(',').map(Number);
  else sites.push(args[i]);
}
if (!sites.length) {
  console.error('usage: node frame_rates.mjs [--rounds N] [--dpr 1,3] SITE...');
  process.exit(2);
}
const executablePath = process.env.RUNNER_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
const chromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
if (process.getuid?.() === 0) chromiumArgs.push('--no-sandbox');

// FRAME_RATES_SHOTS=DIR keeps a screenshot of each measured moment there.
let shotCount = 0;
async function measure(page, ms = 3000) {
  if (process.env.FRAME_RATES_SHOTS) {
    await page.screenshot({ path: `${process.env.FRAME_RATES_SHOTS}/moment_${++shotCount}.png` }).catch(() => {});
  }
  return page.evaluate((span) => new Promise((done) => {
    let frames = 0, drawn = 0;
    const canTell = typeof Module._runner_web_interface_drawn === 'function';
    const start = performance.now();
    const count = () => {
      if (performance.now() - start >= span) {
        done({ fps: frames * 1000 / span, drawn: canTell ? drawn : null, frames });
        return;
      }
      ++frames;
      if (canTell) drawn += Module._runner_web_interface_drawn();
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  }), ms);
}

const sceneScale = (page) => page.evaluate(() => Module.ccall('runner_web_scene_scale', 'number', [], []));
async function probe(page, path) {
  return JSON.parse(await page.evaluate((q) => Module.ccall('runner_web_probe', 'string', ['string'], [q]), path));
}
async function until(page, check, ms = 60000, what = 'a screen') {
  const end = Date.now() + ms;
  while (!(await check())) {
    if (Date.now() > end) {
      await page.screenshot({ path: '/tmp/frame_rates_timed_out.png' }).catch(() => {});
      throw new Error(`timed out waiting for ${typeof what === "function" ? what() : what}`);
    }
    await page.waitForTimeout(100);
  }
}
async function shown(page, path) {
  const w = await probe(page, path);
  return w.found && w.shown;
}
let lastHit = '';
async function tap(page, path) {
  await until(page, async () => {
    const w = await probe(page, path);
    if (!(w.found && w.shown && w.laidOut)) return false;
    const top = await page.evaluate(([x, y]) => Module.ccall('runner_web_hit', 'string', ['number', 'number'], [x, y]),
      [w.x + w.width / 2, w.y + w.height / 2]);
    if (top.startsWith('DemoAdvertisement/') && path !== 'DemoAdvertisement/Close') await tap(page, 'DemoAdvertisement/Close');
    lastHit = top;
    return top === path || top.startsWith(path + '/');
  }, 30000, () => `${path} to be uncovered (under the finger: ${lastHit})`);
  const w = await probe(page, path);
  const r = await page.evaluate((q) => {
    const c = Module.canvas;
    const box = c.getBoundingClientRect();
    const k = box.width / c.width;
    return { x: box.left + (q.x + q.width / 2) * k, y: box.top + (c.height - q.y - q.height / 2) * k };
  }, w);
  await page.touchscreen.tap(r.x, r.y);
  await page.waitForTimeout(150);
}

async function play(site, dpr) {
  const { server, url } = await serve(site, 0);
  const browser = await chromium.launch({ executablePath, headless: true, args: chromiumArgs });
  const out = {};
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: dpr, isMobile: true, hasTouch: true,
    });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.runnerFirstFrameMs > 0, null, { timeout: 120000 });
    await until(page, () => shown(page, 'ConsentCanvas/ConsentPanel/Card/Agree'));
    await page.waitForTimeout(1500);
    out.consent = await measure(page);
    await tap(page, 'ConsentCanvas/ConsentPanel/Card/Agree');
    await until(page, () => shown(page, 'StartCanvas/StartButton'));
    await tap(page, 'StartCanvas/StartButton');
    await until(page, async () => (await probe(page, 'LoadoutCanvas/RunButton')).interactable === true);
    await until(page, () => shown(page, 'LicenceCanvas/LicencePopup'), 10000);
    await page.waitForTimeout(1500);
    out.licence = await measure(page);
    await tap(page, 'LicenceCanvas/LicencePopup/Panel/Accept');
    await until(page, async () => !(await shown(page, 'LicenceCanvas/LicencePopup')));
    await page.waitForTimeout(3000);  // the pictures are drawn, the scale settles
    out.loadout = await measure(page);
    await tap(page, 'LoadoutCanvas/RunButton');
    await until(page, () => shown(page, 'RunCanvas/TutorialCounter'));
    await page.waitForTimeout(6000);  // the scaler settles
    out.lesson = await measure(page);
    out.lesson.scale = await sceneScale(page);
    // The three lessons, each move repeated until it is passed (a hit costs nothing in the tutorial).
    const cdp = await context.newCDPSession(page);
    const swipe = async (dx, dy) => {
      const point = (f) => [{ x: 195 + dx * f, y: 633 + dy * f, id: 1 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
      for (const f of [0.34, 0.67, 1]) {
        await page.waitForTimeout(16);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(f) });
      }
      await page.waitForTimeout(16);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await page.waitForTimeout(60);
    };
    const lessons = [(i) => swipe(i % 2 ? 90 : -90, 0), () => swipe(0, -120), () => swipe(0, 120)];
    for (let level = 0, moves = 0; level < lessons.length;) {
      if (await shown(page, 'RunCanvas/FinishTuto')) break;
      const counter = await probe(page, 'RunCanvas/TutorialCounter');
      if (counter.text === 'Passed!') {
        ++level;
        await until(page, async () => (await probe(page, 'RunCanvas/TutorialCounter')).text !== 'Passed!' ||
          (await shown(page, 'RunCanvas/FinishTuto')), 60000, 'the next lesson');
        continue;
      }
      await lessons[level](moves++);
      await page.waitForTimeout(400);
    }
    await until(page, () => shown(page, 'RunCanvas/FinishTuto'), 120000, 'the end of the tutorial');
    await tap(page, 'RunCanvas/FinishTuto/Done');
    await until(page, async () => (await probe(page, 'LoadoutCanvas/RunButton')).interactable === true);
    await page.waitForTimeout(3000);
    out.menu = await measure(page);
    await tap(page, 'LoadoutCanvas/TopBar/Store');
    await until(page, () => shown(page, 'ShopCanvas'));
    await page.waitForTimeout(2000);
    out.shop = await measure(page);
    await tap(page, 'ShopCanvas/TopBar/Close');
    await until(page, async () => (await probe(page, 'LoadoutCanvas/RunButton')).interactable === true);
    await page.waitForTimeout(1000);
    await tap(page, 'LoadoutCanvas/RunButton');
    await until(page, async () => {
      const close = await probe(page, 'DemoAdvertisement/Close');
      if (close.found && close.shown && close.interactable) await tap(page, 'DemoAdvertisement/Close');
      return (await shown(page, 'RunCanvas/PauseButton')) && (await shown(page, 'RunCanvas/WholeUI'));
    }, 60000, 'the run after the advertisement');
    await page.waitForTimeout(5000);  // the scaler settles
    out.run = await measure(page);
    out.run.scale = await sceneScale(page);
  } catch (e) {
    out.error = String(e.message || e);
  } finally {
    await browser.close();
    server.close();
  }
  return out;
}

const load = () => execFileSync('cat', ['/proc/loadavg'], { encoding: 'utf8' }).split(' ')[0];
for (let round = 1; round <= rounds; ++round) {
  for (const dpr of ratios) {
    for (const site of sites) {
      const before = load();
      const r = await play(site, dpr);
      const cell = (m) => (m ? `${m.fps.toFixed(1)} fps${m.drawn === null ? '' : ` (drawn ${m.drawn}/${m.frames})`}` : '-');
      console.log(`round ${round} ${dpr}x ${site}: consent ${cell(r.consent)}, licence ${cell(r.licence)},` +
        ` first loadout ${cell(r.loadout)}, lesson ${cell(r.lesson)} scene ${r.lesson?.scale?.toFixed(2) ?? '-'},` +
        ` loadout ${cell(r.menu)}, shop ${cell(r.shop)},` +
        ` run ${cell(r.run)} scene ${r.run?.scale?.toFixed(2) ?? '-'}` +
        ` (load ${before}-${load()})${r.error ? ` ERROR ${r.error}` : ''}`);
    }
  }
}
