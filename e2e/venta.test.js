// The sale counter's page as the shop's people open it: the notice of an
// empty catalogue by role, the refusal of a role that may not sell, names
// with markup kept as text all the way into the page's data, and the costs
// that only some roles receive. At a desktop and at a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { abrir } = require('./lib/navegador');
const { usuarioGuardado, iniciarSembrado, sesionTablas } = require('./lib/datos');
const { texto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const usuario = (id, login, rol) => usuarioGuardado(id, login, rol, CLAVE);
const ANCHOS = [1366, 390];

const usuarios = () => [usuario(1, 'admin', 'admin'), usuario(2, 'caja', 'cajero'),
  usuario(3, 'depo', 'deposito'), usuario(4, 'vera', 'vendedor'), usuario(5, 'gere', 'gerente')];

const MALO = '</script><img src=x onerror=alert(1)>';
const MALO_CLI = '</script><svg onload=alert(2)> "Cliente" & <b>';
const MALO_CAT = '<i>Cat</i> </script>';
const MALO_VAR = '<img src=x onerror=alert(3)>';

function tiendaConMarcas() {
  const productos = [
    { id: '10', _rev: '3', nombre: MALO, costo: '100', precio_manual: '150', stock_inicial: '4', categoria: MALO_CAT, atr1: 'Talle' },
    { id: '11', _rev: '1', nombre: 'Yerba <b>Mate</b> & "Co" \u2028', costo: '800', stock_inicial: '10', categoria: 'Almacén' },
    { id: '12', _rev: '1', nombre: 'Azúcar', costo: '500', stock_inicial: '7' },
  ];
  return {
    users: usuarios(),
    tables: {
      productos,
      variantes: [{ id: '20', _rev: '1', producto: MALO, valor1: MALO_VAR, stock_inicial: '2' }],
      clientes: [{ id: '30', _rev: '1', nombre: MALO_CLI, descuento: '5' }, { id: '31', _rev: '1', nombre: 'Ana' }],
    },
    seq: 40,
    version: 4,
  };
}

let nav, vacia, marcas;
before(async () => {
  nav = await abrir();
  vacia = await iniciarSembrado('tarvelo-venta-vacia-', { users: usuarios(), tables: {}, seq: 10, version: 4 });
  marcas = await iniciarSembrado('tarvelo-venta-marcas-', tiendaConMarcas());
});
after(async () => {
  if (nav) await nav.close();
  if (vacia) await vacia.parar();
  if (marcas) await marcas.parar();
});

async function abrirVenta(srv, login, ancho) {
  const p = await sesionTablas(nav, srv, login, CLAVE);
  await p.setViewportSize({ width: ancho, height: 900 });
  const dialogos = [];
  p.on('dialog', (d) => { dialogos.push(d.message()); d.dismiss(); });
  const r = await p.goto(srv.url + '/venta');
  return { p, r, dialogos };
}

const datos = (p) => p.evaluate(() => JSON.parse(document.getElementById('venta-datos').textContent));

for (const ancho of ANCHOS) {
  test(`${ancho} px: an administrator without products is sent to load them`, async () => {
    const { p, r } = await abrirVenta(vacia, 'admin', ancho);
    assert.equal(r.status(), 200);
    assert.equal(await p.textContent('h1'), 'Venta rápida');
    const aviso = p.locator('#sinprods');
    assert.ok(await aviso.isVisible());
    assert.match(texto(await aviso.textContent()), /^Todavía no cargaste productos\. Cargalos de a uno o subí tu planilla de Excel, y después volvé acá\./);
    assert.equal(await aviso.locator('a', { hasText: '📦 Ir a Productos' }).getAttribute('href'), '/t/productos');
    assert.equal(await aviso.locator('a', { hasText: '⬆ Importar desde Excel' }).getAttribute('href'), '/t/productos/importar');
    assert.equal(await p.locator('#sinprods >> text=Pedile a un administrador').count(), 0);
    assert.equal((await datos(p)).Prods.length, 0);
    await p.context().close();
  });

  test(`${ancho} px: a cashier without products is told to ask for them`, async () => {
    const { p } = await abrirVenta(vacia, 'caja', ancho);
    assert.equal(texto(await p.textContent('#sinprods')), 'Todavía no cargaste productos. Pedile a un administrador que los cargue.');
    assert.equal(await p.locator('#sinprods a').count(), 0);
    await p.context().close();
  });
}

test('a depósito user is sent home with the refusal', async () => {
  const { p } = await abrirVenta(vacia, 'depo', 1366);
  assert.equal(new URL(p.url()).pathname, '/');
  assert.equal(await p.textContent('main > .err'), 'No tenés permiso para cargar ventas.');
  await p.context().close();
});

for (const ancho of ANCHOS) {
  test(`${ancho} px: names with markup stay names, in the page and in its data`, async () => {
    const { p, dialogos } = await abrirVenta(marcas, 'admin', ancho);
    const d = await datos(p);
    assert.deepEqual(d.Prods.map((x) => [x.n, x.vl || '', x.ca]), [
      [MALO, '', MALO_CAT],
      ['Azúcar', '', 'Sin categoría'],
      ['Yerba <b>Mate</b> & "Co" \u2028', '', 'Almacén'],
      [MALO, MALO_VAR, MALO_CAT],
    ]);
    assert.equal(d.Prods[0].nv, 1);
    assert.equal(d.Prods[3].vp, 1);
    assert.equal(d.Prods[3].s, 2);
    assert.equal(d.Prods[3].fi, d.Prods[0].fi);
    assert.deepEqual(d.CliDesc, { [MALO_CLI.toLowerCase()]: 5 });
    assert.deepEqual(await p.$$eval('#dl-cli option', (os) => os.map((o) => o.value)), [MALO_CLI, 'Ana']);
    assert.deepEqual(await p.$$eval('#vcats button', (bs) => bs.map((b) => b.textContent)),
      [MALO_CAT, 'Almacén', 'Sin categoría']);
    assert.equal(await p.locator('img[src=x], svg, main i, main b:text("Mate")').count(), 0);
    // Nothing wider than the screen: the page scrolls down, never sideways.
    assert.ok(await p.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
    assert.ok(await p.locator('#vcobrar').isVisible());
    await p.waitForTimeout(100);
    assert.deepEqual(dialogos, []);
    await p.context().close();
  });
}

test('a vendedor gets cost 0 on every entry, a gerente the costs', async () => {
  for (const [login, costos] of [['vera', [0, 0, 0, 0]], ['caja', [0, 0, 0, 0]], ['gere', [100, 500, 800, 100]]]) {
    const { p } = await abrirVenta(marcas, login, 1366);
    const d = await datos(p);
    assert.deepEqual(d.Prods.map((x) => x.co), costos, login);
    await p.context().close();
  }
});
