// The page keeps its own copy of the rules the players share, in JavaScript;
// they must be the C++ players' rules (players/), which drive window and
// drive.exe compile in.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

const root = new URL('../../', import.meta.url);
const read = (path) => readFileSync(new URL(path, root), 'utf8');

test("the page's stick dead zone is the players' one", () => {
  const players = read('players/stick.h').match(/inline constexpr int StickDeadZone = (\d+);/);
  const page = read('web/drive.js').match(/^const PadDeadZone = (\d+) \/ 32767;$/m);
  assert.ok(players, 'players/stick.h defines StickDeadZone');
  assert.ok(page, 'web/drive.js defines PadDeadZone as a share of an axis (32,767)');
  assert.equal(Number(page[1]), Number(players[1]));
});

// The rows of the players' key table (players/keys.h) that the page takes.
function playersPageKeys() {
  const table = read('players/keys.h').match(/inline constexpr Key Keys\[\] = \{([\s\S]*?)\n\};/);
  assert.ok(table, 'players/keys.h defines the table Keys');
  const rows = [...table[1].matchAll(/\{"([^"]+)", Action::(\w+), ([^}]+)\}/g)];
  assert.ok(rows.length > 0, 'the table has rows');
  return rows.filter(([, , , players]) => /\b(EveryPlayer|Page)\b/.test(players)).map(([, name, action]) => `${name} ${action}`);
}

test("the page's keys are the players' table's keys for the page", () => {
  const page = read('web/drive.js').match(/^const Keys = \[([\s\S]*?)\];$/m);
  assert.ok(page, 'web/drive.js defines its table Keys');
  const pageKeys = [...page[1].matchAll(/\['([^']+)', '(\w+)'\]/g)].map(([, name, action]) => `${name} ${action}`);
  assert.deepEqual(pageKeys.sort(), playersPageKeys().sort());
});

test("the page names recordings as the players do", () => {
  const header = read('players/recording_name.h');
  const prefix = header.match(/RecordingPrefix\[\] = "([^"]+)";/);
  const suffix = header.match(/RecordingSuffix\[\] = "([^"]+)";/);
  assert.ok(prefix && suffix, 'players/recording_name.h defines RecordingPrefix and RecordingSuffix');
  const page = read('web/drive.js').match(/`([^`$]*)\$\{recordingFrom\}([^`]*)`/);
  assert.ok(page, 'web/drive.js names a recording by its first frame, recordingFrom');
  assert.deepEqual([page[1], page[2]], [prefix[1], suffix[1]]);
});
