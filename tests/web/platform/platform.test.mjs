// The engine's web platform pieces in Debian's Chromium, through the harness
// page (harness.cpp): HTTP through fetch against a server on 127.0.0.1 that
// this test runs, reachability from the browser's online state, opening a
// tab, and a downloaded video played by the browser's video element to its
// end. The page is served with the two cross-origin-isolation headers, as the
// game is, so threads and shared memory are on.
//
//   node --test tests/web/platform/platform.test.mjs
// builds the harness into build/web-platform first (HARNESS_DIR moves it).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
// The web suite's browser (Debian's Chromium, with the suite's flags).
const { launch } = createRequire(import.meta.url)("../fixture.js");
const root = path.resolve(here, "../../..");
const harnessDir = process.env.HARNESS_DIR || path.join(root, "build/web-platform");
const clip = fs.readFileSync(path.join(root, "tests/fixtures/Video/clip.mp4"));

const isolation = { "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" };
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
const page404 = "<html><body>missing</body></html>";

// The page's origin: the harness and the answers the transfers meet.
function serveGame(req, res) {
    const url = new URL(req.url, "http://127.0.0.1");
    const send = (status, body, headers = {}) => {
        res.writeHead(status, { ...isolation, "Content-Length": Buffer.byteLength(body), ...headers });
        res.end(body);
    };
    switch (url.pathname) {
        case "/":
            return send(200, "<!doctype html><body><script src='harness.js'></script></body>", { "Content-Type": "text/html" });
        case "/ok": return send(200, "the whole body", { "Content-Type": "text/plain" });
        case "/hop": return send(302, "", { Location: "/ok" });
        case "/moved": return send(302, "", { Location: "file:///etc/hostname" });
        case "/big": return send(200, "b".repeat(50000));
        case "/missing": return send(404, page404);
        case "/clip.mp4": return send(200, clip, { "Content-Type": "video/mp4" });
        case "/notvideo.mp4": return send(200, "this is no video at all", { "Content-Type": "video/mp4" });
        case "/streamed": {
            // No Content-Length: only counting the body as it arrives can stop it.
            res.writeHead(200, { ...isolation, "Content-Type": "application/octet-stream" });
            let sent = 0;
            const more = () => {
                if (sent >= 50000 || res.destroyed) return res.end();
                res.write("s".repeat(5000));
                sent += 5000;
                setTimeout(more, 5);
            };
            return more();
        }
        case "/cut": {
            // Promises 100000 bytes, sends 4000, then drops the connection.
            res.writeHead(200, { ...isolation, "Content-Length": 100000 });
            res.write("x".repeat(4000));
            return setTimeout(() => res.destroy(), 50);
        }
        case "/slow": {
            const timer = setTimeout(() => send(200, "late"), 3000);
            return res.on("close", () => clearTimeout(timer));
        }
    }
    const file = path.join(harnessDir, path.basename(url.pathname));
    if (fs.existsSync(file)) {
        const body = fs.readFileSync(file);
        return send(200, body, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    }
    send(404, page404);
}

// Another origin (another port): one answer allows cross-origin loading, one does not.
function serveOther(req, res) {
    const open = req.url.startsWith("/open");
    res.writeHead(200, open ? { "Access-Control-Allow-Origin": "*", "Content-Length": 5 } : { "Content-Length": 5 });
    res.end("other");
}

function listen(handler) {
    return new Promise((resolve) => {
        const server = http.createServer(handler);
        server.listen(0, "127.0.0.1", () => resolve(server));
    });
}

let game, other, browser, context, page, base, otherBase;

// Calls a harness function; those answering text give parsed JSON.
async function call(name, returns, types = [], args = []) {
    const out = await page.evaluate(([n, r, t, a]) => Module.ccall(n, r, t, a), [name, returns, types, args]);
    return returns === "string" ? JSON.parse(out) : out;
}
async function get(url, destination = "", timeout = 10, maxBytes = 1 << 20) {
    const index = await call("harness_get", "number", ["string", "string", "number", "number"], [url, destination, timeout, maxBytes]);
    // The page's own frame loop delivers the completion; wait for it with a generous deadline.
    await page.waitForFunction((i) => Module.ccall("harness_result", "string", ["number"], [i]) !== "null", index, { timeout: 20000 });
    return call("harness_result", "string", ["number"], [index]);
}
const files = (folder) => call("harness_files", "string", ["string"], [folder]);
const read = (file) => call("harness_read", "string", ["string"], [file]);
const write = (file, text) => call("harness_write", null, ["string", "string"], [file, text]);
const log = () => call("harness_log", "string");

before(async () => {
    // A build is a few seconds: every run builds, so the page always holds the sources as they are.
    execFileSync(path.join(here, "build.sh"), [harnessDir], { stdio: "inherit" });
    game = await listen(serveGame);
    other = await listen(serveOther);
    base = `http://127.0.0.1:${game.address().port}`;
    otherBase = `http://127.0.0.1:${other.address().port}`;
    browser = await launch();
    context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    page = await context.newPage();
    await page.goto(base + "/");
    await page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun, null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => crossOriginIsolated), true, "the page is not cross-origin isolated");
});

