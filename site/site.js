// The web edition's page: the menu shell as the front page, the programs
// (each a WebAssembly module built from the same sources as the native
// programs) on a canvas or as page text, their folders kept in the
// browser's storage, and the printer as a panel.
//
// Link parameters (index.html?...):
//   run=NAME       start the program NAME at once (pyrocat, whirlhlp,
//                  lenshelp, lens, whirl)
//   args=SWITCHES  its switches, separated by spaces (for example /E)
//   shell=1        start it as the menu does: with /TOVU and the shell's
//                  record behind interrupt 60h
'use strict';

// ------------------------------------------------------------ the programs
const PROGRAMS = [
  { name: 'pyrocat', title: 'PYROCATACLYSM', view: 'pixels', shell: true,
    line: 'The game: water drops fall from the chimney; five of a colour together put out the flames in the shaft. Mouse, keys and sound.' },
  { name: 'whirlhlp', title: 'Whirligram Help', view: 'text', shell: true,
    line: 'The help and set-up guide of the Whirligram screen saver, in text mode.' },
  { name: 'lenshelp', title: 'RamLens Help', view: 'text', shell: true,
    line: 'The help of the RamLens memory report, read from its word-processor document.' },
  { name: 'lens', title: 'RamLens', view: 'console', shell: false,
    line: 'The memory report: every block, driver and kilobyte of a PC, on this one or on an image of yours.' },
  { name: 'whirl', title: 'Whirligram', view: 'desktop', shell: false,
    line: 'The Windows screen saver: curves whirling over the whole window, and its settings dialog.' },
];
// The shown picture's drawing context: opaque, and drawn without waiting
// for the page's next frame, which costs the tab less than half as much
// for each change it shows.
const PICTURE_CONTEXT = { alpha: false, desynchronized: true };

const BY_NAME = Object.fromEntries(PROGRAMS.map((p) => [p.name, p]));
// Every folder of a program holds a mark of each program, as the build
// tree has all of them side by side, so a program that starts another by
// its file name finds it.
const PROGRAM_NAMES = PROGRAMS.map((p) => p.name);

// The code page of the PC's character set, 128..255, as Unicode.
const CP437_HIGH =
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';
function cp437(bytes) {
  let s = '';
  for (const b of bytes) s += b < 128 ? String.fromCharCode(b) : CP437_HIGH[b - 128];
  return s;
}

// ------------------------------------------------------------ storage
// The programs' stored files: Store and the Saved files panel are in
// storage.js.
const shipped = {};  // "folder/NAME" -> bytes, fetched once
async function shippedFiles(program) {
  const names = (window.ZineFiles && ZineFiles[program]) || [];
  await Promise.all(names.map(async (n) => {
    const key = program + '/' + n;
    if (shipped[key]) return;
    const r = await fetch('files/' + program + '/' + n);
    shipped[key] = new Uint8Array(await r.arrayBuffer());
  }));
  return names.map((n) => ({ name: n, data: shipped[program + '/' + n] }));
}

let dialogFace = null;
async function dialogFaceBytes() {
  if (!dialogFace) dialogFace = new Uint8Array(await (await fetch('fonts/dialog.face')).arrayBuffer());
  return dialogFace;
}

function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

// ------------------------------------------------------------ the shell's record
// The record the menu shell publishes behind interrupt 60h: its signature,
// then 16 bytes. A fresh one for each visit of the page, with the settings
// of the menu applied, as the substitute shell makes one for each session.
const SIGNATURE = 'MoonByte';
const DISPLAY_BYTE = 8 + 2, FLAGS_BYTE = 8 + 6;
const SOUND_OFF = 0x02, MOUSE_OFF = 0x04, ATTACHED = 0x10;
const shellRecord = new Uint8Array(24);
for (let i = 0; i < 8; i++) shellRecord[i] = SIGNATURE.charCodeAt(i);

