// The example business in the browser: a new shop created with the example
// box ticked holds the example products and offers their deletion on the
// "Sistema" tab; the deletion is refused while a real sale of an example
// product is live, and after that sale is voided it takes the example and the
// voided sale and keeps the chosen kind's categories. At a desktop and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { abrir, paginaNueva, sinDesbordar } = require('./lib/navegador');
const { iniciarSembrado, datosDe } = require('./lib/datos');
const { nuevoAdmin } = require('./lib/sesion');
const { texto } = require('./lib/texto');

const ANCHOS = [1366, 390];

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

// A dietetics shop's folder with no users yet: the setup page makes its
// administrator with the example box ticked.
async function tiendaEjemplo(t, ancho) {
  const srv = await iniciarSembrado('tarvelo-demo-', { config: { rubro: 'dietetica' } });
  t.after(srv.parar);
  const p = await paginaNueva(nav, t, { viewport: { width: ancho, height: 900 } });
  await nuevoAdmin(p, srv, { ejemplo: true });
  return { srv, p };
}

async function sistema(p, srv) {
  const r = await p.goto(srv.url + '/config?tab=3');
  assert.equal(r.status(), 200, 'the settings page');
  await p.locator('form[action="/restaurar"]').waitFor({ state: 'visible' });
}

async function borrarDemo(p) {
  const f = p.locator('form[action="/config/borrar-demo"]');
  await f.locator('input[name=confirmo]').fill('BORRAR');
  await f.locator('button[type=submit], input[type=submit]').first().click();
  const d = p.locator('.dialogw .dialog').last();
  await d.waitFor();
  assert.match(texto(await d.textContent()), /¿Borrar los datos de ejemplo\?/);
  await Promise.all([
    p.waitForURL((u) => u.searchParams.has('ok') || u.searchParams.has('err')),
    d.getByRole('button', { name: 'Sí, borrar', exact: true }).click(),
  ]);
}

// A sale of the example almonds at the counter, as the cashier scans it.
async function venderAlmendras(p, srv) {
  await p.goto(srv.url + '/venta');
  await p.locator('#vbuscar').waitFor();
  await p.fill('#vbuscar', 'ALM100');
  await p.press('#vbuscar', 'Enter');
  await p.locator('#vlineas .vlinea').first().waitFor();
  await Promise.all([p.waitForURL((u) => u.searchParams.has('hecho')), p.click('#vcobrar')]);
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: a shop made with the example box shows the example products and offers their deletion`, async (t) => {
    const { srv, p } = await tiendaEjemplo(t, ancho);
    await p.goto(srv.url + '/t/productos');
    await p.locator('#lista tbody tr').first().waitFor();
    assert.equal(await p.locator('#lista tbody tr[data-id]').count(), 11);
    assert.match(await p.textContent('#lista'), /Almendras sueltas/);
    await sistema(p, srv);
    await sinDesbordar(p);
    const f = p.locator('form[action="/config/borrar-demo"]');
    assert.ok(await f.isVisible(), 'the Sistema tab offers the deletion');
    assert.equal(await f.locator('input[name=confirmo]').count(), 1);
    const doc = datosDe(srv);
    assert.equal(doc.tables.ventas.length, 14);
    assert.ok(Object.values(doc.tables).flat().every((r) => r._demo === '1'));
  });

  test(`${ancho}px: the deletion waits until the real sale of an example product is voided`, async (t) => {
    const { srv, p } = await tiendaEjemplo(t, ancho);
    await venderAlmendras(p, srv);
    const real = datosDe(srv).tables.ventas.find((v) => v._demo !== '1');
    assert.equal(real.producto, 'Almendras x 100 g');

    await sistema(p, srv);
    await borrarDemo(p);
    assert.equal(texto(await p.textContent('main > .err')),
      'No se puede borrar: hay movimientos reales cargados sobre datos de ejemplo (Almendras x 100 g). ' +
      'Anulá esos movimientos primero (lo anulado se borra junto con los datos de ejemplo).');
    assert.equal(datosDe(srv).tables.productos.length, 11);

    await p.goto(srv.url + '/t/ventas');
    const fila = p.locator(`tr.venta[data-venta="${real.id}"]`);
    await fila.waitFor();
    await fila.locator('button[data-anular]').click();
    const dlg = p.locator('#dlg-anular');
    await dlg.waitFor({ state: 'visible' });
    await p.fill('#an-motivo', 'Era para probar');
    await Promise.all([p.waitForURL((u) => u.search.includes('ok=')), dlg.getByRole('button', { name: 'Anular' }).click()]);

    await sistema(p, srv);
    await borrarDemo(p);
    assert.equal(texto(await p.textContent('main > .ok')),
      'Se borraron los datos de ejemplo (42 en total, entre productos, clientes, ventas y demás). ' +
      'Se guardó una copia previa, por si hace falta.');
    assert.equal(await p.locator('form[action="/config/borrar-demo"]').count(), 0, 'nothing left to delete');
    const doc = datosDe(srv);
    for (const [k, rows] of Object.entries(doc.tables)) assert.equal(rows.length, 0, k);
    // The kind's categories stay; the example's others (nobody uses them) go.
    assert.deepEqual(doc.config.cat_prod, ['Frutos secos', 'Aceites', 'Snacks', 'Bebidas', 'Otros']);
    assert.equal(doc.config.cat_demo, undefined);
  });
}
