// Debian's chromium through playwright-core: headless, a fresh profile for
// each launch, nothing fetched from outside.
'use strict';
const { chromium } = require('playwright-core');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

function ejecutable() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  if (fs.existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  for (const d of (process.env.PATH || '').split(':')) {
    for (const n of ['chromium', 'chromium-browser']) {
      const p = path.join(d, n);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no encuentro chromium');
}

async function abrir() {
  return chromium.launch({
    executablePath: ejecutable(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-sandbox'],
  });
}

// A page in a browser context of its own (its own cookies: one per user),
// closed when the test t ends.
async function paginaNueva(nav, t, opciones = {}) {
  const ctx = await nav.newContext(opciones);
  t.after(() => ctx.close());
  return ctx.newPage();
}

// The page fits its width: nothing sticks out sideways (a phone scrolls down only).
async function sinDesbordar(p) {
  const ancho = await p.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.ok(ancho <= 1, `la página se sale ${ancho}px del ancho`);
}

module.exports = { abrir, paginaNueva, sinDesbordar };
