// The browser build's size and speed (bench/README.md has the figures):
//   - the first visit's download: every file the offline worker keeps plus
//     one language's spoken clips, each gzip-compressed as a server would send
//     it, and the same with all fourteen languages' narration;
//   - the time from the page's start to the first splash and menu frames in
//     headless Chromium, a fresh profile each run;
//   - the work time of level 12's frames (?bench=cena12), as the desktop's
//     --bench prints it.
// Usage: node bench/web_bench.mjs [SITE]   (default build-web/site; scripts/web first)
import { readFileSync, readdirSync, statSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { resolve } from "node:path";
import { launch, serve } from "../tests/web/browser.js";

const root = resolve(import.meta.dirname, "..");
const site = resolve(process.argv[2] || `${root}/build-web/site`);
const runs = 3;

function gz(path) {
  return gzipSync(readFileSync(path), { level: 9 }).length;
}
const mb = (n) => (n / 1e6).toFixed(2) + " MB";

const sw = readFileSync(`${site}/sw.js`, "utf8");
const kept = JSON.parse(/const FILES = (\[.*\]);/.exec(sw)[1]).filter((f) => f !== "./");
let core = 0, raw = 0;
for (const f of kept) {
  core += gz(`${site}/${f}`);
  raw += statSync(`${site}/${f}`).size;
}
const narration = {};
for (const f of readdirSync(`${site}/narration`).filter((f) => /^\d+\.json$/.test(f)))
  narration[f] = gz(`${site}/narration/${f}`) + gz(`${site}/narration/${f.replace(".json", ".bin")}`);
const langs = Object.values(narration);
const all = langs.reduce((a, b) => a + b, 0);
console.log(`download: ${kept.length} files ${mb(raw)} (${mb(core)} compressed); ` +
            `one language's spoken clips ${mb(Math.min(...langs))}-${mb(Math.max(...langs))}; ` +
            `first visit ${mb(core + Math.max(...langs))}; with all ${langs.length} languages ${mb(core + all)}`);
const big = kept.map((f) => [f, gz(`${site}/${f}`)]).sort((a, b) => b[1] - a[1]).slice(0, 4);
console.log("largest: " + big.map(([f, n]) => `${f} ${mb(n)}`).join(", "));

const server = await serve(site);
async function visit(query, until, ms = 60000) {
  const browser = await launch();
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const lines = [];
  page.on("console", (m) => lines.push([performance.now(), m.text()]));
  const t0 = performance.now();
  await page.goto(server.url + query);
  while (!lines.some(([, l]) => until.test(l)) && performance.now() - t0 < ms) await page.waitForTimeout(20);
  await browser.close();
  return { lines, t0 };
}

const splash = [], menu = [];
for (let i = 0; i < runs; ++i) {
  const { lines, t0 } = await visit("?log", /^window: 'menu' first drawn/);
  const at = (re) => (lines.find(([, l]) => re.test(l))?.[0] ?? NaN) - t0;
  splash.push(at(/^window: 'splash' first drawn/) / 1000);
  menu.push(at(/^window: 'menu' first drawn/) / 1000);
}
const med = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
console.log(`first frame: splash ${med(splash).toFixed(2)} s, menu ${med(menu).toFixed(2)} s after the page was asked for ` +
            `(median of ${runs}; the splash holds for its own 3 s)`);

const { lines } = await visit("?bench=cena12", /"scene": "cena12"/, 120000);
const bench = lines.map(([, l]) => l).find((l) => /"scene": "cena12"/.test(l));
console.log(`level 12 in the browser: ${bench}`);
server.close();