after(async () => {
    await browser?.close();
    game?.close();
    other?.close();
});

describe("HTTP through fetch", () => {
    test("a download lands under its name and an in-memory request keeps the body", async () => {
        const saved = await get(base + "/ok", "/data/cache1.mp4");
        assert.deepEqual([saved.ok, saved.status, saved.bytes, saved.file, saved.error], [true, 200, 14, "/data/cache1.mp4", ""]);
        assert.equal(await read("/data/cache1.mp4"), "the whole body");
        assert.deepEqual(await files("/data"), ["cache1.mp4"]);
        assert.equal(saved.inFlight, 0);
        const kept = await get(base + "/ok");
        assert.equal(kept.body, "the whole body");
        const hopped = await get(base + "/hop");
        assert.equal(hopped.ok, true, hopped.error);
        assert.equal(hopped.body, "the whole body");
        const across = await get(otherBase + "/open");
        assert.equal(across.ok, true, across.error);
        assert.equal(across.body, "other");
    });

    // Each failure leaves an older file as it was and no temporary file beside it.
    const failures = [
        { name: "a missing page", path: "/missing", errorHas: "HTTP 404", status: 404 },
        { name: "a timeout", path: "/slow", timeout: 0.3, errorHas: "Timeout" },
        { name: "a declared body over the cap", path: "/big", maxBytes: 1000, errorHas: "larger than 1000 bytes" },
        { name: "a streamed body over the cap", path: "/streamed", maxBytes: 12000, errorHas: "larger than 12000 bytes" },
        { name: "a cut connection", path: "/cut", errorHas: "partial" },
        { name: "a redirect out of http", path: "/moved", errorHas: "no answer", status: 0 },
        { name: "another origin that does not allow it", url: () => otherBase + "/closed", errorHas: "cross-origin" },
        { name: "an address that is not http", url: () => "file:///etc/hostname", errorHas: "Unsupported protocol" },
    ];
    for (const c of failures) {
        test(`${c.name} fails and leaves nothing half-written`, async () => {
            const folder = "/fail/" + c.path?.slice(1) + c.name.length;
            const dest = folder + "/video.mp4";
            await write(dest, "the older video");
            const url = c.url ? c.url() : base + c.path;
            const r = await get(url, dest, c.timeout ?? 10, c.maxBytes ?? 1 << 20);
            assert.equal(r.ok, false);
            assert.ok(r.error.includes(c.errorHas), r.error);
            if (c.status !== undefined) assert.equal(r.status, c.status);
            assert.equal(r.body, "");
            assert.equal(await read(dest), "the older video");
            assert.deepEqual(await files(folder), ["video.mp4"], "a temporary file was left behind");
        });
    }

    test("a client destroyed mid-download never calls back and leaves no file", async () => {
        const index = await call("harness_get", "number", ["string", "string", "number", "number"], [base + "/slow", "/gone/late.bin", 10, 1 << 20]);
        await page.waitForTimeout(100);
        await call("harness_drop_client", null);
        await page.waitForTimeout(300);
        assert.equal(await call("harness_result", "string", ["number"], [index]), null);
        assert.deepEqual(await files("/gone"), []);
    });

    test("a blocking transfer on the page's thread fails in words instead of hanging the page", async () => {
        const r = await call("harness_perform", "string", ["string"], [base + "/ok"]);
        assert.equal(r.ok, false);
        assert.match(r.error, /main thread/);
    });
});

describe("reachability", () => {
    test("follows the browser's online state, and an override wins until cleared", async () => {
        const state = (o = -1) => call("harness_reachability", "string", ["number"], [o]);
        await log();
        assert.deepEqual(await state(), { reachable: true, browser: true });
        await context.setOffline(true);
        await page.waitForFunction(() => !navigator.onLine);
        assert.deepEqual(await state(), { reachable: false, browser: false });
        assert.deepEqual(await state(1), { reachable: true, browser: false });
        assert.deepEqual(await state(-2), { reachable: false, browser: false });
        await context.setOffline(false);
        await page.waitForFunction(() => navigator.onLine);
        assert.deepEqual(await state(0), { reachable: false, browser: true });
        assert.deepEqual(await state(-2), { reachable: true, browser: true });
        const lines = (await log()).map((l) => l.text);
        assert.ok(lines.includes("The browser reports no network"), lines.join("\n"));
        assert.ok(lines.includes("The browser reports the network back"), lines.join("\n"));
    });
});

