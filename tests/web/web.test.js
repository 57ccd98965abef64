// The browser build in headless Chromium: the menu draws, Drive is tapped with
// a finger, the drive button of level 1 is held with a finger and the car
// drives (into the crossing traffic: the level is lost), and after a reload
// the progress is still there; Escape is the back key, and the game starts,
// its chosen language's narration too, with the network gone once visited;
// Rate us opens the project page in a new tab once the gate is answered. The build is $RW_WEB_SITE (default
// build-web/site); screenshots go to $RW_WEB_SHOTS (default build-web/test).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { GamePage, launch, serve } from "./browser.js";

const root = resolve(import.meta.dirname, "../..");
const site = process.env.RW_WEB_SITE || `${root}/build-web/site`;
const shots = process.env.RW_WEB_SHOTS || `${root}/build-web/test`;
mkdirSync(shots, { recursive: true });

let server, browser, game;

before(async () => {
  server = await serve(site);
  browser = await launch({ hasTouch: true });
  game = await GamePage.open(browser);
});

after(async () => {
  if (game) writeFileSync(`${shots}/console.log`, game.logs.join("\n") + "\n");
  await browser?.close();
  server?.close();
});

// Distinct colours of a screenshot, counted by the page itself.
async function colours(png) {
  return game.page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const c = new OffscreenCanvas(img.width, img.height).getContext("2d");
    c.drawImage(img, 0, 0);
    const d = c.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 16) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, png.toString("base64"));
}

const progress = () =>
  game.page.evaluate(() => JSON.parse(FS.readFile("/progress/progress.json", { encoding: "utf8" })));

test("menu, Drive, a held drive button, and progress kept over a reload", async () => {
  const page = game.page;
  // A first visit on a Portuguese device: the game starts in Portuguese.
  await page.goto(`${server.url}?log-ui&lang=pt-BR`);
  await game.line(/^window: 'menu' first drawn/);
  await page.waitForTimeout(500);
  const menu = await page.screenshot({ path: `${shots}/menu.png` });
  assert.ok((await colours(menu)) > 40, "the menu screenshot is blank");

  await game.go(/does carregatela\.btplay$/, "aprenda1");
  await game.go(/'ui\/btjogar' .* does carregatela\.loading$/, "cena1");
  await page.screenshot({ path: `${shots}/level1.png` });

  // Held with a finger the car drives on past the STOP sign and is hit.
  const from = game.logs.length;
  const drive = { x: 95, y: 625 };  // the round drive button, bottom left
  await game.touch("touchStart", drive);
  await game.line(/^perdeu$/, from, 20000);
  await game.touch("touchEnd", drive);
  await page.waitForTimeout(500);
  await page.screenshot({ path: `${shots}/level1-lost.png` });

  const kept = await progress();
  assert.equal(kept.entries.linguaa?.float, 1, "the first run did not keep Portuguese");

  // A reload on an English device: the kept language wins over the device's.
  const again = game.logs.length;
  await page.goto(`${server.url}?log-ui&lang=en-US`);
  await game.line(/^window: 'menu' first drawn/, again);
  await page.waitForTimeout(500);
  await page.screenshot({ path: `${shots}/menu-after-reload.png` });
  assert.deepEqual(await progress(), kept);
});

test("Escape goes back from a lesson to the level list; a second visit needs no network", async () => {
  const page = game.page;
  await game.go(/does carregatela\.btplay$/, "aprenda1");
  let from = game.logs.length;
  await page.keyboard.press("Escape");
  await game.line(/^window: 'telacarro' first drawn/, from, 10000);

  await browser.context.setOffline(true);
  try {
    from = game.logs.length;
    await page.goto(`${server.url}?log-ui`);
    await game.line(/^window: 'menu' first drawn/, from);
    await page.screenshot({ path: `${shots}/menu-offline.png` });
    // The chosen language's narration came from the offline copy as well.
    await page.waitForFunction(() => FS.analyzePath("/roadwise/audio/pt1.ogg").exists, null, { timeout: 10000 });
  } finally {
    await browser.context.setOffline(false);
  }
});

test("Rate us opens the project page in a new tab after the grown-ups' gate", async () => {
  const page = game.page;
  const address = JSON.parse(readFileSync(`${root}/assets/settings.json`, "utf8")).web_address;
  assert.match(address, /^https:\/\//);
  // The page is answered here: nothing leaves this machine.
  await browser.context.route(`${address}**`, (r) => r.fulfill({ status: 200, contentType: "text/html", body: "project page" }));
  let tab = null;
  page.on("popup", (p) => { tab = p; });
  // The gate asks a multiplication with four answers; the test cannot read
  // it, so it taps the first answer until that is the right one (one in four),
  // opening the gate again whenever three wrong answers close it.
  const first = { x: 640 - 255, y: 360 + 60 };
  let closes = 0;
  await game.tap(game.button(/does portao\.abrir$/));
  for (let i = 0; i < 40 && !tab; ++i) {
    await page.waitForTimeout(300);
    await game.tap(first);
    await page.waitForTimeout(300);
    const closed = game.logs.filter((l) => /^portao: \d+ wrong answers, the gate closes$/.test(l)).length;
    if (!tab && closed > closes) {
      closes = closed;
      await game.tap(game.button(/does portao\.abrir$/));
    }
  }
  assert.ok(tab, "no new tab after 40 answers");
  await tab.waitForLoadState();
  assert.equal(new URL(tab.url()).href, new URL(address).href);
  await tab.close();
});
