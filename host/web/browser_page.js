// The page's side of the browser host: the canvas the console is shown on, the keyboard and mouse
// events waiting for the game, and the waits in which the game gives the browser its turn. The
// game reads events only when it polls, so the listeners queue them and wake a waiting game.
mergeInto(LibraryManager.library, {
  $QmPage: {
    canvas: null,
    context: null,
    image: null,
    events: [],
    wake: null,      // set while the game waits: ends the wait at the next event
    dirty: null,     // the part of the canvas to paint at the next display frame
    frameRequested: false,
    rgbaPtr: 0,
    idleCount: 0,

    push: function (event) {
      QmPage.events.push(event);
      if (QmPage.wake) QmPage.wake(1);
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

    paint: function () {
      QmPage.frameRequested = false;
      var d = QmPage.dirty;
      QmPage.dirty = null;
      if (!d) return;
      var width = QmPage.image.width;
      var source = HEAPU8.subarray(QmPage.rgbaPtr, QmPage.rgbaPtr + width * QmPage.image.height * 4);
      var target = QmPage.image.data;
      for (var y = d.y0; y < d.y1; y++) {
        var from = (y * width + d.x0) * 4;
        target.set(source.subarray(from, from + (d.x1 - d.x0) * 4), from);
      }
      QmPage.context.putImageData(QmPage.image, 0, 0, d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
    },
  },

  qm_page_open__deps: ['$QmPage'],
  qm_page_open: function () {
    var canvas = document.getElementById('screen');
    QmPage.canvas = canvas;
    QmPage.context = canvas.getContext('2d', { alpha: false });
    canvas.addEventListener('keydown', function (e) {
      // Browser shortcuts (Ctrl or Cmd with a key) stay the browser's; everything else is the
      // game's alone, so arrows, Space and the F-keys neither scroll nor trigger the browser.
      if (!e.ctrlKey && !e.metaKey) e.preventDefault();
      QmPage.push({
        kind: 1, code: e.code, key: e.key,
        numbers: [e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0,
                  e.getModifierState('NumLock') ? 1 : 0, e.repeat ? 1 : 0]
      });
    });
    canvas.addEventListener('keyup', function (e) {
      if (!e.ctrlKey && !e.metaKey) e.preventDefault();
    });
    canvas.addEventListener('pointermove', function (e) { QmPage.pointer(e, 2); });
    canvas.addEventListener('pointerdown', function (e) {
      canvas.focus();
      // The release comes to the canvas even when the pointer has left it meanwhile.
      canvas.setPointerCapture(e.pointerId);
      QmPage.pointer(e, 3);
    });
    canvas.addEventListener('pointerup', function (e) { QmPage.pointer(e, 4); });
    canvas.addEventListener('pointerleave', function () { QmPage.push({ kind: 6, numbers: [] }); });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // A click on the bars beside the picture gives the game the keyboard back too.
    document.addEventListener('pointerdown', function () { canvas.focus(); });
    // Keys and buttons let go of while another window had the focus never come.
    canvas.addEventListener('blur', function () { QmPage.push({ kind: 5, numbers: [] }); });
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
      var timer = null;
      var channel = null;
      var done = function (result) {
        if (!QmPage.wake) return;
        QmPage.wake = null;
        delete QmPage.canvas.dataset.idle;
        if (timer !== null) clearTimeout(timer);
        if (channel) channel.port1.close();
        wakeUp(result);
      };
      QmPage.wake = done;
      if (timeoutMs < 0) {
        QmPage.canvas.dataset.idle = String(++QmPage.idleCount);
        return;
      }
      // Started from a message rather than from the last timer, so a chain of waits is not held
      // to the browser's 4 ms floor for nested timers.
      channel = new MessageChannel();
      channel.port1.onmessage = function () {
        channel.port1.close();
        channel = null;
        if (timeoutMs < 1) done(0);
        else timer = setTimeout(function () { done(0); }, timeoutMs);
      };
      channel.port2.postMessage(0);
    });
  },

  // The next waiting event: its kind (0 when none), its numbers, and for a key its code and key
  // names. Kinds: 1 key, 2 pointer moved, 3 button pressed, 4 button released, 5 focus lost,
  // 6 pointer left the canvas.
  qm_page_next_event__deps: ['$QmPage'],
  qm_page_next_event: function (numbers, code, codeSize, key, keySize) {
    var e = QmPage.events.shift();
    if (!e) return 0;
    for (var i = 0; i < e.numbers.length; i++) HEAP32[(numbers >> 2) + i] = e.numbers[i];
    stringToUTF8(e.code || '', code, codeSize);
    stringToUTF8(e.key || '', key, keySize);
    return e.kind;
  },

  // The picture is width x height RGBA bytes at rgba; the rectangle x, y, w, h of it changed.
  // It is painted at the display's next frame, together with any change that comes before then.
  qm_page_present__deps: ['$QmPage'],
  qm_page_present: function (rgba, width, height, x, y, w, h) {
    var canvas = QmPage.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      QmPage.image = null;
    }
    if (!QmPage.image) {
      QmPage.image = QmPage.context.createImageData(width, height);
      x = 0; y = 0; w = width; h = height;
      QmPage.dirty = null;
    }
    QmPage.rgbaPtr = rgba;
    var d = QmPage.dirty;
    if (!d) QmPage.dirty = { x0: x, y0: y, x1: x + w, y1: y + h };
    else {
      d.x0 = Math.min(d.x0, x); d.y0 = Math.min(d.y0, y);
      d.x1 = Math.max(d.x1, x + w); d.y1 = Math.max(d.y1, y + h);
    }
    if (!QmPage.frameRequested) {
      QmPage.frameRequested = true;
      requestAnimationFrame(QmPage.paint);
    }
  },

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
    again.onclick = function () { location.reload(); };
    again.focus();
  },
});
