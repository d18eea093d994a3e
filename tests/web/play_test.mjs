// The browser build played in Debian's chromium on a phone-sized touch
// screen, the way a player on a phone plays it: the consent card, the start
// button, the tutorial's three lessons with swipes, a normal run (whose
// screenshot must show the game and its head-up display), leaving the tab
// (the run pauses), a death, the name typed on the game-over screen through
// the page's keyboard field, and a reload that finds the profile and the
// preferences kept in IndexedDB, then a weekly run that the native build's
// board server (RUNNER_SERVER, default build/release/runner-server) takes
// from the page, replays and lists on the page's board. A second test
// refuses the consent and the licence, has a store fail, opens a second tab
// and deletes the database under the running game.
//
// Widgets are found through the page's read-only probe (runner_web_probe,
// src/platform/web/web_probe.cpp); every action is a real touch or key event
// sent through the browser, never a call into the game.
//
//   node --test play_test.mjs            (scripts/test runs it after scripts/web)
// Settings: RUNNER_CHROMIUM (the browser; default: chromium on PATH),
// RUNNER_WEB_DIR (the page; default build/web/site), RUNNER_WEB_SHOTS (a folder to keep the screenshots in).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const pageDir = resolve(process.env.RUNNER_WEB_DIR || join(here, '..', '..', 'build', 'web', 'site'));
const shotsDir = process.env.RUNNER_WEB_SHOTS || '';

// A phone in portrait: the viewport of a 6.1" phone, its pixel density, touch.
// The pixel density is 1 unless RUNNER_WEB_DPR says otherwise: a software GPU
// draws a phone's 2x or 3x screen too slowly for a real-time run.
const PHONE = {
  viewport: { width: 390, height: 844 }, deviceScaleFactor: Number(process.env.RUNNER_WEB_DPR || 1),
  isMobile: true, hasTouch: true,
};
// Real time is slow on a software GPU: generous limits, checked often.
const SECOND = 1000;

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

// The browser's flags: WebGL 2 through SwiftShader (no GPU here), and none of
// chromium's own network traffic (the machine's network is closed).
function chromiumArgs() {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium refuses to start as root otherwise
  return args;
}

const executablePath = findChromium();

// The weekly tracks a run played now may be of: the day of the year (from 1)
// over seven, of the date somewhere on Earth (UTC -14 h to +14 h), as the
// board server takes them.
function candidateWeeks() {
  const weeks = new Set();
  for (const hours of [-14, 0, 14]) {
    const d = new Date(Date.now() + hours * 3600 * 1000);
    const day = Math.floor((d.getTime() - Date.UTC(d.getUTCFullYear(), 0, 1)) / 86400000) + 1;
    weeks.add(`${d.getUTCFullYear()}/${Math.floor(day / 7)}`);
  }
  return [...weeks];
}

// The board server of the native build (runner-server, with the runner
// beside it as its verifier) on 127.0.0.1 with a board in a temporary
// folder, taking calls from the test's page alone. Null without the binary.
class BoardServer {
  static async start(pageOrigin) {
    const bin = process.env.RUNNER_SERVER || join(here, '..', '..', 'build', 'release', 'runner-server');
    if (!existsSync(bin)) return null;
    const folder = mkdtempSync(join(tmpdir(), 'runner-board-'));
    const child = spawn(bin, ['--listen', '127.0.0.1:0', '--db', join(folder, 'scores.sqlite'),
      '--allow-origin', pageOrigin], { stdio: ['ignore', 'pipe', 'inherit'] });
    const port = await new Promise((ok, fail) => {
      let out = '';
      child.stdout.on('data', (chunk) => {
        out += chunk;
        const found = /listening on 127\.0\.0\.1:([0-9]+)/.exec(out);
        if (found) ok(Number(found[1]));
      });
      child.once('exit', (code) => fail(new Error(`runner-server stopped (${code}) before listening: ${out}`)));
    });
    return new BoardServer(child, folder, `http://127.0.0.1:${port}`);
  }

  constructor(child, folder, url) {
    this.child = child;
    this.folder = folder;
    this.url = url;
  }

  // GET /v1/board/{this week}/`path`, as JSON; the week as the server counts it (ISO weeks of UTC).
  async get(path) {
    const answer = await fetch(`${this.url}/v1/board/${path}`);
    return answer.json();
  }

