// The photo of the record dialog in the browser: no picture at all until
// there is a photo (never a broken image), the chosen file in place of the
// stored one, and the stored one back when the choice is cleared.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const zlib = require('node:zlib');
const { abrir } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { nuevoAdmin } = require('./lib/sesion');

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

// A valid 16 x 16 PNG in one colour.
function png() {
  const crcT = [];
  for (let n = 0; n < 256; n++) { let c = n; for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1; crcT[n] = c >>> 0; }
  const crc = (b) => { let c = 0xffffffff; for (const x of b) c = crcT[(c ^ x) & 0xff] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
  const trozo = (tipo, datos) => {
    const t = Buffer.concat([Buffer.from(tipo), datos]);
    const l = Buffer.alloc(4); l.writeUInt32BE(datos.length);
    const c = Buffer.alloc(4); c.writeUInt32BE(crc(t));
    return Buffer.concat([l, t, c]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(16, 0); ihdr.writeUInt32BE(16, 4); ihdr[8] = 8; ihdr[9] = 2;
  const fila = Buffer.concat([Buffer.from([0]), Buffer.alloc(48, 0x80)]);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), trozo('IHDR', ihdr),
    trozo('IDAT', zlib.deflateSync(Buffer.concat(Array(16).fill(fila)))), trozo('IEND', Buffer.alloc(0))]);
}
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
