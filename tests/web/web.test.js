'use strict';
// The browser build played in headless Chromium (software WebGL 2) with touches, as on a phone:
// the title, the play control, the blue hand, the first quest of chapter 1 from its
// walkthrough, a reload that keeps the save, and a screenshot. Run by scripts/web-test.sh.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '../..');
const BUILD = process.env.TANSY_WEB_BUILD || path.join(ROOT, 'build-web');
const SHOT = process.env.TANSY_WEB_SHOT || path.join(ROOT, 'docs/web-chapter1.png');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const WALK = path.join(ROOT, 'assets/scenes/_Game/Scenes/Chapter 1.walk.json');
const SIZE_BUDGET = 15 * 1024 * 1024; // bytes, gzip -9 of everything the page loads
const TITLE_BUDGET = Number(process.env.TANSY_WEB_TITLE_BUDGET || 5); // seconds
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// A static server on the loopback address that notes every file it sends.
function serve(dir) {
  const sent = new Set();
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    sent.add(file);
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () => resolve({ server, sent, url: `http://127.0.0.1:${server.address().port}/` })),
  );
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The running game as the test sees it: the probe reads the screen, touches go in as the
// browser's own touch events.
class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  async probe(name = '') {
    const text = await this.page.evaluate(
      (n) => (typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('tansy_probe', 'string', ['string'], [n]) : ''),
      name,
    );
    return text ? JSON.parse(text) : null;
  }

  async until(what, check, seconds, name = '') {
    const end = Date.now() + seconds * 1000;
    let last = null;
    while (Date.now() < end) {
      last = await this.probe(name);
      if (last && check(last)) return last;
      await sleep(50);
    }
    throw new Error(`${what}: not within ${seconds} s (last seen: ${JSON.stringify(last && { ...last, prefs: undefined })})`);
  }

  async frames(n) {
    const start = (await this.probe()).frame;
    await this.until(`${n} frames`, (p) => p.frame >= start + n, 30);
  }

  // Screen pixels (what the game reports) to the page's CSS pixels (what touches use).
  async toPage(p, x, y) {
    const box = await this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    return { x: box.left + (x * box.width) / p.screen[0], y: box.top + (y * box.height) / p.screen[1] };
  }

  async centreOf(name) {
    const p = await this.until(`${name} on screen`, (q) => Array.isArray(q.rect), 20, name);
    const [x, y, w, h] = p.rect;
    return this.toPage(p, x + w / 2, y + h / 2);
  }

  async touch(type, at) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] });
  }

  async tap(name) {
    const at = await this.centreOf(name);
    await this.touch('touchStart', at);
    await this.frames(2);
    await this.touch('touchEnd');
    await this.frames(2);
  }

  // A thumb dragged from the middle of a control by (dx, dy) CSS pixels over a few frames.
  async drag(name, dx, dy) {
    const from = await this.centreOf(name);
    await this.touch('touchStart', from);
    await this.frames(1);
    const steps = 4;
    for (let i = 1; i <= steps; i++) {
      await this.touch('touchMove', { x: from.x + (dx * i) / steps, y: from.y + (dy * i) / steps });
      await this.frames(1);
    }
    await this.touch('touchEnd');
    await this.frames(1);
  }

  // Turns the view to face target by dragging the look area, measuring first how far a
  // dragged pixel turns it (as a player learns the controls), then closing the gap.
  async look(dragArea, target, tolerance = 1) {
    const aim = async () => (await this.until(`${target} in the scene`, (p) => Array.isArray(p.aim), 10, target)).aim;
    const a0 = await aim();
    await this.drag(dragArea, 40, 0);
    const a1 = await aim();
    await this.drag(dragArea, 0, 40);
    const a2 = await aim();
    const yawPerPx = (a0[0] - a1[0]) / 40;
    const pitchPerPx = (a1[1] - a2[1]) / 40;
    assert.ok(Math.abs(yawPerPx) > 1e-4 && Math.abs(pitchPerPx) > 1e-4, `dragging ${dragArea} turns the view`);
    for (let i = 0; i < 40; i++) {
      const [yaw, pitch] = await aim();
      if (Math.abs(yaw) < tolerance && Math.abs(pitch) < tolerance) return;
      const clamp = (v) => Math.max(-150, Math.min(150, v));
      await this.drag(dragArea, clamp((0.8 * yaw) / yawPerPx), clamp((0.8 * pitch) / pitchPerPx));
    }
    throw new Error(`the view did not come to face ${target}`);
  }

  async saved() {
    await this.until('the saved data in lasting storage', () => true, 1);
    const end = Date.now() + 10000;
    while (Date.now() < end) {
      const idle = await this.page.evaluate(() => !Module.tansySync.busy && !Module.tansySync.again);
      if (idle) return;
      await sleep(50);
    }
    throw new Error('the saved data was not copied to lasting storage');
  }
}

