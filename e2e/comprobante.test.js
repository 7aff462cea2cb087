// A sale's printed documents in the browser, as the cashier uses them: the PDF
// receipt from the sales list, the 58 mm ticket that asks for printing by
// itself, names with markup shown as text, and the read-only role refused.
// The sale comes from the seeded data (the checkout writes the same rows).
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { usuarioGuardado, iniciarSembrado } = require('./lib/datos');
const { abrir } = require('./lib/navegador');
const { textoPDF } = require('./lib/pdf');
const { before, after } = require('node:test');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];

function linea(id, producto, cantidad, precio, extra = {}) {
  const total = String(Number(cantidad) * Number(precio));
  return { id, _rev: '1', nro: '000123', grupo: '000123', fecha: '2025-03-05',
    cargado_en: '2025-03-05 14:07:09', usuario: 'caja', cliente: '<script>alert(1)</script> Ana',
    producto, cantidad, precio_unit: precio, total, ganancia: '0', costo_unit: '0', medio: 'Efectivo',
    ...extra };
}

function documento() {
  return {
    config: { negocio: 'Kiosco Ñandú', ticket_ancho: '58' },
    users: [usuarioGuardado(1, 'caja', 'cajero', CLAVE), usuarioGuardado(2, 'mira', 'consulta', CLAVE)],
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Yerba', costo: '900', stock_inicial: '50' },
        { id: '11', _rev: '1', nombre: '<b>Fideos</b>', costo: '500', stock_inicial: '50' },
      ],
      ventas: [linea('20', 'Yerba', '2', '1500'), linea('21', '<b>Fideos</b>', '1', '800')],
    },
    seq: 30,
    version: 4,
  };
}

const f = {};
before(async () => {
  f.srv = await iniciarSembrado('tarvelo-comprobante-', documento());
  f.nav = await abrir();
});
after(async () => {
  if (f.nav) await f.nav.close();
  if (f.srv) await f.srv.parar();
});

// A page of a context of its own at the width, signed in as login, with
// window.print counted instead of opening the dialog (frames included).
async function pagina(t, login, ancho) {
  const ctx = await f.nav.newContext({ viewport: { width: ancho, height: ancho > 500 ? 800 : 844 } });
  t.after(() => ctx.close());
  await ctx.addInitScript(() => {
    window.__impresiones = 0;
    window.print = () => { window.__impresiones++; };
  });
  const e = await ctx.request.post(f.srv.url + '/_prueba/tablas/entrar?usuario=' + login, { maxRedirects: 0 });
  assert.equal(e.status(), 303, 'the test build opens sessions');
  return ctx.newPage();
}

for (const ancho of ANCHOS) {
  test(`after a sale the cashier opens its receipt from the sales list (${ancho} px)`, async (t) => {
    const p = await pagina(t, 'caja', ancho);
    await p.goto(f.srv.url + '/t/ventas');
    const enlace = p.locator('tr.venta a', { hasText: 'Comprobante' });
    assert.equal(await enlace.count(), 1);
    await enlace.scrollIntoViewIfNeeded();
    assert.ok(await enlace.isVisible());
    const href = await enlace.getAttribute('href');
    assert.match(href, /^\/comprobante\/2[01]$/);
    const [nueva] = await Promise.all([p.context().waitForEvent('response', (r) => r.url().endsWith(href)),
      enlace.click()]);
    assert.equal(nueva.status(), 200);
    const r = await p.context().request.get(f.srv.url + href);
    assert.equal(r.status(), 200);
    assert.equal(r.headers()['content-type'], 'application/pdf');
    assert.equal(r.headers()['content-disposition'], 'inline; filename="comprobante_000123.pdf"');
    const texto = textoPDF(await r.body());
    for (const s of ['Comprobante de venta Nº 000123', 'Yerba', '<b>Fideos</b>', '$ 1.500', '$ 3.000',
      '$ 800', 'TOTAL', '$ 3.800', 'Cliente: <script>alert(1)</script> Ana']) {
      assert.ok(texto.includes(s), `${s} in\n${texto}`);
    }
  });

  test(`the 58 mm ticket asks for printing once loaded and shows names as text (${ancho} px)`, async (t) => {
    const p = await pagina(t, 'caja', ancho);
    const r = await p.goto(f.srv.url + '/ticket/20');
    assert.equal(r.status(), 200);
    await p.waitForFunction(() => window.__impresiones === 1, null, { timeout: 5000 });
    assert.equal(await p.title(), 'Ticket 000123');
    // 58 mm at 96 dots per inch.
    const w = await p.evaluate(() => document.body.getBoundingClientRect().width);
    assert.ok(Math.abs(w - 58 * 96 / 25.4 - 12) < 1, `body ${w}px`);
    const cuerpo = await p.textContent('body');
    assert.ok(cuerpo.includes('<b>Fideos</b>'), cuerpo);
    assert.ok(cuerpo.includes('Cliente: <script>alert(1)</script> Ana'), cuerpo);
    assert.equal(await p.locator('td b, body > script:not(:last-of-type)').count(), 0);
    assert.ok(cuerpo.includes('TOTAL: $ 3.800'), cuerpo);
    assert.ok(cuerpo.includes('Comprobante no fiscal. No válido como factura.'), cuerpo);
    await p.click('text=🖨 Imprimir');
    assert.equal(await p.evaluate(() => window.__impresiones), 2);
    // One print only from the page itself.
    await p.waitForTimeout(300);
    assert.equal(await p.evaluate(() => window.__impresiones), 2);
  });

  test(`the read-only role gets "No tenés permiso" for both (${ancho} px)`, async (t) => {
    const p = await pagina(t, 'mira', ancho);
    for (const ruta of ['/comprobante/20', '/ticket/20']) {
      const r = await p.goto(f.srv.url + ruta);
      assert.equal(r.status(), 403, ruta);
      assert.equal((await p.textContent('h1')).trim(), 'No tenés permiso');
      assert.equal(await p.evaluate(() => window.__impresiones), 0);
    }
  });
}
