// The page around a program's screen: fitting each screen to the space it
// has whenever that space changes, full screen, the Printer panel on narrow
// screens, a console kept on screen when a program ends with output the
// player has not seen, and the warning before a tab is closed on a top ten
// not yet written. Loaded before site.js, whose programs call the fitting
// functions; the rest is wired once the page is up.
'use strict';

// The scale of a desktop of w x h CSS pixels in a space of sw x sh: the
// largest whole multiple of the device's pixels that fits, or below 1x the
// largest fraction that does.
function desktopScale(sw, sh, w, h, ratio) {
  if (!w || !h || !sw || !sh) return 1;
  const fit = Math.min(sw / w, sh / h);
  const whole = Math.floor(fit * ratio + 1e-6);
  return whole >= 1 ? whole / ratio : fit;
}

// The size of a monospace cell, measured once per font at 100 px: its width
// and the height its glyphs cover (ascent and descent), so block and line
// characters of one row meet those of the next.
const cellAt100 = {};
function cellMetrics(el) {
  const family = getComputedStyle(el).fontFamily;
  if (cellAt100[family]) return cellAt100[family];
  const probe = document.createElement('span');
  probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;font-size:100px;line-height:normal';
  probe.style.fontFamily = family;
  probe.textContent = '\u2588'.repeat(10);
  document.body.appendChild(probe);
  const r = probe.getBoundingClientRect();
  probe.remove();
  const m = { w: r.width / 10 / 100 || 0.6, h: r.height / 100 || 1.2 };
  // Fonts still loading measure as a fallback: measure again later.
  if (!document.fonts || document.fonts.status === 'loaded') cellAt100[family] = m;
  return m;
}

// Sizes a text screen of cols x rows to fit `space` (a DOMRect): rows a whole
// number of device pixels high, each as tall as its glyphs, so borders drawn
// with block characters show no seams between rows.
function fitTextScreen(screen, space, cols, rows) {
  const ratio = window.devicePixelRatio || 1;
  const m = cellMetrics(screen);
  const byWidth = (space.width / cols) * (m.h / m.w), byHeight = space.height / rows;
  const row = Math.max(6 * ratio, Math.floor(Math.min(byWidth, byHeight) * ratio)) / ratio;
  screen.style.fontSize = (row / m.h).toFixed(3) + 'px';
  screen.style.setProperty('--row', row + 'px');
}

// Every screen refitted to the space it has now.
function refitScreens() {
  for (const p of running) {
    if (!p.canvas.hidden && p.width) p.fit();
    if (!p.textScreen.hidden) p.fitText();
  }
}

// ------------------------------------------------------------ full screen
function fullScreenChanged() {
  const on = !!document.fullscreenElement;
  const button = document.getElementById('stage-full');
  button.textContent = on ? 'Leave full screen' : 'Full screen';
  button.setAttribute('aria-pressed', on ? 'true' : 'false');
  document.body.classList.toggle('full-screen', on);
  const hint = document.getElementById('full-hint');
  clearTimeout(fullScreenChanged.timer);
  hint.hidden = !on;
  if (on) fullScreenChanged.timer = setTimeout(() => { hint.hidden = true; }, 4000);
}

// ------------------------------------------------------------ the printer on narrow screens
function togglePrinterPanel(open) {
  const on = open === undefined ? !document.body.classList.contains('printer-open') : open;
  document.body.classList.toggle('printer-open', on);
  document.getElementById('stage-printer').setAttribute('aria-expanded', on ? 'true' : 'false');
}

// ------------------------------------------------------------ a console kept on screen
// What the player had a chance to read: the console's text when they last
// pressed a key or the pointer while it was on the screen.
function noteConsoleSeen() {
  const p = active();
  if (p && !p.console.hidden && !p.box.hidden) p.consoleSeen = p.consoleLines.join('\n');
}

// When a program ends with console output the player has not seen (a last
// page, a report run without pauses, an error message), its console stays on
// the screen with the exit status until the player leaves it. Resolves then.
function holdUnseenConsole(page, code) {
  const text = page.consoleLines.join('\n');
  const shown = page.console.hidden === false && page.program.view === 'console';
  if (!text.trim() || (shown && page.consoleSeen === text)) return Promise.resolve();
  return new Promise((resolve) => {
    const box = page.box;
    box.classList.add('held');
    box.hidden = false;
    page.canvas.hidden = page.textScreen.hidden = true;
    page.console.hidden = false;
    page.console.textContent = text;
    const bar = document.createElement('div');
    bar.className = 'held-bar';
    bar.setAttribute('role', 'status');
    const what = document.createElement('span');
    what.textContent = page.program.title + ' ended (exit status ' + code + ').';
    const back = document.createElement('button');
    back.className = 'held-back';
    back.textContent = 'Back to the menu';
    bar.append(what, back);
    box.appendChild(bar);
    document.getElementById('screens').appendChild(box);
    page.console.scrollTop = page.console.scrollHeight;
    const since = performance.now();
    const done = () => {
      document.removeEventListener('keydown', onKey, true);
      box.remove();
      resolve();
    };
    // Enter or Esc leave it, but not a key still coming from the run.
    const onKey = (e) => {
      if (!/^(Enter|Escape)$/.test(e.key) || performance.now() - since < 400) return;
      e.preventDefault();
      done();
    };
    document.addEventListener('keydown', onKey, true);
    // Not focused: a Space still coming from the run would press it.
    back.addEventListener('click', done);
  });
}

// ------------------------------------------------------------ before the tab closes
function unsavedWork() {
  return running.some((p) => !p.over && typeof p.unsaved === 'function' && p.unsaved());
}

// ------------------------------------------------------------ wiring
function wireScreenPage() {
  window.zine.unsavedWork = unsavedWork;
  const screens = document.getElementById('screens');
  if (window.ResizeObserver) new ResizeObserver(() => refitScreens()).observe(screens);
  if (document.fonts) document.fonts.ready.then(() => refitScreens());
  document.addEventListener('fullscreenchange', fullScreenChanged);
  document.getElementById('stage-printer').addEventListener('click', () => togglePrinterPanel());
  document.getElementById('printer-close').addEventListener('click', () => togglePrinterPanel(false));
  for (const ev of ['keydown', 'pointerdown']) document.addEventListener(ev, noteConsoleSeen, true);
  window.addEventListener('beforeunload', (e) => {
    if (!unsavedWork()) return;
    e.preventDefault();
    e.returnValue = '';
  });
  fullScreenChanged();
}
document.addEventListener('DOMContentLoaded', wireScreenPage);
