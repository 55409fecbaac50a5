// Fuzz target for what the page's storage reads from outside: a file of
// saved files given to Restore (site/storage.js restoreBundle and
// restoredEntry), and the stored top ten and profile files another tab
// wrote, which a save merges with (mergeStored). Random and mutated inputs,
// from a seed:
//
//   node tests/web/fuzz_storage.js [ROUNDS [SEED]]
//
// Fails (status 1, with the seed and round) when a reader throws, when
// Restore would accept an entry a program's folder may not keep, or when a
// merge of well-formed files loses what this tab changed.
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const rounds = Number(process.argv[2] || 3000);
const seed = Number(process.argv[3] || 1);

const page = {
  PROGRAM_NAMES: ['pyrocat', 'whirlhlp', 'lenshelp', 'lens', 'whirl'],
  sameBytes: (a, b) => !!a && !!b && a.length === b.length && a.every((x, i) => x === b[i]),
  atob, btoa, Uint8Array, Map, Set, JSON, Math, Array, Error, String, Number, RegExp,
};
vm.createContext(page);
vm.runInContext(fs.readFileSync(path.join(__dirname, '..', '..', 'site', 'storage.js'), 'utf8'), page);

// xorshift32: the same rounds for the same seed.
let state = seed >>> 0 || 1;
function rand(n) {
  state ^= state << 13; state >>>= 0;
  state ^= state >>> 17;
  state ^= state << 5; state >>>= 0;
  return state % n;
}
const pick = (list) => list[rand(list.length)];
function text(alphabet, max) {
  let s = '';
  for (let n = rand(max + 1); n > 0; n--) s += alphabet[rand(alphabet.length)];
  return s;
}
const bytes = (s) => Uint8Array.from(s, (c) => c.charCodeAt(0) & 0xff);
const latin1 = (b) => Array.from(b, (x) => String.fromCharCode(x)).join('');
// Changes a few characters, cuts the text short or doubles a piece of it.
function mutate(s) {
  for (let k = rand(4); k > 0 && s.length; k--) {
    const i = rand(s.length);
    switch (rand(4)) {
      case 0: s = s.slice(0, i) + String.fromCharCode(rand(256)) + s.slice(i + 1); break;
      case 1: s = s.slice(0, i); break;
      case 2: s = s.slice(0, i) + s.slice(i, i + rand(40)) + s.slice(i); break;
      default: s = s.slice(0, i) + pick(['\r\n', '\n', '[', ']', '=', '"', ',', '{', '}', '\\']) + s.slice(i);
    }
  }
  return s;
}

let round = 0;
function fail(what, detail) {
  console.error(`fuzz_storage: round ${round} of seed ${seed}: ${what}`);
  if (detail !== undefined) console.error(JSON.stringify(detail).slice(0, 2000));
  process.exit(1);
}

// ---------------------------------------------------------------- Restore
const FOLDERS = ['pyrocat', 'whirlhlp', 'lenshelp', 'lens', 'windows', 'printer', '', '..', 'x'];
const NAME_CHARS = 'AZaz09._-/\\ :\u00e9\u0000';
function entry() {
  const r = {};
  if (rand(10)) r.folder = rand(8) ? pick(FOLDERS) : rand(100);
  if (rand(10)) {
    r.name = pick([() => text(NAME_CHARS, 8), () => 'PYROCAT.HGH', () => 'control.ini', () => pick(page.PROGRAM_NAMES),
      () => text('A', 70), () => '.hidden', () => '../' + text(NAME_CHARS, 5)])();
  }
  if (rand(10)) {
    const raw = text('\u0000\u00ff az\r\n', rand(20) ? 200 : 70000);
    r.data = rand(6) ? btoa(raw) : mutate(btoa(raw));
  } else if (rand(2)) {
    r.data = rand(1000);
  }
  return rand(20) ? r : pick([null, 7, 'x', [], [r]]);
}
function restoreRound() {
  const files = [];
  for (let n = rand(6); n > 0; n--) files.push(entry());
  let json = JSON.stringify(rand(10) ? { zinewerks: rand(8) ? 1 : 2, files } : pick([files, null, 1, 'x']));
  if (!rand(3)) json = mutate(json);
  let list;
  try { list = page.restoreBundle(json); } catch (e) { fail('restoreBundle threw ' + e, json); }
  if (list === null) return;
  if (!Array.isArray(list)) fail('restoreBundle gave no list', json);
  list.forEach((r, i) => {
    let got;
    try { got = page.restoredEntry(r, i); } catch (e) { fail('restoredEntry threw ' + e, r); }
    if (got.problem !== undefined) {
      if (typeof got.problem !== 'string' || !got.problem) fail('a refusal without its reason', r);
      return;
    }
    if (page.storableProblem(got.folder, got.name) !== '') fail('accepted an entry its folder may not keep', r);
    if (!/^[A-Za-z0-9_-][A-Za-z0-9._-]{0,63}$/.test(got.name)) fail('accepted a name that is not plain', r);
    if (!(got.data instanceof Uint8Array) || got.data.length > page.sizeLimit(got.folder, got.name)) {
      fail('accepted more bytes than the program reads', r);
    }
    if (latin1(got.data) !== atob(r.data)) fail('the restored bytes are not the entry\'s', r);
  });
}

