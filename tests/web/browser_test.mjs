// The game in a real browser: serves build-web/site/ on 127.0.0.1, drives headless Chromium
// through the DevTools protocol and checks what a player on a phone would see and do.
//
//   node tests/web/browser_test.mjs SITE_DIR SCREENS_DIR PIXEL_CHECKER MENU_CHECKS
//
// PIXEL_CHECKER is the native build's haulage_pixel_check, MENU_CHECKS the main menu's checks
// (tests/scenarios/screens/main_menu.checks): the menu must pass the same checks as the native
// window's screenshot. Exit status 0 when every check held, 1 otherwise.
import { spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Browser } from "./cdp.mjs";
import { serve } from "./serve.mjs";

const [siteDir, screensDir, checker, checksFile] = process.argv.slice(2);
if (!checksFile) {
  console.error("usage: browser_test.mjs SITE_DIR SCREENS_DIR PIXEL_CHECKER MENU_CHECKS");
  process.exit(2);
}
mkdirSync(screensDir, { recursive: true });

// Screen points of the game at 1280 x 720 in CSS pixels from the top-left corner (the game's
// scripts count rows from the bottom: y here is 720 minus theirs).
const at = (x, yFromBottom) => ({ x, y: 720 - yFromBottom });
const PLAY = at(640, 410);
const LEVEL1 = at(640, 400);
const START = at(640, 150);
const RACE = at(1205, 105);
const LEFT = at(70, 70);

const server = await serve(siteDir);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await Browser.launch();
let failures = 0;
const results = {};

