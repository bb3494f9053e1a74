// The browser test of the web build: headless Chromium plays the page served by the game server.
//
//   node web/test/browser_test.mjs PAGE_DIR --server SWARMTAIL_SERVER [--shots DIR]
//
// Steps (each one line of output, then "N passed, N failed"):
//  1. the main screen, from the game server (swarmtail-server --web PAGE_DIR): first frame
//     within the goal, the report says "main", the screenshot is the main screen (many colours,
//     the start button's orange where it belongs), and the game's clock has the server's time
//     (the page's default server is its own origin)
//  2. a tap on start (a touch event) begins the fight
//  3. the bot passes level 1; the store's commits are written back to IndexedDB
//  4. a reload shows the next level with the gold it stored
//  5. the level-45 fight with 30 companions: frame times in the page (goals reported)
//  6. a window without IndexedDB, the page from a plain file server (no game server there),
//     plays offline from memory and says so; named the game server (allowed for that page's
//     origin), the same page gets its time across origins
//  7. everything the page downloaded, against the 8 MB goal
// Both servers listen on 127.0.0.1 only and stop with the test; every wait is bounded.
import http from "node:http";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.SWARMTAIL_PLAYWRIGHT || "playwright-core");

const pageDir = path.resolve(process.argv[2] || "build/web");
const shotsAt = process.argv.indexOf("--shots");
const shots = shotsAt > 0 ? path.resolve(process.argv[shotsAt + 1]) : fs.mkdtempSync(path.join(os.tmpdir(), "swarmtail-shots-"));
fs.mkdirSync(shots, { recursive: true });
const serverAt = process.argv.indexOf("--server");
const serverBinary = serverAt > 0 ? path.resolve(process.argv[serverAt + 1]) : null;
const versionList = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../../server/PlimVersion.txt");

// ------------------------------------------------------------------ the page's server
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
let bytesServed = 0;
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
  const file = path.join(pageDir, name === "/" ? "index.html" : name);
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  const body = fs.readFileSync(file);
  bytesServed += body.length;
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                       "Content-Length": body.length, "Cache-Control": "no-store" });
  res.end(body);
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const fileBase = `http://127.0.0.1:${server.address().port}/`;
const fileOrigin = fileBase.slice(0, -1);

// ------------------------------------------------------------------ the game server
// It serves the page (same origin: the page's requests go to it) and lets the plain file
// server's page call it across origins. Started on a free port; its listening line gives it.
async function startGameServer() {
  if (!serverBinary || !fs.existsSync(serverBinary)) throw new Error("no game server binary (--server " + serverBinary + ")");
  const child = spawn(serverBinary, ["--port", "0", "--web", pageDir, "--version-file", versionList,
                                     "--allow-origin", fileOrigin], { stdio: ["ignore", "pipe", "pipe"] });
  let out = "", err = "";
  child.stderr.on("data", (d) => { err = (err + d).slice(-20000); });
  const url = await new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error("the game server did not start within 15 s: " + err)), 15000);
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/listening on (http:\/\/127\.0\.0\.1:\d+)/);
      if (m) { clearTimeout(timer); ok(m[1]); }
    });
    child.on("exit", (code) => { clearTimeout(timer); fail(new Error("the game server ended (" + code + "): " + err)); });
  });
  return { child, url, log: () => err };
}
let game = null;

// ------------------------------------------------------------------ the browser
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter))
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "swarmtail-chromium-"));
const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--use-gl=swiftshader", "--enable-unsafe-swiftshader"];
if (process.getuid?.() === 0) flags.push("--no-sandbox");
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(), args: flags, headless: true, viewport: { width: 540, height: 960 },
  hasTouch: true, chromiumSandbox: process.getuid?.() !== 0, timeout: 60000,
});
const page = context.pages()[0] || (await context.newPage());
const consoleLines = [];
page.on("console", (m) => consoleLines.push(m.text()));
page.on("pageerror", (e) => consoleLines.push("page error: " + e.message));

let passed = 0, failed = 0;
function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function waitFor(what, fn, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await page.evaluate(fn).catch(() => null);
    if (v) return v;
    if (Date.now() > end) return null;
    await sleep(100);
  }
}
const report = () => page.evaluate(() => window.swarmtailModule?.swarmtail?.report?.() || null);

