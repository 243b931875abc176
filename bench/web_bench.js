#!/usr/bin/env node
// The web game's figures, measured in Debian's Chromium on the built site
// (build/web/site), printed as a table and as JSON on the last line:
//   - the gzip size of the wasm, the data package and the JavaScript together;
//   - from navigation to the first drawn frame, the CPU throttled 4 x;
//   - the main thread's time per frame while a level plays (median, 95th
//     percentile) and the tasks over 50 ms meanwhile, same throttle;
//   - the memory: the wasm heap and the page's JavaScript heap.
// The page figures are the medians of several fresh browsers (TAPSTORY_WEB_BENCH_RUNS, 3): the
// machine is shared, and one run can be slowed by another's build. The tasks over 50 ms are the
// most any run had.
// Run by `./dev bench`, or on its own: node bench/web_bench.js [SITE]
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("../tests/web/node_modules/playwright-core");
const { serve } = require("../tools/web/serve.js");

const SITE = path.resolve(process.argv[2] || path.join(__dirname, "../build/web/site"));
const THROTTLE = 4;
const PLAY_SECONDS = 8;
const RUNS = Math.max(1, Number(process.env.TAPSTORY_WEB_BENCH_RUNS || 3));

function gzipSizes() {
  const sizes = {};
  for (const f of ["tapstory.wasm", "tapstory.data", "tapstory.js", "tapstory.worker.js"]) {
    const bytes = fs.readFileSync(path.join(SITE, f));
    sizes[f] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  return sizes;
}

const quantile = (values, q) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
};

async function measurePage(origin) {
  const browser = await chromium.launch({ executablePath: process.env.TAPSTORY_CHROMIUM || "/usr/bin/chromium",
    args: ["--enable-unsafe-swiftshader", "--enable-precise-memory-info"] });
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: THROTTLE });
  // Long tasks are observed from the first script on.
  await page.addInitScript(() => {
    window.tapstoryLongTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.tapstoryLongTasks.push({ start: e.startTime, duration: e.duration });
    }).observe({ type: "longtask", buffered: true });
  });
  await page.goto(`${origin}/?level=1`);
  await page.waitForFunction(() => performance.getEntriesByName("tapstory-first-frame").length > 0, null, { timeout: 300_000 });
  const firstFrame = await page.evaluate(() => performance.getEntriesByName("tapstory-first-frame")[0].startTime);
  // The loading screen, then level 1 under the HUD.
  for (const end = Date.now() + 300_000; ; await page.waitForTimeout(500)) {
    const s = await page.evaluate(() => window.tapstory("state"));
    if (s.level && s.level.id === 1 && !s.open.includes("LoadingPopup")) break;
    if (Date.now() > end) throw new Error("level 1 did not come up: " + JSON.stringify(s));
  }
  const playStart = await page.evaluate(() => { Module.frameTimes = []; return performance.now(); });
  await page.waitForTimeout(PLAY_SECONDS * 1000);
  const play = await page.evaluate((since) => ({
    frames: Module.frameTimes.slice(),
    longTasks: window.tapstoryLongTasks.filter((t) => t.start >= since),
    wasmHeap: Module._tapstory_memory_bytes(),
    jsHeap: performance.memory ? performance.memory.usedJSHeapSize : null,
  }), playStart);
  await browser.close();
  return { firstFrame, play };
}

(async () => {
  const sizes = gzipSizes();
  const server = await serve(SITE, 0);
  const runs = [];
  for (let i = 0; i < RUNS; i++) {
    const { firstFrame, play } = await measurePage(`http://127.0.0.1:${server.address().port}`);
    runs.push({
      firstFrameMs: Math.round(firstFrame),
      frameMsMedian: Number(quantile(play.frames, 0.5).toFixed(2)),
      frameMsP95: Number(quantile(play.frames, 0.95).toFixed(2)),
      framesMeasured: play.frames.length,
      longTasksWhilePlaying: play.longTasks.length,
      longestTaskMs: Math.round(Math.max(0, ...play.longTasks.map((t) => t.duration))),
      wasmHeapBytes: play.wasmHeap,
      jsHeapBytes: play.jsHeap,
    });
    console.log(`run ${i + 1} of ${RUNS}: ${JSON.stringify(runs[i])}`);
  }
  server.close();
  const gzipTotal = Object.values(sizes).reduce((n, s) => n + s.gzip, 0);
  const mb = (n) => (n / 1048576).toFixed(2) + " MB";
  const median = (key) => quantile(runs.map((r) => r[key]), 0.5);
  const most = (key) => Math.max(...runs.map((r) => r[key]));
  const figures = {
    gzipBytes: gzipTotal,
    runs: RUNS,
    firstFrameMs: median("firstFrameMs"),
    frameMsMedian: median("frameMsMedian"),
    frameMsP95: median("frameMsP95"),
    framesMeasured: median("framesMeasured"),
    longTasksWhilePlaying: most("longTasksWhilePlaying"),
    longestTaskMs: most("longestTaskMs"),
    wasmHeapBytes: most("wasmHeapBytes"),
    jsHeapBytes: most("jsHeapBytes"),
  };
  for (const [f, s] of Object.entries(sizes)) console.log(`${f.padEnd(20)} ${mb(s.raw).padStart(10)} raw ${mb(s.gzip).padStart(10)} gzip`);
  console.log(`gzip together        ${mb(gzipTotal)}   (goal <= 3 MB)`);
  console.log(`first drawn frame    ${figures.firstFrameMs} ms from navigation, CPU / ${THROTTLE}, median of ${RUNS}   (goal <= 1500 ms)`);
  console.log(`frame, main thread   median ${figures.frameMsMedian} ms, 95th percentile ${figures.frameMsP95} ms over ${figures.framesMeasured} frames of level 1, CPU / ${THROTTLE}   (goal median <= 4 ms)`);
  console.log(`tasks over 50 ms     ${figures.longTasksWhilePlaying} while playing (longest ${figures.longestTaskMs} ms), the most of ${RUNS} runs   (goal 0)`);
  console.log(`memory               wasm heap ${mb(figures.wasmHeapBytes)}, JavaScript heap ${figures.jsHeapBytes ? mb(figures.jsHeapBytes) : "n/a"}   (goal <= 128 MB)`);
  console.log(JSON.stringify(figures));
})().catch((e) => { console.error(e); process.exit(1); });
