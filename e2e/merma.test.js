// A shrinkage loaded as the stock clerk does it: in "Ajustes de stock" she
// picks "Merma (cargo lo que quedó)" for a kilo product holding 5 kg and types
// what she weighed, 4.250; the loss stored is 0,75 kg of that type, and the
// shrinkage audit lists it in kilos.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { usuarioGuardado, iniciarSembrado, sesionTablas, datosDe } = require('./lib/datos');
const { abrir } = require('./lib/navegador');
const { texto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const MERMA = 'Merma (cargo lo que quedó)';

function documento() {
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE)],
    tables: {
      productos: [{ id: '10', _rev: '1', nombre: 'Maní', unidad: 'Kilo', costo: '1000', stock_inicial: '5' }],
    },
    seq: 100,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

test('a shrinkage typed as 4.250 of 5 kg stores 0,75 kg lost', async (t) => {
  const srv = await iniciarSembrado('tarvelo-merma-', documento());
  t.after(srv.parar);
  const p = await sesionTablas(nav, srv, 'admin', CLAVE);
  t.after(() => p.context().close());
  await p.goto(srv.url + '/t/ajustes');
  await p.evaluate(() => window.abrirForm());
  await p.waitForSelector('#dlg-form:not([hidden])');
  await p.fill('#f-producto', 'Maní');
  await p.selectOption('#f-tipo', MERMA);
  await p.fill('#f-real', '4.250');
  await p.selectOption('#f-concepto', 'Error de pesaje');
  await Promise.all([p.waitForNavigation(), p.click('#dlg-guardar')]);

  const fila = datosDe(srv).tables.ajustes.find((r) => r.producto === 'Maní');
  assert.ok(fila, 'the adjustment was stored');
  assert.equal(fila.tipo, MERMA);
  assert.equal(Number(fila.cantidad), 0.75);
  assert.equal(Number(fila.real), 4.25);

  await p.goto(srv.url + '/merma?desde=&hasta=');
  const celdas = await p.locator('#merma-detalle tbody tr').first().locator('td').allTextContents();
  assert.equal(texto(celdas[2]), 'Maní');
  assert.equal(texto(celdas[3]), '0,75 kg');
  assert.equal(texto(celdas[4]), MERMA);
  assert.equal(texto(await p.textContent('#merma-total')), '$ 750');
});
