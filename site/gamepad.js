// The page's gamepads (the browser's Gamepad API). Once a pad has spoken
// (the browser's "gamepadconnected"), the pads are read on every frame of
// the page, and whenever what they hold changes, the running program is
// handed it through the same event queue as its keys: the buttons held, by
// their places in the standard layout, and the left stick. The program's
// front end turns them into the keyboard's keys (platform/front/common/
// gamepad.h), so the same map serves the page and the native window. With
// no pad, nothing here runs.
'use strict';

const Gamepads = {
  polling: false,
  sent: null,  // { program, buttons, x, y } as last handed over

  // Bit i for button i of the standard layout held on any pad; the first
  // pad's left stick, -32767..32767.
  read() {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()).filter(Boolean) : [];
    let buttons = 0;
    let x = 0;
    let y = 0;
    for (const pad of pads) {
      pad.buttons.forEach((b, i) => {
        if (i < 31 && (b.pressed || b.value > 0.5)) buttons |= 1 << i;
      });
      if (!x && !y && pad.axes.length >= 2) {
        x = Math.round(Math.max(-1, Math.min(1, pad.axes[0])) * 32767);
        y = Math.round(Math.max(-1, Math.min(1, pad.axes[1])) * 32767);
      }
    }
    return { pads: pads.length, buttons, x, y };
  },

  frame() {
    const now = this.read();
    const p = active();
    if (p && !p.over) {
      const s = this.sent;
      if (!s || s.program !== p || s.buttons !== now.buttons || s.x !== now.x || s.y !== now.y) {
        p.events.push({ kind: 7, button: now.buttons, x: now.x, y: now.y });
        this.sent = { program: p, buttons: now.buttons, x: now.x, y: now.y };
      }
    }
    if (!now.pads) {
      this.polling = false;
      this.sent = null;
      return;
    }
    requestAnimationFrame(() => this.frame());
  },

  start() {
    if (this.polling) return;
    this.polling = true;
    requestAnimationFrame(() => this.frame());
  },
};
window.addEventListener('gamepadconnected', () => Gamepads.start());
