// The page's side of the browser host: the canvas the console is shown on, the keyboard, the mouse
// and the page's own keys, waiting for the game, and the waits in which the game gives the browser
// its turn. The game reads events only when it polls, so the listeners queue them and wake a
// waiting game.
mergeInto(LibraryManager.library, {
  $QmPage: {
    canvas: null,
    context: null,
    events: [],
    wake: null,      // set while the game waits: ends the wait at the next event
    channel: null,   // the message channel that gives the browser its turn in a wait
    turn: null,      // set while a wait waits for its turn: starts its timer
    waitNumber: 0,
    // The pictures the game presented and the canvas has not shown yet, oldest first: each its
    // changed rectangle. One is painted per display frame, so that a picture that comes while the
    // last is still waiting for its frame is shown late rather than never.
    pictures: [],
    frameRequested: false,
    idleCount: 0,
    // The display's rate, timed between frames that come one after the other while the page
    // paints: whole frames a second, rounded (a 59.94 Hz screen is a 60 Hz one), 0 before any.
    // A phone saving its battery gives a page 30 frames a second.
    frameRate: 0,
    frameGaps: [],     // the last few, in ms
    lastFrameAt: 0,
    chained: false,    // the frame asked for is the one after the last

    push: function (event) {
      QmPage.events.push(event);
      if (QmPage.wake) QmPage.wake(1);
    },

    // A key as the keyboard gives it: its position, its character or name, and the modifiers.
    key: function (code, key, shift, ctrl, alt, numLock, repeat) {
      QmPage.push({
        kind: 1, code: code, key: key,
        numbers: [shift ? 1 : 0, ctrl ? 1 : 0, alt ? 1 : 0, numLock ? 1 : 0, repeat ? 1 : 0]
      });
    },

    // Where the pointer is, in CSS pixels of the canvas, and how big the canvas is there.
    pointer: function (e, kind) {
      var r = QmPage.canvas.getBoundingClientRect();
      QmPage.push({
        kind: kind,
        numbers: [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top),
                  Math.round(r.width), Math.round(r.height), e.button]
      });
    },

    // Shows the oldest picture waiting, and asks for the next frame after it: for the next picture,
    // or only to time the display.
    paint: function (at) {
      QmPage.frameRequested = false;
      if (QmPage.chained) QmPage.timeFrame(at - QmPage.lastFrameAt);
      QmPage.lastFrameAt = at;
      var picture = QmPage.pictures.shift();
      QmPage.chained = !!picture;
      if (!picture) return;
      QmPage.show(picture);
      QmPage.frameRequested = true;
      requestAnimationFrame(QmPage.paint);
    },

    timeFrame: function (gapMs) {
      // A hidden page's frames stop; such a gap is not the display's.
      if (!(gapMs > 0 && gapMs < 100)) return;
      var gaps = QmPage.frameGaps;
      gaps.push(gapMs);
      if (gaps.length > 9) gaps.shift();
      var sorted = gaps.slice().sort(function (a, b) { return a - b; });
      QmPage.frameRate = Math.round(1000 / sorted[sorted.length >> 1]);
    },

    show: function (picture) {
      var canvas = QmPage.canvas;
      if (canvas.width !== picture.width || canvas.height !== picture.height) {
        canvas.width = picture.width;
        canvas.height = picture.height;
      }
      QmPage.context.putImageData(picture.image, picture.x, picture.y);
    },

    askFrame: function () {
      if (QmPage.frameRequested) return;
      QmPage.frameRequested = true;
      QmPage.chained = false;
      requestAnimationFrame(QmPage.paint);
    },
  },

  qm_page_open__deps: ['$QmPage'],
  qm_page_open: function () {
    var canvas = document.getElementById('screen');
    QmPage.canvas = canvas;
    QmPage.context = canvas.getContext('2d', { alpha: false });
    document.documentElement.dataset.playing = '1';
    canvas.addEventListener('keydown', function (e) {
      // Browser shortcuts (Ctrl or Cmd with a key) stay the browser's; everything else is the
      // game's alone, so arrows, Space and the F-keys neither scroll nor trigger the browser.
      if (!e.ctrlKey && !e.metaKey) e.preventDefault();
      QmPage.key(e.code, e.key, e.shiftKey, e.ctrlKey, e.altKey, e.getModifierState('NumLock'), e.repeat);
    });
    canvas.addEventListener('keyup', function (e) {
      if (!e.ctrlKey && !e.metaKey) e.preventDefault();
    });
    canvas.addEventListener('pointermove', function (e) { QmPage.pointer(e, 2); });
    canvas.addEventListener('pointerdown', function (e) {
      // The release comes to the canvas even when the pointer has left it meanwhile.
      canvas.setPointerCapture(e.pointerId);
      QmPage.pointer(e, 3);
    });
    canvas.addEventListener('pointerup', function (e) { QmPage.pointer(e, 4); });
    // A touch the browser took for itself (a gesture, an incoming call), or a capture lost
    // without a release: the button is let go, or the blocks would go on sliding.
    var letGo = function () { QmPage.push({ kind: 5, numbers: [] }); };
    canvas.addEventListener('pointercancel', letGo);
    canvas.addEventListener('lostpointercapture', letGo);
    canvas.addEventListener('pointerleave', function () { QmPage.push({ kind: 6, numbers: [] }); });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // A press anywhere but on another control (the bars beside the picture, the page's keys)
    // leaves the keyboard with the game: the browser would otherwise move the focus to the page.
    var keepFocus = function (e) {
      if (e.target.closest && e.target.closest('a, input, select, textarea, #again')) return;
      if (e.type === 'mousedown') e.preventDefault();
      canvas.focus({ preventScroll: true });
    };
    document.addEventListener('pointerdown', keepFocus);
    document.addEventListener('mousedown', keepFocus);
    // The page's keys: one press of the PC's key for each tap (or click, or Enter on the button).
    document.querySelectorAll('#keys button').forEach(function (button) {
      button.addEventListener('click', function () {
        QmPage.key(button.dataset.code, button.dataset.key, false, false, button.dataset.alt === '1', false, false);
        canvas.focus({ preventScroll: true });
      });
    });
    // The releases of keys and buttons let go of while another window had the focus never come.
    canvas.addEventListener('blur', letGo);
    // A hidden page shows no frames: what it was given is painted at once, out of sight.
    document.addEventListener('visibilitychange', function () {
      if (!document.hidden) return;
      while (QmPage.pictures.length) QmPage.show(QmPage.pictures.shift());
    });
    canvas.focus();
  },

  // Microseconds of the page's steady clock.
  qm_page_now_us: function () { return performance.now() * 1000; },

  // Whole hundredths of a second since local midnight, by the browser's clock.
  qm_page_time_of_day: function () {
    var d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 100 +
           Math.floor(d.getMilliseconds() / 10);
  },

  // The test-only "time" parameter of the page's address (as the runner's --time), copied into
  // out; its length, or -1 when the address has none.
  qm_page_time_parameter: function (out, size) {
    var value = new URLSearchParams(location.search).get('time');
    if (value === null) return -1;
    stringToUTF8(value, out, size);
    return lengthBytesUTF8(value);
  },

  // Gives the browser its turn until an event comes or timeoutMs pass (never, when negative):
  // 1 when an event is waiting. A turn of 0 ms still lets the browser paint and deliver input.
  // A wait without end is the game idle for the player: the canvas's data-idle attribute counts
  // such waits while one lasts, which is how the tests and the bench see the game settle.
  qm_page_wait__deps: ['$QmPage'],
  qm_page_wait: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      if (QmPage.events.length) {
        wakeUp(1);
        return;
      }
      var number = ++QmPage.waitNumber;
      var timer = null;
      var done = function (result) {
        if (!QmPage.wake) return;
        QmPage.wake = null;
        QmPage.turn = null;
        if (timeoutMs < 0) delete QmPage.canvas.dataset.idle;
        if (timer !== null) clearTimeout(timer);
        wakeUp(result);
      };
      QmPage.wake = done;
      if (timeoutMs < 0) {
        QmPage.canvas.dataset.idle = String(++QmPage.idleCount);
        return;
      }
      // Started from a message rather than from the last timer, so a chain of waits is not held
      // to the browser's 4 ms floor for nested timers. One channel serves every wait; a message
      // for a wait an event has ended meanwhile finds another number and is dropped.
      if (!QmPage.channel) {
        QmPage.channel = new MessageChannel();
        QmPage.channel.port1.onmessage = function (e) {
          if (QmPage.turn && e.data === QmPage.waitNumber) QmPage.turn();
        };
      }
      QmPage.turn = function () {
        QmPage.turn = null;
        if (timeoutMs < 1) done(0);
        else timer = setTimeout(function () { done(0); }, timeoutMs);
      };
      QmPage.channel.port2.postMessage(number);
    });
  },

  // The next waiting event: its kind (0 when none), its numbers, and for a key its code and key
  // names. Kinds: 1 key, 2 pointer moved, 3 button pressed, 4 button released, 5 every button
  // let go (the focus lost, a touch cancelled), 6 pointer left the canvas.
  qm_page_next_event__deps: ['$QmPage'],
  qm_page_next_event: function (numbers, code, codeSize, key, keySize) {
    var e = QmPage.events.shift();
    if (!e) return 0;
    for (var i = 0; i < e.numbers.length; i++) HEAP32[(numbers >> 2) + i] = e.numbers[i];
    stringToUTF8(e.code || '', code, codeSize);
    stringToUTF8(e.key || '', key, keySize);
    return e.kind;
  },

  // The picture is width x height RGBA bytes at rgba; the rectangle x, y, w, h of it changed. The
  // rectangle is copied at once (the game goes on drawing into rgba) and painted at the display's
  // next free frame.
  qm_page_present__deps: ['$QmPage'],
  qm_page_present: function (rgba, width, height, x, y, w, h) {
    if (w <= 0 || h <= 0) return;
    var image = new ImageData(w, h);
    var target = image.data;
    var row = w * 4;
    for (var line = 0; line < h; line++) {
      var from = rgba + ((y + line) * width + x) * 4;
      target.set(HEAPU8.subarray(from, from + row), line * row);
    }
    var picture = { width: width, height: height, x: x, y: y, image: image };
    QmPage.pictures.push(picture);
    if (!document.hidden) QmPage.askFrame();
    else while (QmPage.pictures.length) QmPage.show(QmPage.pictures.shift());
  },

  // The display's frames a second, as last timed; 0 while not known.
  qm_page_frame_rate__deps: ['$QmPage'],
  qm_page_frame_rate: function () { return QmPage.frameRate; },

  // The system's pointer over the canvas: hidden where the game's drawn pointer follows the hand.
  qm_page_hide_cursor__deps: ['$QmPage'],
  qm_page_hide_cursor: function (hidden) {
    QmPage.canvas.style.cursor = hidden ? 'none' : 'default';
  },

  // The whole page goes fullscreen, so the picture keeps its 4:3 within the screen.
  qm_page_toggle_fullscreen: function () {
    var page = document.documentElement;
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else if (page.requestFullscreen) page.requestFullscreen().catch(function () {});
  },

  // The program has ended: the exit screen stays, and the page offers another game.
  qm_page_ended__deps: ['$QmPage'],
  qm_page_ended: function () {
    var again = document.getElementById('again');
    if (!again) return;
    again.hidden = false;
    // The picture makes room for the button below it, so the exit box stays whole.
    document.documentElement.classList.add('ended');
    again.onclick = function () { location.reload(); };
    again.focus();
  },
});