const Settings = {
  load() {
    let s = {};
    try { s = JSON.parse(localStorage.getItem('zinewerks.settings') || '{}'); } catch (e) { s = {}; }
    return { display: s.display | 0, sound: s.sound !== false, mouse: s.mouse !== false };
  },
  save(s) {
    try { localStorage.setItem('zinewerks.settings', JSON.stringify(s)); } catch (e) { /* private mode */ }
  },
};
function applySettings() {
  const s = Settings.load();
  shellRecord[DISPLAY_BYTE] = s.display;
  let flags = shellRecord[FLAGS_BYTE] & ~(SOUND_OFF | MOUSE_OFF);
  if (!s.sound) flags |= SOUND_OFF;
  if (!s.mouse) flags |= MOUSE_OFF;
  shellRecord[FLAGS_BYTE] = flags;
}

// ------------------------------------------------------------ the printer
const Printer = {
  bytes: [],
  loaded: false,
  async load() {
    const stored = await Store.folder('printer');
    const f = stored.find((r) => r.name === 'LPT1.PRN');
    if (f) this.bytes = Array.from(f.data).concat(this.bytes);
    this.loaded = true;
    this.show();
  },
  write(b) {
    this.bytes.push(b & 0xff);
    this.dirty = true;
    if (!this.timer) this.timer = setTimeout(() => { this.timer = null; this.flush(); }, 50);
  },
  flush() {
    if (!this.dirty) return;
    this.dirty = false;
    this.show();
    if (this.loaded) {
      Store.put('printer', 'LPT1.PRN', new Uint8Array(this.bytes)).then((r) => {
        if (r.error) storageProblem('The printout could not be kept in this browser: ' + storageErrorText(r.error) + '.');
      });
    }
  },
  text() {
    // Carriage returns and form feeds as a text file shows them.
    return cp437(this.bytes).replace(/\r\n/g, '\n').replace(/\r/g, '\n').replace(/\f/g, '\n\f\n');
  },
  show() {
    const out = document.getElementById('printout');
    out.textContent = '';
    const pages = this.text().split('\f');
    pages.forEach((p, i) => {
      const page = document.createElement('div');
      page.className = 'page';
      page.textContent = p.replace(/^\n/, '');
      if (p.trim() || i < pages.length - 1) out.appendChild(page);
    });
    document.getElementById('printer').classList.toggle('empty', this.bytes.length === 0);
    out.scrollTop = out.scrollHeight;
  },
  clear() {
    this.bytes = [];
    Store.remove('printer', 'LPT1.PRN');
    this.show();
  },
};

// ------------------------------------------------------------ the speaker
const Speaker = {
  ctx: null,
  start() {
    if (this.ctx) return;
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    this.ctx = new AC();
    this.osc = this.ctx.createOscillator();
    this.osc.type = 'square';
    this.gain = this.ctx.createGain();
    this.gain.gain.value = 0;
    this.osc.connect(this.gain).connect(this.ctx.destination);
    this.osc.start();
    this.tone(this.hz || 0);
  },
  played: 0,  // tones started, for tests
  tone(hz) {
    if (hz > 0 && !this.hz) this.played++;
    this.hz = hz;
    if (!this.ctx) return;
    clearTimeout(this.pauseTimer);
    const t = this.ctx.currentTime;
    if (hz > 0) {
      if (this.ctx.state === 'suspended') this.ctx.resume();
      this.osc.frequency.setValueAtTime(Math.min(hz, 20000), t);
      this.gain.gain.setValueAtTime(0.12, t);
    } else {
      this.gain.gain.setValueAtTime(0, t);
      // A quiet speaker lets the audio device rest, as the window's does.
      this.pauseTimer = setTimeout(() => { if (!this.hz && this.ctx.state === 'running') this.ctx.suspend(); }, 2000);
    }
  },
};
// Browsers let a page make sound only after the user has done something.
for (const ev of ['pointerdown', 'keydown']) document.addEventListener(ev, () => Speaker.start(), true);

// ------------------------------------------------------------ a running program
const running = [];  // the programs on the page; the last one has the screen
function active() { return running[running.length - 1] || null; }

class ProgramPage {
  constructor(program, args, fromShell) {
    this.program = program;
    this.args = args;
    this.fromShell = fromShell;
    // Input for the program; a program asleep waiting for it wakes at once.
    this.events = [];
    this.events.push = (...items) => {
      const n = Array.prototype.push.apply(this.events, items);
      if (this.wake) this.wake();
      return n;
    };
    this.baseline = {};  // path -> bytes as shipped or last kept
    this.storedBase = {};  // "folder/NAME" -> bytes as stored when read (null: none)
    this.startedAt = performance.now();
    this.over = false;
    this.folders = [program.name];
    if (program.name === 'whirl') this.folders.push('windows');
    this.fullWindow = program.view === 'desktop' && args.some((a) => /^[-/]s/i.test(a));
    this.done = new Promise((resolve) => { this.resolveDone = resolve; });
    this.makeScreen();
  }

