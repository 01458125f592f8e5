// A minimal DevTools-protocol client over Chromium's --remote-debugging-pipe (file descriptors 3
// and 4, messages ended by NUL): enough to open a page, send it input and read it back.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, delimiter } from "node:path";

export function findChromium() {
  const given = process.env.HAULAGE_CHROMIUM || process.env.CHROMIUM;
  if (given) return given;
  for (const dir of (process.env.PATH || "").split(delimiter))
    for (const name of ["chromium", "chromium-browser", "google-chrome"])
      if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error("no chromium on PATH (set HAULAGE_CHROMIUM)");
}

export class Browser {
  static async launch({ width = 1280, height = 720 } = {}) {
    const profile = mkdtempSync(join(tmpdir(), "haulage-chromium-"));
    const args = [
      "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      // WebGL 2 through the software rasteriser on a machine without a GPU.
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--autoplay-policy=no-user-gesture-required",
      `--window-size=${width},${height}`, `--user-data-dir=${profile}`,
      "--remote-debugging-pipe", "about:blank",
    ];
    // Chromium's sandbox refuses to start as root.
    if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
    const child = spawn(findChromium(), args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const b = new Browser(child, profile);
    child.stderr.on("data", (d) => { b.stderr += d; });
    // However the test ends, its browser ends with it.
    process.on("exit", () => {
      if (child.exitCode === null) child.kill("SIGKILL");
      rmSync(profile, { recursive: true, force: true });
    });
    return b;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.stderr = "";
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.out = child.stdio[3];
    let buf = Buffer.alloc(0);
    child.stdio[4].on("data", (chunk) => {
      buf = Buffer.concat([buf, chunk]);
      for (let end; (end = buf.indexOf(0)) >= 0; buf = buf.subarray(end + 1)) {
        const msg = JSON.parse(buf.subarray(0, end).toString("utf8"));
        if (msg.id && this.pending.has(msg.id)) {
          const { resolve, reject, method } = this.pending.get(msg.id);
          this.pending.delete(msg.id);
          if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
          else resolve(msg.result);
        } else if (msg.method) {
          for (const l of this.listeners) l(msg);
        }
      }
    });
    child.on("exit", () => {
      for (const { reject, method } of this.pending.values())
        reject(new Error(`${method}: chromium exited\n${this.stderr}`));
      this.pending.clear();
    });
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.out.write(JSON.stringify(msg) + "\0");
    });
  }

  on(fn) { this.listeners.push(fn); }

  // A new tab, attached: returns a Page.
  async newPage() {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    return page;
  }

  async close() {
    try { await this.send("Browser.close"); } catch (e) { /* already gone */ }
    await new Promise((r) => (this.child.exitCode !== null ? r() : this.child.on("exit", r)));
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    browser.on((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === "Runtime.consoleAPICalled")
        this.console.push(msg.params.args.map((a) => a.value ?? a.description).join(" "));
      if (msg.method === "Runtime.exceptionThrown")
        this.console.push("exception: " + JSON.stringify(msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
    });
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls `expression` until it is truthy; returns its value. A page navigating meanwhile
  // (evaluation fails, or the old document answers) is polled again.
  async waitFor(expression, timeoutMs, what) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      let v = null;
      try {
        v = await this.eval(expression);
      } catch (e) {
        if (Date.now() > until) throw e;
      }
      if (v) return v;
      if (Date.now() > until) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what || expression}\n--- page log ---\n${this.console.slice(-40).join("\n")}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  // Touches in CSS pixels from the top-left corner: points [{x, y, id}].
  touch(type, points) {
    return this.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 1, radiusY: 1, force: 1 })),
    });
  }
}