  // Polls `check(week)` for either week a run may count for (UTC's and, near a week's turn, the
  // neighbour's) until one holds; resolves to what the top of that week holds.
  async until(check, what, ms) {
    const end = Date.now() + ms;
    for (;;) {
      for (const week of candidateWeeks()) {
        if (await check(week)) return this.get(`${week}/top?n=5`);
      }
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 1000));
    }
  }

  stop() {
    this.child.kill();
    rmSync(this.folder, { recursive: true, force: true });
  }
}

// One page of the game and the touches, keys and looks a player has.
class Player {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  async probe(path) {
    const json = await this.page.evaluate(
      (p) => Module.ccall('runner_web_probe', 'string', ['string'], [p]), path);
    return JSON.parse(json);
  }

  async shown(path) {
    const w = await this.probe(path);
    return w.found && w.shown;
  }

  // Waits until `check()` is true; fails with `what` after `ms`.
  async until(what, check, ms = 30 * SECOND) {
    const end = Date.now() + ms;
    for (;;) {
      if (await check()) return;
      if (Date.now() > end) {
        await this.screenshot('timed-out').catch(() => {});
        assert.fail(`timed out waiting for ${what}`);
      }
      await this.page.waitForTimeout(100);
    }
  }

  async untilShown(path, ms) {
    await this.until(`${path} to show`, () => this.shown(path), ms);
  }

  // The widget's centre in the page's CSS pixels (the game's screen has its origin bottom-left).
  async centre(path) {
    const w = await this.probe(path);
    assert.ok(w.found && w.shown && w.laidOut, `${path} is not on the screen: ${JSON.stringify(w)}`);
    const canvas = await this.page.evaluate(() => {
      const c = Module.canvas;
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height, pw: c.width, ph: c.height };
    });
    const sx = canvas.width / canvas.pw;
    const sy = canvas.height / canvas.ph;
    return {
      x: canvas.left + (w.x + w.width / 2) * sx,
      y: canvas.top + (canvas.ph - (w.y + w.height / 2)) * sy,
    };
  }

  // The widget a tap at the centre of `path` would reach (a covering widget takes it).
  async hit(path) {
    const w = await this.probe(path);
    return this.page.evaluate(([x, y]) => Module.ccall('runner_web_hit', 'string', ['number', 'number'], [x, y]),
      [w.x + w.width / 2, w.y + w.height / 2]);
  }

  // Taps the widget at `path` at its centre; fails (without tapping) when a
  // player could not press it: hidden, not usable, or covered by another widget.
  async tap(path) {
    const w = await this.probe(path);
    assert.ok(w.interactable !== false, `${path} cannot be pressed: ${JSON.stringify(w)}`);
    let top = await this.hit(path);
    if (top.startsWith('DemoAdvertisement/') && !path.startsWith('DemoAdvertisement/')) {
      // An advertisement came first (between runs, after a hit, at game over): close it as a player does.
      await this.closeAdvertisement();
      top = await this.hit(path);
    }
    const missions = 'PopupCanvas/MissionPopup';
    if (top.startsWith(missions + '/') && !path.startsWith(missions + '/')) {
      // The game over screen opens the missions when one is complete: looked at and closed.
      await this.tap(missions + '/Panel/Close');
      await this.until('the missions to close', async () => !(await this.shown(missions)), 10 * SECOND);
      top = await this.hit(path);
    }
    assert.ok(top === path || top.startsWith(path + '/'), `${path} is covered at its centre by "${top}"`);
    const { x, y } = await this.centre(path);
    await this.page.touchscreen.tap(x, y);
    await this.page.waitForTimeout(150);
  }

  // Waits until the advertisement on the screen lets itself be closed, and closes it.
  async closeAdvertisement() {
    const close = 'DemoAdvertisement/Close';
    await this.until('the advertisement to close', async () => {
      if (!(await this.shown(close))) return true;
      if ((await this.probe(close)).interactable) await this.tap(close);
      return false;
    }, 30 * SECOND);
  }

  // A thumb's swipe in the lower middle of the screen, in a few moves.
  async swipe(dx, dy) {
    const { width, height } = PHONE.viewport;
    const x = width / 2, y = height * 0.75;
    const point = (f) => [{ x: x + dx * f, y: y + dy * f, id: 1 }];
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
    for (const f of [0.34, 0.67, 1]) {
      await this.page.waitForTimeout(16);
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(f) });
    }
    await this.page.waitForTimeout(16);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await this.page.waitForTimeout(60);
  }

  swipeLeft() { return this.swipe(-90, 0); }
  swipeRight() { return this.swipe(90, 0); }
  swipeUp() { return this.swipe(0, -120); }
  swipeDown() { return this.swipe(0, 120); }

  // Colour statistics of a PNG, worked out by the page itself (no image library needed).
  async pixels(png, rect = null) {
    return this.page.evaluate(async ({ b64, rect }) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const r = rect || { x: 0, y: 0, width: img.width, height: img.height };
      const d = g.getImageData(r.x, r.y, Math.max(1, r.width), Math.max(1, r.height)).data;
      const colours = new Set();
      let min = 255, max = 0;
      for (let i = 0; i < d.length; i += 4) {
        const lum = (d[i] * 3 + d[i + 1] * 6 + d[i + 2]) / 10;
        min = Math.min(min, lum); max = Math.max(max, lum);
        if (colours.size < 5000) colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      }
      return { width: img.width, height: img.height, colours: colours.size, contrast: max - min };
    }, { b64: png.toString('base64'), rect });
  }

  // A screenshot of the page, kept in RUNNER_WEB_SHOTS when it is set (a
  // timed-out wait always keeps one, in the system's temporary folder otherwise).
  async screenshot(name) {
    const png = await this.page.screenshot();
    const dir = shotsDir || (name === 'timed-out' ? tmpdir() : '');
    if (dir) {
      mkdirSync(dir, { recursive: true });
      writeFileSync(join(dir, `web-${name}.png`), png);
      if (name === 'timed-out') console.log(`screenshot at the time-out: ${join(dir, `web-${name}.png`)}`);
    }
    return png;
  }

  // Where a widget is in a screenshot's pixels (device pixels, top-left origin).
  async shotRect(path) {
    const w = await this.probe(path);
    const ph = await this.page.evaluate(() => Module.canvas.height);
    const scale = PHONE.deviceScaleFactor * PHONE.viewport.height / ph;
    return {
      x: Math.round(w.x * scale), y: Math.round((ph - w.y - w.height) * scale),
      width: Math.round(w.width * scale), height: Math.round(w.height * scale),
    };
  }

  // Opens the page (fresh or reloaded) and waits for its first frame.
  async open(url, reload = false) {
    if (reload) await this.page.reload(); else await this.page.goto(url);
    await this.page.waitForFunction(() => window.Module && Module.runnerFirstFrameMs > 0, null,
      { timeout: 120 * SECOND });
    return this.page.evaluate(() => Module.runnerFirstFrameMs);
  }

  // Waits for every change of the data folder to have reached IndexedDB.
  async dataStored() {
    await this.until('the data to be stored',
      () => this.page.evaluate(() => Module.runnerStoredChanges > 0 && Module.runnerDataStored()));
  }
}

