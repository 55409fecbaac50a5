// The web edition's storage: what the programs wrote, by folder and file
// name, in the browser's IndexedDB, laid over each program's shipped data
// when it starts. Every write is confirmed by its transaction's complete
// event before the program is told it succeeded; two tabs writing the same
// file are serialised by a Web Lock, and the later one builds on what the
// earlier one stored (the top ten merged by score, control.ini key by
// key). Also the Saved files panel: the list with a Delete for each file,
// Remove all, Download and Restore. Loaded before site.js.
'use strict';

// The folders of the programs (the saver's Windows directory among them).
// Restore takes files for these only; the printer's folder is the page's own.
const STORED_FOLDERS = new Set(['pyrocat', 'whirlhlp', 'lenshelp', 'lens', 'windows']);
// The most of a file the programs read, as the native readers take it:
// the top ten 64 KiB, a profile file 1 MiB, the game's text files 1 MiB.
// Anything else in a program's folder is held to 1 MiB as well.
const SIZE_LIMITS = { 'pyrocat/PYROCAT.HGH': 64 * 1024, 'windows/control.ini': 1 << 20 };
const DEFAULT_SIZE_LIMIT = 1 << 20;
// What a Restore file may weigh at most: every program's files at their
// limits with room to spare. A larger one is not read at all.
const RESTORE_FILE_LIMIT = 16 << 20;
// A plain file name: letters, digits, '.', '_' and '-', not starting with
// a dot, at most 64 characters.
const PLAIN_NAME = /^[A-Za-z0-9_-][A-Za-z0-9._-]{0,63}$/;

function sizeLimit(folder, name) {
  return SIZE_LIMITS[folder + '/' + name] || DEFAULT_SIZE_LIMIT;
}

function kibText(n) {
  return n >= 1 << 20 ? (n >> 20) + ' MiB' : (n >> 10) + ' KiB';
}

// Why a file may not be kept in a program's folder, or '' when it may.
function storableProblem(folder, name) {
  if (typeof folder !== 'string' || !STORED_FOLDERS.has(folder)) return 'no program keeps files in that folder';
  if (typeof name !== 'string' || !PLAIN_NAME.test(name)) return 'that is not a plain file name';
  if (PROGRAM_NAMES.includes(name)) return 'that is the name of a program';
  return '';
}

// A failed write's cause, in words.
function storageErrorText(error) {
  const name = error && error.name;
  if (name === 'QuotaExceededError') return "the browser's storage for this site is full";
  if (name === 'InvalidStateError') return "the browser's storage was closed";
  if (name === 'TooLarge') return error.message;
  return (error && (error.message || name)) || "the browser's storage is not available";
}
function storageResult(error) {  // the codes of page_bridge.h
  if (!error) return 0;
  if (error.name === 'QuotaExceededError') return 1;
  if (error.name === 'TooLarge') return 2;
  return 3;
}