// Reads a screenshot in the page: distinct colours (on a 4-pixel grid) and the share of the
// pixels inside a box (fractions of the picture) close to a colour.
async function lookAt(png, box, rgb) {
  return page.evaluate(async ({ b64, box, rgb }) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bmp = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const g = c.getContext("2d");
    g.drawImage(bmp, 0, 0);
    const d = g.getImageData(0, 0, bmp.width, bmp.height).data;
    const colours = new Set();
    for (let y = 0; y < bmp.height; y += 4)
      for (let x = 0; x < bmp.width; x += 4) {
        const i = (y * bmp.width + x) * 4;
        colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
      }
    let near = 0, all = 0;
    const x0 = Math.floor(box[0] * bmp.width), x1 = Math.floor(box[2] * bmp.width);
    const y0 = Math.floor(box[1] * bmp.height), y1 = Math.floor(box[3] * bmp.height);
    for (let y = y0; y < y1; y++)
      for (let x = x0; x < x1; x++) {
        const i = (y * bmp.width + x) * 4;
        all++;
        if (Math.abs(d[i] - rgb[0]) + Math.abs(d[i + 1] - rgb[1]) + Math.abs(d[i + 2] - rgb[2]) < 90) near++;
      }
    return { width: bmp.width, height: bmp.height, colours: colours.size, share: all ? near / all : 0 };
  }, { b64: png.toString("base64"), box, rgb });
}

