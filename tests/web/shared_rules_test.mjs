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