// ------------------------------------------------------------ the store
const Store = {
  db: null,
  opening: null,
  pending: 0,
  // The database, opened once and again whenever the browser closes it
  // under the page (the site's data cleared while it is open).
  open() {
    if (this.opening) return this.opening;
    this.opening = new Promise((resolve) => {
      let req;
      try {
        req = indexedDB.open('zinewerks', 1);
      } catch (e) {
        this.opening = null;
        resolve(null);
        return;
      }
      req.onupgradeneeded = () => req.result.createObjectStore('files', { keyPath: 'key' });
      req.onsuccess = () => {
        const db = req.result;
        const forget = () => {
          if (this.db === db) { this.db = null; this.opening = null; }
        };
        db.onclose = forget;
        db.onversionchange = () => { db.close(); forget(); };
        this.db = db;
        resolve(db);
      };
      req.onerror = (e) => { e.preventDefault(); this.opening = null; resolve(null); };
      req.onblocked = () => {};
    });
    return this.opening;
  },
  // A transaction on the files, reopening the database once when it was
  // closed under the page. Null when there is no storage.
  async transaction(mode) {
    for (let attempt = 0; attempt < 2; attempt++) {
      const db = await this.open();
      if (!db) return null;
      try {
        return db.transaction('files', mode);
      } catch (e) {
        if (this.db === db) { this.db = null; this.opening = null; }
      }
    }
    return null;
  },
  async all() {
    const t = await this.transaction('readonly');
    if (!t) return [];
    return new Promise((resolve) => {
      const req = t.objectStore('files').getAll();
      req.onsuccess = () => resolve(req.result || []);
      req.onerror = (e) => { e.preventDefault(); resolve([]); };
    });
  },
  async folder(folder) {
    return (await this.all()).filter((r) => r.folder === folder);
  },
  // Serialises a read-modify-write of the storage with every other tab of
  // the site (a Web Lock; within the page a queue where there is none).
  locked(work) {
    if (navigator.locks && navigator.locks.request) return navigator.locks.request('zinewerks-files', work);
    const run = (this.queue || Promise.resolve()).then(work, work);
    this.queue = run.catch(() => {});
    return run;
  },
  // Changes one file under the lock: `change(stored)` gets the record the
  // storage holds now (or undefined) and answers the bytes to keep, or null
  // to remove the file. Resolves to { data } once the transaction is
  // complete, or { error } when it failed.
  update(folder, name, change) {
    this.pending++;
    return this.locked(async () => {
      const t = await this.transaction('readwrite');
      if (!t) return { error: { name: 'NoStorage', message: "the browser gives this page no storage" } };
      return new Promise((resolve) => {
        const files = t.objectStore('files');
        const key = folder + '/' + name;
        let kept = null, failure = null;
        const get = files.get(key);
        get.onsuccess = () => {
          try {
            kept = change(get.result);
            if (kept === null) files.delete(key);
            else files.put({ key, folder, name, data: kept, time: Date.now() });
          } catch (e) {
            failure = e;
            t.abort();
          }
        };
        t.oncomplete = () => resolve({ data: kept });
        t.onerror = (e) => { e.preventDefault(); };
        t.onabort = () => resolve({ error: failure || t.error || { name: 'AbortError', message: 'the write was broken off' } });
      });
    }).finally(() => {
      this.pending--;
      updateFilesPanel();
    });
  },
  put(folder, name, data) {
    return this.update(folder, name, () => data);
  },
  remove(folder, name) {
    return this.update(folder, name, () => null);
  },
  // Every file of the programs' folders (the printout stays).
  async removeAll() {
    const files = (await this.all()).filter((f) => f.folder !== 'printer');
    const failed = [];
    for (const f of files) {
      const r = await this.remove(f.folder, f.name);
      if (r.error) failed.push(f.folder + '/' + f.name + ': ' + storageErrorText(r.error));
    }
    return failed;
  },
  // Resolves once every write has reached the storage (tests wait on it).
  async settled() {
    while (this.pending > 0) await new Promise((r) => setTimeout(r, 20));
  },
};

// Says in the page that a file could not be kept, and why; shown over the
// menu and the program alike until it is dismissed.
function storageProblem(text) {
  const box = document.getElementById('storage-note');
  if (!box) return;
  box.querySelector('span').textContent = text;
  box.hidden = false;
}

// ------------------------------------------------------------ merging
// Another tab may have stored the file since this one read it. What this
// tab changed (from `base`, what it read, to `ours`) is applied to what is
// stored now (`theirs`), as if the two had saved one after the other.
function mergeStored(folder, name, base, ours, theirs) {
  if (!theirs || sameBytes(theirs, base)) return ours;
  try {
    if (folder === 'pyrocat' && name.toUpperCase() === 'PYROCAT.HGH') return mergeTopTen(base, ours, theirs);
    if (/\.ini$/i.test(name)) return mergeProfile(base, ours, theirs);
  } catch (e) { /* not what it should be: this tab's file as it is */ }
  return ours;
}

const latin1 = (bytes) => (bytes ? Array.from(bytes, (b) => String.fromCharCode(b)).join('') : '');
function fromLatin1(text) {
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) out[i] = text.charCodeAt(i) & 0xff;
  return out;
}
const textLines = (text) => text.split(/\r\n|\r|\n/);

// The top ten: twenty lines, a score and a name each. Entries this tab
// added go into the stored table as the game inserts a new score: above
// the first one that is not higher, so a later player's equal score comes
// first, as at one PC.
function mergeTopTen(base, ours, theirs) {
  const parse = (bytes) => {
    const lines = textLines(latin1(bytes));
    const out = [];
    for (let i = 0; i + 1 < lines.length && out.length < 10; i += 2) {
      if (!/^\s*-?\d+\s*$/.test(lines[i])) throw new Error('not a top ten');
      out.push({ score: parseInt(lines[i], 10), name: lines[i + 1] });
    }
    return out;
  };
  const table = parse(theirs);
  if (table.length !== 10) return ours;
  const left = parse(base || new Uint8Array(0)).map((e) => e.score + '\n' + e.name);
  for (const e of parse(ours)) {
    const i = left.indexOf(e.score + '\n' + e.name);
    if (i >= 0) { left.splice(i, 1); continue; }
    if (e.score === 0 && /^-*$/.test(e.name)) continue;  // the empty table's rows
    let k = 0;
    while (k < table.length && table[k].score > e.score) k++;
    if (k < table.length) { table.splice(k, 0, e); table.length = 10; }
  }
  return fromLatin1(table.map((e) => e.score + '\r\n' + e.name + '\r\n').join(''));
}