const args = (list) => list.map((a) => "arg=" + encodeURIComponent(a)).join("&");
const clock = () => page.evaluate(() => window.swarmtailModule?.swarmtail?.report?.()?.server_clock || null);
// waits until the game's clock has heard from the server it asks (null when not within ms)
const synced = (ms) => waitFor("server clock", () => {
  const c = window.swarmtailModule?.swarmtail?.report?.()?.server_clock;
  return c && c.synced ? c : null;
}, ms);
const nearNow = (c) => c && typeof c.time === "number" && Math.abs(c.time - Date.now() / 1000) < 5;
const figures = {};
let base = null;
try {
  game = await startGameServer();
  base = game.url + "/";
  // 1. the main screen
  const t0 = Date.now();
  await page.goto(base + "?" + args(["--seed", "9"]), { waitUntil: "load", timeout: 60000 });
  const first = await waitFor("first frame", () => window.swarmtailModule?.swarmtail?.firstFrameMs, 30000);
  figures.first_frame_ms = first ? Math.round(first) : null;
  check("first frame", first !== null, first !== null ? `${Math.round(first)} ms after navigation (goal 3000 ms)` :
        "none within 30 s; console: " + consoleLines.slice(-5).join(" | "));
  const main = await waitFor("main screen", () => window.swarmtailModule?.swarmtail?.report?.()?.screen === "main", 30000);
  check("main screen", main, main ? "" : JSON.stringify(await report()));
  await sleep(1500);  // the opening settles
  const mainShot = await page.screenshot({ path: path.join(shots, "web-main.png") });
  // the start button: orange, centred in the lower part of the portrait frame
  const look = await lookAt(mainShot, [0.3, 0.7, 0.7, 0.76], [250, 160, 30]);
  check("main screen picture", look.colours >= 40 && look.share > 0.05,
        `${look.width}x${look.height}, ${look.colours} colours, start-button orange ${(100 * look.share).toFixed(1)} %`);
  const r1 = await report();
  const level1 = r1?.level;
  figures.first_load_bytes = await page.evaluate(() => performance.getEntriesByType("navigation")
    .concat(performance.getEntriesByType("resource")).reduce((a, e) => a + (e.transferSize || 0), 0));
  const c1 = await synced(10000);
  check("the page gets the time from the game server that serves it", c1 && c1.server === game.url && nearNow(c1),
        JSON.stringify(c1 || (await clock())));

  // 2. a touch on start begins the fight
  await page.touchscreen.tap(270, 960 * 0.73);
  const fight = await waitFor("fight", () => window.swarmtailModule?.swarmtail?.report?.()?.screen === "fight", 10000);
  check("tap on start begins the fight", fight, fight ? "" : JSON.stringify(await report()));
  await sleep(4000);
  await page.screenshot({ path: path.join(shots, "web-fight.png") });

  // 3. the bot passes the level (a fresh page with --autoplay on the same store)
  await page.goto(base + "?" + args(["--seed", "9", "--autoplay"]), { waitUntil: "load", timeout: 60000 });
  const pass = await waitFor("level passed", () => {
    const s = window.swarmtailModule?.swarmtail, r = s?.report?.();
    return r && r.passed >= 1 && r.screen === "main" && s.durable === s.commits ? r : null;
  }, 240000);
  check("the bot passes a level and the store is written back", !!pass,
        pass ? `level ${pass.level}, gold ${pass.balances.gold}` : JSON.stringify(await report()));

  // 4. a reload shows the next level with the stored gold
  if (pass) {
    await page.goto(base + "?" + args(["--seed", "9"]), { waitUntil: "load", timeout: 60000 });
    const again = await waitFor("main again", () => {
      const r = window.swarmtailModule?.swarmtail?.report?.();
      return r && r.screen === "main" ? r : null;
    }, 30000);
    check("a reload keeps the level and the gold", again && again.level === pass.level &&
          again.balances.gold === pass.balances.gold && again.level > (level1 || 1),
          again ? `level ${again.level} (was ${level1}), gold ${again.balances.gold}` : "no main screen");
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, "web-next-level.png") });
  }

  // 5. level 45 with 30 companions: frame times in the page
  const queue = JSON.stringify(Array.from({ length: 30 }, (_, i) => ({ id: 1 + (i % 8), grade: 1 + (i % 3) })));
  await page.goto(base + "?" + args(["--seed", "9", "--autoplay", "--set", "普通过关=int:45", "BUG_CAPACITY=int:30",
                                     "BUG_DATA_LIST=str:" + queue]), { waitUntil: "load", timeout: 60000 });
  const inFight = await waitFor("fight 45", () => {
    const r = window.swarmtailModule?.swarmtail?.report?.();
    return r && r.screen === "fight" && r.wave >= 1 ? r : null;
  }, 60000);
  if (check("the level-45 fight begins", !!inFight, inFight ? `${inFight.companions} companions` : JSON.stringify(await report()))) {
    await page.evaluate(() => { window.swarmtailModule.swarmtail.frameTimes.length = 0; });
    await sleep(1000);  // the first second
    await page.evaluate(() => { window.swarmtailModule.swarmtail.frameTimes.length = 0; });
    await sleep(10000);
    await page.screenshot({ path: path.join(shots, "web-fight-45.png") });
    const t = await page.evaluate(() => window.swarmtailModule.swarmtail.frameTimes.slice());
    const r = await report();
    const mean = t.reduce((a, b) => a + b, 0) / Math.max(1, t.length);
    const worst = Math.max(0, ...t);
    figures.fight45 = { frames: t.length, mean_ms: +mean.toFixed(2), worst_ms: +worst.toFixed(2),
                        monsters: r?.monsters, companions: r?.companions };
    check("level-45 frames measured", t.length > 100,
          `${t.length} frames, mean ${mean.toFixed(2)} ms (goal < 8), worst ${worst.toFixed(1)} ms (goal <= 33), ` +
          `${r?.monsters} monsters, ${r?.companions} companions`);
  }

  // 6. a window without storage (as a private window may be) plays from memory and says so;
  // from a plain file server its default server (its own origin) has no clock: it plays offline
  await page.addInitScript(() => { Object.defineProperty(window, "indexedDB", { value: undefined }); });
  const before = consoleLines.length;
  await page.goto(fileBase + "?" + args(["--seed", "9"]), { waitUntil: "load", timeout: 60000 });
  const fromMemory = await waitFor("main without storage", () => {
    const s = window.swarmtailModule?.swarmtail, r = s?.report?.();
    return r && r.screen === "main" ? { persistent: s.persistent, level: r.level } : null;
  }, 30000);
  const warned = consoleLines.slice(before).some((l) => l.includes("cannot keep the game's progress"));
  const note = await page.evaluate(() => document.getElementById("note").textContent);
  const told = warned && note.length > 0;
  check("without storage the game plays from memory and says so", fromMemory && !fromMemory.persistent && told &&
        fromMemory.level === 1, JSON.stringify(fromMemory) + (warned ? ", warned" : ", no warning") + `, the page says "${note}"`);
  await sleep(3000);  // its time request has been answered (404) by now
  const offline = await clock();
  const offlineReport = await report();
  check("without a game server the page plays offline", offline && !offline.synced && offline.server === fileOrigin &&
        offlineReport?.screen === "main", JSON.stringify(offline));
  await page.screenshot({ path: path.join(shots, "web-no-storage.png") });
  // the same page named the game server: the server allows this page's origin (CORS)
  await page.goto(fileBase + "?" + args(["--seed", "9", "--set", "server_url=str:" + game.url]),
                  { waitUntil: "load", timeout: 60000 });
  const across = await synced(15000);
  check("a page from another origin gets the time from a game server that allows it", across &&
        across.server === game.url && nearNow(across), JSON.stringify(across || (await clock())));

  // 7. the download
  const files = fs.readdirSync(pageDir).map((f) => fs.statSync(path.join(pageDir, f)).size).reduce((a, b) => a + b, 0);
  figures.page_bytes = files;
  check("the page's files", files < 8 * 1024 * 1024, `${(files / 1048576).toFixed(2)} MB (goal < 8 MB); ` +
        `the first load moved ${((figures.first_load_bytes || 0) / 1048576).toFixed(2)} MB from the game server, ` +
        `the file server served ${(bytesServed / 1048576).toFixed(2)} MB`);
  figures.seconds = Math.round((Date.now() - t0) / 1000);
} catch (e) {
  check("browser test", false, String(e && e.stack || e));
} finally {
  const errors = consoleLines.filter((l) => /error|abort/i.test(l)).slice(0, 10);
  if (errors.length) console.log("console: " + errors.join("\n         "));
  console.log("figures: " + JSON.stringify(figures));
  console.log("screenshots: " + shots);
  await context.close().catch(() => {});
  server.close();
  if (game) {
    game.child.kill("SIGTERM");
    await new Promise((ok) => { const t = setTimeout(() => { game.child.kill("SIGKILL"); ok(); }, 5000);
                                game.child.on("exit", () => { clearTimeout(t); ok(); }); });
  }
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
