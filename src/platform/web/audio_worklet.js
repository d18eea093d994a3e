// The game's sound through an AudioWorklet, run before main() (web_audio.cpp
// asks for it once the first frame is shown). A processor on the audio
// thread plays the chunks it is posted in order; the page keeps about 85 ms
// of the engine's mix queued ahead of it, pulled on a 10 ms timer while the
// context runs (a suspended context, before the first touch, pulls nothing,
// so the game's sound clock waits as it does with SDL's output).
/* global Module, AudioWorkletNode, HEAPF32, _malloc */

(function () {
  var PROCESSOR = [
    'class RunnerOutput extends AudioWorkletProcessor {',
    '  constructor() {',
    '    super();',
    '    this.queue = []; this.offset = 0; this.played = 0;',
    '    this.port.onmessage = (e) => this.queue.push(e.data);',
    '  }',
    '  process(inputs, outputs) {',
    '    const left = outputs[0][0], right = outputs[0][1] || left, n = left.length;',
    '    let i = 0;',
    '    while (i < n && this.queue.length) {',
    '      const chunk = this.queue[0];',
    '      const frames = Math.min(n - i, chunk.length / 2 - this.offset);',
    '      for (let k = 0; k < frames; ++k) {',
    '        left[i + k] = chunk[2 * (this.offset + k)];',
    '        right[i + k] = chunk[2 * (this.offset + k) + 1];',
    '      }',
    '      i += frames; this.offset += frames;',
    '      if (this.offset * 2 >= chunk.length) { this.queue.shift(); this.offset = 0; }',
    '    }',
    '    for (; i < n; ++i) { left[i] = 0; right[i] = 0; }',
    '    this.played += n;',
    '    if (this.played >= 512) { this.port.postMessage(this.played); this.played = 0; }',
    '    return true;',
    '  }',
    '}',
    "registerProcessor('runner-output', RunnerOutput);",
  ].join('\n');
  var CHUNK = 1024;  // frames a message
  var AHEAD = 4096;  // frames kept queued (85 ms at 48 kHz)

  Module.runnerOpenWorkletAudio = function (sampleRate) {
    if (typeof AudioWorkletNode === 'undefined' || !window.isSecureContext) return 0;
    var ctx;
    try {
      ctx = new AudioContext({ sampleRate: sampleRate, latencyHint: 'interactive' });
    } catch (e) {
      return 0;
    }
    if (!ctx.audioWorklet) { ctx.close(); return 0; }
    Module.runnerAudioContext = ctx;
    Module.runnerAudioPath = 'worklet';
    var node = null, queued = 0, buffer = 0;
    var url = URL.createObjectURL(new Blob([PROCESSOR], { type: 'text/javascript' }));
    ctx.audioWorklet.addModule(url).then(function () {
      node = new AudioWorkletNode(ctx, 'runner-output',
        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
      node.port.onmessage = function (e) { queued = Math.max(0, queued - e.data); };
      node.connect(ctx.destination);
    }, function (err) {
      console.warn('[web] The sound cannot start: ' + err);
    });
    setInterval(function pump() {
      if (!node || ctx.state !== 'running') return;
      if (!buffer) buffer = _malloc(CHUNK * 2 * 4);
      while (queued < AHEAD) {
        Module.ccall('runner_web_audio_mix', null, ['number', 'number'], [buffer, CHUNK]);
        var chunk = HEAPF32.slice(buffer >> 2, (buffer >> 2) + CHUNK * 2);
        node.port.postMessage(chunk, [chunk.buffer]);
        queued += CHUNK;
      }
    }, 10);
    return 1;
  };
})();
