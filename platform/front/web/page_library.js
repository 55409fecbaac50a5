// The page's side of the web front end (page_bridge.h), linked into every
// program of the web edition. Each program instance is handed a `zinePage`
// object by the site's script (site/site.js), which owns the page: the
// canvas, the text screen, the console, the speaker, storage and the other
// programs. These functions only carry values across.
mergeInto(LibraryManager.library, {
  zine_page_take_event: function (e) {
    var q = Module.zinePage.events;
    if (!q.length) return 0;
    var ev = q.shift();
    var i = e >> 2;
    HEAP32[i] = ev.kind;
    HEAP32[i + 1] = ev.x | 0;
    HEAP32[i + 2] = ev.y | 0;
    HEAP32[i + 3] = ev.button | 0;
    HEAP32[i + 4] = ev.down | 0;
    HEAP32[i + 5] = ev.flags | 0;
    stringToUTF8(ev.key || '', e + 24, 32);
    stringToUTF8(ev.code || '', e + 56, 32);
    return 1;
  },
  zine_page_pixels: function (width, height, x, y, w, h, rgba) {
    Module.zinePage.pixels(width, height, x, y, w, h, HEAPU8.subarray(rgba, rgba + w * h * 4));
  },
  zine_page_text: function (rows, cols, mono) {
    Module.zinePage.text(rows, cols, !!mono);
  },
  zine_page_text_row: function (row, html) {
    Module.zinePage.textRow(row, UTF8ToString(html));
  },
  zine_page_tone: function (hz) {
    Module.zinePage.tone(hz >>> 0);
  },
  zine_page_pointer_hidden: function (hidden) {
    Module.zinePage.pointerHidden(!!hidden);
  },
  zine_page_keep_files: function () {
    Module.zinePage.keepFiles();
  },
  zine_page_store_file: function (target, temporary) {
    var t = UTF8ToString(target), tmp = UTF8ToString(temporary);
    if (!Module.zinePage.keepsFile(t)) return 0;  // no waiting for files the page does not keep
    return Asyncify.handleSleep(function (wakeUp) {
      Module.zinePage.storeReplacement(t, tmp).then(wakeUp, function () { wakeUp(3); });
    });
  },
  zine_page_ended: function (code) {
    Module.zinePage.ended(code);
  },
  zine_page_watch_unsaved: function (flag) {
    Module.zinePage.unsaved = function () {
      return HEAPU8[flag] !== 0;
    };
  },
  zine_page_desktop_size: function (w, h) {
    var size = Module.zinePage.desktopSize();
    HEAP32[w >> 2] = size[0];
    HEAP32[h >> 2] = size[1];
  },
  zine_page_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      var page = Module.zinePage;
      var timer = 0;
      var done = false;
      var finish = function () {
        if (done) return;
        done = true;
        clearTimeout(timer);
        page.wake = null;
        wakeUp(0);
      };
      if (page.events.length) {
        finish();
        return;
      }
      timer = setTimeout(finish, ms);
      page.wake = finish;
    });
  },
  zine_page_exec: function (program, args, exitCode) {
    var name = UTF8ToString(program);
    var list = [];
    for (var p = args; HEAPU8[p]; ) {
      var s = UTF8ToString(p);
      list.push(s);
      p += lengthBytesUTF8(s) + 1;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      Module.zinePage.exec(name, list).then(function (code) {
        if (code === null) {
          wakeUp(0);
        } else {
          HEAP32[exitCode >> 2] = code;
          wakeUp(1);
        }
      });
    });
  },
});
