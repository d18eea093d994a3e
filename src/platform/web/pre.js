// The page's side of the browser build, run before the game's main():
// - the player's data folder is a memory file system over IndexedDB, loaded
//   before main() and stored after every change the game makes to it, by
//   one tab of the game at a time;
// - the pictures the game draws at a start are kept the same way (a database
//   of their own) for the next start;
// - sound starts with the first touch, click or key (browsers keep audio
//   suspended until the player has interacted with the page);
// - the transparent #keyboard field carries a phone keyboard's typing to the
//   game while its name field has the focus;
// - the time to the first frame is kept for the browser test and the console.
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency, runtimeInitialized */

Module.canvas = document.getElementById('canvas');
Module.arguments = ['--assets', '/assets'];
Module.runnerStarted = performance.now();

(function () {
  var status = document.getElementById('status');
  Module.setStatus = function (text) {
    if (status && text) status.textContent = text;
  };
  // The game's log: info lines to the console's log, warnings and errors as such.
  Module.printErr = function (text) {
    if (/^info: /.test(text)) console.log(text);
    else if (/^error: /.test(text)) console.error(text);
    else console.warn(text);
  };
  Module.onAbort = function (what) {
    if (status) { status.hidden = false; status.textContent = 'The game stopped: ' + what; }
  };
  Module.runnerFirstFrame = function () {
    Module.runnerFirstFrameMs = performance.now() - Module.runnerStarted;
    if (status) status.hidden = true;
    console.log('[web] first frame after ' + Module.runnerFirstFrameMs.toFixed(0) + ' ms');
  };

  // ---- the data folder: /userdata over IndexedDB (Files finds it through XDG_DATA_HOME)
  // The game writes into memory; what it wrote is stored in IndexedDB by one
  // transaction of ours at a time, whose failure (a full quota, an aborted
  // transaction) the game hears of through runner_web_store_problem, so the
  // player is told and nothing claims a store that did not happen. A failed
  // store is tried again with the next change, or after k_RetryMs.
  var dataRoot = '/userdata';
  var k_RetryMs = 10000;
  var storing = false, storeAgain = false, storeProblem = '', retry = 0;
  Module.runnerStoredChanges = 0;
  // Set before main() when another tab of the game holds the player's data:
  // this one then never stores anything (the game refuses its writes).
  Module.runnerOpenElsewhere = false;
  function describe(e) {
    if (!e) return 'unknown error';
    return e.name ? e.name + (e.message ? ': ' + e.message : '') : String(e);
  }
  function tellGame(problem) {
    if (problem === storeProblem) return;
    storeProblem = problem;
    if (runtimeInitialized) Module.ccall('runner_web_store_problem', null, ['string'], [problem]);
  }
  function sayLater(text) {
    var status = document.getElementById('status');
    if (!status) return;
    status.textContent = text;
    status.hidden = false;
    setTimeout(function () { if (status.textContent === text) status.hidden = true; }, 8000);
  }
  // The open database: told when it is closed from outside (the site's data
  // deleted in the browser's settings) or about to be deleted (another page
  // asks; keeping it open would block that and the game would store into a
  // database on its way out). Either way the connection goes, the player is
  // told, and everything in memory is stored again into a new database.
  function watch(db) {
    if (!db || db.runnerWatched) return;
    db.runnerWatched = true;
    function lost(how) {
      if (IDBFS.dbs[dataRoot] === db) delete IDBFS.dbs[dataRoot];
      try { db.close(); } catch (e) { /* already closed */ }
      console.warn('[web] The saved data was ' + how + ' while the game was open; storing it again.');
      sayLater('The browser removed this game\'s saved data. Your progress is being saved again.');
      Module.runnerDataLost = (Module.runnerDataLost || 0) + 1;
      setTimeout(Module.runnerStoreData, 0);
    }
    db.onversionchange = function () { lost('deleted'); };
    db.onclose = function () { lost('closed'); };
  }
  // One transaction storing every file and folder that differs from what the
  // database holds, and removing what the data folder no longer has. Calls
  // done('') when the transaction completed, done(why) otherwise.
  function storeChanges(done) {
    var mount = FS.lookupPath(dataRoot).node.mount;
    IDBFS.getLocalSet(mount, function (err, local) {
      if (err) return done(describe(err));
      IDBFS.getRemoteSet(mount, function (err, remote) {
        if (err) return done(describe(err));
        watch(remote.db);
        var put = Object.keys(local.entries).filter(function (path) {
          var there = remote.entries[path];
          return !there || there.timestamp.getTime() !== local.entries[path].timestamp.getTime();
        }).sort();  // folders before what they hold
        var gone = Object.keys(remote.entries).filter(function (path) { return !local.entries[path]; });
        if (!put.length && !gone.length) return done('');
        var tx, failed = '';
        try {
          tx = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (e) {
          return done(describe(e));
        }
        tx.oncomplete = function () { done(''); };
        tx.onabort = function () { done(tx.error ? describe(tx.error) : failed || 'the transaction was aborted'); };
        // A failed request aborts the whole transaction (its error is kept for onabort).
        tx.onerror = function (e) { failed = failed || describe(e.target && e.target.error); };
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        try {
          put.forEach(function (path) {
            IDBFS.loadLocalEntry(path, function (err, entry) {
              if (err) throw err;
              store.put(entry, path);
            });
          });
          gone.sort().reverse().forEach(function (path) { store.delete(path); });
        } catch (e) {
          failed = describe(e);
          try { tx.abort(); } catch (ignored) { /* already finished */ }
        }
      });
    });
  }
  Module.runnerStoreData = function () {
    if (Module.runnerOpenElsewhere) return;
    if (storing) { storeAgain = true; return; }
    storing = true;
    clearTimeout(retry);
    storeChanges(function (why) {
      storing = false;
      if (why) {
        if (why !== storeProblem) console.warn('[web] Unable to store the player\'s data: ' + why);
        tellGame(why);
        if (!storeAgain) retry = setTimeout(Module.runnerStoreData, k_RetryMs);
      } else {
        if (storeProblem) console.log('[web] The player\'s data is stored again.');
        tellGame('');
        Module.runnerStoredChanges++;
      }
      if (storeAgain) { storeAgain = false; Module.runnerStoreData(); }
    });
  };
  // True when every change has reached IndexedDB: false while one is on its
  // way, after a failed store (until one succeeds), and always in a tab that
  // may not store.
  Module.runnerDataStored = function () {
    return !storing && !storeAgain && !storeProblem && !Module.runnerOpenElsewhere;
  };
  // Whether another tab (or window) of the game already holds the player's
  // data, decided before main(): a Web Lock held for the page's life, or,
  // where there are no Web Locks, a question on a BroadcastChannel that a
  // holding tab answers.
  function claimData(decided) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request('runner-data', { ifAvailable: true }, function (lock) {
        decided(!lock);
        return lock ? new Promise(function () {}) : null;  // held until the page goes
      }).catch(function (e) { console.warn('[web] No lock on the player\'s data: ' + describe(e)); decided(false); });
      return;
    }
    if (typeof BroadcastChannel !== 'function') return decided(false);
    var channel = new BroadcastChannel('runner-data');
    var answered = false, holding = false;
    channel.onmessage = function (e) {
      if (e.data === 'holder?' && holding) channel.postMessage('held');
      else if (e.data === 'held') answered = true;
    };
    channel.postMessage('holder?');
    setTimeout(function () {
      holding = !answered;
      decided(answered);
    }, 300);
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = dataRoot;
    FS.mkdir(dataRoot);
    FS.mount(IDBFS, {}, dataRoot);
    addRunDependency('runner-userdata');
    // This folder's database alone (FS.syncfs would load every mounted one,
    // the pictures' too, and blame the player's data for their failures).
    IDBFS.syncfs(FS.lookupPath(dataRoot).node.mount, true, function (err) {
      if (err) console.warn('[web] Unable to load the player\'s data: ' + describe(err));
      else watch(IDBFS.dbs[dataRoot]);
      removeRunDependency('runner-userdata');
    });
    addRunDependency('runner-lock');
    claimData(function (elsewhere) {
      Module.runnerOpenElsewhere = elsewhere;
      if (elsewhere) console.warn('[web] The game is open in another tab: this one does not save.');
      removeRunDependency('runner-lock');
    });
  });

  // ---- the online board: "board.json" beside the page names the board
  // server ({"BoardServer": "https://board.example"}; a site without one has
  // no online board). Only the page's own site is asked, never an address in
  // the page's link: a link could otherwise send the game, and the install's
  // secret with its runs, to any server. Offline, or slow to answer, the game
  // starts without the board (its runs wait in the queue for a later start).
  var k_BoardSettingsMs = 2000;
  Module.preRun.push(function () {
    if (typeof fetch !== 'function' || typeof AbortController !== 'function') return;
    addRunDependency('runner-board');
    var abort = new AbortController();
    var timer = setTimeout(function () { abort.abort(); }, k_BoardSettingsMs);
    fetch('board.json', { cache: 'no-cache', credentials: 'same-origin', redirect: 'error', signal: abort.signal })
      .then(function (r) { return r.ok ? r.json() : null; })
      .then(function (settings) {
        var server = settings && typeof settings.BoardServer === 'string' ? settings.BoardServer : '';
        if (server) Module.arguments.push('--board-server', new URL(server, location.href).href.replace(/\/+$/, ''));
      })
      .catch(function (e) {
        if (e && e.name === 'SyntaxError') console.warn('[web] board.json is not JSON: no online board this time');
      })
      .then(function () {
        clearTimeout(timer);
        removeRunDependency('runner-board');
      });
  });

  // ---- the bake cache: pictures the game drew at an earlier start
  // (platform/assets/bake_cache.h) in a memory folder over a database of its
  // own, loaded before main() and stored a moment after the last of a burst
  // of the game's changes to it. Entries are keyed by what they are built
  // from, so a stale one is never read; a new version of the game still
  // starts the folder empty, so old versions' pictures do not pile up. Nothing
  // in it is the player's: a failure only costs a later start the drawing.
  var bakedRoot = '/baked';
  var bakedTimer = 0, bakedStoring = false, bakedAgain = false;
  Module.runnerBakedStores = 0;
  function gameVersion() {
    var script = document.querySelector('script[src$="index.js"]');
    var found = script && /\/v\/([^/]+)\/index\.js$/.exec(script.src);
    return found ? found[1] : 'unpacked';
  }
  function storeBaked() {
    if (bakedStoring) { bakedAgain = true; return; }
    bakedStoring = true;
    IDBFS.syncfs(FS.lookupPath(bakedRoot).node.mount, false, function (err) {
      bakedStoring = false;
      if (err) console.warn('[web] Unable to keep the drawn pictures for the next start: ' + describe(err));
      else Module.runnerBakedStores++;
      if (bakedAgain) { bakedAgain = false; storeBaked(); }
    });
  }
  Module.runnerStoreBaked = function () {
    if (Module.runnerOpenElsewhere || !Module.runnerBakedFolder) return;
    clearTimeout(bakedTimer);
    bakedTimer = setTimeout(function () { bakedTimer = 0; storeBaked(); }, 1000);
  };
  // True while pictures drawn are waiting to be stored or being stored.
  Module.runnerBakedPending = function () { return bakedTimer !== 0 || bakedStoring; };
  Module.preRun.push(function () {
    if (typeof indexedDB === 'undefined') return;
    FS.mkdir(bakedRoot);
    FS.mount(IDBFS, {}, bakedRoot);
    addRunDependency('runner-baked');
    IDBFS.syncfs(FS.lookupPath(bakedRoot).node.mount, true, function (err) {
      if (err) {
        console.warn('[web] The pictures of the last start could not be read: ' + describe(err));
      } else {
        var marker = bakedRoot + '/version', version = gameVersion(), was = '';
        try { was = FS.readFile(marker, { encoding: 'utf8' }); } catch (e) { /* a first start */ }
        if (was !== version) {
          FS.readdir(bakedRoot).forEach(function (name) {
            if (name !== '.' && name !== '..') FS.unlink(bakedRoot + '/' + name);
          });
          FS.writeFile(marker, version);
        }

        Module.runnerBakedFolder = bakedRoot;  // the game's cache goes here (web_storage.cpp)
      }
      removeRunDependency('runner-baked');
    });
  });

  // ---- sound after the first interaction
  var unlockEvents = ['pointerup', 'touchend', 'mousedown', 'keydown'];
  // The game's sound context: the AudioWorklet's (audio_worklet.js), else SDL's own.
  function audioContext() {
    return Module.runnerAudioContext || (Module.SDL2 && Module.SDL2.audioContext);
  }
  function unlockAudio() {
    var ctx = audioContext();
    if (!ctx) return;  // no device opened yet: try again with the next touch
    if (ctx.state === 'suspended') ctx.resume();
    if (ctx.state !== 'closed') {
      unlockEvents.forEach(function (type) { document.removeEventListener(type, unlockAudio, true); });
    }
  }
  unlockEvents.forEach(function (type) { document.addEventListener(type, unlockAudio, true); });
  Module.runnerAudioState = function () {
    var ctx = audioContext();
    return ctx ? ctx.state : 'none';
  };
  Module.runnerAudioContextOf = audioContext;

  // ---- the phone keyboard
  var field = document.getElementById('keyboard');
  var wanted = false;
  function focusField() {
    if (wanted && document.activeElement !== field) {
      field.value = '';
      field.focus({ preventScroll: true });
    }
  }
  Module.runnerKeyboard = function (on) {
    wanted = on;
    if (on) focusField(); else if (document.activeElement === field) field.blur();
  };
  // Some phones show their keyboard only for a focus given while a finger
  // lifts: the next touch on the canvas focuses the field again.
  Module.canvas.addEventListener('touchend', focusField);
  Module.canvas.addEventListener('mouseup', focusField);
  // What the field receives goes to the game in the order it was typed. The
  // game reads a frame's text before its editing keys and takes one change
  // per key and frame, so a burst (a phone keyboard's correction deletes and
  // retypes a word at once; a fast typist) is paced: after an editing key
  // nothing follows for two frames.
  var queue = [];
  var pumping = false;
  var framesSinceKey = 2;
  function pump() {
    ++framesSinceKey;
    while (queue.length && framesSinceKey >= 2) {
      var item = queue.shift();
      if (item.text !== undefined) {
        Module.ccall('runner_web_text', null, ['string'], [item.text]);
      } else {
        Module.ccall('runner_web_key', null, ['string', 'number'], [item.key, 1]);
        Module.ccall('runner_web_key', null, ['string', 'number'], [item.key, 0]);
        framesSinceKey = 0;
      }
    }
    pumping = queue.length > 0;
    if (pumping) requestAnimationFrame(pump);
  }
  function enqueue(item) {
    queue.push(item);
    if (!pumping) { pumping = true; requestAnimationFrame(pump); }
  }
  function send(text) {
    if (text) enqueue({ text: text });
  }
  function key(name) {
    enqueue({ key: name });
  }
  var editingKeys = { Backspace: 1, Delete: 1, Enter: 1, Escape: 1, Tab: 1, Home: 1, End: 1, ArrowLeft: 1, ArrowRight: 1 };
  // The field owns the keys it gets: the game's own key handling (on the
  // window) must not see them twice.
  field.addEventListener('keydown', function (e) {
    e.stopPropagation();
    if (editingKeys[e.key]) { e.preventDefault(); key(e.key); }
  });
  field.addEventListener('keyup', function (e) {
    e.stopPropagation();
    if (editingKeys[e.key]) e.preventDefault();
  });
  field.addEventListener('keypress', function (e) { e.stopPropagation(); });
  // Keyboards that send no key events for deleting (many phones' do) still say what they delete.
  field.addEventListener('beforeinput', function (e) {
    if (e.inputType === 'deleteContentBackward' || e.inputType === 'deleteContentForward') {
      e.preventDefault();
      key(e.inputType === 'deleteContentBackward' ? 'Backspace' : 'Delete');
    } else if (e.inputType === 'insertLineBreak') {
      e.preventDefault();
      key('Enter');
    }
  });
  // Typed text goes to the game as it comes; a word being composed (phone
  // keyboards' suggestions) goes once it is finished.
  field.addEventListener('input', function (e) {
    if (e.isComposing) return;
    var text = field.value;
    field.value = '';
    send(text);
  });
  field.addEventListener('compositionend', function () {
    var text = field.value;
    field.value = '';
    send(text);
  });
})();
