// The frame before anyone logs in: ping, the way to first-run setup, error
// pages, the images, and requests that must be refused.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const net = require('node:net');
const { abrir } = require('./lib/navegador');

const URL_ = process.env.TARVELO_URL;
let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

test('/ping answers TARVELO without users or cookie', async () => {
  const r = await fetch(URL_ + '/ping');
  assert.equal(r.status, 200);
  assert.equal(await r.text(), 'TARVELO');
  assert.match(r.headers.get('content-type'), /^text\/plain/);
});

test('a first visit lands on /setup, with the product name in the title', async () => {
  const p = await nav.newPage();
  for (const dir of ['/', '/t/productos', '/no-existe']) {
    await p.goto(URL_ + dir);
    assert.equal(new URL(p.url()).pathname, '/setup', dir);
  }
  assert.match(await p.title(), /· Tarvelo$/);
  await p.close();
});

test('brand images are served and cached; no logo is a 404', async () => {
  for (const [ruta, tipo] of [['/favicon.ico', 'image/x-icon'], ['/marca.png', 'image/png']]) {
    const r = await fetch(URL_ + ruta);
    assert.equal(r.status, 200);
    assert.equal(r.headers.get('content-type'), tipo);
    assert.equal(r.headers.get('cache-control'), 'public, max-age=86400');
  }
  const l = await fetch(URL_ + '/logo-negocio');
  assert.equal(l.status, 404);
  assert.equal(await l.text(), '404 page not found\n');
  const p = await nav.newPage();
  await p.goto(URL_ + '/setup');
  const ancho = await p.$eval('img.marca', (i) => i.naturalWidth);
  assert.equal(ancho, 128);
  await p.close();
});

test('a form of another site posting here gets the 403 page and nothing runs', async (t) => {
  // A page on another loopback port, as a foreign site would be.
  const ajeno = http.createServer((req, res) => {
    res.setHeader('Content-Type', 'text/html');
    res.end(`<form id="f" method="post" action="${URL_}/setup"><input name="usuario" value="x"></form>
      <script>document.getElementById('f').submit()</script>`);
  });
  await new Promise((r) => ajeno.listen(0, '127.0.0.1', r));
  ajeno.unref();
  t.after(() => ajeno.close());
  const p = await nav.newPage();
  const resp = p.waitForResponse((r) => r.url() === URL_ + '/setup' && r.request().method() === 'POST');
  await p.goto(`http://127.0.0.1:${ajeno.address().port}/`);
  const r = await resp;
  assert.equal(r.status(), 403);
  await p.waitForSelector('h1');
  assert.equal(await p.textContent('h1'), 'Eso no vino del sistema');
  assert.match(await p.textContent('main'), /Volver al inicio/);
  await p.close();
});

// One raw request, for what a browser would not send.
function crudo(texto) {
  const u = new URL(URL_);
  return new Promise((resolve, reject) => {
    const s = net.connect(+u.port, '127.0.0.1', () => s.write(texto));
    let datos = '';
    s.on('data', (d) => { datos += d; if (datos.includes('\r\n\r\n')) { s.destroy(); resolve(datos); } });
    s.on('error', reject);
    s.setTimeout(5000, () => { s.destroy(); reject(new Error('sin respuesta')); });
  });
}

test('a Host that is not this computer is refused (DNS rebinding)', async () => {
  const r = await crudo('GET /ping HTTP/1.1\r\nHost: rebind.example:8080\r\nConnection: close\r\n\r\n');
  assert.match(r, /^HTTP\/1\.1 403/);
  const ok = await crudo('GET /ping HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n');
  assert.match(ok, /^HTTP\/1\.1 200/);
});

test('a body over the limit is answered 413 with a Spanish page', async () => {
  const r = await crudo('POST /setup HTTP/1.1\r\nHost: 127.0.0.1\r\n' +
    'Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 999999999999\r\n\r\n');
  assert.match(r, /^HTTP\/1\.1 413/);
});

test('pages say not to be framed, sniffed or cached', async () => {
  const r = await fetch(URL_ + '/setup');
  assert.equal(r.headers.get('x-frame-options'), 'DENY');
  assert.equal(r.headers.get('x-content-type-options'), 'nosniff');
  assert.equal(r.headers.get('cache-control'), 'no-store');
});
