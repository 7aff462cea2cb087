// Pages as the big shop gets them: compressed on the wire and still the same
// page, figures kept between requests that follow a save at once, seen from
// another browser, and the pickers' name lists loaded as a script of their own.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { usuarioGuardado, archivoSembrado } = require('./lib/datos');

const CLAVE = 'clave-de-prueba-1';
const hoy = new Date().toLocaleDateString('sv-SE', { timeZone: 'America/Argentina/Buenos_Aires' });

function documento() {
  const linea = (id, prod, total) => ({ id, _rev: '1', fecha: hoy, nro: '00000' + id.slice(-1),
    producto: prod, cantidad: '1', precio_unit: total, total, medio: 'Efectivo', usuario: 'admin',
    cargado_en: hoy + ' 10:15:00' });
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'gere', 'gerente', CLAVE)],
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Yerba', costo: '100', stock_inicial: '50' },
        { id: '11', _rev: '1', nombre: 'Azúcar', costo: '80', stock_inicial: '3' },
      ],
      ventas: [linea('30', 'Yerba', '140'), linea('31', 'Azúcar', '112')],
      clientes: [{ id: '20', _rev: '1', nombre: 'Ana' }],
    },
    seq: 100,
    version: 4,
  };
}

const f = archivoSembrado('tarvelo-velocidad-', documento, CLAVE);
const { sesion } = f;

const tiles = async (p) => {
  const out = {};
  for (const t of await p.locator('#cifras .tile').all()) {
    const lbl = (await t.locator('.lbl').textContent()).replace(/\s*\?$/, '').trim();
    out[lbl] = (await t.locator('b').textContent()).trim();
  }
  return out;
};

test('pages arrive gzip-compressed and render', async () => {
  const p = await sesion('admin');
  for (const ruta of ['/', '/t/productos', '/t/ventas']) {
    const r = await p.goto(f.srv.url + ruta);
    assert.equal(r.status(), 200, ruta);
    const h = r.headers();
    assert.equal(h['content-encoding'], 'gzip', ruta);
    assert.match(h['vary'] || '', /Accept-Encoding/i, ruta);
    assert.ok((await p.locator('main h1').count()) === 1, ruta + ' rendered');
  }
  await p.goto(f.srv.url + '/');
  assert.deepEqual(await tiles(p), {
    'Vendido hoy': '$ 252', 'Vendido este mes': '$ 252', 'Me deben mis clientes': '$ 0',
    'Les debo a proveedores': '$ 0', 'Productos a reponer': '1',
  });
  await p.goto(f.srv.url + '/t/productos');
  assert.deepEqual(await p.locator('tbody td[data-l="Producto"]').allTextContents(), ['Azúcar', 'Yerba']);
  await p.context().close();
});

test('after a save a second browser sees the new figures at once', async () => {
  const a = await sesion('admin');
  const b = await sesion('gere');
  // b reads first, so the figures of this revision are kept.
  await b.goto(f.srv.url + '/');
  assert.equal((await tiles(b))['Productos a reponer'], '1');
  await b.goto(f.srv.url + '/t/productos?filtro=reponer');
  assert.deepEqual(await b.locator('tbody td[data-l="Producto"]').allTextContents(), ['Azúcar']);

  await a.goto(f.srv.url + '/t/productos?edit=10');
  await a.fill('#f-stock_minimo', '100');
  await Promise.all([a.waitForNavigation(), a.click('#dlg-guardar')]);
  assert.match(await a.textContent('body'), /Guardado\./);

  await b.goto(f.srv.url + '/');
  assert.equal((await tiles(b))['Productos a reponer'], '2');
  await b.goto(f.srv.url + '/t/productos?filtro=reponer');
  assert.deepEqual(await b.locator('tbody td[data-l="Producto"]').allTextContents(), ['Azúcar', 'Yerba']);
  await a.context().close();
  await b.context().close();
});

test('pickers read the name lists from their own script; a new customer shows in another browser at once', async () => {
  const a = await sesion('admin');
  const b = await sesion('gere');
  const abrirCobro = async (p) => {
    await p.goto(f.srv.url + '/t/cobros');
    await p.evaluate(() => window.abrirForm());
    await p.waitForSelector('#dlg-form:not([hidden])');
  };
  const ofrece = async (p, texto) => {
    await p.click('#f-cliente');
    await p.keyboard.type(texto);
    await p.waitForSelector('.combo');
    return p.locator('.combo .co').allTextContents();
  };
  await abrirCobro(b);
  assert.equal(await b.locator('datalist').count() > 0, true);
  const src = await b.getAttribute('script[src^="/listas/"]', 'src');
  assert.match(src, /^\/listas\/[0-9a-f]{16}\.js$/);
  const r = await b.request.get(f.srv.url + src);
  assert.equal(r.status(), 200);
  assert.match(r.headers()['cache-control'], /immutable/);
  assert.deepEqual(await b.$$eval('#dl-cli option', (os) => os.map((o) => o.value)), ['Ana']);
  assert.deepEqual(await ofrece(b, 'a'), ['Ana']);
  await b.keyboard.press('Escape');

  await a.goto(f.srv.url + '/t/clientes');
  await a.evaluate(() => window.abrirForm());
  await a.waitForSelector('#dlg-form:not([hidden])');
  await a.fill('#f-nombre', 'Zulma Paz');
  await Promise.all([a.waitForNavigation(), a.click('#dlg-guardar')]);
  assert.match(await a.textContent('body'), /Guardado\./);

  await abrirCobro(b);
  const otro = await b.getAttribute('script[src^="/listas/"]', 'src');
  assert.notEqual(otro, src, 'the new names have a new address');
  assert.deepEqual(await b.$$eval('#dl-cli option', (os) => os.map((o) => o.value)), ['Ana', 'Zulma Paz']);
  assert.deepEqual(await ofrece(b, 'zul'), ['Zulma Paz']);
  await a.context().close();
  await b.context().close();
});
