// Plays the web build in headless Chromium as a player would, through the page's QA driver
// (sluice.html?script=PATH), from the site folder the build writes (build-web/site), served compressed as
// tools/serve_web.py serves it; scripts/test-web.sh runs it.
//   1. a fresh browser: from the lobby into level 1, won with its recorded solution (tests/levels/Level1.win);
//      the page is an installable app, and what went over the wire stays within the download budget
//   2. the tab crashed and opened again: the progress is kept; Escape and the browser's back gesture are the
//      back key; a second tab waits for the first; a screenshot that is not blank
//   3. the browser restarted on the same profile: the progress is still kept
//   4. the server gone: the page loads from the files the browser kept and plays level 1 to its win
//   5. a phone (390x844 at density 3, touch, a notch and a home bar): the back gesture again and again in
//      the lobby, its popups, a level, its pause menu and a popup there never leaves the game; the HUD keeps
//      clear of the notch; the first tap asks for the whole screen; YES on the quit prompt leaves the game's
//      own "tap to play again" screen
//   6. a page left while playing and the page loaded again: what it wrote as it ended is kept
//   7. the site folder holds the files to publish and nothing else, and tools/serve_web.py serves them
//      compressed
// Prints the download size and the time to the first frame. Exits 1 on any failure.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const source = path.resolve(__dirname, '../..');
const build = path.resolve(source, process.env.SLUICE_WEB_BUILD_DIR || 'build-web');
const site = path.join(build, 'site');
const puppeteer = require(path.join(build, 'node_modules', 'puppeteer-core'));
const chromium = process.env.SLUICE_CHROMIUM || '/usr/bin/chromium';
const out = path.join(build, 'web-test');
const runTimeoutMs = 240000;
const downloadBudget = 1.8 * 1048576;  // bytes over the wire for a first visit
// What the build publishes: each compressible file beside its .gz and .br.
const published = ['sluice.html', 'sluice.js', 'sluice.wasm', 'sluice.data', 'manifest.webmanifest', 'service-worker.js'];
const icons = ['icon-192.png', 'icon-512.png', 'maskable-512.png', 'apple-touch-icon.png'];
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const notch = { top: 47, bottom: 34 };  // CSS pixels, as on a recent phone held upright

