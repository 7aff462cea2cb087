// What a sale costs the cashier's browser: after a sale the next sale screen
// shows the new stock while the catalogue comes from the browser's cache at
// the same address; only the small stock script is fetched again. Without
// either script there is nothing to sell and the saved cart stays. At a
// desktop and at a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { usuarioGuardado, iniciarSembrado, sesionTablas, datosDe } = require('./lib/datos');
const { abrir } = require('./lib/navegador');
const { texto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];
const NO_CARGA = 'No se pudo cargar la lista de productos. Recargá la página.';

function documento() {
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'caja', 'cajero', CLAVE)],
    config: { redondeo: 1, margen: 50, medios: ['Efectivo', 'Tarjeta'] },
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Yerba', codigo: '7790001000011', costo: '1000', stock_inicial: '50' },
        { id: '11', _rev: '1', nombre: 'Azúcar', codigo: '7790002000028', costo: '600', stock_inicial: '7' },
        { id: '12', _rev: '1', nombre: 'Maní', unidad: 'Kilo', costo: '4000', stock_inicial: '5' },
        { id: '13', _rev: '1', nombre: 'Bolsa maní 10kg', alimenta: 'Maní', contenido_kg: '10', costo: '30000', stock_inicial: '2' },
        { id: '15', _rev: '1', nombre: 'Remera', atr1: 'Talle', costo: '2000' },
      ],
      variantes: [
        { id: '30', _rev: '1', producto: 'Remera', valor1: 'M', stock_inicial: '3' },
        { id: '31', _rev: '1', producto: 'Remera', valor1: 'L', stock_inicial: '1' },
      ],
    },
    seq: 100,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

async function cajero(t, ancho) {
  const srv = await iniciarSembrado('tarvelo-venta-stock-', documento());
  t.after(srv.parar);
  const p = await sesionTablas(nav, srv, 'caja', CLAVE);
  t.after(() => p.context().close());
  await p.setViewportSize({ width: ancho, height: 900 });
  return { srv, p };
}

const tile = (p, nombre) => p.locator('#vtiles .vtile', { has: p.locator('.vtn', { hasText: new RegExp('^' + nombre + '$') }) }).first();
const datos = (p) => p.evaluate(() => JSON.parse(document.getElementById('venta-datos').textContent));
// The page's two scripts as this load got them: address, and bytes over the
// wire (0 when the browser's cache gave it).
const scripts = (p) => p.evaluate(() => {
  const out = {};
  for (const e of performance.getEntriesByType('resource')) {
    const u = new URL(e.name);
    const m = u.pathname.match(/^\/venta\/(catalogo|stock)\//);
    if (m) out[m[1]] = { dir: u.pathname, bytes: e.transferSize };
  }
  return out;
});
const stockDe = async (p, nombre) => texto(await tile(p, nombre).locator('.vts').textContent());

for (const ancho of ANCHOS) {
  test(`${ancho}px: after a sale the new stock shows while the catalogue comes from the cache`, async (t) => {
    const { srv, p } = await cajero(t, ancho);
    await p.goto(srv.url + '/venta');
    await tile(p, 'Yerba').waitFor();
    assert.equal(await stockDe(p, 'Yerba'), 'Stock: 50');
    const antes = await scripts(p);
    assert.ok(antes.catalogo && antes.stock, JSON.stringify(antes));
    assert.ok(antes.catalogo.bytes > 0 && antes.stock.bytes > 0);
    // The entries get their own stock: a variant by its label, a bag beside its loose product.
    const d0 = await datos(p);
    const porNombre = Object.fromEntries(d0.Prods.map((e) => [e.n + (e.vl ? ' · ' + e.vl : ''), e]));
    assert.equal(porNombre['Remera · M'].s, 3);
    assert.equal(porNombre['Remera · L'].s, 1);
    assert.deepEqual(porNombre['Maní'].b.map((b) => [b.n, b.s]), [['Bolsa maní 10kg', 2]]);
    assert.deepEqual(d0.Top, []);

    await tile(p, 'Yerba').click();
    await tile(p, 'Yerba').click();
    await Promise.all([p.waitForURL((u) => u.searchParams.has('hecho')), p.click('#vcobrar')]);
    await p.locator('#vmsg .ok').waitFor();
    assert.equal(datosDe(srv).tables.ventas.length, 1);
    assert.equal(await stockDe(p, 'Yerba'), 'Stock: 48');
    const despues = await scripts(p);
    assert.equal(despues.catalogo.dir, antes.catalogo.dir);
    assert.equal(despues.catalogo.bytes, 0, 'the catalogue came over the wire again');
    assert.notEqual(despues.stock.dir, antes.stock.dir);
    assert.ok(despues.stock.bytes > 0);
    const d1 = await datos(p);
    assert.deepEqual(d1.Top, ['Yerba']);
    // The best sellers' strip puts it first, before the name order.
    assert.equal(texto(await p.locator('#vtiles .vtile .vtn').first().textContent()), 'Yerba');
    assert.ok(await p.locator('#vcobrar').isEnabled());
  });

  // A stock script made for other entries (a catalogue changed between the
  // two fetches) counts as none.
  const FALLAS = {
    catalogo: (r) => r.abort(),
    stock: (r) => r.abort(),
    'stock de otras entradas': async (r) => {
      const res = await r.fetch();
      const body = (await res.text()).replace(/"E":"[0-9a-f]*"/, '"E":"0000000000000000"');
      // As the server answers an address no longer in force: uncached.
      const headers = { ...res.headers(), 'cache-control': 'no-store' };
      delete headers['content-encoding'];
      delete headers['content-length'];
      await r.fulfill({ status: res.status(), headers, body });
    },
  };
  for (const [falla, ruta] of Object.entries(FALLAS)) {
    const patron = `**/venta/${falla.split(' ')[0]}/**`;
    test(`${ancho}px: without the ${falla} script nothing is offered and the saved cart stays`, async (t) => {
      const { srv, p } = await cajero(t, ancho);
      await p.goto(srv.url + '/venta');
      await tile(p, 'Azúcar').click();
      await p.locator('#vlineas .vlinea').first().waitFor();
      const guardado = await p.evaluate(() => localStorage.getItem('tvr-borrador-venta:caja'));
      assert.ok(guardado && guardado.includes('Azúcar'), guardado);
      await p.route(patron, ruta);
      await p.goto(srv.url + '/venta');
      const aviso = p.locator('#vnoesta');
      await aviso.waitFor();
      assert.equal(texto(await aviso.textContent()), NO_CARGA);
      assert.ok(await p.locator('#vcobrar').isDisabled());
      assert.equal(await p.locator('#vtiles .vtile').count(), 0);
      assert.equal(await p.evaluate(() => localStorage.getItem('tvr-borrador-venta:caja')), guardado);
      // Once the script comes again, the cart is there.
      await p.unroute(patron);
      await p.goto(srv.url + '/venta');
      await p.locator('#vlineas .vlinea').first().waitFor();
      assert.deepEqual(await p.locator('#vlineas .vlinea .vln').allTextContents(), ['Azúcar']);
      assert.ok(await p.locator('#vcobrar').isEnabled());
    });
  }
}