const LESSONS = [
  { panel: 'RunCanvas/SideSlideTuto', move: (p, i) => (i % 2 ? p.swipeRight() : p.swipeLeft()) },
  { panel: 'RunCanvas/UpSlideTuto', move: (p) => p.swipeUp() },
  { panel: 'RunCanvas/DownSlideTuto', move: (p) => p.swipeDown() },
];

test('the browser build plays with touch from the start screen through the tutorial into a run, and keeps the profile',
  { skip: executablePath ? false : 'no chromium on PATH (install it with scripts/deps, or set RUNNER_CHROMIUM)' },
  async () => {
    assert.ok(existsSync(join(pageDir, 'index.html')), `no page in ${pageDir}: build it with scripts/web`);
    const game = join(pageDir, 'v', readdirSync(join(pageDir, 'v'))[0]);  // the one version packed
    const size = (name) => statSync(join(game, name)).size;
    const mib = (n) => (n / (1 << 20)).toFixed(2) + ' MiB';
    console.log(`page: index.wasm ${mib(size('index.wasm'))} + index.data ${mib(size('index.data'))}` +
      ` = ${mib(size('index.wasm') + size('index.data'))} (and index.js ${mib(size('index.js'))})`);

    const boardSettings = { text: '{}' };
    const { server, url } = await serve(pageDir, 0, { '/board.json': () => boardSettings.text });
    const board = await BoardServer.start(new URL(url).origin);
    if (board) boardSettings.text = JSON.stringify({ BoardServer: board.url });
    const browser = await chromium.launch({ executablePath, headless: true, args: chromiumArgs() });
    const errors = [];
    try {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      page.on('pageerror', (e) => errors.push(e.message));
      page.on('console', (m) => {
        if (m.type() === 'error') errors.push(m.text());
        else if (/\[(window|web)\]/.test(m.text())) console.log(`page: ${m.text()}`);
      });
      const p = new Player(page, await context.newCDPSession(page));

      const firstFrame = await p.open(url);
      console.log(`time to first frame: ${firstFrame.toFixed(0)} ms (headless chromium, SwiftShader)`);

      // The page is the game's screen: it fills the window, which cannot scroll or zoom.
      const layout = await page.evaluate(() => {
        const r = Module.canvas.getBoundingClientRect();
        const css = getComputedStyle(Module.canvas);
        return { w: r.width, h: r.height, touchAction: css.touchAction, select: getComputedStyle(document.body).userSelect,
          scroll: document.scrollingElement.scrollHeight - innerHeight, pw: Module.canvas.width };
      });
      assert.equal(layout.w, PHONE.viewport.width);
      assert.equal(layout.h, PHONE.viewport.height);
      assert.equal(layout.pw, PHONE.viewport.width * PHONE.deviceScaleFactor, 'drawn at the phone\'s pixel density');
      assert.equal(layout.touchAction, 'none');
      assert.equal(layout.select, 'none');
      assert.ok(layout.scroll <= 0, 'nothing to scroll');

      // First launch: the consent card, then the start button.
      await p.untilShown('ConsentCanvas/ConsentPanel/Card/Agree');
      // A phone keeps a page's sound suspended until a touch; headless chromium
      // does not, so the test suspends it as a phone would.
      await p.until('the sound device', () => page.evaluate(() => Module.runnerAudioState() !== 'none'));
      await page.evaluate(() => Module.runnerAudioContextOf().suspend());
      await p.until('the sound to be suspended', () => page.evaluate(() => Module.runnerAudioState() === 'suspended'));
      await p.tap('ConsentCanvas/ConsentPanel/Card/Agree');
      await p.until('sound to start with the first touch',
        () => page.evaluate(() => Module.runnerAudioState() === 'running'));
      await p.until('the consent card to close', async () => !(await p.shown('ConsentCanvas/ConsentPanel')));
      await p.tap('StartCanvas/StartButton');

      // The loadout of a new player: the tutorial is the way in.
      await p.until('the run button', async () => (await p.probe('LoadoutCanvas/RunButton')).interactable === true,
        60 * SECOND);
      // A new player accepts the licence first.
      const licence = 'LicenceCanvas/LicencePopup';
      await p.untilShown(licence, 10 * SECOND);
      await p.tap(`${licence}/Panel/Accept`);
      await p.until('the licence to close', async () => !(await p.shown(licence)));
      assert.ok(await p.shown('LoadoutCanvas/TutorialBlocker'), 'a new player gets the tutorial');
      await p.tap('LoadoutCanvas/RunButton');
      await p.untilShown('RunCanvas/TutorialCounter', 60 * SECOND);

      // The three lessons: each panel waits for its move; the move is then
      // repeated until three obstacles are passed (a hit in the tutorial costs nothing).
      for (let level = 0; level < LESSONS.length; ++level) {
        const lesson = LESSONS[level];
        await p.untilShown(lesson.panel, 120 * SECOND);
        await lesson.move(p, 0);
        await p.until(`${lesson.panel} to close after its move`, async () => !(await p.shown(lesson.panel)), 10 * SECOND);
        let moves = 1;
        await p.until(`lesson ${level} to be passed`, async () => {
          const counter = await p.probe('RunCanvas/TutorialCounter');
          if (counter.text === 'Passed!' || (await p.shown('RunCanvas/FinishTuto'))) return true;
          // A panel can show again only for the next lesson; let the loop above take it.
          if (level + 1 < LESSONS.length && (await p.shown(LESSONS[level + 1].panel))) return true;
          await lesson.move(p, moves++);
          return false;
        }, 180 * SECOND);
        console.log(`lesson ${level} passed after ${moves} swipes`);
      }
      await p.untilShown('RunCanvas/FinishTuto', 120 * SECOND);
      await p.tap('RunCanvas/FinishTuto/Done');

      // Back in the loadout without the blocker: a normal run.
      await p.until('the loadout after the tutorial',
        async () => (await p.probe('LoadoutCanvas/RunButton')).interactable === true, 60 * SECOND);
      assert.ok(!(await p.shown('LoadoutCanvas/TutorialBlocker')), 'the tutorial is done');
      await p.tap('LoadoutCanvas/RunButton');
      // The demo advertisement between runs: closed as a player does, once it lets them.
      await p.until('the run after the advertisement', async () => {
        if (await p.shown('DemoAdvertisement/Close')) await p.closeAdvertisement();
        return (await p.shown('RunCanvas/PauseButton')) && (await p.shown('RunCanvas/WholeUI'));
      }, 60 * SECOND);
      const fps = await page.evaluate(() => new Promise((done) => {
        let frames = 0;
        const start = performance.now();
        const count = () => (performance.now() - start < 2000 ? (++frames, requestAnimationFrame(count)) : done(frames / 2));
        requestAnimationFrame(count);
      }));
      console.log(`frames per second in a run: ${fps.toFixed(0)} (SwiftShader, ` +
        `${PHONE.viewport.width * PHONE.deviceScaleFactor}x${PHONE.viewport.height * PHONE.deviceScaleFactor})`);
      const distance = async () => (await p.probe('RunCanvas/WholeUI/ScoreBox/Distance')).text;
      const atStart = await distance();
      await p.until('the runner to run', async () => (await distance()) !== atStart, 30 * SECOND);
      // A lane over and back, and a jump: the runner stays in the middle lane.
      await p.swipeLeft();
      await page.waitForTimeout(500);
      await p.swipeRight();
      await page.waitForTimeout(500);
      await p.swipeUp();
      await page.waitForTimeout(300);

      // The screenshot shows the game, and the head-up display on it.
      const shot = await p.screenshot('run');
      const whole = await p.pixels(shot);
      assert.ok(whole.colours > 200 && whole.contrast > 80, `the run looks blank: ${JSON.stringify(whole)}`);
      for (const hud of ['RunCanvas/WholeUI/ScoreBox/Score', 'RunCanvas/WholeUI/Coins', 'RunCanvas/PauseButton',
        'RunCanvas/WholeUI/Lives/Heart1']) {
        assert.ok(await p.shown(hud), `${hud} is not shown during the run`);
        const drawn = await p.pixels(shot, await p.shotRect(hud));
        assert.ok(drawn.contrast > 40, `${hud} is not drawn: ${JSON.stringify(drawn)}`);
      }

      // Leaving the tab pauses the run, as a phone's focus loss does.
      await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await page.evaluate(() => {
        delete document.visibilityState;
        delete document.hidden;
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await p.untilShown('RunCanvas/PauseMenu', 10 * SECOND);
      await p.tap('RunCanvas/PauseMenu/Panel/Resume');
      await p.until('the run to resume', async () => !(await p.shown('RunCanvas/PauseMenu')));

      // Running straight on into the obstacles ends the run; no second chance.
      const lives = async () => {
        let n = 0;
        for (let i = 1; i <= 3; ++i) n += (await p.probe(`RunCanvas/WholeUI/Lives/Heart${i}`)).color?.[0] > 0.5 ? 1 : 0;
        return n;
      };
      let lastLog = Date.now();
      await p.until('the run to end', async () => {
        if (await p.shown('RunCanvas/GameOverPopup')) return true;
        // A hit may bring an advertisement, and the pause menu after it: close it and play on.
        if (await p.shown('DemoAdvertisement/Close')) {
          await p.closeAdvertisement();
        } else if (await p.shown('RunCanvas/PauseMenu/Panel/Resume')) {
          await p.tap('RunCanvas/PauseMenu/Panel/Resume');
        }
        if (Date.now() - lastLog > 10 * SECOND) {
          lastLog = Date.now();
          console.log(`running: ${await distance()}, ${await lives()} lives`);
        }
        return false;
      }, 150 * SECOND);
      await p.tap('RunCanvas/GameOverPopup/Panel/GiveUp');
      const field = 'GameOverCanvas/MiniLeaderboard/Entries/Player/Input';
      await p.untilShown(field, 30 * SECOND);

      // The name field takes the page's keyboard field (which brings up a phone's keyboard).
      await p.tap(field);
      await p.until('the name field to take the focus', async () => (await p.probe(field)).focused === true);
      await p.until('the keyboard field to take the focus',
        () => page.evaluate(() => document.activeElement && document.activeElement.id === 'keyboard'), 5 * SECOND);
      const score = (await p.probe('GameOverCanvas/MiniLeaderboard/Entries/Player/Score')).text;
      assert.match(score, /^[0-9]+$/, 'the game over screen shows the score');
      const preset = (await p.probe(field)).text;
      for (let i = 0; i < preset.length; ++i) await page.keyboard.press('Backspace');
      await page.keyboard.type('Ada', { delay: 30 });
      await p.until('the typed name', async () => (await p.probe(field)).text === 'Ada');
      await page.keyboard.press('Enter');
      await p.until('the name field to end the edit', async () => (await p.probe(field)).focused === false);
      await p.tap('GameOverCanvas/Loadout');
      await p.until('the loadout after the run',
        async () => (await p.probe('LoadoutCanvas/RunButton')).interactable === true, 60 * SECOND);
      await p.dataStored();

      // A reload finds the consent given, the tutorial done and the score under its name.
      const again = await p.open(url, true);
      console.log(`time to first frame after a reload: ${again.toFixed(0)} ms`);
      await p.untilShown('StartCanvas/StartButton');
      await page.waitForTimeout(1500);  // the consent card would show after a second
      assert.ok(!(await p.shown('ConsentCanvas/ConsentPanel')), 'the consent is remembered (a preference)');
      await p.tap('StartCanvas/StartButton');
      await p.until('the loadout after the reload',
        async () => (await p.probe('LoadoutCanvas/RunButton')).interactable === true, 60 * SECOND);
      assert.ok(!(await p.shown('LoadoutCanvas/TutorialBlocker')), 'the profile kept the finished tutorial');
      assert.ok(!(await p.shown(licence)), 'the accepted licence is remembered');
      if (await p.shown('DemoAdvertisement/Close')) await p.closeAdvertisement();
      await p.screenshot('loadout');
      await p.tap('LoadoutCanvas/TopBar/Leaderboard');
      await p.untilShown('PopupCanvas/Leaderboard');
      const row = 'PopupCanvas/Leaderboard/Panel/Entries/Row1';
      await p.until('the leaderboard to list the score under its name',
        async () => (await p.probe(`${row}/Name`)).text === 'Ada' && (await p.probe(`${row}/Score`)).text === score,
        10 * SECOND);

      // The weekly track online: a run played here goes to the board server,
      // which replays it natively, and comes back on the page's board under its name.
      if (board) {
        await p.tap('PopupCanvas/Leaderboard/Panel/Close');
        await p.until('the leaderboard to close', async () => !(await p.shown('PopupCanvas/Leaderboard')));
        await p.tap('LoadoutCanvas/Challenges');
        await p.untilShown('PopupCanvas/ChallengePopup/Panel/Buttons/Board', 10 * SECOND);
        await p.tap('PopupCanvas/ChallengePopup/Panel/Weekly/Play');
        await p.until('the weekly run to end', async () => {
          if (await p.shown('PopupCanvas/ChallengeResult/Panel/Ok')) return true;
          for (const press of ['DemoAdvertisement/Close', 'RunCanvas/PauseMenu/Panel/Resume',
            'RunCanvas/GameOverPopup/Panel/GiveUp', 'GameOverCanvas/Loadout']) {
            if (!(await p.shown(press))) continue;
            if (press === 'DemoAdvertisement/Close') await p.closeAdvertisement();
            else await p.tap(press);
            break;
          }
          return false;
        }, 240 * SECOND);
        await p.tap('PopupCanvas/ChallengeResult/Panel/Ok');
        const entries = await board.until(async (week) => (await board.get(`${week}/top?n=5`)).entries?.length > 0,
          'the weekly run to be verified and stored', 120 * SECOND);
        assert.equal(entries.entries[0].name, 'Ada', 'the run is stored under the name typed on the game over screen');
        await p.tap('LoadoutCanvas/Challenges');
        await p.tap('PopupCanvas/ChallengePopup/Panel/Buttons/Board');
        const row = 'PopupCanvas/WeeklyBoard/Panel/Entries/Row1';
        await p.until('the page\'s board to list the run', async () =>
          (await p.probe(`${row}/Name`)).text === 'Ada' &&
          (await p.probe(`${row}/Score`)).text === String(entries.entries[0].score), 30 * SECOND);
        assert.match((await p.probe('PopupCanvas/WeeklyBoard/Panel/Rank')).text, /#1\b/, 'the player\'s rank');
        await p.screenshot('weekly_board');
        console.log(`weekly board: the page's run (${entries.entries[0].score} points) was verified by the board ` +
          'server and is shown on the page\'s board');
      } else {
        console.log('weekly board: SKIPPED: no runner-server (build it natively, or set RUNNER_SERVER)');
      }

      assert.deepEqual(errors, [], 'the page reported errors');
    } finally {
      await browser.close();
      server.close();
      board?.stop();
    }
  });

// What IndexedDB holds for `path` of the data folder ({time, size}, or null),
// read through a connection of the test's own.
function storedEntry(page, path) {
  return page.evaluate((path) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/userdata');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
      get.onerror = () => { db.close(); reject(get.error); };
      get.onsuccess = () => {
        db.close();
        const e = get.result;
        resolve(e ? { time: e.timestamp.getTime(), size: e.contents ? e.contents.length : -1 } : null);
      };
    };
  }), path);
}