  makeScreen() {
    const box = document.createElement('div');
    box.className = 'program view-' + this.program.view + (this.fullWindow ? ' full-window' : '');
    box.dataset.program = this.program.name;
    this.canvas = document.createElement('canvas');
    this.canvas.className = 'picture';
    this.canvas.setAttribute('aria-label', this.program.title);
    this.canvas.tabIndex = 0;
    this.textScreen = document.createElement('pre');
    this.textScreen.className = 'textscreen';
    this.textScreen.setAttribute('role', 'document');
    this.textScreen.setAttribute('aria-label', this.program.title + ' screen');
    this.console = document.createElement('pre');
    this.console.className = 'console';
    this.console.setAttribute('role', 'log');
    this.canvas.hidden = this.textScreen.hidden = true;
    box.append(this.canvas, this.textScreen, this.console);
    this.box = box;
    this.consoleLines = [''];
    this.consoleColumn = 0;
    this.source = document.createElement('canvas');  // the screen at its own size
    this.wire();
  }

  wire() {
    const pointer = (e) => this.pointerAt(e);
    const buttons = { 0: 0, 1: 2, 2: 1 };  // DOM: 0 left, 1 middle, 2 right
    for (const el of [this.canvas, this.textScreen, this.console]) {
      el.addEventListener('mousemove', (e) => {
        const p = pointer(e);
        if (p) this.events.push({ kind: 3, x: p[0], y: p[1] });
      });
      el.addEventListener('mousedown', (e) => {
        const p = pointer(e);
        if (!p || !(e.button in buttons)) return;
        if (el === this.canvas) e.preventDefault();
        this.canvas.focus({ preventScroll: true });
        this.events.push({ kind: 4, x: p[0], y: p[1], button: buttons[e.button], down: 1 });
      });
      el.addEventListener('mouseup', (e) => {
        const p = pointer(e);
        if (!p || !(e.button in buttons)) return;
        this.events.push({ kind: 4, x: p[0], y: p[1], button: buttons[e.button], down: 0 });
      });
      el.addEventListener('contextmenu', (e) => { if (!hasSelection()) e.preventDefault(); });
    }
  }

  // A pointer event in screen units: pixels of the picture, or column and
  // row of the text screen.
  pointerAt(e) {
    if (e.currentTarget === this.console) return [0, 0];  // a click on the console: the buttons only
    if (this.program.view === 'text' || !this.textScreen.hidden) {
      const r = this.textScreen.getBoundingClientRect();
      if (!r.width || !this.cols) return null;
      return [Math.floor(((e.clientX - r.left) / r.width) * this.cols),
              Math.floor(((e.clientY - r.top) / r.height) * this.rows)];
    }
    const r = this.canvas.getBoundingClientRect();
    if (!r.width || !this.width) return null;
    const p = this.picture || { x: 0, y: 0, w: r.width, h: r.height };
    const x = Math.floor(((e.clientX - r.left - p.x) / p.w) * this.width);
    const y = Math.floor(((e.clientY - r.top - p.y) / p.h) * this.height);
    return [Math.max(0, Math.min(this.width - 1, x)), Math.max(0, Math.min(this.height - 1, y))];
  }

