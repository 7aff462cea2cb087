// The list page of a table in the browser: the row cap and its footer, the
// search that ignores accents, the sortable heads that keep the search and the
// filter, and the cost column that a cashier does not see. Each run gets its
// own server over a seeded data folder.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { usuarioGuardado, archivoSembrado, fallaSiFalta } = require('./lib/datos');

const CLAVE = 'clave-de-prueba-1';

const usuario = (id, login, rol) => usuarioGuardado(id, login, rol, CLAVE);

// 305 products (more than the 300 the list shows): 300 "Yerba NNN", one with
// an accent, and four "Reponer" ones with little stock.
function documento() {
  const productos = [];
  let id = 10;
  for (let i = 0; i < 300; i++) {
    productos.push({ id: String(id++), _rev: '1', nombre: `Yerba ${String(i).padStart(3, '0')}`,
      costo: String(100 + i), stock_inicial: '50', categoria: 'Almacén' });
  }
  productos.push({ id: String(id++), _rev: '1', nombre: 'Jamón Crudo', costo: '5000', stock_inicial: '9' });
  for (const [n, st] of [['Reponer A', '3'], ['Reponer B', '1'], ['Reponer C', '2'], ['Otro reponer', '4']]) {
    productos.push({ id: String(id++), _rev: '1', nombre: n, costo: '10', stock_inicial: st });
  }
  return {
    users: [usuario(1, 'admin', 'admin'), usuario(2, 'caja', 'cajero')],
    tables: { productos },
    seq: id,
    version: 4,
  };
}

// The file's browser and server; sesion(login) is a browser context signed in
// as the login: the test builds' session opener of the table pages when it is
// there, else the login page.
const f = archivoSembrado('tarvelo-lista-', documento, CLAVE);
const { sesion } = f;

// Until start-up registers the table pages (registrarRutasTablas), the tests
// fail saying so.
const rutasListas = fallaSiFalta(async () => {
  const p = await sesion('admin');
  await p.goto(f.srv.url + '/t/productos');
  const sin = (await p.$('#contador')) === null;
  await p.context().close();
  return sin;
}, 'las páginas de tablas no están registradas en el arranque (registrarRutasTablas)');

const textos = (p, sel) => p.$$eval(sel, (els) => els.map((e) => e.textContent.trim()));

test('more rows than the cap: 300 shown and the footer says so', async (t) => {
  await rutasListas();
  const p = await sesion('admin');
  await p.goto(f.srv.url + '/t/productos');
  assert.equal(await p.locator('#lista tbody tr').count(), 300);
  assert.equal(await p.textContent('#contador'),
    'Mostrando 300 de 305 coincidencias (hay 305 en total; se muestran las primeras 300, usá el buscador).');
  await p.context().close();
});

test('a search typed without accents finds the row that has them', async (t) => {
  await rutasListas();
  const p = await sesion('admin');
  await p.goto(f.srv.url + '/t/productos');
  await p.fill('#fbuscar input[name=q]', 'JAMON crudo');
  await Promise.all([p.waitForNavigation(), p.click('#fbuscar button[type=submit]')]);
  assert.deepEqual(await textos(p, '#lista tbody td[data-l="Producto"]'), ['Jamón Crudo']);
  assert.equal(await p.textContent('#contador'), 'Mostrando 1 de 1 coincidencias (hay 305 en total).');
  assert.equal(await p.inputValue('#fbuscar input[name=q]'), 'JAMON crudo');
  await p.context().close();
});

test('a sortable head sorts and keeps the search and the named filter', async (t) => {
  await rutasListas();
  const p = await sesion('admin');
  await p.goto(f.srv.url + '/t/productos?filtro=reponer&q=reponer');
  assert.deepEqual(await textos(p, '#lista tbody td[data-l="Producto"]'),
    ['Otro reponer', 'Reponer A', 'Reponer B', 'Reponer C']);
  await Promise.all([p.waitForNavigation(), p.click('#lista th[data-k="_stock"] a')]);
  let u = new URL(p.url());
  assert.equal(u.search, '?dir=asc&filtro=reponer&ord=_stock&q=reponer');
  assert.deepEqual(await textos(p, '#lista tbody td[data-l="Stock"]'), ['1', '2', '3', '4']);
  assert.equal(await p.textContent('#lista th[data-k="_stock"] a'), 'Stock ▲');
  assert.match(await p.textContent('#filtronota'), /Productos sin stock o en el mínimo/);
  await Promise.all([p.waitForNavigation(), p.click('#lista th[data-k="_stock"] a')]);
  u = new URL(p.url());
  assert.equal(u.searchParams.get('dir'), 'desc');
  assert.equal(u.searchParams.get('q'), 'reponer');
  assert.deepEqual(await textos(p, '#lista tbody td[data-l="Producto"]'),
    ['Otro reponer', 'Reponer A', 'Reponer C', 'Reponer B']);
  assert.equal(await p.textContent('#lista th[data-k="_stock"] a'), 'Stock ▼');
  // The search box keeps the named filter too.
  assert.equal(await p.inputValue('#fbuscar input[name=filtro]'), 'reponer');
  await p.context().close();
});

test('a cashier sees no cost column; an administrator does', async (t) => {
  await rutasListas();
  const c = await sesion('caja');
  await c.goto(f.srv.url + '/t/productos?q=jamon');
  const hc = await textos(c, '#lista thead th');
  assert.ok(!hc.some((h) => h.startsWith('Costo')), hc.join(' | '));
  assert.ok(hc.some((h) => h.startsWith('Precio venta')));
  assert.equal(await c.$('#lista td[data-l^="Costo"]'), null);
  const a = await sesion('admin');
  await a.goto(f.srv.url + '/t/productos?q=jamon');
  assert.deepEqual(await textos(a, '#lista td[data-l^="Costo"]'), ['$ 5.000']);
  await c.context().close();
  await a.context().close();
});

test('unknown tables and tables the role may not see answer 404 and 403', async (t) => {
  await rutasListas();
  const c = await sesion('caja');
  let r = await c.goto(f.srv.url + '/t/nada');
  assert.equal(r.status(), 404);
  assert.equal(await c.textContent('h1'), 'No encontramos eso');
  r = await c.goto(f.srv.url + '/t/compras');
  assert.equal(r.status(), 403);
  assert.equal(await c.textContent('h1'), 'No tenés permiso');
  await c.context().close();
});
