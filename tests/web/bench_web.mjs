// Figures of the browser build in headless Chromium (bench/README.md, "The browser build"):
// the time from the page's start to the first menu frame, and level15 played in the page at
// 1280 x 720: frames per second and the browser's busy time per frame.
//   node tests/web/bench_web.mjs SITE_DIR [SECONDS [SCREENSHOT.png]]
import { writeFileSync } from "node:fs";
import { Browser } from "./cdp.mjs";
import { serve } from "./serve.mjs";

const [siteDir, secondsArg, shot] = process.argv.slice(2);
const seconds = Number(secondsArg || 10);
const server = await serve(siteDir);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await Browser.launch();
const running = "window.haulagePage && window.haulagePage.running && window.haulagePage.frames > 0";

async function open(query) {
  const page = await browser.newPage();
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  await page.send("Performance.enable");
  await page.send("Page.navigate", { url: base + query });
  await page.waitFor(running, 60000, "the game's first frame");
  return page;
}

const firsts = [];
for (let i = 0; i < 5; i++) {
  const page = await open("?nofullscreen");
  firsts.push(await page.eval("window.haulagePage.firstFrameMs"));
  await page.send("Page.close");
}
firsts.sort((a, b) => a - b);
console.log(`first menu frame: ${firsts.map((f) => f.toFixed(0)).join(", ")} ms after the page's start (median ${firsts[2].toFixed(0)})`);

// level15 from its intro: START tapped by touch, then race held, so that the level runs.
const page = await open("?nofullscreen#--scene level15");
await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
await page.waitFor("window.haulagePage.frames > 60", 60000, "60 frames of level15");
await page.touch("touchStart", [{ x: 640, y: 570, id: 0 }]);
await page.touch("touchEnd", []);
await new Promise((r) => setTimeout(r, 500));
await page.touch("touchStart", [{ x: 1205, y: 615, id: 1 }]);
const metrics = async () => Object.fromEntries((await page.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
const f0 = await page.eval("window.haulagePage.frames");
const m0 = await metrics();
const t0 = Date.now();
await new Promise((r) => setTimeout(r, seconds * 1000));
const f1 = await page.eval("window.haulagePage.frames");
const m1 = await metrics();
const elapsed = (Date.now() - t0) / 1000;
const frames = f1 - f0;
const busyMs = ((m1.TaskDuration - m0.TaskDuration) * 1000) / frames;
const scriptMs = ((m1.ScriptDuration - m0.ScriptDuration) * 1000) / frames;
console.log(`level15 at 1280x720: ${(frames / elapsed).toFixed(1)} frames/s over ${elapsed.toFixed(1)} s; browser busy ${busyMs.toFixed(2)} ms a frame, of which script ${scriptMs.toFixed(2)} ms`);
if (shot) writeFileSync(shot, await page.screenshot());
await page.touch("touchEnd", []);
await browser.close();
server.close();