  // ---- what the front end calls (page_library.js)
  pixels(width, height, x, y, w, h, rgba) {
    if (this.over) return;
    if (this.canvas.hidden || this.width !== width || this.height !== height) {
      this.width = width;
      this.height = height;
      this.canvas.hidden = false;
      this.textScreen.hidden = true;
      this.console.hidden = true;
      // A desktop is shown pixel for pixel: its canvas is the picture.
      if (this.program.view === 'desktop') this.source = this.canvas;
      this.source.width = width;
      this.source.height = height;
      this.fit();
    }
    const image = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, w * h * 4), w, h);
    this.source.getContext('2d', PICTURE_CONTEXT).putImageData(image, x, y);
    this.compose(x, y, w, h);
    this.shown = true;
    if (firstPictureAt === null) firstPictureAt = performance.now();
  }

  // Where the picture goes on the canvas: the desktop pixel for pixel; the
  // PC's 320x200 screen at 4:3, in the largest whole multiple of 320x240
  // that fits, centred (a fraction of it below 1x), as in the window.
  fit() {
    const stage = this.box.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    if (this.program.view === 'desktop') {
      if (this.canvas.width !== this.width) this.canvas.width = this.width;
      if (this.canvas.height !== this.height) this.canvas.height = this.height;
      // A desktop smaller than the space pixel for pixel, in whole
      // multiples where they fit, smoothly scaled down where it does not.
      const k = desktopScale(stage.width, stage.height, this.width, this.height, ratio);
      this.canvas.style.width = (this.width * k) + 'px';
      this.canvas.style.height = (this.height * k) + 'px';
      this.canvas.classList.toggle('smooth', k * ratio < 1 || Math.abs(k * ratio - Math.round(k * ratio)) > 1e-6);
      this.picture = null;
      return;
    }
    const cw = Math.max(1, Math.floor(stage.width * ratio)), ch = Math.max(1, Math.floor(stage.height * ratio));
    this.canvas.width = cw;
    this.canvas.height = ch;
    this.canvas.style.width = cw / ratio + 'px';
    this.canvas.style.height = ch / ratio + 'px';
    const n = Math.min(Math.floor(cw / 320), Math.floor(ch / 240));
    let w, h;
    if (n >= 1) { w = 320 * n; h = 240 * n; }
    else if (cw * 3 >= ch * 4) { h = Math.max(ch, 1); w = Math.max(Math.floor((h * 4) / 3), 1); }
    else { w = Math.max(cw, 1); h = Math.max(Math.floor((w * 3) / 4), 1); }
    this.drawn = { x: Math.floor((cw - w) / 2), y: Math.floor((ch - h) / 2), w, h, n: Math.max(1, n) };
    this.picture = { x: this.drawn.x / ratio, y: this.drawn.y / ratio, w: w / ratio, h: h / ratio };
    if (this.shown) this.compose(0, 0, this.width, this.height);
  }

  compose(x, y, w, h) {
    if (this.source === this.canvas) return;  // the desktop: already there
    const g = this.canvas.getContext('2d', PICTURE_CONTEXT);
    // Whole pixels across, rows stretched to 4:3: sharp at n times the
    // screen's size first, then smoothed to the picture's height, so rows
    // do not come out uneven.
    const d = this.drawn;
    if (!this.sharp) this.sharp = document.createElement('canvas');
    let whole = x === 0 && y === 0 && w === this.width && h === this.height;
    if (this.sharp.width !== this.width * d.n || this.sharp.height !== this.height * d.n) {
      this.sharp.width = this.width * d.n;
      this.sharp.height = this.height * d.n;
      whole = true;
    }
    const s = this.sharp.getContext('2d');
    s.imageSmoothingEnabled = false;
    g.imageSmoothingEnabled = true;
    if (whole || this.composed !== d) {
      s.drawImage(this.source, 0, 0, this.sharp.width, this.sharp.height);
      g.fillStyle = '#000';
      g.fillRect(0, 0, this.canvas.width, this.canvas.height);
      g.drawImage(this.sharp, d.x, d.y, d.w, d.h);
      this.composed = d;
      return;
    }
    // Only what changed: its columns pixel for pixel; its rows, with a few
    // around them for the smoothing, drawn inside a clip on whole rows of
    // the picture, so the result is the same as drawing it all.
    const n = d.n, sy = d.h / this.sharp.height, pad = 2;
    s.drawImage(this.source, x, y, w, h, x * n, y * n, w * n, h * n);
    const top = Math.max(0, y - pad) * n, bottom = Math.min(this.height, y + h + pad) * n;
    const inTop = Math.floor(d.y + y * n * sy), inBottom = Math.ceil(d.y + (y + h) * n * sy);
    const sx = d.w / this.sharp.width;
    const left = Math.max(0, x - pad) * n, right = Math.min(this.width, x + w + pad) * n;
    g.save();
    g.beginPath();
    g.rect(Math.floor(d.x + x * n * sx), inTop, Math.ceil(w * n * sx) + 1, inBottom - inTop);
    g.clip();
    g.drawImage(this.sharp, left, top, right - left, bottom - top,
      d.x + left * sx, d.y + top * sy, (right - left) * sx, (bottom - top) * sy);
    g.restore();
  }

  text(rows, cols, mono) {
    if (this.over) return;
    this.rows = rows;
    this.cols = cols;
    this.textScreen.hidden = false;
    this.canvas.hidden = true;
    this.console.hidden = true;
    this.textScreen.classList.toggle('mono', mono);
    this.textScreen.textContent = '';
    this.rowElements = [];
    for (let r = 0; r < rows; r++) {
      const row = document.createElement('div');
      row.className = 'row';
      this.textScreen.appendChild(row);
      this.rowElements.push(row);
    }
    this.fitText();
    this.shown = true;
  }

  textRow(row, html) {
    if (this.over || !this.rowElements || !this.rowElements[row]) return;
    this.rowElements[row].innerHTML = html;
  }

  fitText() {
    if (!this.cols) return;
    fitTextScreen(this.textScreen, this.box.getBoundingClientRect(), this.cols, this.rows);
  }

  // Standard output and error, byte by byte, as a console shows them.
  consoleByte(b, error) {
    if (this.over) return;
    if (b === 10) {
      this.consoleLines.push('');
      this.consoleColumn = 0;
    } else if (b === 13) {
      this.consoleColumn = 0;
    } else if (b === 8) {
      this.consoleColumn = Math.max(0, this.consoleColumn - 1);
    } else if (b !== 7) {
      const i = this.consoleLines.length - 1, line = this.consoleLines[i];
      const ch = cp437([b]);
      this.consoleLines[i] = line.slice(0, this.consoleColumn).padEnd(this.consoleColumn) + ch +
        line.slice(this.consoleColumn + 1);
      this.consoleColumn++;
    }
    if (error) this.console.classList.add('has-errors');
    if (!this.consoleTimer) {
      this.consoleTimer = setTimeout(() => {
        this.consoleTimer = null;
        this.console.textContent = this.consoleLines.join('\n');
        this.console.scrollTop = this.console.scrollHeight;
      }, 0);
    }
  }

  tone(hz) { if (!this.over) Speaker.tone(hz); }

  pointerHidden(hidden) { this.box.classList.toggle('no-pointer', hidden); }

  desktopSize() {
    if (this.fullWindow) return [window.innerWidth, window.innerHeight];
    return [640, 480];
  }

  keepFiles() {
    if (!this.module || this.keptAt === undefined) return;
    const FS = this.module.FS;
    for (const folder of this.folders) {
      const dir = '/zine/' + folder;
      let names = [];
      try { names = FS.readdir(dir).filter((n) => n !== '.' && n !== '..'); } catch (e) { continue; }
      const seen = new Set();
      for (const n of names) {
        if (PROGRAM_NAMES.includes(n)) continue;
        const path = dir + '/' + n;
        let stat;
        try { stat = FS.stat(path); } catch (e) { continue; }
        if (!FS.isFile(stat.mode)) continue;
        seen.add(path);
        const data = FS.readFile(path);
        if (sameBytes(data, this.baseline[path])) continue;
        this.baseline[path] = data;
        keepChangedFile(this, folder, n, data);
      }
      for (const path of Object.keys(this.baseline)) {
        if (!path.startsWith(dir + '/') || seen.has(path)) continue;
        delete this.baseline[path];
        forgetProgramFile(this, folder, path.slice(dir.length + 1));
      }
    }
  }

  // A file the program replaces, kept before it takes the old one's place.
  storeReplacement(target, temporary) { return storeReplacement(this, target, temporary); }
  keepsFile(path) { return !!keptPlace(this, path); }

  ended(code) {
    if (this.over) return;
    this.keepFiles();
    this.over = true;
    this.code = code;
    Speaker.tone(0);
    this.box.remove();
    const i = running.indexOf(this);
    if (i >= 0) running.splice(i, 1);
    if (this.module && this.fromShell) {
      try { this.recordAfter = this.module.FS.readFile('/zine/shell.rec'); } catch (e) { /* none */ }
    }
    this.resolveDone(code);
  }

  // Another program of the page started by this one; resolves to its exit
  // status, or null when there is no such program.
  async exec(path, args) {
    const base = path.split('/').pop().toLowerCase().replace(/\.exe$/, '');
    if (!BY_NAME[base]) return null;
    let record = null;
    try { record = this.module.FS.readFile('/zine/shell.rec'); } catch (e) { record = null; }
    this.box.hidden = true;
    const child = await startProgram(base, args, { record });
    const code = await child.done;
    if (child.recordAfter && record) {
      try { this.module.FS.writeFile('/zine/shell.rec', child.recordAfter); } catch (e) { /* gone */ }
    }
    this.box.hidden = false;
    return code;
  }
}

