// Saving and deleting records in the browser: a stale edit refused after
// another browser saved first, customers deleted or kept by their movements
// (and what the change log says), and the sales list grouped by sale. Each
// run gets its own server over a seeded data folder.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { usuarioGuardado, archivoSembrado, fallaSiFalta } = require('./lib/datos');

const CLAVE = 'clave-de-prueba-1';
const hoy = new Date().toLocaleDateString('sv-SE', { timeZone: 'America/Argentina/Buenos_Aires' });

const usuario = (id, login, rol) => usuarioGuardado(id, login, rol, CLAVE);

function documento() {
  const linea = (id, prod, total, extra = {}) => ({ id, _rev: '1', fecha: hoy, nro: '000007',
    producto: prod, cantidad: '1', precio_unit: total, total, medio: 'Efectivo', usuario: 'admin',
    cargado_en: hoy + ' 10:15:00', ...extra });
  return {
    users: [usuario(1, 'admin', 'admin'), usuario(2, 'gere', 'gerente')],
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Yerba', costo: '100', stock_inicial: '50' },
        { id: '11', _rev: '1', nombre: 'Azúcar', costo: '80', stock_inicial: '50' },
      ],
      clientes: [
        { id: '20', _rev: '1', nombre: 'Con Compras', telefono: '111' },
        { id: '21', _rev: '1', nombre: 'Sin Nada', telefono: '222' },
        { id: '22', _rev: '1', nombre: 'Para Editar', telefono: '333' },
      ],
      ventas: [
        linea('30', 'Yerba', '140', { cliente: 'Con Compras' }),
        linea('31', 'Azúcar', '112', { cliente: 'Con Compras' }),
      ],
    },
    seq: 100,
    version: 4,
  };
}

// The file's browser and server; sesion(login) is a browser context signed in
// as the login: the test builds' session opener of the table pages when it is
// there, else the login page.
const f = archivoSembrado('tarvelo-guardar-', documento, CLAVE);
const { sesion } = f;

// Until start-up binds the save and delete routes (registrarRutasGuardar) and
// the table pages, the tests fail saying so.
const rutasListas = fallaSiFalta(async () => {
  const p = await sesion('admin');
  const r = await p.context().request.post(f.srv.url + '/t/nada/save',
    { maxRedirects: 0, form: { x: '1' }, headers: { Origin: f.srv.url } });
  const loc = r.headers()['location'] || '';
  await p.goto(f.srv.url + '/t/clientes');
  const sin = !loc.includes('err=') || (await p.$('#contador')) === null;
  await p.context().close();
  return sin;
}, 'las rutas de guardar/borrar o de tablas no están registradas en el arranque');

const cambios = () => JSON.parse(fs.readFileSync(path.join(f.srv.carpeta, 'datos.json'), 'utf8')).cambios || [];

test('a stale edit is refused after another browser saved first', async (t) => {
  await rutasListas();
  const a = await sesion('admin');
  const b = await sesion('gere');
  await a.goto(f.srv.url + '/t/clientes?edit=22');
  await b.goto(f.srv.url + '/t/clientes?edit=22');
  await a.fill('#f-telefono', '4444');
  await Promise.all([a.waitForNavigation(), a.click('#dlg-guardar')]);
  assert.match(await a.textContent('body'), /Guardado\./);

  await b.fill('#f-telefono', '5555');
  await Promise.all([b.waitForNavigation(), b.click('#dlg-guardar')]);
  const u = new URL(b.url());
  assert.equal(u.pathname, '/t/clientes');
  assert.equal(u.searchParams.get('edit'), '22');
  assert.equal(u.searchParams.get('err'),
    'Otra persona cambió esto mientras lo tenías abierto. Recargá para ver lo último.');
  assert.match(await b.textContent('body'), /Otra persona cambió esto mientras lo tenías abierto/);
  // The dialog is open again on that record, showing what is stored now.
  assert.equal(await b.inputValue('#f-telefono'), '4444');
  await a.context().close();
  await b.context().close();
});

test('a customer with movements is not deleted; one without is, with no log entry', async (t) => {
  await rutasListas();
  const p = await sesion('admin');
  const antes = cambios().length;
  await p.goto(f.srv.url + '/t/clientes');
  for (const [id, esperado] of [
    ['20', 'No se puede borrar: "Con Compras" tiene movimientos cargados.'],
    ['21', null],
  ]) {
    const r = await p.context().request.post(f.srv.url + '/t/clientes/del',
      { maxRedirects: 0, form: { id, _rev: '1' }, headers: { Origin: f.srv.url } });
    assert.equal(r.status(), 303);
    const u = new URL(r.headers()['location'], f.srv.url);
    if (esperado) {
      assert.equal(u.searchParams.get('err'), esperado);
    } else {
      assert.equal(u.searchParams.get('ok'), 'Borrado.');
    }
    await p.goto(u.toString());
    const cuerpo = await p.textContent('body');
    if (esperado) assert.ok(cuerpo.includes(esperado));
    else assert.ok(!cuerpo.includes('Sin Nada'));
  }
  assert.equal(cambios().length, antes, 'deleting a customer writes no change-log entry');
  await p.context().close();
});

for (const ancho of [1366, 390]) test(`the sales list shows one sale that opens into its lines (${ancho} px)`, async (t) => {
  await rutasListas();
  const p = await sesion('admin');
  await p.setViewportSize({ width: ancho, height: 900 });
  await p.goto(f.srv.url + '/t/ventas');
  const ventas = p.locator('#ventas tr.venta');
  assert.equal(await ventas.count(), 1);
  const fila = ventas.first();
  assert.equal(await fila.locator('td[data-l="Nro."]').textContent(), '000007');
  assert.equal(await fila.locator('td[data-l="Productos"]').textContent(), '2');
  assert.equal(await fila.locator('td[data-l="Total"]').textContent(), '$ 252');
  const detalle = p.locator('#ventas tr.detalle');
  assert.equal(await detalle.isHidden(), true);
  await fila.locator('td[data-l="Cliente"]').click();
  assert.equal(await detalle.isVisible(), true);
  const prods = await detalle.locator('tr.linea td:first-child').allTextContents();
  assert.deepEqual(prods, ['Yerba', 'Azúcar']);
  assert.match(await p.textContent('#contventas'), /^Mostrando 1 de 1 ventas \(hay 1 en total\)/);
  await p.context().close();
});
