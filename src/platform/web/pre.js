// The page's side of the browser build, run before the game's main():
// - the player's data folder is a memory file system over IndexedDB, loaded
//   before main() and stored after every change the game makes to it;
// - sound starts with the first touch, click or key (browsers keep audio
//   suspended until the player has interacted with the page);
// - the transparent #keyboard field carries a phone keyboard's typing to the
//   game while its name field has the focus;
// - the time to the first frame is kept for the browser test and the console.
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency */

Module.canvas = document.getElementById('canvas');
Module.arguments = ['--assets', '/assets'];
Module.runnerStarted = performance.now();

(function () {
  var status = document.getElementById('status');
  Module.setStatus = function (text) {
    if (status && text) status.textContent = text;
  };
  Module.printErr = function (text) { console.warn(text); };
  Module.onAbort = function (what) {
    if (status) { status.hidden = false; status.textContent = 'The game stopped: ' + what; }
  };
  Module.runnerFirstFrame = function () {
    Module.runnerFirstFrameMs = performance.now() - Module.runnerStarted;
    if (status) status.hidden = true;
    console.log('[web] first frame after ' + Module.runnerFirstFrameMs.toFixed(0) + ' ms');
  };

  // ---- the data folder: /userdata over IndexedDB (Files finds it through XDG_DATA_HOME)
  var dataRoot = '/userdata';
  var storing = false, storeAgain = false;
  Module.runnerStoredChanges = 0;
  Module.runnerStoreData = function () {
    if (storing) { storeAgain = true; return; }
    storing = true;
    FS.syncfs(false, function (err) {
      storing = false;
      if (err) console.error('[web] Unable to store the player\'s data: ' + err);
      else Module.runnerStoredChanges++;
      if (storeAgain) { storeAgain = false; Module.runnerStoreData(); }
    });
  };
  // True when every change has reached IndexedDB.
  Module.runnerDataStored = function () { return !storing && !storeAgain; };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = dataRoot;
    FS.mkdir(dataRoot);
    FS.mount(IDBFS, {}, dataRoot);
    addRunDependency('runner-userdata');
    FS.syncfs(true, function (err) {
      if (err) console.error('[web] Unable to load the player\'s data: ' + err);
      removeRunDependency('runner-userdata');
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
