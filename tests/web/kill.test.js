// The browser killed (SIGKILL, no goodbye) at random instants just after a
// win, twenty times over one profile: each round wins the next level (its
// replay, the game running in real time), and each time the game comes back with
// everything it had stored until at least one frame before the kill.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");
const { chromium } = require("playwright-core");
const { ROOT, startSuite, waitRunning, command, waitForState, DEADLINE } = require("./fixture");

const ROUNDS = Number(process.env.TAPSTORY_WEB_KILLS || 20);
const CHROMIUM = process.env.TAPSTORY_CHROMIUM || "/usr/bin/chromium";
// The levels played in turn: the first seventeen, whose replays win at the page's scale 1 in
// real time (level 18's flick is reckoned in screen pixels and falls short at scale 1).
const LEVELS = 17;

// A Chromium of our own on a profile folder, so that the test holds its process and can kill it.
async function startChromium(profile) {
  const child = spawn(CHROMIUM, ["--headless=new", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
    "--no-first-run", "--no-default-browser-check", "--no-sandbox", "--enable-unsafe-swiftshader", "about:blank"],
  // In a process group of its own, so that what the browser leaves behind can be ended with it.
  { stdio: ["ignore", "ignore", "pipe"], detached: true });
  const endpoint = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("Chromium did not start: " + text)), DEADLINE);
    child.stderr.on("data", (d) => {
      text += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on("exit", () => reject(new Error("Chromium exited: " + text)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  return { child, browser };
}

function killed(child) {
  return new Promise((resolve) => {
    child.on("exit", () => {
      // The browser is gone; its helpers (renderer, GPU, crash handler) would keep writing into
      // the profile a little longer as they notice, so they go too.
      try { process.kill(-child.pid, "SIGKILL"); } catch {}
      resolve();
    });
    child.kill("SIGKILL");
  });
}

// The level's winning replay with its waits in real time (the page runs the game on its own clock).
async function playInRealTime(page, n) {
  const lines = fs.readFileSync(path.join(ROOT, `assets/Levels/Level_${n}.play`), "utf8").split("\n");
  for (const line of lines) {
    const wait = /^wait\s+([\d.]+)/.exec(line);
    if (wait) await page.waitForTimeout(Number(wait[1]) * 1000);
    else await command(page, line);
  }
}

let suite;
test.before(async () => { suite = await startSuite(); });
test.after(async () => { await suite.close(); });

test("a browser killed just after a win keeps all but the last frame", async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tapstory-kill-"));
  let expected = null;  // what must have survived the previous kill
  try {
    for (let round = 1; round <= ROUNDS; round++) {
      const level = ((round - 1) % LEVELS) + 1;
      const { child, browser } = await startChromium(profile);
      const page = await browser.contexts()[0].newPage();
      await page.setViewportSize({ width: 390, height: 844 });
      await page.goto(`${suite.origin}/?level=${level}`);
      await waitRunning(page);
      const back = await command(page, "state");
      if (expected) {
        assert.ok(back.coins >= expected.coins && back.lastLevel >= expected.lastLevel,
          `round ${round}: after the kill the game has ${JSON.stringify(back)}; ` +
          `stored at least a frame before it: ${JSON.stringify(expected)}`);
      }
      await waitForState(page, (s) => s.level && s.level.id === level && !s.open.includes("LoadingPopup"), `level ${level}`);
      const before = await command(page, "state");
      await playInRealTime(page, level);
      // The game runs on in real time; states are read until a random instant after the win shows.
      const history = [];
      let wonAt = 0;
      const linger = Math.random() * 1500;
      for (;;) {
        const s = await command(page, "state");
        history.push(s);
        if (!wonAt && s.level && s.level.IsWin) wonAt = Date.now();
        if (wonAt && Date.now() - wonAt >= linger) break;
        if (history.length > 2000) throw new Error(`round ${round}: no win: ${JSON.stringify(s)}`);
      }
      await killed(child);
      // What a frame before the last one seen had stored.
      const lastFrame = history[history.length - 1].frame;
      const safe = history.filter((s) => s.frame < lastFrame);
      expected = safe.length ? safe[safe.length - 1] : before;
    }
  } finally {
    // The killed browser's own children may still be writing into the profile as they exit.
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 250 });
  }
});
