// Starts Debian's Chromium headless for the browser tests and the bench:
// the chromium found on PATH (or $CHROMIUM), a fresh profile, no background
// traffic, and --no-sandbox only when running as root (Chromium refuses to
// start as root otherwise).
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

export async function launch(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), "roadwise-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--autoplay-policy=user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args, viewport: { width: 1280, height: 720 }, ...options,
  });
  const close = async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); };
  return { context, close };
}

// Serves a folder on localhost (python3's http.server on a free port).
export async function serve(dir) {
  const { spawn } = await import("node:child_process");
  const child = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir],
                      { stdio: ["ignore", "pipe", "ignore"] });
  const port = await new Promise((ok, fail) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = /port (\d+)/.exec(out);
      if (m) ok(+m[1]);
    });
    child.on("exit", (code) => fail(new Error(`http.server ended (${code})`)));
  });
  return { url: `http://127.0.0.1:${port}/`, close: () => child.kill() };
}

// The game in a page, driven as a child would: console lines (the game's log
// with ?log or ?log-ui), its buttons' places (?log-ui) and one finger.
export class GamePage {
  static async open(browser) {
    const g = new GamePage();
    g.page = browser.context.pages()[0] || (await browser.context.newPage());
    g.cdp = await browser.context.newCDPSession(g.page);
    g.logs = [];
    g.page.on("console", (m) => g.logs.push(m.text()));
    g.page.on("pageerror", (e) => g.logs.push(`pageerror: ${e.message}`));
    return g;
  }

  // Waits for a console line matching re that came after line `from`.
  async line(re, from = 0, ms = 30000) {
    const t0 = Date.now();
    for (;;) {
      const hit = this.logs.slice(from).find((l) => re.test(l));
      if (hit) return hit;
      const err = this.logs.find((l) => l.startsWith("pageerror:"));
      if (err) throw new Error(err);
      if (Date.now() - t0 > ms) throw new Error(`no console line like ${re} in ${ms / 1000} s`);
      await this.page.waitForTimeout(100);
    }
  }

  // The window position of the last logged button matching re.
  button(re) {
    const l = this.logs.filter((l) => /^ui: button /.test(l) && re.test(l)).pop();
    if (!l) throw new Error(`no button like ${re} in the log`);
    const m = / at window (\d+),(\d+) /.exec(l);
    return { x: +m[1], y: +m[2] };
  }

  // One finger, through Chromium's own touch input.
  async touch(type, p) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [p] });
  }

  async tap(p) {
    await this.touch("touchStart", p);
    await this.page.waitForTimeout(80);
    await this.touch("touchEnd", p);
  }

  // Taps the button matching re and waits for scene `next` to be drawn.
  async go(re, next) {
    const from = this.logs.length;
    await this.tap(this.button(re));
    await this.line(new RegExp(`^window: '${next}' first drawn`), from);
    await this.page.waitForTimeout(600);
  }
}