let passes = 0;
let failures = 0;
function check(ok, what) {
  console.log(`web: ${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (ok) passes++;
  else failures++;
}

// The QA scripts the pages fetch, served beside the page. Level 1 is entered from the lobby's play button
// and then played with its recorded solution, whatever that is now.
function scripts() {
  const solution = fs.readFileSync(path.join(source, 'tests/levels/Level1.win'), 'utf8').split('\n');
  const play = solution.findIndex((line) => /^\s*play-level\s+1\s*$/.test(line));
  if (play < 0) throw new Error('tests/levels/Level1.win does not start with "play-level 1"');
  const stages = JSON.parse(fs.readFileSync(path.join(source, 'content/Data/DataShop.json'), 'utf8')).listDataStage.length;
  // The lobby offers the daily gift a moment after it opens; the runs here leave it unclaimed.
  const closeGift = ['wait 3s', 'expect ui.stacks.Bottom == ["CANVAS_LOBBY", "DAILY"]', 'click btnClose', 'wait 1s'];
  const kept = [
    'wait 90',
    'expect scene == Lobby',
    'expect profile.lastLevelReached == 1',
    `expect ui.texts.txtLevelShow == "Level 2/${stages}"`,
    ...closeGift,
  ];
  return {
    'win.qa': [
      '# From the lobby into level 1, then its recorded solution',
      'wait 90',
      'expect scene == Lobby',
      'expect profile.lastLevelReached == 0',
      ...closeGift,
      'click btnPlay',
      'wait 2.5s',
      'expect scene == GamePlay_Tugline',
      'expect ui.texts.txtLevel == "Level 1"',
      ...solution.slice(play + 1),
      'wait 1s',
      'dump won',
    ],
    'reopen.qa': [
      '# The page opened again after a crash: the progress is there; the test presses Escape, then goes back',
      ...kept,
      'dump kept',
      'wait-real 4s',
      'dump after-escape',
      'click btnNotOk',
      'wait-real 2s',
      'expect ui.popup == null',
      'dump ready-for-back',
      'wait-real 4s',
      'dump after-back-gesture',
      'click btnNotOk',
      'dump open-second-tab',
      // The second tab hid this one for a moment: coming back to it shows the app-open ad.
      'wait-real 6s',
      'expect ads.appOpenShown == 1',
      'click btnCloseAd',
      'wait 30',
    ],
    'restart.qa': ['# The browser started again on the same profile', ...kept, 'dump restarted'],
    'offline.qa': ['# No server: the page and the game come from what the browser kept', ...solution.slice(play), 'wait 1s',
      'dump offline-won'],
    // Each "dump back-..." has the test go back in the browser's history; the game takes that as its back key.
    'fps.qa': [
      '# A level played on a phone-sized page while the page counts its frames',
      'wait 90',
      ...closeGift,
      'play-level 12',
      'wait 1s',
      'dump count-frames',
      'wait-real 4s',
    ],
    'backs.qa': [
      '# The back gesture again and again on a phone: the layer stack decides, the page never leaves the game',
      'wait 90',
      'expect scene == Lobby',
      'dump tap-for-full-screen',
      'wait-real 1s',
      'wait 3s',
      'expect ui.stacks.Bottom == ["CANVAS_LOBBY", "DAILY"]',
      'dump back-in-gift',
      'wait-real 2s',
      'expect ui.stacks.Bottom == ["CANVAS_LOBBY"]',
      'dump back-in-lobby',
      'wait-real 2s',
      'expect ui.popup.message == "Are you sure to quit game?"',
      'dump back-in-quit-prompt',
      'wait-real 2s',
      'expect ui.popup == null',
      'dump back-in-lobby-again',
      'wait-real 2s',
      'expect ui.popup.message == "Are you sure to quit game?"',
      'click btnNotOk',
      'wait-real 1s',
      'click btnPlay',
      'wait 2.5s',
      'expect scene == GamePlay_Tugline',
      'dump back-in-level',
      'wait-real 2s',
      'dump back-in-level-again',
      'wait-real 2s',
      'expect scene == GamePlay_Tugline',
      'expect ui.stacks.Bottom == ["INGAME"]',
      'expect ui.popup == null',
      // Below the notch, where the pause button is only when the HUD keeps clear of it.
      'tap 130 91',
      'wait-real 1s',
      'expect ui.stacks.Bottom == ["INGAME", "PAUSE_MENU"]',
      'dump back-in-pause',
      'wait-real 2s',
      'dump back-in-pause-again',
      'wait-real 2s',
      'expect ui.stacks.Bottom == ["INGAME", "PAUSE_MENU"]',
      'click btnResume',
      'wait-real 1s',
      'click btnSkip',
      'wait 0.5s',
      'expect ui.popup.title == "Skip Level"',
      'dump back-in-skip-prompt',
      'wait-real 2s',
      'expect ui.popup == null',
      'dump back-in-level-third',
      'wait-real 2s',
      'expect ui.stacks.Bottom == ["INGAME"]',
      'click btnPause',
      'wait-real 1s',
      'click btnGoHome',
      'wait 3s',
      'expect scene == Lobby',
      'expect ui.stacks.Bottom == ["CANVAS_LOBBY", "DAILY"]',
      'dump back-in-gift-again',
      'wait-real 2s',
      'dump back-to-quit',
      'wait-real 2s',
      'expect ui.popup.message == "Are you sure to quit game?"',
      'dump stayed',
      'click btnOk',
      'wait 10',
    ],
    'after-close.qa': ['# What the page before this one wrote as it closed', 'wait 10', 'dump after-close'],
    'german.qa': ['# A browser set to German', 'wait 90', 'dump german'],
  };
}

// The site folder served as tools/serve_web.py serves it (a file's .br or .gz when the browser takes it,
// checked back by its tag), the scripts under /web-test/, and the bytes sent counted. Offline, every request
// for the site fails as an unreachable server's would.
function serve(files) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.qa': 'text/plain' };
  const state = { offline: false, sent: 0 };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (name.startsWith('/web-test/')) {
      const script = files[name.slice('/web-test/'.length)];
      response.writeHead(script ? 200 : 404, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store' });
      response.end(script ? script.join('\n') + '\n' : undefined);
      return;
    }
    if (state.offline) {
      request.socket.destroy();
      return;
    }
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const accepted = String(request.headers['accept-encoding'] || '');
    const [encoding, body] = [['br', '.br'], ['gzip', '.gz']].map(([e, suffix]) => [e, file + suffix])
      .find(([e, variant]) => new RegExp(`\\b${e}\\b`).test(accepted) && fs.existsSync(variant)) || [null, file];
    const stat = fs.statSync(body);
    const tag = `"${stat.mtimeMs.toString(16)}-${stat.size.toString(16)}"`;
    const headers = { ETag: tag, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    const bytes = fs.readFileSync(body);
    state.sent += bytes.length;
    response.writeHead(200, { ...headers, 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      ...(encoding ? { 'Content-Encoding': encoding } : {}) });
    response.end(bytes);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, state })));
}

function launch(profile, extraArgs = []) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    // Root has no sandbox; WebGL runs on the software renderer of a machine without a GPU; a container's
    // small /dev/shm would crash the renderer.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--disable-dev-shm-usage', '--window-size=540,960', ...extraArgs],
  });
}

async function newPage(browser, viewport = { width: 540, height: 960 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  return page;
}

// Goes back in the browser's history, as the back gesture does; a same-page step has no load to wait for.
function goBack(page) {
  return Promise.race([page.goBack().catch(() => {}), new Promise((resolve) => setTimeout(resolve, 1500))]);
}

// Opens the page with a script and collects its console lines until the run ends; `onDump` may act on the
// page when a dump arrives.
async function play(page, base, script, onDump = async () => {}) {
  const run = { dumps: {}, errors: [], firstFrameMs: null, exitCode: null };
  page.removeAllListeners('console');
  page.removeAllListeners('pageerror');
  let ended;
  const done = new Promise((resolve) => (ended = resolve));
  page.on('console', async (message) => {
    const text = message.text();
    const dump = /^sluice-dump (\S+) (.*)$/s.exec(text);
    if (dump) {
      run.dumps[dump[1]] = JSON.parse(dump[2]);
      await onDump(dump[1], page);
    } else if (/^sluice-first-frame /.test(text)) {
      run.firstFrameMs = Number(text.split(' ')[1]);
    } else if (/^sluice-exit /.test(text)) {
      run.exitCode = Number(text.split(' ')[1]);
      ended();
    } else if (message.type() === 'error' && !/Failed to load resource/.test(text)) {
      // The game's own warnings, a failed expectation among them: the exit code says whether they fail it.
      console.log(`web: page: ${text}`);
    }
  });
  page.on('pageerror', (error) => {
    run.errors.push(error.message);
    console.log(`web: page error: ${error.message}`);
    ended();
  });
  await page.goto(`${base}/sluice.html?script=web-test/${script}`);
  const timer = new Promise((resolve) => setTimeout(resolve, runTimeoutMs, 'timeout'));
  if ((await Promise.race([done, timer])) === 'timeout') run.errors.push(`no end of ${script} within ${runTimeoutMs} ms`);
  // The last store flush is copied to IndexedDB in the background: let it land before the page goes.
  await page.waitForFunction(() => !Module.savingData, { timeout: 10000 }).catch(() => run.errors.push('saving never ended'));
  check(run.exitCode === 0 && run.errors.length === 0,
    `${script}: the script ran to its end with every expectation met (exit ${run.exitCode}${run.errors.length ? ', ' + run.errors.join('; ') : ''})`);
  return run;
}

// A screenshot is blank when one colour covers nearly all of it; counted by the page itself on a 2D canvas.
async function distinctColours(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = (pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | pixels[i + 2] >> 4;
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return { colours: counts.size, largestShare: Math.max(...counts.values()) / (pixels.length / 4) };
  }, png.toString('base64'));
}

// The site's files as a browser takes them: compressed with brotli, or with gzip where it has no brotli.
function siteSizes() {
  const files = [...published.filter((f) => f !== 'service-worker.js'), ...icons];
  const size = (f) => fs.statSync(path.join(site, f)).size;
  const variant = (f, suffix) => (fs.existsSync(path.join(site, f + suffix)) ? size(f + suffix) : size(f));
  const total = (suffix) => files.reduce((sum, f) => sum + variant(f, suffix), 0);
  return { gzip: total('.gz'), br: total('.br'), plain: files.reduce((sum, f) => sum + size(f), 0) };
}
const mb = (bytes) => (bytes / 1048576).toFixed(2);

// The site folder holds each published file, its compressed copies and the icons, and nothing else.
function checkSiteFolder() {
  const expected = [...published.flatMap((f) => [f, f + '.gz', f + '.br']), ...icons].sort();
  const found = fs.readdirSync(site).sort();
  const extra = found.filter((f) => !expected.includes(f)), missing = expected.filter((f) => !found.includes(f));
  check(extra.length === 0 && missing.length === 0,
    `the site folder holds just what to publish${extra.length ? '; also ' + extra.join(', ') : ''}` +
    `${missing.length ? '; without ' + missing.join(', ') : ''}`);
  const zipped = published.every((f) => zlib.gunzipSync(fs.readFileSync(path.join(site, f + '.gz')))
    .equals(fs.readFileSync(path.join(site, f))) && zlib.brotliDecompressSync(fs.readFileSync(path.join(site, f + '.br')))
    .equals(fs.readFileSync(path.join(site, f))));
  check(zipped, 'every .gz and .br in the site folder holds its file');
}

// The fonts the build ships, cut down, still draw every character of the game's texts (the content's strings
// with their escapes decoded, the code's literals): checked with Debian's fontTools against the cut fonts.
function checkFontsCover() {
  const program = `
import importlib.util, sys
from fontTools.ttLib import TTFont
spec = importlib.util.spec_from_file_location("subset", sys.argv[1])
subset = importlib.util.module_from_spec(spec)
spec.loader.exec_module(subset)
wanted = subset.text_characters(sys.argv[2:5])
for font in sys.argv[5:]:
    kept = TTFont(font).getBestCmap()
    missing = sorted(c for c in wanted if ord(c) not in kept)
    print(font, "".join(missing) or "-")
`;
  const fonts = ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf'].map((f) => path.join(build, 'fonts', f));
  const result = childProcess.spawnSync('/usr/bin/python3', ['-c', program, path.join(source, 'tools/subset_web_fonts.py'),
    ...['content', 'src', 'app'].map((d) => path.join(source, d)), ...fonts], { encoding: 'utf8' });
  const lines = result.stdout.trim().split('\n');
  const missing = lines.filter((line) => !line.endsWith(' -'));
  check(result.status === 0 && lines.length === fonts.length && missing.length === 0,
    `the cut fonts draw every character of the game's texts${missing.length ? ' (missing: ' + missing.join('; ') + ')' : ''}` +
    `${result.status ? ' (' + result.stderr.trim() + ')' : ''}`);
}