test('the game in a phone browser', { timeout: 600000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(BUILD, 'index.html')), `no web build in ${BUILD} (scripts/web.sh makes it)`);
  const { server, sent, url } = await serve(BUILD);
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  const context = await browser.newContext({ viewport: { width: 960, height: 540 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  const lines = []; // the page's console, kept beside the build for a failure's story
  page.on('console', (m) => {
    lines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  const game = new Game(page, await context.newCDPSession(page));

  try {
    await t.test('the title loads with no console error, within the size and time budgets', async () => {
      const start = Date.now();
      await page.goto(url);
      await game.until('the title', (p) => p.scene === 'Home', 60);
      await game.frames(2);
      const seconds = (Date.now() - start) / 1000;
      let bytes = 0;
      for (const f of sent) bytes += zlib.gzipSync(fs.readFileSync(f), { level: 9 }).length;
      console.log(`web: title after ${seconds.toFixed(2)} s; download ${(bytes / 1048576).toFixed(2)} MB (gzip -9)`);
      assert.deepEqual(errors, []);
      assert.ok(bytes < SIZE_BUDGET, `download ${bytes} bytes`);
      assert.ok(seconds < TITLE_BUDGET, `title after ${seconds} s`);
    });

    await t.test('the game fills the page and follows a turn of the phone', async () => {
      const fills = () =>
        page.evaluate(() => {
          const r = document.getElementById('canvas').getBoundingClientRect();
          return [r.left, r.top, r.width, r.height];
        });
      for (const [w, h] of [
        [540, 960],
        [960, 540],
      ]) {
        await page.setViewportSize({ width: w, height: h });
        await game.until(`a ${w}x${h} screen`, (p) => p.screen[0] === w && p.screen[1] === h, 20);
        assert.deepEqual(await fills(), [0, 0, w, h]);
      }
    });

    let before;
    await t.test('a touch on the play control starts chapter 1, and the sound with it', async () => {
      const sound = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
      await game.tap('HomeCanvas/PlayButton');
      before = await game.until('chapter 1', (p) => p.scene.endsWith('Chapter 1') && p.quest >= 0, 60);
      // A phone's browser holds the sound until the first touch; headless Chromium may not.
      assert.equal(await sound(), 'running', 'the sound plays once touched');
    });

    const walk = JSON.parse(fs.readFileSync(WALK, 'utf8'));
    const firstQuest = walk.steps.findIndex((s) => s.do === 'quest');
    const hand = 'Player/PlayerCamera/Launchers/LeftLauncher/BlueHand';
    let handChecked = false;

    await t.test("the first quest completes through touches (the walkthrough's first steps)", async () => {
      assert.ok(firstQuest > 0, 'the walkthrough has a quest step');
      for (const step of walk.steps.slice(0, firstQuest + 1)) {
        if (step.do === 'wait') await sleep(step.seconds * 1000);
        else if (step.do === 'look') await game.look(walk.controls.dragArea, step.target);
        else if (step.do === 'quest') await game.until(`quest ${step.reached}`, (p) => p.quest >= step.reached, step.timeout || 10);
        else if (step.do === 'press' && step.button.endsWith('BlueHandButton') && !handChecked) {
          // The first blue-hand press also shows the hand leaving its launcher: watched from
          // the touch on, as its flight may be over in a few frames.
          const rest = (await game.probe(hand)).pos;
          let furthest = 0;
          let watching = true;
          const watch = (async () => {
            while (watching) {
              const p = await game.probe(hand);
              if (p && p.pos) furthest = Math.max(furthest, Math.hypot(...p.pos.map((v, i) => v - rest[i])));
            }
          })();
          await game.tap(step.button);
          await sleep(1500);
          watching = false;
          await watch;
          assert.ok(furthest > 0.5, `the blue hand left its launcher (furthest ${furthest.toFixed(2)} m)`);
          handChecked = true;
        } else if (step.do === 'press') await game.tap(step.button);
        else throw new Error(`no touch replay for the walkthrough step '${step.do}'`);
      }
      assert.ok(handChecked, 'the first quest fires the blue hand');
      fs.mkdirSync(path.dirname(SHOT), { recursive: true });
      await page.screenshot({ path: SHOT });
      assert.deepEqual(errors, []);
    });

    await t.test('a reload keeps the save', async () => {
      await game.saved();
      const after = (await game.probe()).prefs;
      const changed = Object.keys(after).filter((k) => JSON.stringify(after[k]) !== JSON.stringify(before.prefs[k]));
      assert.ok(changed.length > 0, 'the first quest saved something');
      await page.reload();
      const back = await game.until('the title again', (p) => p.scene === 'Home', 60);
      assert.ok(back.saving, 'the store writes its file after a reload (the folder lock let go)');
      for (const k of changed) assert.deepEqual(back.prefs[k], after[k], `saved key ${k}`);
      assert.deepEqual(errors, []);
    });

    await t.test('on a laptop the mouse answers a panel, the keyboard picks a chapter and walks', async () => {
      // The second start asks for a rating; "not now" is clicked with the mouse.
      const close = 'HomeCanvas/RatePanel/Box/Close';
      const panel = await game.until('the rating panel', (p) => Array.isArray(p.rect), 10, close).catch(() => null);
      if (panel) {
        const at = await game.centreOf(close);
        await page.mouse.click(at.x, at.y);
        await game.until('the rating panel closed', (p) => !p.rect, 10, close);
      }
      await page.keyboard.press('ArrowDown');
      await game.frames(2);
      await page.keyboard.press('Enter');
      await game.until('chapter 1 from the keys', (p) => p.scene.endsWith('Chapter 1') && p.quest >= 0, 60);
      const from = (await game.until('the player', (p) => Array.isArray(p.pos), 10, 'Player')).pos;
      await page.keyboard.down('w');
      await game.frames(15);
      await page.keyboard.up('w');
      const to = (await game.probe('Player')).pos;
      assert.ok(Math.hypot(to[0] - from[0], to[2] - from[2]) > 0.3, `W walks (from ${from} to ${to})`);
      assert.deepEqual(errors, []);
    });
  } finally {
    fs.writeFileSync(path.join(BUILD, 'console.log'), lines.join('\n') + '\n');
    await browser.close();
    server.close();
  }
});
