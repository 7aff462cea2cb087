// The photo of the record dialog in the browser: no picture at all until
// there is a photo (never a broken image), the chosen file in place of the
// stored one, and the stored one back when the choice is cleared.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { png } = require('./lib/imagenes');
const { abrir } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { nuevoAdmin } = require('./lib/sesion');

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

const foto = () => ({ name: 'mate.png', mimeType: 'image/png', buffer: png() });

// The images of the photo group that the user can see.
const visibles = (p) => p.$$eval('#grupo-foto img', (l) => l.filter((i) => i.offsetParent !== null).map((i) => i.id));

test('the record dialog shows a photo only when there is one', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const ctx = await nav.newContext();
  t.after(() => ctx.close());
  const p = await ctx.newPage();
  await nuevoAdmin(p, srv);
  await p.goto(srv.url + '/t/productos');
  await p.evaluate(() => window.abrirForm());
  await p.waitForSelector('#dlg-form:not([hidden])');

  assert.deepEqual(await visibles(p), [], 'a new record has no picture');
  await p.setInputFiles('#f-foto', foto());
  assert.deepEqual(await visibles(p), ['foto-local']);
  await p.setInputFiles('#f-foto', []);
  assert.deepEqual(await visibles(p), []);

  // A refused save comes back with its pending photo: that one shows, a new
  // choice takes its place, and clearing the choice brings it back.
  await p.fill('#f-nombre', 'Bombilla');
  await p.fill('#f-costo', 'mucho');
  await p.setInputFiles('#f-foto', foto());
  await Promise.all([p.waitForNavigation(), p.click('#dlg-guardar')]);
  await p.waitForSelector('#dlg-form:not([hidden])');
  await p.waitForFunction(() => document.getElementById('foto-prev').complete);
  assert.deepEqual(await visibles(p), ['foto-prev']);
  await p.setInputFiles('#f-foto', foto());
  assert.deepEqual(await visibles(p), ['foto-local']);
  await p.setInputFiles('#f-foto', []);
  assert.deepEqual(await visibles(p), ['foto-prev']);
});
