// Keys on the screen for devices without a keyboard (a coarse pointer, a
// touch screen): the keys of the program on top as buttons beside or below
// its screen, held keys repeating as a keyboard's do; a line to type into
// that brings up the device's own keyboard; a swipe up or down pages the
// help programs. The *Keys* button of the stage bar shows or hides them on
// any device.
'use strict';

// Each program's keys: label, DOM key and code, a title, and whether it
// repeats while held.
const KEYPADS = {
  pyrocat: [
    [['F1 Help', 'F1'], ['F2 Sound', 'F2'], ['F4 Play', 'F4'], ['F6 Scores', 'F6'], ['F9 About', 'F9'], ['Esc', 'Escape']],
    [['\u21ba', 'Home', 'Home', 'Turn left', true], ['\u25c0', 'ArrowLeft', 'ArrowLeft', 'Left', true],
     ['\u25bc', 'ArrowDown', 'ArrowDown', 'Down', true], ['\u25b6', 'ArrowRight', 'ArrowRight', 'Right', true],
     ['\u21bb', 'ArrowUp', 'ArrowUp', 'Turn right', true]],
    [['Drop', ' ', 'Space'], ['Pause', 'Tab'], ['Enter', 'Enter'], ['\u2328', 'type']],
  ],
  whirlhlp: 'help',
  lenshelp: 'help',
  help: [
    [['PgUp', 'PageUp', 'PageUp', 'The page before', true], ['PgDn', 'PageDown', 'PageDown', 'The next page', true],
     ['\u25b2', 'ArrowUp', 'ArrowUp', 'Up', true], ['\u25bc', 'ArrowDown', 'ArrowDown', 'Down', true]],
    [['F1', 'F1'], ['F5 Print', 'F5'], ['Esc', 'Escape'], ['Enter', 'Enter'], ['\u2328', 'type']],
  ],
  // The report's pause asks for a key.
  lens: [[['Press a key', ' ', 'Space', 'The key the report\'s pause asks for'], ['Esc', 'Escape'], ['\u2328', 'type']]],
  whirl: [[['Tab', 'Tab'], ['Space', ' ', 'Space'], ['Enter', 'Enter'], ['Esc', 'Escape'], ['\u2328', 'type']]],
};
const REPEAT_DELAY_MS = 400, REPEAT_EVERY_MS = 80;

function noKeyboard() {
  const coarse = window.matchMedia && matchMedia('(pointer: coarse)').matches;
  return !!(coarse || navigator.maxTouchPoints > 0 || 'ontouchstart' in window);
}

let padPresses = 0;  // keys pressed from the screen, held repeats counted (tests read it)
function pressKey(key, code, down) {
  const p = active();
  if (!p || p.over) return;
  if (down) padPresses++;
  p.events.push({ kind: down ? 1 : 2, key, code: code || '', flags: 0 });
}

// One key of the pad: pressed while a finger (or the pointer) holds it.
function keyButton([label, key, code, title, repeats]) {
  const b = document.createElement('button');
  b.type = 'button';
  b.className = 'pad-key' + (label.length > 2 ? ' wide' : '');
  b.textContent = label;
  b.dataset.key = key;
  b.title = title || label;
  b.setAttribute('aria-label', title || label);
  if (key === 'type') {
    b.title = 'Type with the device\'s keyboard';
    b.setAttribute('aria-label', b.title);
    b.addEventListener('click', () => {
      const line = document.getElementById('type-line');
      line.hidden = false;
      line.focus();
    });
    return b;
  }
  let timer = 0;
  const stop = (e) => {
    if (!b.classList.contains('held')) return;
    if (e) e.preventDefault();
    b.classList.remove('held');
    clearTimeout(timer);
    clearInterval(timer);
    pressKey(key, code || key, false);
  };
  b.addEventListener('pointerdown', (e) => {
    e.preventDefault();  // no focus taken, no mouse events made up after
    try { b.setPointerCapture(e.pointerId); } catch (err) { /* synthetic */ }
    b.classList.add('held');
    pressKey(key, code || key, true);
    if (repeats) {
      timer = setTimeout(() => {
        timer = setInterval(() => pressKey(key, code || key, true), REPEAT_EVERY_MS);
      }, REPEAT_DELAY_MS);
    }
  });
  for (const ev of ['pointerup', 'pointercancel', 'lostpointercapture']) b.addEventListener(ev, stop);
  b.addEventListener('contextmenu', (e) => e.preventDefault());
  return b;
}