// Each check has a time limit: a browser that stops answering fails it rather than hanging.
async function check(name, fn, limitMs = 120000) {
  const t0 = Date.now();
  let timer;
  try {
    await Promise.race([fn(), new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`no end after ${limitMs / 1000} s`)), limitMs);
    })]);
    console.log(`browser: ${name}: passed (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failures++;
    console.log(`browser: ${name}: FAILED: ${e.message || e}`);
  } finally {
    clearTimeout(timer);
  }
}

function assert(cond, message) {
  if (!cond) throw new Error(message);
}

async function open(page, query) {
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.send("Page.navigate", { url: base + query });
}

const running = "window.haulagePage && window.haulagePage.running && window.haulagePage.frames > 0";
const sceneIndex = (page) => page.eval("Module._haulage_scene_index()");
const frames = (page) => page.eval("window.haulagePage.frames");
async function waitFrames(page, n) {
  const start = await frames(page);
  await page.waitFor(`window.haulagePage.frames >= ${start + n}`, 30000, `${n} frames`);
}
async function dump(page) {
  return JSON.parse(await page.eval("Module.UTF8ToString(Module._haulage_scene_dump())"));
}
function find(objects, path) {
  let list = objects;
  let o = null;
  for (const name of path.split("/")) {
    o = (list || []).find((c) => c.name === name);
    if (!o) return null;
    list = o.children;
  }
  return o;
}
// Reloads and waits for the new page's game (the old page's flag tells them apart).
async function reload(page) {
  await page.eval("window.haulageOldPage = true");
  await page.send("Page.reload", { ignoreCache: true });
  await page.waitFor(`!window.haulageOldPage && ${running}`, 60000, "the game after a reload");
}
async function tap(page, p) {
  await page.touch("touchStart", [p]);
  await waitFrames(page, 2);
  await page.touch("touchEnd", []);
  await waitFrames(page, 2);
}

const page = await browser.newPage();

await check("main menu matches the native pixel checks", async () => {
  await open(page, "?nofullscreen");
  await page.waitFor(running, 60000, "the game's first frame");
  results.firstFrameMs = await page.eval("window.haulagePage.firstFrameMs");
  await waitFrames(page, 5);
  assert((await sceneIndex(page)) === 0, "the main menu is not scene 0");
  const png = join(screensDir, "main_menu.png");
  writeFileSync(png, await page.screenshot());
  const checks = readFileSync(checksFile, "utf8").split("\n").filter((l) => l.trim());
  const r = spawnSync(checker, [png, ...checks], { encoding: "utf8" });
  assert(r.status === 0, `pixel checks of ${png} (exit ${r.status}):\n${r.stdout}${r.stderr}`);
});

await check("a tap on PLAY, on level 1 and on START opens level 1", async () => {
  await tap(page, PLAY);
  await page.waitFor("Module._haulage_scene_index() === 2", 20000, "the level list (scene 2)");
  await waitFrames(page, 10);
  await tap(page, LEVEL1);
  await page.waitFor("Module._haulage_scene_index() === 3", 60000, "level 1 (scene 3)");
  await waitFrames(page, 20);
  await tap(page, START);
  await waitFrames(page, 20);
  const d = await dump(page);
  const controls = find(d.objects, "Canvas/carcontrols");
  assert(controls && controls.active, "the vehicle controls did not show after START");
  writeFileSync(join(screensDir, "level1.png"), await page.screenshot());
});

await check("two fingers: race held with the left arrow drives car 1 forward and turns it", async () => {
  const before = find((await dump(page)).objects, "car1");
  assert(before, "no car1 in level 1");
  await page.touch("touchStart", [{ ...RACE, id: 1 }]);
  await page.touch("touchMove", [{ ...RACE, id: 1 }, { ...LEFT, id: 2 }]);
  await waitFrames(page, 90);
  const after = find((await dump(page)).objects, "car1");
  writeFileSync(join(screensDir, "driving.png"), await page.screenshot());
  await page.touch("touchEnd", []);
  const moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
  const turned = Math.abs(after.rotation[1] - before.rotation[1]);
  results.driven = { moved, turned };
  assert(moved > 2, `car 1 moved ${moved.toFixed(2)} m while race was held`);
  assert(turned > 2, `car 1 turned ${turned.toFixed(2)} degrees while left was held`);
});

await check("the tab going to the background pauses the level through its pause dialog", async () => {
  const paused = () => dump(page).then((d) => find(d.objects, "Canvas/dialogs/paused"));
  assert(!(await paused()).active, "the pause dialog showed before the tab was hidden");
  await page.eval(`Object.defineProperty(document, "hidden", { value: true, configurable: true });
                   Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
                   document.dispatchEvent(new Event("visibilitychange"))`);
  await waitFrames(page, 5);
  assert((await paused()).active, "the pause dialog did not show after the tab was hidden");
  writeFileSync(join(screensDir, "paused.png"), await page.screenshot());
});

await check("a preference written before a reload is read after it", async () => {
  const value = 1000 + Math.floor(Math.random() * 100000);
  await page.eval(`Module.ccall("haulage_set_pref", null, ["string", "number"], ["WebReloadCheck", ${value}])`);
  const committed = await page.eval("window.haulagePage.savesCommitted");
  await page.waitFor(`window.haulagePage.savesCommitted > ${committed}`, 10000, "the saves' commit");
  await reload(page);
  const read = await page.eval(`Module.ccall("haulage_pref", "number", ["string"], ["WebReloadCheck"])`);
  assert(read === value, `read ${read} after the reload, wrote ${value}`);
  // A reload while the next write is being committed keeps one of the two values whole.
  await page.eval(`Module.ccall("haulage_set_pref", null, ["string", "number"], ["WebReloadCheck", ${value + 1}])`);
  await waitFrames(page, 1);
  await reload(page);
  const again = await page.eval(`Module.ccall("haulage_pref", "number", ["string"], ["WebReloadCheck"])`);
  assert(again === value || again === value + 1, `read ${again}, wrote ${value} then ${value + 1}`);
  const log = await page.eval("window.haulagePage.log.join('\\n')");
  assert(!/prefs:/.test(log), `the preferences file was reported:\n${log}`);
});

await check("the browser's back button is the back key: the main menu asks before quitting", async () => {
  await waitFrames(page, 5);
  const exitDialog = () => dump(page).then((d) => find(d.objects, "dialogexit"));
  assert(!(await exitDialog()).active, "the exit dialog showed before the back button");
  await page.eval("history.back()");
  await waitFrames(page, 5);
  assert((await exitDialog()).active, "the back button did not bring up the exit dialog");
  await tap(page, at(810, 300));  // No
  assert(!(await exitDialog()).active, "No did not close the exit dialog");
  assert((await sceneIndex(page)) === 0, "the game left the main menu");
});

await check("MORE APPS opens its address from inside the tap", async () => {
  // The new tab comes to the front and the game's tab stops drawing and answering input: the
  // finger's lift is sent without waiting for its answer.
  page.touch("touchStart", [at(470, 310)]).catch(() => {});
  setTimeout(() => page.touch("touchEnd", []).catch(() => {}), 100);
  const opened = await page.waitFor("window.haulagePage.opened.length > 0 && window.haulagePage.opened",
                                    10000, "an address opened by the page");
  assert(/^https?:/.test(opened[0]), `opened ${opened[0]}`);
});

await check("--autoplay 1 as page arguments wins level 1 in the browser", async () => {
  const t0 = Date.now();
  await open(page, "?autoplay=1&quiet");
  await page.waitFor("window.haulagePage && window.haulagePage.exitStatus !== null", 300000,
                     "the autoplay run to end");
  results.autoplaySeconds = (Date.now() - t0) / 1000;
  const log = await page.eval("window.haulagePage.log.join('\\n')");
  const status = await page.eval("window.haulagePage.exitStatus");
  assert(/autoplay: level1 \(scene 3\): won in/.test(log), `no win in the log:\n${log}`);
  assert(status === 0, `exit status ${status}:\n${log}`);
  results.autoplayLine = log.split("\n").find((l) => l.startsWith("autoplay: level1"));
}, 300000);

await browser.close();
server.close();
writeFileSync(join(screensDir, "results.json"), JSON.stringify(results, null, 2) + "\n");
console.log(`browser: first menu frame ${results.firstFrameMs?.toFixed(0)} ms after the page began loading`);
if (results.autoplayLine) console.log(`browser: ${results.autoplayLine}`);
process.exit(failures ? 1 : 0);