// Loads a program's module once (NAME.js defines ZineProgram_NAME).
const loaded = {};
function loadModule(name) {
  if (!loaded[name]) {
    loaded[name] = new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = name + '.js';
      s.onload = () => resolve(window['ZineProgram_' + name]);
      s.onerror = () => reject(new Error('cannot load ' + name + '.js'));
      document.head.appendChild(s);
    });
  }
  return loaded[name];
}

// Starts a program on the page. `record`: the shell's record to hand it
// (and /TOVU goes on its command line when it comes from the menu).
async function startProgram(name, args, opts) {
  const program = BY_NAME[name];
  const page = new ProgramPage(program, args, !!opts.record);
  const [factory, data, stored, face, windows] = await Promise.all([
    loadModule(name), shippedFiles(name), storedFolder(name),
    name === 'whirl' ? dialogFaceBytes() : null,
    name === 'whirl' ? storedFolder('windows') : [],
  ]);
  document.getElementById('stage').hidden = false;
  document.getElementById('menu').hidden = true;
  document.body.classList.add('running');
  document.getElementById('stage-title').textContent = program.title;
  passwordNote(program);
  document.getElementById('screens').appendChild(page.box);
  running.push(page);
  page.canvas.focus({ preventScroll: true });
  const image = opts.image;
  const config = {
    arguments: args,
    thisProgram: '/zine/' + name + '/' + name,
    zinePage: page,
    locateFile: (p) => p,
    print: () => {},
    printErr: () => {},
    onAbort: (what) => {
      page.consoleByte(10, true);
      for (const b of new TextEncoder().encode('The program stopped: ' + what)) page.consoleByte(b, true);
      setTimeout(() => page.ended(-2), 4000);
    },
    preRun: [(M) => {
      const FS = M.FS;
      FS.init(null, (b) => page.consoleByte(b, false), (b) => page.consoleByte(b, true));
      FS.mkdir('/zine');
      for (const folder of page.folders) FS.mkdir('/zine/' + folder);
      const dir = '/zine/' + name;
      for (const f of data) { FS.writeFile(dir + '/' + f.name, f.data); page.baseline[dir + '/' + f.name] = f.data; }
      for (const f of stored) {
        FS.writeFile(dir + '/' + f.name, f.data);
        page.baseline[dir + '/' + f.name] = page.storedBase[name + '/' + f.name] = f.data;
      }
      for (const f of windows) {
        const p = '/zine/windows/' + f.name;
        FS.writeFile(p, f.data);
        page.baseline[p] = page.storedBase['windows/' + f.name] = f.data;
      }
      for (const n of PROGRAM_NAMES) FS.writeFile(dir + '/' + n, '');
      if (face) { FS.mkdir('/zine/fonts'); FS.writeFile('/zine/fonts/dialog.face', face); }
      if (image) {
        FS.mkdir('/zine/images');
        FS.writeFile('/zine/images/' + image.name, image.data);
        M.ENV.LENS_IMAGE = '/zine/images/' + image.name;
      }
      FS.createDevice('/dev', 'lpt1', null, (b) => Printer.write(b));
      M.ENV.ZINE_LPT1 = '/dev/lpt1';
      M.ENV.ZINE_WINDIR = '/zine/windows';
      if (opts.record) {
        FS.writeFile('/zine/shell.rec', opts.record);
        M.ENV.ZINE_SHELL_RECORD = '/zine/shell.rec';
      }
      FS.chdir(dir);
      page.keptAt = 0;
    }],
  };
  page.module = await factory(config);
  return page;
}

