// What the web tests share: the built site served on 127.0.0.1 with the
// isolation headers, Debian's Chromium through Playwright in a phone's touch
// viewport, and helpers to drive the game in the page (automation commands,
// touches through the DevTools protocol, the game's screen points as page
// points).
"use strict";
const path = require("path");
const fs = require("fs");
const { chromium } = require("playwright-core");
const { serve } = require("../../tools/web/serve.js");

const ROOT = path.resolve(__dirname, "../..");
const SITE = process.env.TAPSTORY_WEB_SITE || path.join(ROOT, "build/web/site");
const CHROMIUM = process.env.TAPSTORY_CHROMIUM || "/usr/bin/chromium";
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// Generous: a shared CI machine may be slow, and nothing here is a timing check.
const DEADLINE = 120_000;

// The site and a browser, for one test file. `close` ends both.
async function startSuite() {
  if (!fs.existsSync(path.join(SITE, "tapstory.wasm")))
    throw new Error(`no web build in ${SITE}: run ./dev web first`);
  const server = await serve(SITE, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  return {
    origin,
    browser,
    async newPhone(options = {}) {
      return browser.newContext({ ...PHONE, ...options });
    },
    async close() {
      await browser.close().catch(() => {});
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

function launch() {
  return chromium.launch({ executablePath: CHROMIUM, args: ["--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"] });
}

// Opens the game with the address's flags (`{ level: 1, script: "" }` is ?level=1&script)
// and waits until it runs. The page's console is kept on `page.lines`.
async function openGame(context, origin, flags = {}) {
  const page = await context.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  page.on("pageerror", (e) => page.lines.push("pageerror: " + e.message));
  const query = new URLSearchParams(flags).toString();
  await page.goto(`${origin}/${query ? "?" + query : ""}`);
  await waitRunning(page);
  return page;
}

async function waitRunning(page) {
  await page.waitForFunction(() => ["running", "failed"].includes(window.tapstoryState), null, { timeout: DEADLINE });
  const state = await page.evaluate(() => window.tapstoryState);
  if (state !== "running") throw new Error("the game did not start:\n" + page.lines.slice(-20).join("\n"));
}

// One automation command in the page; its answer, which must be ok.
async function command(page, line) {
  const answer = await page.evaluate((l) => window.tapstory(l), line);
  if (answer && answer.ok === false) throw new Error(`'${line}' failed: ${JSON.stringify(answer)}`);
  return answer;
}

// Waits (real time, the game running) until `test(state)` holds for the `state` answer.
async function waitForState(page, test, what, deadline = DEADLINE) {
  const end = Date.now() + deadline;
  let last;
  while (Date.now() < end) {
    last = await command(page, "state");
    if (test(last)) return last;
    await page.waitForTimeout(200);
  }
  throw new Error(`${what}: not reached; the last state was ${JSON.stringify(last)}`);
}

// A game screen point (pixels, origin bottom left) as a page point (CSS pixels, origin top left).
async function pagePoint(page, [x, y]) {
  return page.evaluate(([sx, sy]) => {
    const canvas = document.getElementById("canvas");
    const r = canvas.getBoundingClientRect();
    return { x: r.left + (sx * r.width) / canvas.width, y: r.top + ((canvas.height - sy) * r.height) / canvas.height };
  }, [x, y]);
}

// The screen point of an automation target (`get`).
async function screenOf(page, target) {
  const answer = await command(page, `get ${target}`);
  if (!answer.screen) throw new Error(`${target} has no screen point: ${JSON.stringify(answer)}`);
  return answer.screen;
}

// Touches through the DevTools protocol, as a phone's touch screen sends them.
async function touchSession(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
  return {
    async tap(point) {
      await send("touchStart", [point]);
      await page.waitForTimeout(80);
      await send("touchEnd", []);
    },
    // Two fingers from `from` apart to `to` apart (CSS pixels) around `center`, in `steps` moves.
    async pinch(center, from, to, steps = 15) {
      const at = (d) => [{ x: center.x - d / 2, y: center.y, id: 0 }, { x: center.x + d / 2, y: center.y, id: 1 }];
      await send("touchStart", [at(from)[0]]);
      await page.waitForTimeout(50);
      await send("touchStart", at(from));
      for (let i = 1; i <= steps; i++) {
        await page.waitForTimeout(30);
        await send("touchMove", at(from + ((to - from) * i) / steps));
      }
      await page.waitForTimeout(50);
      await send("touchEnd", []);
    },
  };
}

module.exports = { ROOT, SITE, DEADLINE, startSuite, launch, openGame, waitRunning, command, waitForState, pagePoint, screenOf, touchSession };
