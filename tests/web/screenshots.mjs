// Screenshots of the browser build for docs/screenshots/web: the menu, the
// first lesson and level 1, in English and Arabic, at 16:9 (1280x720) and at
// a phone's 19.5:9 (844x390 at twice the pixels, so the dense art is used);
// and a phone held upright, asked to turn sideways.
// Usage: node tests/web/screenshots.mjs [SITE] [OUT]
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { GamePage, launch, serve } from "./browser.js";

const root = resolve(import.meta.dirname, "../..");
const site = resolve(process.argv[2] || `${root}/build-web/site`);
const out = resolve(process.argv[3] || `${root}/docs/screenshots/web`);
mkdirSync(out, { recursive: true });
const server = await serve(site);
const screens = [
  { name: "16x9", viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 },
  { name: "19.5x9", viewport: { width: 844, height: 390 }, deviceScaleFactor: 2 },
];
for (const lang of ["en-US", "ar"]) {
  for (const s of screens) {
    const browser = await launch({ hasTouch: true, viewport: s.viewport, deviceScaleFactor: s.deviceScaleFactor });
    const game = await GamePage.open(browser);
    const shot = (what) => game.page.screenshot({ path: `${out}/${lang.slice(0, 2)}-${s.name}-${what}.png` });
    await game.page.goto(`${server.url}?log-ui&lang=${lang}`);
    await game.line(/^window: 'menu' first drawn/);
    await game.page.waitForTimeout(800);
    await shot("menu");
    await game.go(/does carregatela\.btplay$/, "aprenda1");
    await shot("lesson");
    await game.go(/'ui\/btjogar' .* does carregatela\.loading$/, "cena1");
    await game.page.waitForTimeout(1000);
    await shot("level");
    await browser.close();
    console.log(`screenshots: ${lang} ${s.name}`);
  }
}
const phone = await launch({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
const upright = await GamePage.open(phone);
await upright.page.goto(`${server.url}?log`);
await upright.line(/^window: 'menu' first drawn/);
await upright.page.waitForTimeout(1500);
await upright.page.screenshot({ path: `${out}/phone-upright.png` });
await phone.close();
server.close();