let keypadFor = null;
function updateKeypad() {
  const pad = document.getElementById('keypad');
  const p = active();
  const want = document.body.classList.contains('keys-on') && p && !p.fullWindow ? p.program.name : null;
  if (want === keypadFor) return;
  keypadFor = want;
  pad.textContent = '';
  pad.hidden = !want;
  document.getElementById('type-line').hidden = true;
  if (!want) return;
  let rows = KEYPADS[want];
  if (typeof rows === 'string') rows = KEYPADS[rows];
  for (const keys of rows) {
    const row = document.createElement('div');
    row.className = 'pad-row';
    for (const k of keys) row.appendChild(keyButton(k));
    pad.appendChild(row);
  }
}

function showKeys(on) {
  document.body.classList.toggle('keys-on', on);
  const b = document.getElementById('stage-keys');
  b.setAttribute('aria-pressed', on ? 'true' : 'false');
  updateKeypad();
}

// The line to type into: what the device's keyboard types there goes to the
// program as keys (a physical keyboard's keys reach the program directly).
function wireTypeLine() {
  const line = document.getElementById('type-line');
  // An on-screen keyboard's keys come as "Unidentified": let the line take
  // them, and hand over what it gets.
  window.addEventListener('keydown', (e) => {
    if (e.target === line && (e.key === 'Unidentified' || e.key === 'Process' || e.isComposing)) e.stopImmediatePropagation();
  }, true);
  line.addEventListener('input', (e) => {
    if (e.isComposing) return;
    if (e.inputType === 'deleteContentBackward') {
      pressKey('Backspace', 'Backspace', true);
      pressKey('Backspace', 'Backspace', false);
    } else if (e.inputType === 'insertLineBreak') {
      pressKey('Enter', 'Enter', true);
      pressKey('Enter', 'Enter', false);
    } else {
      for (const ch of line.value) {
        pressKey(ch, '', true);
        pressKey(ch, '', false);
      }
    }
    line.value = '';
  });
  line.addEventListener('compositionend', () => {
    for (const ch of line.value) {
      pressKey(ch, '', true);
      pressKey(ch, '', false);
    }
    line.value = '';
  });
  line.addEventListener('blur', () => { line.hidden = true; });
}

// A swipe up shows the next page of the help programs, a swipe down the one
// before, as PgDn and PgUp do.
function wireSwipes() {
  const screens = document.getElementById('screens');
  let start = null;
  screens.addEventListener('touchstart', (e) => {
    const p = active();
    start = p && p.program.view === 'text' && e.touches.length === 1
      ? { x: e.touches[0].clientX, y: e.touches[0].clientY, t: performance.now() } : null;
  }, { passive: true });
  screens.addEventListener('touchend', (e) => {
    if (!start || !e.changedTouches.length) return;
    const dx = e.changedTouches[0].clientX - start.x, dy = e.changedTouches[0].clientY - start.y;
    const quick = performance.now() - start.t < 1000;
    start = null;
    if (!quick || Math.abs(dy) < 40 || Math.abs(dy) < 2 * Math.abs(dx)) return;
    const key = dy < 0 ? 'PageDown' : 'PageUp';
    pressKey(key, key, true);
    pressKey(key, key, false);
    if (e.cancelable) e.preventDefault();
  });
}

function wireTouch() {
  window.zine.padPresses = () => padPresses;
  document.getElementById('stage-keys').addEventListener('click', () =>
    showKeys(!document.body.classList.contains('keys-on')));
  new MutationObserver(updateKeypad).observe(document.getElementById('screens'),
    { childList: true, subtree: true, attributes: true, attributeFilter: ['hidden'] });
  wireTypeLine();
  wireSwipes();
  showKeys(noKeyboard());
}
document.addEventListener('DOMContentLoaded', wireTouch);
