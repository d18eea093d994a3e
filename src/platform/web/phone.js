// The page as a phone app, run before the game's main() after pre.js:
// - "?render-scale=S" in the address fixes the 3D scene's share of the
//   pixels (the game's --render-scale; without it the game adapts it);
// - once the first frame is shown, the service worker (sw.js) is registered,
//   so the game's files it caches come from the browser's cache, not again
//   over the network, and the next start needs no network;
// - the notch and the system's bars (CSS env(safe-area-inset-*)) reach the
//   game as the canvas's safe insets, whenever the page's size changes;
// - the game's vibrations (navigator.vibrate) and its screen wake lock while
//   a run is on, where the browser offers them.
// What each did is kept on Module for the browser test and the console.
/* global Module */

(function () {
  // ---- the page's address may fix the scene's scale: ?render-scale=0.75 (or auto)
  var asked = /[?&]render-scale=([0-9.]+|auto)\b/.exec(location.search);
  if (asked) Module.arguments.push('--render-scale', asked[1]);

  // ---- installable and offline
  Module.runnerWorker = 'none';
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) { Module.runnerWorker = 'unsupported'; return; }
    Module.runnerWorker = 'registering';
    navigator.serviceWorker.register('sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(function () {
      Module.runnerWorker = 'ready';
    }, function (err) {
      Module.runnerWorker = 'failed';
      console.warn('[web] The game cannot be kept for offline play: ' + err);
    });
  }
  var started = false;  // the game's functions can be called
  var firstFrame = Module.runnerFirstFrame;
  Module.runnerFirstFrame = function () {
    if (firstFrame) firstFrame();
    started = true;
    registerWorker();
    readSafeArea();
  };

  // ---- safe-area insets, in canvas pixels
  var probe = document.createElement('div');
  probe.id = 'safe-area';
  probe.setAttribute('aria-hidden', 'true');
  probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) ' +
    'env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
  document.body.appendChild(probe);
  Module.runnerSafeInsets = [0, 0, 0, 0];
  function readSafeArea() {
    var canvas = Module.canvas;
    var box = canvas.getBoundingClientRect();
    if (!box.width || !started) return;
    var perCss = canvas.width / box.width;
    var style = getComputedStyle(probe);
    var insets = ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'].map(function (side) {
      return Math.round((parseFloat(style[side]) || 0) * perCss);
    });
    Module.runnerSafeInsets = insets;
    Module.ccall('runner_web_safe_insets', null, ['number', 'number', 'number', 'number'], insets);
  }
  Module.runnerReadSafeArea = readSafeArea;
  // The canvas takes its new size during the next frame: read after it.
  function readSoon() { requestAnimationFrame(function () { requestAnimationFrame(readSafeArea); }); }
  window.addEventListener('resize', readSoon);
  window.addEventListener('orientationchange', readSoon);

  // ---- vibration
  Module.runnerVibrations = [];
  Module.runnerVibrate = function (list) {
    var pattern = String(list).split(',').map(Number);
    Module.runnerVibrations.push(pattern);
    if (navigator.vibrate) {
      try { navigator.vibrate(pattern); } catch (e) { /* a browser may refuse before a touch */ }
    }
  };

  // ---- the screen stays on during a run
  var wanted = false;
  var lock = null;
  Module.runnerWakeLock = 'off';
  function acquire() {
    if (!wanted || lock || document.visibilityState !== 'visible') return;
    if (!('wakeLock' in navigator)) { Module.runnerWakeLock = 'unsupported'; return; }
    navigator.wakeLock.request('screen').then(function (sentinel) {
      if (!wanted) { sentinel.release(); return; }
      lock = sentinel;
      Module.runnerWakeLock = 'held';
      // The browser lets go when the tab is hidden; it is asked again when shown.
      sentinel.addEventListener('release', function () {
        if (lock === sentinel) { lock = null; Module.runnerWakeLock = wanted ? 'lost' : 'off'; }
      });
    }, function (err) {
      Module.runnerWakeLock = 'refused';
      console.warn('[web] The screen may dim during the run: ' + err);
    });
  }
  Module.runnerKeepAwake = function (on) {
    wanted = !!on;
    if (wanted) { acquire(); return; }
    Module.runnerWakeLock = 'off';
    if (lock) { var held = lock; lock = null; held.release(); }
  };
  document.addEventListener('visibilitychange', acquire);
})();