// A profile file: the keys this tab set or removed, section by section,
// applied to the stored file, whose other lines stay as they are. A key
// that was missing reads as 0 or nothing, so writing that is no change.
function mergeProfile(base, ours, theirs) {
  const keysOf = (bytes) => {
    const keys = new Map();
    let section = '';
    for (const line of textLines(latin1(bytes))) {
      const head = /^\s*\[([^\]]*)\]/.exec(line);
      if (head) { section = head[1].trim().toLowerCase(); continue; }
      const eq = line.indexOf('=');
      if (eq < 0 || /^\s*;/.test(line)) continue;
      const key = section + '\n' + line.slice(0, eq).trim().toLowerCase();
      if (!keys.has(key)) keys.set(key, { section, name: line.slice(0, eq).trim(), value: line.slice(eq + 1).trim() });
    }
    return keys;
  };
  const blank = (v) => v === undefined || v === '' || v === '0';
  const same = (a, b) => a === b || (blank(a) && blank(b));
  const was = keysOf(base), now = keysOf(ours);
  const changes = [];
  for (const [key, k] of now) if (!same((was.get(key) || {}).value, k.value)) changes.push({ key, k, value: k.value });
  for (const [key, k] of was) if (!now.has(key)) changes.push({ key, k, value: null });
  if (!changes.length) return theirs;

  const lines = textLines(latin1(theirs));
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  for (const { k, value } of changes) {
    let section = '', sectionEnd = -1, found = -1;
    for (let i = 0; i < lines.length; i++) {
      const head = /^\s*\[([^\]]*)\]/.exec(lines[i]);
      if (head) { section = head[1].trim().toLowerCase(); continue; }
      if (section !== k.section) continue;
      if (lines[i].trim()) sectionEnd = i;
      const eq = lines[i].indexOf('=');
      if (found < 0 && eq >= 0 && lines[i].slice(0, eq).trim().toLowerCase() === k.name.toLowerCase()) found = i;
      if (sectionEnd < 0) sectionEnd = i;
    }
    if (sectionEnd < 0) {  // the section's head alone, or not there at all
      const head = lines.findIndex((l) => { const h = /^\s*\[([^\]]*)\]/.exec(l); return h && h[1].trim().toLowerCase() === k.section; });
      if (head >= 0) sectionEnd = head;
    }
    if (value === null) {
      if (found >= 0) lines.splice(found, 1);
    } else if (found >= 0) {
      lines[found] = k.name + '=' + value;
    } else if (sectionEnd >= 0) {
      lines.splice(sectionEnd + 1, 0, k.name + '=' + value);
    } else {
      if (lines.length && lines[lines.length - 1].trim()) lines.push('');
      lines.push('[' + k.section + ']', k.name + '=' + value);
    }
  }
  return fromLatin1(lines.map((l) => l + '\r\n').join(''));
}

// ------------------------------------------------------------ a program's files
// The stored files of a program's folder that it may read: one larger than
// what the program reads is left out with a note.
async function storedFolder(folder) {
  const out = [];
  for (const f of await Store.folder(folder)) {
    if (storableProblem(f.folder, f.name)) continue;
    if (!(f.data instanceof Uint8Array)) continue;
    const limit = sizeLimit(f.folder, f.name);
    if (f.data.length > limit) {
      storageProblem(f.folder + '/' + f.name + ' is larger than the ' + kibText(limit) +
        ' the program reads and was left out; delete it under Saved files.');
      continue;
    }
    out.push(f);
  }
  return out;
}

// Where a program's path lies in the kept folders: { folder, name }, or
// null for anything else (the fonts, the devices, the shell's record).
function keptPlace(page, path) {
  let p = path;
  if (!p.startsWith('/')) {
    try { p = page.module.FS.cwd().replace(/\/$/, '') + '/' + p; } catch (e) { return null; }
  }
  const m = /^\/zine\/([^/]+)\/([^/]+)$/.exec(p);
  if (!m || !page.folders.includes(m[1]) || storableProblem(m[1], m[2])) return null;
  return { folder: m[1], name: m[2], path: p };
}

