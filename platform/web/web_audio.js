// The page's side of web_audio.cpp: an AudioContext made at the first touch, click or key (the
// browser allows sound only from then on), and an AudioWorklet that plays the mixed frames the
// page posts to it, in order, and silence when it runs dry.
mergeInto(LibraryManager.library, {
  $SevensAudio: {
    next: 1,
    devices: null,
    // The worklet's code, loaded from memory: the page ships no file for it.
    processor: `
      class SevensOutput extends AudioWorkletProcessor {
        constructor() {
          super();
          this.pieces = [];
          this.at = 0;
          this.fed = false;
          this.dry = 0;
          this.port.onmessage = (message) => {
            this.pieces.push(message.data);
            this.fed = true;
          };
        }
        process(inputs, outputs) {
          const left = outputs[0][0];
          const right = outputs[0][1] || left;
          let filled = 0;
          while (filled < left.length && this.pieces.length > 0) {
            const piece = this.pieces[0];
            const take = Math.min(left.length - filled, piece.length / 2 - this.at);
            for (let i = 0; i < take; ++i) {
              left[filled + i] = piece[2 * (this.at + i)];
              right[filled + i] = piece[2 * (this.at + i) + 1];
            }
            filled += take;
            this.at += take;
            if (this.at * 2 >= piece.length) {
              this.pieces.shift();
              this.at = 0;
            }
          }
          if (filled < left.length) {
            left.fill(0, filled);
            right.fill(0, filled);
            if (this.fed) {
              this.fed = false;
              this.port.postMessage(++this.dry);
            }
          }
          return true;
        }
      }
      registerProcessor('sevens-output', SevensOutput);
    `,
    gestures: ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'],
  },
  $SevensAudio__postset: 'SevensAudio.devices = new Map();',

  sevens_audio_open__deps: ['$SevensAudio'],
  sevens_audio_open: function() {
    const id = SevensAudio.next++;
    // `dry` counts the times the worklet ran out of frames, for the page's figures.
    const device = {context: null, node: null, start: 0, failure: null, dry: 0};
    SevensAudio.devices.set(id, device);
    const fail = (why) => {
      if (!device.failure) device.failure = why;
    };
    const start = () => {
      if (device.context || device.failure) {
        if (device.context && device.context.state === 'suspended') device.context.resume();
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return fail('the browser has no Web Audio');
      device.context = new Context({latencyHint: 'interactive'});
      if (!device.context.audioWorklet) return fail('no AudioWorklet outside a secure origin');
      const code = URL.createObjectURL(new Blob([SevensAudio.processor],
                                                {type: 'text/javascript'}));
      device.context.audioWorklet.addModule(code).then(() => {
        URL.revokeObjectURL(code);
        if (!SevensAudio.devices.has(id)) return;
        device.node = new AudioWorkletNode(device.context, 'sevens-output',
                                           {numberOfInputs: 0, outputChannelCount: [2]});
        device.node.port.onmessage = (message) => { device.dry = message.data; };
        device.node.connect(device.context.destination);
        device.start = device.context.currentTime;
      }).catch((error) => fail('the sound worklet did not load: ' + error.message));
      if (device.context.state === 'suspended') device.context.resume();
    };
    device.listen = start;
    for (const gesture of SevensAudio.gestures) {
      window.addEventListener(gesture, start, {capture: true, passive: true});
    }
    Module['sevensAudio'] = device;
    return id;
  },

  sevens_audio_close__deps: ['$SevensAudio'],
  sevens_audio_close: function(id) {
    const device = SevensAudio.devices.get(id);
    if (!device) return;
    SevensAudio.devices.delete(id);
    for (const gesture of SevensAudio.gestures) {
      window.removeEventListener(gesture, device.listen, {capture: true});
    }
    if (device.context) device.context.close();
  },

  sevens_audio_played__deps: ['$SevensAudio'],
  sevens_audio_played: function(id, rateOut) {
    const device = SevensAudio.devices.get(id);
    if (!device || !device.node || device.context.state !== 'running') return -1;
    HEAP32[rateOut >> 2] = device.context.sampleRate;
    return Math.floor((device.context.currentTime - device.start) * device.context.sampleRate);
  },

  sevens_audio_failure__deps: ['$SevensAudio', 'malloc'],
  sevens_audio_failure: function(id) {
    const device = SevensAudio.devices.get(id);
    if (!device || !device.failure) return 0;
    const size = lengthBytesUTF8(device.failure) + 1;
    const pointer = _malloc(size);
    stringToUTF8(device.failure, pointer, size);
    return pointer;
  },

  sevens_audio_write__deps: ['$SevensAudio'],
  sevens_audio_write: function(id, frames, count) {
    const device = SevensAudio.devices.get(id);
    if (!device || !device.node) return;
    const piece = HEAPF32.slice(frames >> 2, (frames >> 2) + count * 2);
    device.node.port.postMessage(piece, [piece.buffer]);
  },
});
