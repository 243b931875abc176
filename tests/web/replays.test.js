// Every level's winning replay (assets/Levels/Level_N.play) wins it in the
// browser, played through the page's automation function, the same commands
// as --script. The page drives the game only through the commands (?script),
// so a replay plays frame for frame as it does natively.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const { ROOT, startSuite, openGame, command } = require("./fixture");

const LEVELS = path.join(ROOT, "assets/Levels");
const levels = fs.readdirSync(LEVELS)
  .map((f) => /^Level_(\d+)\.play$/.exec(f))
  .filter(Boolean)
  .map((m) => Number(m[1]))
  .filter((n) => !process.env.TAPSTORY_WEB_LEVELS || process.env.TAPSTORY_WEB_LEVELS.split(",").map(Number).includes(n))
  .sort((a, b) => a - b);
// Levels played at once, each in its own page and storage. TAPSTORY_WEB_LEVELS=18,33 plays some.
const PARALLEL = Number(process.env.TAPSTORY_WEB_PARALLEL || 3);

let suite;
test.before(async () => { suite = await startSuite(); });
test.after(async () => { await suite.close(); });

// The flick levels play again at scale 1: a flick is measured in the layout's pixels, not the
// screen's, so it must win whatever the pixel density.
const FLICKS_AT_SCALE_1 = [18, 33].filter((n) => levels.includes(n));

async function replay(n, scale) {
  const context = await suite.newPhone({ deviceScaleFactor: scale });
  try {
    const page = await openGame(context, suite.origin, { script: "", level: n, seed: 7 });
    const lines = fs.readFileSync(path.join(LEVELS, `Level_${n}.play`), "utf8").split("\n");
    for (const line of lines) await command(page, line);
    const state = await command(page, "state");
    assert.strictEqual(state.level && state.level.id, n, `level ${n} is the one on screen: ${JSON.stringify(state)}`);
    assert.ok(state.level.IsWin && !state.level.IsLose, `level ${n} is won: ${JSON.stringify(state)}`);
    assert.ok(state.open.includes("WinPopup"), `level ${n}'s win popup is up: ${JSON.stringify(state)}`);
    assert.strictEqual(state.currentLevel, Math.min(n + 1, 50), `level ${n}'s win is recorded`);
    const errors = (await command(page, "log")).lines.filter((l) => l.level === "error");
    assert.deepStrictEqual(errors, [], `level ${n} logged no error`);
  } finally {
    await context.close();
  }
}

test("every level's winning replay wins it in the browser", async (t) => {
  assert.ok(levels.length >= (process.env.TAPSTORY_WEB_LEVELS ? 1 : 50), `the replays are found (${levels.length})`);
  const scale = Number(process.env.TAPSTORY_WEB_SCALE || 3);
  const queue = [...levels.map((n) => ({ n, scale })), ...FLICKS_AT_SCALE_1.map((n) => ({ n, scale: 1 }))];
  const failures = [];
  await Promise.all(Array.from({ length: PARALLEL }, async () => {
    for (let job; (job = queue.shift()) !== undefined;) {
      await replay(job.n, job.scale).catch((e) => failures.push(`level ${job.n} at scale ${job.scale}: ${e.message}`));
    }
  }));
  assert.deepStrictEqual(failures, []);
});
