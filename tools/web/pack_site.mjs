// Packs the browser build into the folder a static host serves:
//   SITE/index.html            the page (revalidated on every visit)
//   SITE/sw.js                 the service worker that keeps the game offline
//   SITE/manifest.webmanifest  what a phone needs to install the page
//   SITE/icons/icon-{192,512}.png   drawn by the icon tool (tools/icon)
//   SITE/board.json            the online board's address, the host's own:
//                              written as {} (no board) only when missing
//   SITE/v/VERSION/index.{js,wasm,data}   the game, never changed once written
// VERSION is a hash of the game's files, so a host may cache everything under
// v/ for good; a new build is a new folder, and old ones are removed here.
// Each large file gets a brotli (.br) and a gzip (.gz) copy beside it.
//   node pack_site.mjs BUILD SITE ICON_TOOL...
// ICON_TOOL is the command that draws the icon: ICON_TOOL OUT.png SIZE.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import {
  copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync,
} from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const shell = resolve(here, '../../src/platform/web');
const [build, site, ...iconTool] = process.argv.slice(2);
if (!build || !site || iconTool.length === 0) {
  console.error('usage: node pack_site.mjs BUILD SITE ICON_TOOL...');
  process.exit(2);
}
const fail = (what) => { console.error(`pack_site: ${what}`); process.exit(1); };

const gameFiles = ['index.js', 'index.wasm', 'index.data'];
const hash = createHash('sha256');
for (const f of gameFiles) {
  if (!existsSync(join(build, f))) fail(`${join(build, f)} is missing (build the page first)`);
  hash.update(f).update(readFileSync(join(build, f)));
}
const version = hash.digest('hex').slice(0, 12);
const versioned = `v/${version}`;

mkdirSync(join(site, versioned), { recursive: true });
for (const old of readdirSync(join(site, 'v'))) {
  if (old !== version) rmSync(join(site, 'v', old), { recursive: true, force: true });
}
for (const f of gameFiles) copyIfChanged(join(build, f), join(site, versioned, f));

// The page loads the game from its versioned folder (emscripten finds the
// .wasm and .data beside the script).
const page = readFileSync(join(build, 'index.html'), 'utf8');
const script = /src="index\.js"/;
if (!script.test(page)) fail('index.html does not load index.js');
writeIfChanged(join(site, 'index.html'), page.replace(script, `src="${versioned}/index.js"`));

mkdirSync(join(site, 'icons'), { recursive: true });
for (const size of [192, 512]) {
  execFileSync(iconTool[0], [...iconTool.slice(1), join(site, 'icons', `icon-${size}.png`), String(size)],
    { stdio: ['ignore', 'ignore', 'inherit'] });
}
copyIfChanged(join(shell, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));

// The host names its online board here; packing again never overwrites it.
if (!existsSync(join(site, 'board.json'))) writeFileSync(join(site, 'board.json'), '{}\n');

// The worker caches what a start needs: this version's files and the page's own.
const cached = ['./', 'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png',
  ...gameFiles.map((f) => `${versioned}/${f}`)];
const worker = readFileSync(join(shell, 'sw.js'), 'utf8');
if (!worker.includes('@VERSION@') || !worker.includes('@FILES@')) fail('sw.js lacks its @VERSION@ or @FILES@');
writeIfChanged(join(site, 'sw.js'),
  worker.replace('@VERSION@', version).replace('@FILES@', JSON.stringify(cached)));

// Precompressed copies of everything worth it (PNGs are compressed already).
const compressible = /\.(html|js|wasm|data|webmanifest)$/;
for (const f of ['index.html', 'sw.js', 'manifest.webmanifest', ...gameFiles.map((g) => `${versioned}/${g}`)]) {
  const file = join(site, f);
  if (!compressible.test(f) || statSync(file).size < 1024) continue;
  if (stale(file, `${file}.br`)) execFileSync('brotli', ['-q', '11', '-f', '-k', '-o', `${file}.br`, file]);
  if (stale(file, `${file}.gz`)) writeFileSync(`${file}.gz`, execFileSync('gzip', ['-9', '-n', '-c', file], { maxBuffer: 1 << 28 }));
}
console.log(`pack_site: version ${version} in ${site}`);

function stale(from, to) {
  return !existsSync(to) || statSync(to).mtimeMs < statSync(from).mtimeMs;
}
function copyIfChanged(from, to) {
  if (!existsSync(to) || !readFileSync(from).equals(readFileSync(to))) copyFileSync(from, to);
}
function writeIfChanged(to, text) {
  if (!existsSync(to) || readFileSync(to, 'utf8') !== text) writeFileSync(to, text);
}
