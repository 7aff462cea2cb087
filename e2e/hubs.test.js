// Section hubs in the browser: the buttons of a section in order with their
// descriptions, the live figures (they follow the data on every visit), the
// bars and the trail, and the refusals for a section the role has no screen of.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { abrir, paginaNueva } = require('./lib/navegador');
const sesion = require('./lib/sesion');
const { entrar, crearUsuario } = sesion;

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

const pagina = (t) => paginaNueva(nav, t);

const conAdmin = (t) => sesion.conAdmin(nav, t,
  { ruta: '/s/sistema', marca: '.hubs', falta: 'los hubs todavía no están en el programa' });

async function botones(p) {
  return p.locator('.hubs a.hub b').allTextContents();
}

async function cifras(p) {
  const out = {};
  for (const tile of await p.locator('.tiles .tile').all()) {
    const lbl = (await tile.locator('.lbl').evaluate((e) => e.firstChild.textContent)).trim();
    out[lbl] = (await tile.locator('.tgrande b').textContent()).trim();
  }
  return out;
}

test('the system hub: its eight buttons in order, live figures, bars and trail', async (t) => {
  const c = await conAdmin(t);
  if (!c) return;
  const { srv, p } = c;
  assert.equal(await p.textContent('h1'), '⚙️ Sistema');
  assert.equal(await p.textContent('.head .sub'), 'Usuarios, configuración y ayuda');
  assert.deepEqual(await botones(p), ['Usuarios', 'Configuración', 'Actualizar', 'Registro de cambios',
    'Años cerrados', 'Asistente de primer uso', 'Ayuda y manuales', 'Acerca de']);
  assert.equal(await p.textContent('.hubs a.hub[href="/usuarios"] small'),
    'Un usuario por persona, con su rol y su clave.');
  assert.deepEqual(await cifras(p), { 'Usuarios activos': '1', 'Versión': '1.24' });
  assert.equal(await p.getAttribute('.tiles .tile .tip', 'data-tip'), 'Personas que pueden entrar al sistema.');
  // The top bar marks the section; the trail has no page after it.
  assert.equal((await p.textContent('nav.secs a.lit')).trim(), '⚙️ Sistema');
  assert.equal((await p.textContent('.crumb')).trim(), 'Inicio › Sistema');

  // Figures are worked out on every visit.
  await crearUsuario(srv, { usuario: 'vera', clave: 'vera123' });
  await crearUsuario(srv, { usuario: 'ex', clave: 'ex1234', activo: false });
  await p.reload();
  assert.equal((await cifras(p))['Usuarios activos'], '2');

  // A button leads to its screen, which keeps the section in the bars and the trail.
  await Promise.all([p.waitForURL((u) => u.pathname === '/usuarios'), p.click('.hubs a.hub[href="/usuarios"]')]);
  assert.equal((await p.textContent('#nav2 a.lit')).trim(), '🔑 Usuarios');
  assert.equal((await p.textContent('nav.secs a.lit')).trim(), '⚙️ Sistema');
  assert.equal((await p.textContent('.crumb')).trim(), 'Inicio › Sistema › Usuarios');
});

test('hub addresses: no such section goes home; a section without screens for the role is refused', async (t) => {
  const c = await conAdmin(t);
  if (!c) return;
  const { srv } = c;
  await crearUsuario(srv, { usuario: 'dep', clave: 'dep123', rol: 'deposito' });
  const q = await pagina(t);
  await entrar(q, srv, 'dep', 'dep123');
  for (const s of ['inicio', 'nada']) {
    await q.goto(srv.url + '/s/' + s);
    assert.equal(new URL(q.url()).pathname + new URL(q.url()).search, '/', s);
  }
  await q.goto(srv.url + '/s/dinero');
  assert.equal(new URL(q.url()).pathname, '/');
  assert.equal((await q.textContent('.err')).trim(), 'No tenés permiso para entrar ahí.');
  assert.equal(await q.locator('.tiles').count(), 0);

  // Stock: the price list is always there; no cost figure for this role.
  await q.goto(srv.url + '/s/stock');
  const b = await botones(q);
  assert.ok(b.includes('Lista de precios'), b.join(', '));
  assert.ok(!b.includes('Aumentar precios'));
  const f = await cifras(q);
  assert.deepEqual(Object.keys(f), ['Productos', 'A reponer']);
  assert.deepEqual(f, { Productos: '0', 'A reponer': '0' });
  // Sistema: only help and about for this role.
  await q.goto(srv.url + '/s/sistema');
  assert.deepEqual(await botones(q), ['Ayuda y manuales', 'Acerca de']);
});

test('the selling hub of an administrator with no sales yet', async (t) => {
  const c = await conAdmin(t);
  if (!c) return;
  const { srv, p } = c;
  await p.goto(srv.url + '/s/vender');
  assert.deepEqual(await botones(p), ['Venta rápida', 'Ventas', 'Presupuestos', 'Devoluciones', 'Clientes', 'Cobros']);
  assert.deepEqual(await cifras(p), {
    'Vendido hoy': '$ 0', 'Ventas de hoy': '0', 'Vendido este mes': '$ 0', 'Me deben': '$ 0',
    'Presupuestos pendientes': '0',
  });
  // The second bar lists the same screens; none is lit on the hub itself.
  assert.equal(await p.locator('#nav2 a').count(), 6);
  assert.equal(await p.locator('#nav2 a.lit').count(), 0);
});