describe("opening a page", () => {
    const open = (url) => call("harness_open", "number", ["string"], [url]);

    test("an http address opens in a new tab that cannot reach back", async () => {
        const popup = context.waitForEvent("page", { timeout: 10000 });
        assert.equal(await open(base + "/ok"), 1);
        const tab = await popup;
        await tab.waitForLoadState();
        assert.equal(tab.url(), base + "/ok");
        assert.equal(await tab.evaluate(() => window.opener), null);
        await tab.close();
    });

    // The desktop build's opener is checked against the same table: the browser's parser must agree with it.
    const cases = [
        ["https://tapstory.example/privacy", true], ["http://127.0.0.1:8080/page?id=3&x=%20", true],
        ["HTTPS://Example.com/Store", true], ["https://play.google.com/store/apps/details?id=com.tapstory.game", true],
        ["", false], ["file:///etc/passwd", false], ["javascript:alert(1)", false], ["ftp://example.com/file", false],
        ["mailto:someone@example.com", false], ["intent://scan/#Intent;scheme=zxing;end", false],
        ["example.com/no-scheme", false], ["--help", false], ["-https://example.com", false], ["https://", false],
        ["https:///path-without-host", false], ["https://exa mple.com/", false],
        ["https://example.com/\nfile:///etc/passwd", false], ["https://example.com/\tx", false], ["http:example.com", false],
    ];
    test("only absolute http and https addresses with a host are opened; a refusal is a warning", async () => {
        for (const [url, openable] of cases)
            assert.equal(await call("harness_openable", "number", ["string"], [url]), openable ? 1 : 0, JSON.stringify(url));
        await log();
        const refused = cases.filter(([, openable]) => !openable).map(([url]) => url);
        for (const url of refused) assert.equal(await open(url), 0, JSON.stringify(url));
        const warnings = (await log()).filter((l) => l.level === "warning");
        assert.equal(warnings.length, refused.length);
        assert.equal(context.pages().length, 1, "a refused address opened a tab");
    });
});

describe("video", () => {
    const step = () => page.evaluate(() => JSON.parse(Module.ccall("harness_video_step", "string")));
    async function playUntil(done) {
        await page.waitForFunction((d) => {
            const s = JSON.parse(Module.ccall("harness_video_step", "string"));
            return new Function("s", "return " + d)(s);
        }, done, { timeout: 30000, polling: 16 });
        return step();
    }

    test("a downloaded video plays in the page's video element to its end, into the texture", async () => {
        const r = await get(base + "/clip.mp4", "/data/cache7.mp4", 10, 32 << 20);
        assert.equal(r.ok, true, r.error);
        await call("harness_video_start", null, ["string", "number"], ["/data/cache7.mp4", 0]);
        const s = await playUntil("s.state === 'ended' && !s.ready || s.state === 'failed'");
        assert.equal(s.state, "ended", s.error);
        assert.deepEqual([s.width, s.height], [320, 180]);
        assert.ok(s.decoded >= 10, `only ${s.decoded} pictures`);
        assert.ok(s.drawn >= 5, `only ${s.drawn} pictures drawn`);
        // The clip's test pattern is saturated colour: a black or grey texture means no picture arrived.
        assert.ok(s.colourful > 5000, `only ${s.colourful} colourful pixels`);
        await call("harness_video_stop", null);
        assert.equal(await page.evaluate(() => document.querySelectorAll("video").length), 0);
    });

    test("a looping video starts over and keeps counting its passes", async () => {
        await call("harness_video_start", null, ["string", "number"], ["/data/cache7.mp4", 1]);
        const s = await playUntil("s.loops >= 1 || s.state === 'failed'");
        assert.equal(s.state, "playing", s.error);
        await call("harness_video_stop", null);
    });

    test("what is not a playable video fails with a reason", async () => {
        await write("/data/broken.mp4", "this is no video at all");
        await call("harness_video_start", null, ["string", "number"], ["/data/broken.mp4", 0]);
        const s = await playUntil("s.state === 'failed' || s.state === 'ended'");
        assert.equal(s.state, "failed");
        assert.notEqual(s.error, "");
        await call("harness_video_start", null, ["string", "number"], ["/data/nothing-here.mp4", 0]);
        const missing = await step();
        assert.equal(missing.state, "failed");
        assert.match(missing.error, /No such file/);
        await call("harness_video_stop", null);
    });
});
