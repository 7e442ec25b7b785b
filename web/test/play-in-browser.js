// Plays the web build in headless Chromium as a player would, through the page's QA driver
// (sluice.html?script=PATH), and checks what a player keeps: scripts/test-web.sh runs it.
//   1. a fresh browser: from the lobby into level 1, won with its recorded solution (tests/levels/Level1.win)
//   2. the tab crashed and opened again: the progress is kept; Escape and the browser's back gesture are the
//      back key; a second tab waits for the first; a screenshot that is not blank
//   3. the browser restarted on the same profile: the progress is still kept
//   4. a page left while playing and the page loaded again: what it wrote as it ended is kept
// Prints the download size (gzip) and the time to the first frame. Exits 1 on any failure.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const source = path.resolve(__dirname, '../..');
const build = path.resolve(source, process.env.SLUICE_WEB_BUILD_DIR || 'build-web');
const puppeteer = require(path.join(build, 'node_modules', 'puppeteer-core'));
const chromium = process.env.SLUICE_CHROMIUM || '/usr/bin/chromium';
const out = path.join(build, 'web-test');
const runTimeoutMs = 180000;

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
    'after-close.qa': ['# What the page before this one wrote as it closed', 'wait 10', 'dump after-close'],
  };
}

// A plain static server (no special headers): the build folder, and the scripts under /web-test/.
function serve(files) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.qa': 'text/plain' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const scripted = name.startsWith('/web-test/') && files[name.slice('/web-test/'.length)];
    const file = path.join(build, path.normalize(name));
    const body = scripted ? Buffer.from(scripted.join('\n') + '\n') : file.startsWith(build) && fs.existsSync(file) &&
      fs.statSync(file).isFile() ? fs.readFileSync(file) : null;
    if (!body) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function launch(profile) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    // Root has no sandbox; WebGL runs on the software renderer of a machine without a GPU; a container's
    // small /dev/shm would crash the renderer.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--disable-dev-shm-usage', '--window-size=540,960'],
  });
}

async function newPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960 });
  return page;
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

function downloadSize() {
  const files = ['sluice.html', 'sluice.js', 'sluice.wasm', 'sluice.data'];
  const sizes = files.map((f) => zlib.gzipSync(fs.readFileSync(path.join(build, f)), { level: 9 }).length);
  const mb = (bytes) => (bytes / 1048576).toFixed(2);
  const total = sizes.reduce((a, b) => a + b, 0);
  console.log(`web: download ${mb(total)} MB gzip (${files.map((f, i) => `${f} ${mb(sizes[i])}`).join(', ')})`);
  return total;
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sluice-web-profile-'));
  const server = await serve(scripts());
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
    const restarted = await play(await newPage(browser), base, 'restart.qa');
    check(restarted.dumps.restarted && restarted.dumps.restarted.profile.diamond === 5,
      'after a browser restart the progress is kept');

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

    downloadSize();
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