// ---------------------------------------------------------------- merges
// A top ten as the game writes it: ten scores, highest first, and names.
function topTen() {
  const scores = [];
  for (let i = 0; i < 10; i++) scores.push(rand(4) ? rand(100000) : 0);
  scores.sort((a, b) => b - a);
  return scores.map((s) => s + '\r\n' + (s ? text('ABCxyz ', 12) : '------') + '\r\n').join('');
}
function tableOf(b) {
  const lines = latin1(b).split(/\r\n|\r|\n/);
  const out = [];
  for (let i = 0; i + 1 < lines.length && out.length < 10; i += 2) {
    if (!/^\s*-?\d+\s*$/.test(lines[i])) return null;
    out.push({ score: parseInt(lines[i], 10), name: lines[i + 1] });
  }
  return out;
}
// The table with one new score put in as the game does.
function withScore(table, score, name) {
  const t = tableOf(bytes(table));
  let k = 0;
  while (k < 10 && t[k].score > score) k++;
  if (k < 10) { t.splice(k, 0, { score, name }); t.length = 10; }
  return t.map((e) => e.score + '\r\n' + e.name + '\r\n').join('');
}
function topTenRound() {
  const base = topTen();
  const score = rand(100000), name = 'P' + text('abc', 6);
  const ours = withScore(base, score, name);
  let theirs = rand(2) ? withScore(base, rand(100000), 'Q' + text('abc', 6)) : topTen();
  const wellFormed = rand(4) !== 0;
  if (!wellFormed) theirs = mutate(theirs);
  let got;
  try { got = page.mergeStored('pyrocat', 'PYROCAT.HGH', bytes(base), bytes(ours), bytes(theirs)); } catch (e) {
    fail('merging the top ten threw ' + e, { base, ours, theirs });
  }
  if (!(got instanceof Uint8Array)) fail('a merged top ten that is not bytes', { base, ours, theirs });
  if (!wellFormed) return;
  const t = tableOf(got);
  if (!t || t.length !== 10) fail('the merged top ten is not ten entries', { base, ours, theirs });
  for (let i = 1; i < 10; i++) if (t[i].score > t[i - 1].score) fail('the merged top ten is out of order', { base, ours, theirs });
  const lowest = tableOf(bytes(theirs))[9].score;
  if (ours !== base && score > lowest && !t.some((e) => e.score === score && e.name === name)) {
    fail('the merged top ten lost this tab\'s score', { base, ours, theirs });
  }
}

const SECTIONS = ['ScreenSaver.Whirligram', 'boot', 'Windows', 'x'];
const KEYS = ['Speed', 'ModuleIndex', 'PauseTime', 'PWProtected', 'Password', 'a'];
function profile() {
  const lines = [];
  for (const section of SECTIONS) {
    if (!rand(3)) continue;
    lines.push('[' + section + ']');
    for (const key of KEYS) if (!rand(3)) lines.push(key + '=' + text('0123abc', 4));
    if (!rand(4)) lines.push('; ' + text('abc=', 6));
  }
  return lines.map((l) => l + '\r\n').join('');
}
// Each key's value by section, as the programs read them (first one wins).
function keysOf(b) {
  const keys = new Map();
  let section = '';
  for (const line of latin1(b).split(/\r\n|\r|\n/)) {
    const head = /^\s*\[([^\]]*)\]/.exec(line);
    if (head) { section = head[1].trim().toLowerCase(); continue; }
    const eq = line.indexOf('=');
    if (eq < 0 || /^\s*;/.test(line)) continue;
    const key = section + '\n' + line.slice(0, eq).trim().toLowerCase();
    if (!keys.has(key)) keys.set(key, line.slice(eq + 1).trim());
  }
  return keys;
}
function setKey(file, section, key, value) {
  const lines = file.split('\r\n').filter((l, i, all) => i < all.length - 1 || l);
  let inside = false, at = -1, head = -1;
  lines.forEach((l, i) => {
    const h = /^\[(.*)\]$/.exec(l);
    if (h) { inside = h[1] === section; if (inside) head = i; return; }
    if (inside && at < 0 && l.split('=')[0] === key) at = i;
  });
  if (at >= 0) lines[at] = key + '=' + value;
  else if (head >= 0) lines.splice(head + 1, 0, key + '=' + value);
  else lines.push('[' + section + ']', key + '=' + value);
  return lines.map((l) => l + '\r\n').join('');
}
function profileRound() {
  const base = profile();
  const section = pick(SECTIONS), key = pick(KEYS), value = 'v' + text('0123', 3);
  const ours = setKey(base, section, key, value);
  const wellFormed = rand(4) !== 0;
  let theirs = rand(2) ? setKey(base, pick(SECTIONS), pick(KEYS), 'w' + text('0123', 3)) : profile();
  if (!wellFormed) theirs = mutate(theirs);
  let got;
  try { got = page.mergeStored('windows', 'control.ini', bytes(base), bytes(ours), bytes(theirs)); } catch (e) {
    fail('merging a profile threw ' + e, { base, ours, theirs });
  }
  if (!(got instanceof Uint8Array)) fail('a merged profile that is not bytes', { base, ours, theirs });
  if (!wellFormed) return;
  const kept = keysOf(got).get(section.toLowerCase() + '\n' + key.toLowerCase());
  if (kept !== value) fail('the merged profile lost this tab\'s ' + section + '/' + key, { base, ours, theirs, got: latin1(got) });
  // What the other tab set and this one did not touch stays.
  const mine = keysOf(bytes(ours)), was = keysOf(bytes(base)), now = keysOf(got);
  for (const [k, v] of keysOf(bytes(theirs))) {
    if (mine.get(k) === was.get(k) && now.get(k) !== v) fail('the merged profile lost the other tab\'s ' + k, { base, ours, theirs });
  }
}

for (round = 1; round <= rounds; round++) {
  restoreRound();
  topTenRound();
  profileRound();
}
console.log(`fuzz_storage: ${rounds} rounds of seed ${seed}, no fault`);