// Keeps one file the page's program wrote, merged with what another tab
// may have stored meanwhile; answers the merged bytes, or throws the error
// (already said in the page).
async function keepProgramFile(page, folder, name, data) {
  const path = '/zine/' + folder + '/' + name;
  const key = folder + '/' + name;
  const limit = sizeLimit(folder, name);
  if (data.length > limit) {
    const error = { name: 'TooLarge', message: 'it is larger than the ' + kibText(limit) + ' the program reads back' };
    storageProblem(key + ' could not be saved: ' + storageErrorText(error) + '.');
    throw error;
  }
  const base = key in page.storedBase ? page.storedBase[key] : page.baseline[path];
  const r = await Store.update(folder, name, (stored) =>
    mergeStored(folder, name, base, data, stored && stored.data instanceof Uint8Array ? stored.data : null));
  if (r.error) {
    storageProblem(key + ' could not be saved in this browser: ' + storageErrorText(r.error) + '.');
    throw r.error;
  }
  page.storedBase[key] = r.data;
  page.baseline[path] = r.data;
  return r.data;
}

// A file the program is replacing (page_bridge.h, zine_page_store_file):
// kept before the replacement takes the old file's place, the temporary
// file rewritten with the merged bytes; the result code tells the program.
async function storeReplacement(page, target, temporary) {
  const place = keptPlace(page, target);
  if (!place) return 0;
  const FS = page.module.FS;
  let data;
  try { data = FS.readFile(temporary); } catch (e) { return 3; }
  try {
    const kept = await keepProgramFile(page, place.folder, place.name, data);
    if (!sameBytes(kept, data)) FS.writeFile(temporary, kept);
    return 0;
  } catch (e) {
    return storageResult(e);
  }
}

// A file found changed in the program's folder otherwise (keepFiles).
function keepChangedFile(page, folder, name, data) {
  return keepProgramFile(page, folder, name, data).then((kept) => {
    if (!sameBytes(kept, data)) {
      try { page.module.FS.writeFile('/zine/' + folder + '/' + name, kept); } catch (e) { /* gone */ }
    }
  }, () => {});
}

function forgetProgramFile(page, folder, name) {
  const key = folder + '/' + name;
  Store.remove(folder, name).then((r) => {
    if (r.error) storageProblem(key + ' could not be removed from this browser: ' + storageErrorText(r.error) + '.');
    else page.storedBase[key] = null;
  });
}

// A program that ended with an error soon after it started may have been
// stopped by a saved file of its own: the menu names them and offers to
// delete each.
const EARLY_END_MS = 10000;
async function offerSavedFiles(page, code) {
  if (!code || performance.now() - page.startedAt > EARLY_END_MS) return;
  const files = (await Store.all()).filter((f) => page.folders.includes(f.folder));
  if (!files.length) return;
  const note = document.getElementById('note');
  note.textContent = page.program.name + ' ended at its start (status ' + code + ') and read ' +
    (files.length === 1 ? 'this saved file' : 'these saved files') + ': ';
  for (const f of files) {
    const del = document.createElement('button');
    del.className = 'delete-saved';
    del.textContent = 'Delete ' + f.folder + '/' + f.name;
    del.addEventListener('click', async () => {
      const r = await Store.remove(f.folder, f.name);
      del.replaceWith(r.error ? 'not deleted: ' + storageErrorText(r.error) : f.folder + '/' + f.name + ' deleted');
    });
    note.append(' ', del);
  }
  note.hidden = false;
}

// ------------------------------------------------------------ saved files
async function updateFilesPanel() {
  const list = document.getElementById('saved');
  if (!list) return;
  const files = (await Store.all()).filter((f) => f.folder !== 'printer');
  list.textContent = '';
  for (const f of files.sort((a, b) => String(a.key).localeCompare(String(b.key)))) {
    const li = document.createElement('li');
    li.dataset.file = f.folder + '/' + f.name;
    const size = f.data && f.data.length !== undefined ? f.data.length : 0;
    li.append(f.folder + '/' + f.name + ' (' + size + ' bytes) ');
    const del = document.createElement('button');
    del.className = 'delete-saved';
    del.textContent = 'Delete';
    del.setAttribute('aria-label', 'Delete ' + f.folder + '/' + f.name);
    del.addEventListener('click', async () => {
      const r = await Store.remove(f.folder, f.name);
      showNote(r.error ? f.folder + '/' + f.name + ' could not be deleted: ' + storageErrorText(r.error) + '.'
        : f.folder + '/' + f.name + ' deleted: the program has its shipped files again.');
    });
    li.append(del);
    list.appendChild(li);
  }
  document.getElementById('files').classList.toggle('empty', files.length === 0);
}