// Runs a program from the menu or a link and comes back to the menu.
async function runFromPage(name, args, fromShell, image) {
  if (active()) return;
  let record = null;
  if (fromShell) {
    applySettings();
    record = shellRecord.slice();
    args = args.concat(['/TOVU']);
  }
  let page;
  try {
    page = await startProgram(name, args, { record, image });
  } catch (e) {
    showMenu();
    showNote('Cannot start ' + name + ': ' + e.message);
    return;
  }
  const code = await page.done;
  offerSavedFiles(page, code);
  lastConsole = page.consoleLines.join('\n');
  if (page.recordAfter) shellRecord.set(page.recordAfter.subarray(0, 24));
  lastRun = { name, code };
  await holdUnseenConsole(page, code);
  showMenu();
}

let lastRun = null, lastConsole = '';
let firstPictureAt = null;  // ms from the page's start to the first picture
function showMenu() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  document.getElementById('stage').hidden = true;
  document.getElementById('menu').hidden = false;
  document.body.classList.remove('running');
  updateFilesPanel();
  const first = document.querySelector('#programs button');
  if (first) first.focus({ preventScroll: true });
}

// The saver's passwords are made and checked by Web Crypto, which browsers
// give secure pages only: said over the saver's screen where there is none.
function passwordNote(program) {
  const note = document.getElementById('stage-note');
  if (!note) return;
  const none = program.name === 'whirl' && !(window.crypto && window.crypto.subtle);
  note.textContent = none ? 'Passwords need a secure page: open this site over https (or from localhost) ' +
    'to set a password or to end a protected saver; here the saver can neither make nor check one.' : '';
  note.hidden = !none;
}

