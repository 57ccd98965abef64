// The browser build in headless Chromium: the menu draws, Drive is tapped with
// a finger, the drive button of level 1 is held with a finger and the car
// drives (into the crossing traffic: the level is lost), and after a reload
// the progress is still there. The build is $RW_WEB_SITE (default
// build-web/site); screenshots go to $RW_WEB_SHOTS (default build-web/test).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { launch, serve } from "./browser.js";

const root = resolve(import.meta.dirname, "../..");
const site = process.env.RW_WEB_SITE || `${root}/build-web/site`;
const shots = process.env.RW_WEB_SHOTS || `${root}/build-web/test`;
mkdirSync(shots, { recursive: true });

let server, browser, page, cdp, logs;

before(async () => {
  server = await serve(site);
  browser = await launch({ hasTouch: true });
  page = browser.context.pages()[0] || (await browser.context.newPage());
  cdp = await browser.context.newCDPSession(page);
  logs = [];
  page.on("console", (m) => logs.push(m.text()));
  page.on("pageerror", (e) => logs.push(`pageerror: ${e.message}`));
});

after(async () => {
  writeFileSync(`${shots}/console.log`, logs.join("\n") + "\n");
  await browser?.close();
  server?.close();
});

// Waits for a console line matching re that came after line `from`.
async function line(re, from = 0, ms = 30000) {
  const t0 = Date.now();
  for (;;) {
    const hit = logs.slice(from).find((l) => re.test(l));
    if (hit) return hit;
    const err = logs.find((l) => l.startsWith("pageerror:"));
    if (err) throw new Error(err);
    if (Date.now() - t0 > ms) throw new Error(`no console line like ${re} in ${ms / 1000} s`);
    await page.waitForTimeout(100);
  }
}

// The window position of the button whose command matches re (from --log-ui).
function button(re) {
  const l = logs.filter((l) => /^ui: button /.test(l) && re.test(l)).pop();
  assert.ok(l, `no button like ${re} in the log`);
  const m = / at window (\d+),(\d+) /.exec(l);
  return { x: +m[1], y: +m[2] };
}

// One finger, through Chromium's own touch input.
async function touch(type, p) {
  await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [p] });
}

async function tap(p) {
  await touch("touchStart", p);
  await page.waitForTimeout(80);
  await touch("touchEnd", p);
}

// Distinct colours of a screenshot, counted by the page itself.
async function colours(png) {
  return page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const c = new OffscreenCanvas(img.width, img.height).getContext("2d");
    c.drawImage(img, 0, 0);
    const d = c.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 16) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, png.toString("base64"));
}

const progress = () => page.evaluate(() => JSON.parse(FS.readFile("/progress/progress.json", { encoding: "utf8" })));

test("menu, Drive, a held drive button, and progress kept over a reload", async () => {
  // A first visit on a Portuguese device: the game starts in Portuguese.
  await page.goto(`${server.url}?log-ui&lang=pt-BR`);
  await line(/^window: 'menu' first drawn/);
  await page.waitForTimeout(500);
  const menu = await page.screenshot({ path: `${shots}/menu.png` });
  assert.ok((await colours(menu)) > 40, "the menu screenshot is blank");

  let from = logs.length;
  await tap(button(/does carregatela\.btplay$/));
  await line(/^window: 'aprenda1' first drawn/, from);
  await page.waitForTimeout(300);
  from = logs.length;
  await tap(button(/'ui\/btjogar' .* does carregatela\.loading$/));
  await line(/^window: 'cena1' first drawn/, from);
  await page.waitForTimeout(800);
  await page.screenshot({ path: `${shots}/level1.png` });

  // Held with a finger the car drives on past the STOP sign and is hit.
  from = logs.length;
  const drive = { x: 95, y: 625 };  // the round drive button, bottom left
  await touch("touchStart", drive);
  await line(/^perdeu$/, from, 20000);
  await touch("touchEnd", drive);
  await page.waitForTimeout(500);
  await page.screenshot({ path: `${shots}/level1-lost.png` });

  const before = await progress();
  assert.equal(before.entries.linguaa?.float, 1, "the first run did not keep Portuguese");

  // A reload on an English device: the kept language wins over the device's.
  from = logs.length;
  await page.goto(`${server.url}?log-ui&lang=en-US`);
  await line(/^window: 'menu' first drawn/, from);
  await page.waitForTimeout(500);
  await page.screenshot({ path: `${shots}/menu-after-reload.png` });
  assert.deepEqual(await progress(), before);
});