const PREFS = '/userdata/runner/prefs.json';
const SAVE = '/userdata/runner/save.bin';
const NOTICE = 'PopupCanvas/SaveNotice/Panel';

test('the browser build refuses honestly and keeps the player\'s data: refusals, a failed store, a second tab, ' +
  'a deleted database',
{ skip: executablePath ? false : 'no chromium on PATH (install it with scripts/deps, or set RUNNER_CHROMIUM)' },
async () => {
  const { server, url } = await serve(pageDir, 0);
  const browser = await chromium.launch({ executablePath, headless: true, args: chromiumArgs() });
  const errors = [];
  const lines = [];  // [type, text] of every console line
  const watch = (page, name) => {
    page.on('pageerror', (e) => errors.push(`${name}: ${e.message}`));
    page.on('console', (m) => {
      lines.push([m.type(), m.text()]);
      if (m.type() === 'error') errors.push(`${name}: ${m.text()}`);
      else if (/\[(web|menus|progress|files)\]/.test(m.text())) console.log(`${name}: ${m.text()}`);
    });
  };
  try {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    watch(page, 'tab A');
    const a = new Player(page, await context.newCDPSession(page));
    await a.open(url);

    // The consent card's refusal: the card goes and no advertising starts.
    await a.untilShown('ConsentCanvas/ConsentPanel/Card/Refuse');
    await a.tap('ConsentCanvas/ConsentPanel/Card/Refuse');
    await a.until('the consent card to close', async () => !(await a.shown('ConsentCanvas/ConsentPanel')));
    await a.tap('StartCanvas/StartButton');
    await a.until('the run button', async () => (await a.probe('LoadoutCanvas/RunButton')).interactable === true,
      60 * SECOND);

    // Refusing the licence: a page cannot quit, so a plain screen says why and leads back to it.
    const licence = 'LicenceCanvas/LicencePopup';
    await a.untilShown(licence, 10 * SECOND);
    await a.tap(`${licence}/Panel/Refuse`);
    await a.untilShown('LicenceCanvas/LicenceRefused', 5 * SECOND);
    assert.ok(!(await a.shown(licence)), 'no licence popup left up with buttons that do nothing');
    assert.equal((await a.probe('LicenceCanvas/LicenceRefused/Panel/Title')).text, 'Runner needs the licence');
    await a.tap('LicenceCanvas/LicenceRefused/Panel/ReadAgain');
    await a.untilShown(licence, 5 * SECOND);
    await a.dataStored();

    // The acceptance's save meets a store the browser aborts: the player is
    // told, and nothing says the data is stored.
    await page.evaluate(() => {
      const transaction = IDBDatabase.prototype.transaction;
      window.runnerTestAbort = true;
      IDBDatabase.prototype.transaction = function (...args) {
        const tx = transaction.apply(this, args);
        if (window.runnerTestAbort && args[1] === 'readwrite') queueMicrotask(() => tx.abort());
        return tx;
      };
    });
    const before = await storedEntry(page, SAVE);
    await a.tap(`${licence}/Panel/Accept`);
    await a.until('the licence to close', async () => !(await a.shown(licence)));
    await a.untilShown(NOTICE, 20 * SECOND);
    assert.equal((await a.probe(`${NOTICE}/Box/Title`)).text, 'Progress cannot be saved');
    assert.match((await a.probe(`${NOTICE}/Box/Reason`)).text, /browser refused to store it/);
    assert.equal(await page.evaluate(() => Module.runnerDataStored()), false, 'a failed store is not reported stored');
    assert.deepEqual(await storedEntry(page, SAVE), before, 'nothing reached the database');
    // Once the browser takes writes again, the page tries again by itself.
    await a.tap(`${NOTICE}/Box/OK`);
    await page.evaluate(() => { window.runnerTestAbort = false; });
    await a.until('the data to be stored after the failure', () => page.evaluate(() => Module.runnerDataStored()),
      30 * SECOND);
    assert.notDeepEqual(await storedEntry(page, SAVE), before, 'the acceptance is stored');
    assert.ok(!(await a.shown('DemoAdvertisement/Close')), 'advertising never started');

    // A second tab of the game: it says so and never writes.
    const second = await context.newPage();
    watch(second, 'tab B');
    const b = new Player(second, await context.newCDPSession(second));
    const kept = [];
    for (const path of [SAVE, PREFS]) kept.push([path, await storedEntry(page, path)]);
    await b.open(url);
    assert.equal(await second.evaluate(() => Module.runnerOpenElsewhere), true);
    await b.untilShown('StartCanvas/StartButton');
    await b.tap('StartCanvas/StartButton');
    await b.untilShown(NOTICE, 60 * SECOND);
    assert.match((await b.probe(`${NOTICE}/Box/Reason`)).text, /open elsewhere/);
    await b.tap(`${NOTICE}/Box/OK`);
    await second.waitForTimeout(1000);
    for (const [path, entry] of kept) assert.deepEqual(await storedEntry(page, path), entry, `the second tab wrote ${path}`);
    assert.equal(await second.evaluate(() => Module.runnerStoredChanges), 0);
    await second.close();

    // The site's data deleted under the running game: it lets the database go, says so, and stores again.
    assert.ok(await storedEntry(page, SAVE), 'the save is in the database');
    await page.evaluate(() => new Promise((resolve, reject) => {
      const del = indexedDB.deleteDatabase('/userdata');
      del.onsuccess = resolve;
      del.onerror = () => reject(del.error);
      del.onblocked = () => reject(new Error('the game\'s connection blocked the deletion'));
    }));
    await a.until('the game to hear of the deletion', () => page.evaluate(() => Module.runnerDataLost === 1), 5 * SECOND);
    assert.match(await page.evaluate(() => document.getElementById('status').textContent), /saved data/);
    await a.until('the data to be stored again', async () => (await storedEntry(page, SAVE)) !== null, 10 * SECOND);
    await a.until('every change stored', () => page.evaluate(() => Module.runnerDataStored()));
    assert.ok(await storedEntry(page, PREFS), 'the preferences are stored again too');

    // The game's info lines are the console's log lines, its warnings warnings.
    const typeOf = (pattern) => lines.find(([, text]) => pattern.test(text))?.[0];
    assert.equal(typeOf(/^info: \[menus\] The licence was refused/), 'log');
    assert.equal(typeOf(/Unable to store the player's data/), 'warning');
    assert.ok(lines.filter(([, text]) => /^info: /.test(text)).every(([type]) => type === 'log'),
      'an info line went elsewhere than the console\'s log');
    assert.deepEqual(errors, [], 'the pages reported errors');
  } finally {
    await browser.close();
    server.close();
  }
});

test('without Web Locks, a second tab learns of the first one on a BroadcastChannel',
  { skip: executablePath ? false : 'no chromium on PATH (install it with scripts/deps, or set RUNNER_CHROMIUM)' },
  async () => {
    const { server, url } = await serve(pageDir, 0);
    const browser = await chromium.launch({ executablePath, headless: true, args: chromiumArgs() });
    try {
      const context = await browser.newContext(PHONE);
      // A browser without Web Locks (older Safari, some embedded views).
      await context.addInitScript(() => {
        Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined });
      });
      const first = new Player(await context.newPage(), null);
      await first.open(url);
      const second = new Player(await context.newPage(), null);
      await second.open(url);
      assert.equal(await first.page.evaluate(() => navigator.locks), undefined);
      assert.equal(await first.page.evaluate(() => Module.runnerOpenElsewhere), false);
      assert.equal(await second.page.evaluate(() => Module.runnerOpenElsewhere), true);
    } finally {
      await browser.close();
      server.close();
    }
  });