function showNote(text) {
  const note = document.getElementById('note');
  note.textContent = text;
  note.hidden = !text;
}

// ------------------------------------------------------------ input
const PASS_THROUGH = new Set(['F12']);  // left to the browser
// Whether keys belong to the element with the focus rather than to the
// program: a field that takes text. A button or a link clicked elsewhere on
// the page (the printer's Download) leaves the keys with the program.
function takesText(el) {
  if (!el || !el.tagName) return false;
  if (el.isContentEditable || el.tagName === 'TEXTAREA') return true;
  return el.tagName === 'INPUT' &&
    !/^(button|checkbox|radio|submit|reset|file|range|color|image|hidden)$/i.test(el.type || 'text');
}
// Text selected on the page (the text screen, the console, a printout).
function hasSelection() {
  const sel = window.getSelection && window.getSelection();
  return !!sel && !sel.isCollapsed && sel.toString().length > 0;
}

document.addEventListener('keydown', (e) => {
  const p = active();
  if (!p || p.over) return;
  if (takesText(e.target) || takesText(document.activeElement)) return;
  if (PASS_THROUGH.has(e.key) || ((e.ctrlKey || e.metaKey) && e.shiftKey && /^[ijc]$/i.test(e.key))) return;
  // Ctrl+C with text selected copies it; without a selection it is the program's.
  if ((e.ctrlKey || e.metaKey) && !e.altKey && /^c$/i.test(e.key) && hasSelection()) return;
  e.preventDefault();
  if (e.key === 'Enter' && e.altKey) {  // Alt+Enter: full screen, as in the window
    if (!e.repeat) toggleFullScreen();
    return;
  }
  p.events.push({ kind: 1, key: e.key, code: e.code, flags: (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) });
}, true);
document.addEventListener('keyup', (e) => {
  const p = active();
  if (!p || p.over) return;
  if (PASS_THROUGH.has(e.key)) return;
  p.events.push({ kind: 2, key: e.key, code: e.code, flags: (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) });
}, true);
window.addEventListener('blur', () => { const p = active(); if (p) p.events.push({ kind: 6, down: 0 }); });
window.addEventListener('focus', () => { const p = active(); if (p) p.events.push({ kind: 6, down: 1 }); });
window.addEventListener('resize', () => {
  for (const p of running) {
    if (!p.canvas.hidden && p.width) p.fit();
    if (!p.textScreen.hidden) p.fitText();
  }
});
document.addEventListener('fullscreenchange', () => window.dispatchEvent(new Event('resize')));
window.addEventListener('pagehide', () => { for (const p of running) p.keepFiles(); Printer.flush(); });

function toggleFullScreen() {
  const stage = document.getElementById('stage');
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
}