async function removeAllFiles() {
  const failed = await Store.removeAll();
  showNote(failed.length ? 'Not every file could be removed: ' + failed.join('; ') + '.'
    : 'All saved files removed: the programs have their shipped files again.');
}

// The saved files as one JSON file: folder, name and the bytes in base64.
async function downloadFiles() {
  const files = (await Store.all()).filter((f) => f.folder !== 'printer');
  const out = files.map((f) => {
    let bin = '';
    for (const b of f.data) bin += String.fromCharCode(b);
    return { folder: f.folder, name: f.name, data: btoa(bin) };
  });
  download('zinewerks-files.json', new Blob([JSON.stringify({ zinewerks: 1, files: out }, null, 1)],
    { type: 'application/json' }));
}

// A file of saved files as Download writes it: its entries, or null when
// it is not one.
function restoreBundle(text) {
  let bundle;
  try {
    bundle = JSON.parse(text);
  } catch (err) {
    return null;
  }
  if (!bundle || bundle.zinewerks !== 1 || !Array.isArray(bundle.files)) return null;
  return bundle.files;
}

// One entry of such a file: { folder, name, data } when a program's folder
// may keep it (a plain name, no more bytes than the program reads), else
// { problem } saying which entry and why not. `i` counts from 0.
function restoredEntry(r, i) {
  const what = r && typeof r === 'object' && typeof r.folder === 'string' && typeof r.name === 'string'
    ? JSON.stringify(r.folder + '/' + r.name) : 'entry ' + (i + 1);
  if (!r || typeof r !== 'object' || typeof r.data !== 'string') return { problem: what + ': not a saved file' };
  const problem = storableProblem(r.folder, r.name);
  if (problem) return { problem: what + ': ' + problem };
  const limit = sizeLimit(r.folder, r.name);
  const tooLarge = { problem: what + ': larger than the ' + kibText(limit) + ' the program reads' };
  if (r.data.length > Math.ceil(limit / 3) * 4 + 4) return tooLarge;
  let bin;
  try { bin = atob(r.data); } catch (err) { return { problem: what + ': its bytes are not base64' }; }
  if (bin.length > limit) return tooLarge;
  return { folder: r.folder, name: r.name, data: fromLatin1(bin), what };
}

// Takes a file of saved files back: each entry restoredEntry accepts is
// stored; every other one is refused with a note of why. Counts only what
// the storage confirmed.
async function restoreFiles(e) {
  const f = e.target.files[0];
  e.target.value = '';
  if (!f) return;
  if (f.size > RESTORE_FILE_LIMIT) {
    showNote('That file is larger than any set of saved files (' + kibText(RESTORE_FILE_LIMIT) + '); nothing was restored.');
    return;
  }
  const files = restoreBundle(await f.text());
  if (!files) {
    showNote('That is not a file of saved files.');
    return;
  }
  let n = 0;
  const refused = [];
  for (const [i, r] of files.entries()) {
    const entry = restoredEntry(r, i);
    if (entry.problem) { refused.push(entry.problem); continue; }
    try {
      const w = await Store.put(entry.folder, entry.name, entry.data);
      if (w.error) { refused.push(entry.what + ': ' + storageErrorText(w.error)); continue; }
      n++;
    } catch (err) {
      refused.push(entry.what + ': ' + (err && err.message));
    }
  }
  showNote(n + ' saved file' + (n === 1 ? '' : 's') + ' restored.' +
    (refused.length ? '\nNot restored: ' + refused.join('; ') + '.' : ''));
}

function wireStoragePanel() {
  document.getElementById('download-files').addEventListener('click', downloadFiles);
  document.getElementById('restore-files').addEventListener('click', () => document.getElementById('restore-pick').click());
  document.getElementById('restore-pick').addEventListener('change', restoreFiles);
  document.getElementById('remove-files').addEventListener('click', removeAllFiles);
  const note = document.getElementById('storage-note');
  note.querySelector('button').addEventListener('click', () => { note.hidden = true; });
}
