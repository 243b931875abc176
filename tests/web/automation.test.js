// The page's automation function, window.tapstory(line): a command that
// steps many frames steps them across animation frames, so the page keeps
// drawing and answering meanwhile; lines answer in order, with the answers
// --script writes.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { startSuite, openGame } = require("./fixture");

let suite;
test.before(async () => { suite = await startSuite(); });
test.after(async () => { await suite.close(); });

test("a long wait leaves the page running, and lines answer in order as under --script", async () => {
  const context = await suite.newPhone();
  try {
    const page = await openGame(context, suite.origin, { script: "", level: 1, seed: 7 });
    const seen = await page.evaluate(async () => {
      let animationFrames = 0, counting = true;
      const count = () => { if (counting) { animationFrames++; requestAnimationFrame(count); } };
      requestAnimationFrame(count);
      // Given all at once: each waits for the one before.
      const lines = ["wait 3", "", "# a comment", "wait soon", "frames 2", "state"];
      const answers = lines.map((line) => window.tapstory(line));
      const wait = await answers[0];
      const duringWait = animationFrames;
      const rest = await Promise.all(answers.slice(1));
      counting = false;
      return { wait, duringWait, rest };
    });
    assert.deepStrictEqual(seen.wait, { cmd: "wait", ok: true });
    assert.ok(seen.duringWait > 2, `the page drew animation frames while the wait ran (${seen.duringWait})`);
    const [blank, comment, bad, frames, state] = seen.rest;
    assert.strictEqual(blank, null);
    assert.strictEqual(comment, null);
    assert.deepStrictEqual(bad, { cmd: "wait", ok: false, error: "wait takes a number of seconds" });
    assert.deepStrictEqual(frames, { cmd: "frames", ok: true });
    assert.strictEqual(state.cmd, "state");
    assert.strictEqual(state.level && state.level.id, 1, `level 1 is still on screen: ${JSON.stringify(state)}`);
  } finally {
    await context.close();
  }
});