// tools/serve_web.py, as the README serves the site: compressed for a browser that takes it, plain
// otherwise, and nothing from outside the folder.
async function checkServeScript() {
  const server = childProcess.spawn('python3', [path.join(source, 'tools/serve_web.py'), '--port', '0', site],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  try {
    const base = await new Promise((resolve, reject) => {
      let out = '';
      server.stdout.on('data', (chunk) => {
        out += chunk;
        const address = /(http:\/\/[^/\s]+)\//.exec(out);
        if (address) resolve(address[1]);
      });
      server.on('exit', (code) => reject(new Error(`tools/serve_web.py exited with ${code}`)));
    });
    const get = (file, encoding) => new Promise((resolve, reject) => {
      http.get(`${base}/${file}`, { headers: encoding ? { 'Accept-Encoding': encoding } : {} }, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      }).on('error', reject);
    });
    const wasm = fs.readFileSync(path.join(site, 'sluice.wasm'));
    const br = await get('sluice.wasm', 'gzip, deflate, br');
    const gz = await get('sluice.wasm', 'gzip');
    const plain = await get('sluice.wasm', null);
    const outside = await get('..%2fCMakeCache.txt', 'gzip');
    check(br.headers['content-encoding'] === 'br' && zlib.brotliDecompressSync(br.body).equals(wasm) &&
      gz.headers['content-encoding'] === 'gzip' && zlib.gunzipSync(gz.body).equals(wasm) &&
      plain.headers['content-encoding'] === undefined && plain.body.equals(wasm) &&
      br.headers['content-type'] === 'application/wasm',
      `tools/serve_web.py serves the site compressed (sluice.wasm: ${mb(br.body.length)} MB brotli, ` +
      `${mb(gz.body.length)} MB gzip, ${mb(plain.body.length)} MB plain)`);
    check(outside.status === 404, `tools/serve_web.py serves nothing from outside the site (${outside.status})`);
  } finally {
    server.kill();
  }
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sluice-web-profile-'));
  const qa = scripts();
  const { server, state } = await serve(qa);
  const base = `http://127.0.0.1:${server.address().port}`;
  let browser = await launch(profile);
  try {
    let page = await newPage(browser);
    const won = await play(page, base, 'win.qa');
    const result = won.dumps.won;
    check(result && result.level && result.level.result === 'WIN', 'level 1 entered from the lobby is won');
    check(result && result.profile.lastLevelReached === 1 && result.profile.diamond === 5,
      'the win is stored: level 1 reached, 5 gems');
    await page.screenshot({ path: path.join(out, 'won.png') });
    // The service worker has kept the game's files once it is ready; that is all a first visit downloads.
    const offlineReady = await page.evaluate(() => navigator.serviceWorker.ready.then(() => true))
      .then((ready) => ready, () => false);
    check(offlineReady, 'the page keeps its files for playing offline (its service worker is ready)');
    const firstVisit = state.sent;
    check(firstVisit <= downloadBudget,
      `a first visit downloads ${mb(firstVisit)} MB, within ${mb(downloadBudget)} MB (the worker's copies included)`);
    const installability = await (await page.target().createCDPSession()).send('Page.getInstallabilityErrors');
    const errors = installability.installabilityErrors.map((e) => e.errorId);
    check(errors.length === 0, `Chromium finds the page installable${errors.length ? ' (it says ' + errors.join(', ') + ')' : ''}`);
    // The tab dies without a word (its renderer crashes): what was copied to IndexedDB during play is all
    // the next page finds.
    const session = await page.target().createCDPSession();
    await session.send('Page.crash').catch(() => {});
    await page.close().catch(() => {});

    page = await newPage(browser);
    let secondPage = null;
    const reopened = await play(page, base, 'reopen.qa', async (name) => {
      if (name === 'kept') {
        await page.screenshot({ path: path.join(out, 'lobby.png') });
        await page.keyboard.press('Escape');
      }
      if (name === 'open-second-tab') {
        // A second tab opens the game: it waits for this one instead of playing on the same data.
        secondPage = await newPage(browser);
        await secondPage.goto(`${base}/sluice.html`);
        await page.bringToFront();  // a page in the background gets no frames
      }
      if (name === 'ready-for-back') await Promise.race([page.goBack(), new Promise((r) => setTimeout(r, 2000))]);
    });
    const waiting = await secondPage.waitForFunction(
      () => /already open/.test(document.getElementById('status').textContent) && !Module.calledRun, { timeout: 5000 })
      .then(() => true, () => false);
    check(waiting, 'a second tab waits while the game plays in the first');
    await secondPage.close();
    const kept = reopened.dumps.kept;
    check(kept && kept.profile.diamond === result.profile.diamond && kept.prefs.keyDataUserDIAMOND === 5,
      'after a crash the page opened again keeps the gems and the progress');
    for (const [name, what] of [['after-escape', 'Escape'], ['after-back-gesture', "the browser's back gesture"]]) {
      const popup = reopened.dumps[name] && reopened.dumps[name].ui.popup;
      check(popup && /quit/i.test(popup.message), `${what} is the back key: the lobby asks whether to quit`);
      if (!popup && reopened.dumps[name])
        console.log(`web: ${name}: ${JSON.stringify({ ui: reopened.dumps[name].ui, ads: reopened.dumps[name].ads })}`);
    }
    const shot = await distinctColours(page, fs.readFileSync(path.join(out, 'lobby.png')));
    check(shot.colours >= 16 && shot.largestShare < 0.9,
      `the lobby's screenshot is not blank (${shot.colours} colours, the largest covers ${(100 * shot.largestShare).toFixed(0)}%)`);
    await browser.close();

    browser = await launch(profile);
    page = await newPage(browser);
    const restarted = await play(page, base, 'restart.qa');
    check(restarted.dumps.restarted && restarted.dumps.restarted.profile.diamond === 5,
      'after a browser restart the progress is kept');
    await page.close();  // one tab plays at a time

    // The server is gone: the page, its script, WebAssembly and data come from what the browser kept.
    state.offline = true;
    page = await newPage(browser);
    const offline = await play(page, base, 'offline.qa');
    state.offline = false;
    await page.close();
    const offlineWin = offline.dumps['offline-won'];
    check(offlineWin && offlineWin.level && offlineWin.level.result === 'WIN', 'without a server the page loads and level 1 is won');

    // The frame rate of a level on a phone-sized page at a pixel density of 3 (printed, not judged: the
    // figure depends on the machine), and the canvas size the page draws at.
    page = await newPage(browser, phone);
    let rate = null;
    await play(page, base, 'fps.qa', async (name) => {
      if (name !== 'count-frames') return;
      rate = await page.evaluate(() => new Promise((resolve) => {
        let frames = 0;
        const start = performance.now();
        const canvas = document.getElementById('canvas');
        const tick = (now) => {
          if (now - start < 3000) {
            frames++;
            requestAnimationFrame(tick);
          } else resolve({ fps: frames / ((now - start) / 1000), width: canvas.width, height: canvas.height });
        };
        requestAnimationFrame(tick);
      }));
    });
    if (rate) console.log(`web: frame rate ${rate.fps.toFixed(1)} fps in level 12 at ${phone.width}x${phone.height}, ` +
                          `pixel density ${phone.deviceScaleFactor} (canvas ${rate.width}x${rate.height})`);
    check(rate && rate.width <= 2 * phone.width && rate.width >= 2 * phone.width - 2,
      `the canvas draws at a pixel density of at most 2 on a density-3 phone (${rate && rate.width} px for ${phone.width} CSS px)`);
    await page.close();

    // A phone held upright, touch only, its notch and home bar covering the screen's edges.
    page = await newPage(browser, phone);
    const cdp = await page.target().createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: notch });
    let fullScreen = null, backs = 0;
    const positions = [];
    const phoneRun = await play(page, base, 'backs.qa', async (name) => {
      if (name === 'tap-for-full-screen') {
        await page.touchscreen.tap(8, phone.height / 2);  // the lobby's empty edge
        fullScreen = await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 3000 })
          .then(() => true, () => false);
      }
      if (name === 'back-in-lobby' || name === 'back-in-level') await page.screenshot({ path: path.join(out, `phone-${name}.png`) });
      if (name.startsWith('back-')) {
        await goBack(page);
        backs++;
      }
      positions.push(await page.evaluate(() => ({ url: location.href, length: history.length, own: !!(history.state && history.state.sluice) })));
    });
    await page.screenshot({ path: path.join(out, 'quit.png') });
    check(fullScreen, 'the first tap on a touch screen asks for the whole screen');
    const stayed = positions.every((p) => /sluice\.html\?script=/.test(p.url) && p.own && p.length === positions[0].length);
    const asked = qa['backs.qa'].filter((line) => /^dump back-/.test(line)).length;
    check(phoneRun.dumps.stayed && stayed && backs === asked,
      `${backs} backs in the lobby, its gift and quit prompt, a level, its pause menu and skip prompt leave none of them ` +
      `and the page puts its history entry back after each (${JSON.stringify(positions[positions.length - 1])})`);
    const quitShot = await distinctColours(page, fs.readFileSync(path.join(out, 'quit.png')));
    const status = await page.evaluate(() => document.getElementById('status').textContent);
    check(quitShot.largestShare > 0.9 && quitShot.colours >= 2 && status === '',
      `YES on the quit prompt leaves the game's own "tap to play again" screen (the page's colour covers ` +
      `${(100 * quitShot.largestShare).toFixed(0)}%, ${quitShot.colours} colours, page text "${status}")`);
    await page.close();

    await browser.close();

    // A page left while playing ends its run in order: its quit-time writes (the play time) are kept.
    fs.rmSync(profile, { recursive: true, force: true });
    browser = await launch(profile);
    const left = await newPage(browser);
    const started = new Promise((resolve) => left.on('console', (m) => /^sluice-first-frame /.test(m.text()) && resolve()));
    await left.goto(`${base}/sluice.html`);
    await started;
    await new Promise((resolve) => setTimeout(resolve, 4000));
    await left.goto('about:blank');
    const closed = await play(left, base, 'after-close.qa');
    const played = closed.dumps['after-close'] && closed.dumps['after-close'].prefs.keyDataUserTIME_PLAY_SAVED;
    check(played >= 1, `a page left while playing keeps its play time (${played} s)`);

    // A fresh browser whose language is German: the game starts in German (the page's LANG follows
    // navigator.languages).
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
    browser = await launch(profile, ['--lang=de', '--accept-lang=de']);
    page = await newPage(browser);
    const german = (await play(page, base, 'german.qa')).dumps.german;
    check(german && german.settings.language === 'de' && german.ui.texts.btnGoToDailyGiftCaption === 'Geschenk',
      `a browser set to German starts the game in German (${german && JSON.stringify(german.settings)})`);
    await page.close();

    checkSiteFolder();
    checkFontsCover();
    await checkServeScript();
    const sizes = siteSizes();
    check(sizes.gzip <= downloadBudget, `the site is ${mb(sizes.gzip)} MB with gzip, within ${mb(downloadBudget)} MB`);
    console.log(`web: download ${mb(sizes.br)} MB brotli, ${mb(sizes.gzip)} MB gzip, ${mb(sizes.plain)} MB plain; ` +
      `a fresh browser took ${mb(firstVisit)} MB`);
    console.log(`web: first frame ${won.firstFrameMs} ms after navigation (fresh browser), ` +
      `${reopened.firstFrameMs} ms (reopened after a crash), ${restarted.firstFrameMs} ms (restarted browser), ` +
      `${closed.firstFrameMs} ms (reloaded)`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`web: ${passes} passed, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`web: FAILED: ${error.stack || error}`);
  console.log(`web: ${passes} passed, ${failures + 1} failed`);
  process.exit(1);
});