// ------------------------------------------------------------ the menu
function buildMenu() {
  const list = document.getElementById('programs');
  for (const p of PROGRAMS) {
    const li = document.createElement('li');
    li.dataset.program = p.name;
    const head = document.createElement('div');
    head.className = 'head';
    const title = document.createElement('span');
    title.className = 'title';
    title.textContent = p.title;
    const file = document.createElement('code');
    file.textContent = p.name;
    head.append(title, ' ', file);
    const line = document.createElement('p');
    line.textContent = p.line;
    const actions = document.createElement('div');
    actions.className = 'actions';
    const args = document.createElement('input');
    args.className = 'args';
    args.placeholder = 'switches';
    args.setAttribute('aria-label', p.title + ' switches');
    const words = () => args.value.split(/\s+/).filter(Boolean);
    const start = document.createElement('button');
    start.className = 'start';
    start.textContent = p.name === 'whirl' ? 'Start the saver' : 'Start';
    start.addEventListener('click', () => {
      if (p.name === 'whirl') runFromPage(p.name, words().length ? words() : ['/s'], false);
      else runFromPage(p.name, words(), p.shell);
    });
    actions.append(start);
    if (p.name === 'whirl') {
      const setup = document.createElement('button');
      setup.className = 'setup';
      setup.textContent = 'Settings…';
      setup.addEventListener('click', () => runFromPage('whirl', ['/c'], false));
      actions.append(setup);
    }
    if (p.name === 'lens') {
      const pick = document.createElement('input');
      pick.type = 'file';
      pick.className = 'image';
      pick.accept = '.img,.IMG';
      pick.hidden = true;
      const choose = document.createElement('button');
      choose.className = 'choose-image';
      choose.textContent = 'Report on an image…';
      choose.title = 'A machine image recorded with LENSCAP NAME.IMG on a DOS machine';
      choose.addEventListener('click', () => pick.click());
      pick.addEventListener('change', async () => {
        const f = pick.files[0];
        if (!f) return;
        const data = new Uint8Array(await f.arrayBuffer());
        pick.value = '';
        runFromPage('lens', words(), false, { name: f.name.toUpperCase().replace(/[^A-Z0-9._-]/g, '_'), data });
      });
      actions.append(choose, pick);
    }
    actions.append(args);
    li.append(head, line, actions);
    list.appendChild(li);
  }

  const s = Settings.load();
  const display = document.getElementById('display');
  display.value = String(s.display);
  const sound = document.getElementById('sound'), mouse = document.getElementById('mouse');
  sound.checked = s.sound;
  mouse.checked = s.mouse;
  const save = () => Settings.save({ display: display.value | 0, sound: sound.checked, mouse: mouse.checked });
  for (const el of [display, sound, mouse]) el.addEventListener('change', save);

  wireStoragePanel();
  document.getElementById('printer-download').addEventListener('click', () => {
    download('printout.txt', new Blob([Printer.text()], { type: 'text/plain;charset=utf-8' }));
  });
  document.getElementById('printer-clear').addEventListener('click', () => Printer.clear());
  document.getElementById('stage-close').addEventListener('click', () => {
    const p = active();
    if (p) p.events.push({ kind: 5 });
    if (p) p.canvas.focus({ preventScroll: true });
  });
  document.getElementById('stage-full').addEventListener('click', toggleFullScreen);
}

// ------------------------------------------------------------ saved files
function download(name, blob) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

// ------------------------------------------------------------ start
// For tests and the curious: the page's state.
window.zine = {
  running,
  shellRecord,
  settled: () => Store.settled(),
  printerText: () => Printer.text(),
  tonesPlayed: () => Speaker.played,
  lastRun: () => lastRun,
  lastConsole: () => lastConsole,
  firstPictureAt: () => firstPictureAt,
  consoleHeld: () => !!document.querySelector('.program.held'),
};

buildMenu();
Printer.load();
updateFilesPanel();
{
  const q = new URLSearchParams(location.search);
  const run = q.get('run');
  if (run && BY_NAME[run]) {
    const args = (q.get('args') || '').split(/\s+/).filter(Boolean);
    runFromPage(run, run === 'whirl' && !args.length ? ['/s'] : args, q.get('shell') === '1');
  } else if (run) {
    showNote('There is no program "' + run + '" in this issue.');
  }
}
