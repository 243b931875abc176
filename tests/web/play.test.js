// The web game played in Chromium on a phone's touch screen: it starts, a
// touch wins level 1, two fingers win a pinch level, a reload brings the
// progress back, and once visited it starts offline.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { startSuite, openGame, waitRunning, command, waitForState, screenOf, pagePoint, touchSession } = require("./fixture");

const onLevel = (n) => (s) => s.level && s.level.id === n && s.open.includes("GamePlay") && !s.open.includes("LoadingPopup");
const won = (s) => s.level && s.level.IsWin;

let suite;
test.before(async () => { suite = await startSuite(); });
test.after(async () => { await suite.close(); });

test("the page draws the loading screen, then level 1", async () => {
  const context = await suite.newPhone();
  const page = await openGame(context, suite.origin);
  const first = await command(page, "state");
  assert.ok(first.open.includes("LoadingPopup"), `the loading screen comes first: ${JSON.stringify(first)}`);
  // The canvas shows it: not one flat colour.
  const shot = await page.screenshot();
  assert.ok(new Set(shot.subarray(shot.length - 4000)).size > 8, "the loading screen is drawn");
  await waitForState(page, onLevel(1), "level 1 under the HUD");
  await context.close();
});

test("a touch tap wins level 1, and a reload brings back the coins and the level reached", async () => {
  const context = await suite.newPhone();
  const page = await openGame(context, suite.origin);
  await waitForState(page, onLevel(1), "level 1 on screen");
  await page.waitForTimeout(700);  // the level's own start
  const touch = await touchSession(page);
  await touch.tap(await pagePoint(page, await screenOf(page, "Level_1/Clock")));
  const win = await waitForState(page, (s) => won(s) && s.open.includes("WinPopup"), "level 1 won by a touch");
  // The win's coins have been counted and stored once the popup shows them.
  await page.waitForTimeout(1500);
  const before = await command(page, "state");
  assert.ok(before.lastLevel >= 2, `the next level is reached: ${JSON.stringify(win)}`);
  await page.reload();
  await waitRunning(page);
  const after = await command(page, "state");
  assert.strictEqual(after.coins, before.coins, "coins after the reload");
  assert.strictEqual(after.lastLevel, before.lastLevel, "level reached after the reload");
  await context.close();
});

test("a two-finger pinch wins the ant-hole level", async () => {
  const context = await suite.newPhone();
  const page = await openGame(context, suite.origin, { level: 13 });
  await waitForState(page, onLevel(13), "level 13 on screen");
  await page.waitForTimeout(700);
  const touch = await touchSession(page);
  const hole = await pagePoint(page, await screenOf(page, "Level_13/AntHole"));
  await touch.pinch(hole, 40, 240);
  await waitForState(page, won, "level 13 won by a pinch");
  await context.close();
});

test("after the first visit the game starts offline, from its service worker", async () => {
  const context = await suite.newPhone();
  const page = await openGame(context, suite.origin);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)),
    "the service worker controls the page");
  await waitForState(page, onLevel(1), "level 1 on screen");
  await context.setOffline(true);
  await page.reload();
  await waitRunning(page);
  assert.ok(await page.evaluate(() => crossOriginIsolated), "still cross-origin isolated offline");
  // Past its loading screen, on its offline path (the notice says there is no connection).
  await waitForState(page, (s) => !s.open.includes("LoadingPopup") && s.open.includes("noInternetPopup"),
    "the game past its loading screen, offline");
  await context.close();
});
