// The web game's network in Chromium: going offline brings up the
// no-connection notice and coming back takes it away; a house ad's video
// downloads from a server on 127.0.0.1 (another origin, which allows
// cross-origin loading, as a CDN must for this page) and plays in the main
// menu through the browser's video element.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const http = require("http");
const path = require("path");
const { ROOT, DEADLINE, startSuite, openGame, command, waitForState, screenOf, pagePoint, touchSession } = require("./fixture");

const clip = fs.readFileSync(path.join(ROOT, "tests/fixtures/Video/clip.mp4"));

let suite, videos, videoOrigin;
let videoRequests = 0;

test.before(async () => {
  suite = await startSuite();
  videos = http.createServer((req, res) => {
    if (req.url !== "/promo/1.mp4") return res.writeHead(404).end();
    videoRequests++;
    res.writeHead(200, { "Content-Type": "video/mp4", "Content-Length": clip.length, "Access-Control-Allow-Origin": "*" });
    res.end(clip);
  });
  await new Promise((resolve) => videos.listen(0, "127.0.0.1", resolve));
  videoOrigin = `http://127.0.0.1:${videos.address().port}`;
});
test.after(async () => {
  await suite.close();
  await new Promise((resolve) => videos.close(resolve));
});

// Waits (real time, the game running) until `done` holds; nothing here is a timing check.
async function until(page, done, what, deadline = DEADLINE) {
  const end = Date.now() + deadline;
  while (Date.now() < end) {
    if (await done()) return;
    await page.waitForTimeout(200);
  }
  assert.fail(`${what}: not reached`);
}

const logTexts = async (page, level) =>
  (await command(page, "log")).lines.filter((l) => !level || l.level === level).map((l) => l.text);

test("going offline brings up the no-connection notice, and coming back takes it away", async () => {
  const context = await suite.newPhone();
  const page = await openGame(context, suite.origin);
  const notice = async () => (await command(page, "get @nointernet")).active;
  assert.strictEqual(await notice(), false);

  await context.setOffline(true);
  await until(page, notice, "the notice opened offline");
  await context.setOffline(false);
  await until(page, async () => !(await notice()), "the notice closed back online");

  // The automation's override still wins over what the browser says.
  await command(page, "network off");
  await until(page, notice, "the notice opened under `network off`");
  await command(page, "network on");
  await until(page, async () => !(await notice()), "the notice closed under `network on`");

  const lines = await logTexts(page);
  assert.ok(lines.includes("The browser reports no network"), lines.join("\n"));
  assert.ok(lines.includes("The browser reports the network back"), lines.join("\n"));
  assert.deepStrictEqual(page.lines.filter((l) => l.startsWith("pageerror")), []);
  await context.close();
});

// The share of strongly coloured pixels in a 200 x 100 game-pixel box around a
// game screen point of the page's screenshot: the clip's test pattern is
// saturated colour, which the menu has little of there.
async function colourfulAround(page, at) {
  const png = (await page.screenshot()).toString("base64");
  return page.evaluate(async ([png, at]) => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const canvas = document.getElementById("canvas");
    const r = canvas.getBoundingClientRect();
    const scale = image.width / window.innerWidth;  // page pixels to the picture's
    const copy = document.createElement("canvas");
    copy.width = image.width;
    copy.height = image.height;
    const c = copy.getContext("2d");
    c.drawImage(image, 0, 0);
    const px = (r.left + (at[0] * r.width) / canvas.width) * scale;
    const py = (r.top + ((canvas.height - at[1]) * r.height) / canvas.height) * scale;
    const w = ((200 * r.width) / canvas.width) * scale, h = ((100 * r.height) / canvas.height) * scale;
    const data = c.getImageData(Math.round(px - w / 2), Math.round(py - h / 2), Math.round(w), Math.round(h)).data;
    let colourful = 0;
    for (let i = 0; i < data.length; i += 4) {
      const hi = Math.max(data[i], data[i + 1], data[i + 2]), lo = Math.min(data[i], data[i + 1], data[i + 2]);
      if (hi - lo > 120) colourful++;
    }
    return colourful / (data.length / 4);
  }, [png, at]);
}

test("a house ad's video downloads from a local server and plays in the main menu", async () => {
  const context = await suite.newPhone();
  const page = await openGame(context, suite.origin);
  // Before the first fetch of remote values, which comes half a second after the start.
  await command(page, `remote ad_inhouse 1-${videoOrigin}/promo/1.mp4-https://store.example/details?id=com.example.one-Bun's Garden`);
  await until(page, async () => "CROSS_ADS_INFO0" in (await command(page, "prefs")).values, "the video was stored");
  assert.strictEqual(videoRequests, 1);
  assert.ok((await logTexts(page)).includes("Completed Download!"));

  // The main menu (reached from the HUD through the level list) shows the stored game, its video
  // played by the page's video element.
  await waitForState(page, (s) => s.open.includes("GamePlay") && !s.open.includes("LoadingPopup"), "level 1 on screen");
  await page.waitForTimeout(700);
  const touch = await touchSession(page);
  await touch.tap(await pagePoint(page, await screenOf(page, "@hud.selectlevel")));
  await waitForState(page, (s) => s.open.includes("SelectLevel"), "the level list");
  await page.waitForTimeout(700);
  await touch.tap(await pagePoint(page, await screenOf(page, "@list.back")));
  const playing = async () =>
    (await command(page, "get @crossads.view")).active &&
    (await page.evaluate(() => [...document.querySelectorAll("video")].some((v) => !v.paused && v.currentTime > 0.5)));
  await until(page, playing, "the house ad played");
  await page.waitForTimeout(500);
  const view = await command(page, "get @crossads.view");
  const share = await colourfulAround(page, view.screen);
  fs.mkdirSync(path.join(ROOT, "build/web-tests"), { recursive: true });
  await page.screenshot({ path: path.join(ROOT, "build/web-tests/house-ad.png") });
  assert.ok(share > 0.3, `only ${(share * 100).toFixed(0)}% strongly coloured where the house ad shows`);
  assert.strictEqual(videoRequests, 1, "the stored video was fetched again");
  assert.deepStrictEqual(await logTexts(page, "error"), []);
  assert.deepStrictEqual(page.lines.filter((l) => l.startsWith("pageerror")), []);
  await context.close();
});
