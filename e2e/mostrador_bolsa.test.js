// At the counter, with sales short of stock blocked: a cashier finds the
// loose product short, opens one bag from the cart (a double click opens
// one), sees its stock and price change in place while the kilos already in
// the sale keep the earlier price, and completes the sale.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { usuarioGuardado, iniciarSembrado, sesionTablas } = require('./lib/datos');
const { abrir } = require('./lib/navegador');

const CLAVE = 'clave-de-prueba-1';

function documento() {
  return {
    config: { bloquear_sin_stock: true, redondeo: 1 },
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'caja', 'cajero', CLAVE)],
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Maní', unidad: 'Kilo', costo: '48', stock_inicial: '1' },
        { id: '11', _rev: '1', nombre: 'Bolsa maní 10kg', alimenta: 'Maní', contenido_kg: '10', costo: '900',
          stock_inicial: '2' },
      ],
    },
    seq: 100,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

function datos(srv) {
  return JSON.parse(fs.readFileSync(path.join(srv.carpeta, 'datos.json'), 'utf8'));
}

for (const ancho of [1366, 390]) {
  test(`${ancho}px: at the counter a cashier opens a bag from the cart`, async (t) => {
    const srv = await iniciarSembrado('tarvelo-mostrador-', documento());
    t.after(srv.parar);
    const p = await sesionTablas(nav, srv, 'caja', CLAVE);
    t.after(() => p.context().close());
    await p.setViewportSize({ width: ancho, height: 900 });
    await p.goto(srv.url + '/venta');
    const suelto = () => p.locator('.vtile').filter({ has: p.locator('.vtn', { hasText: /^Maní$/ }) });
    const tile = suelto();
    await tile.click();
    await p.locator('.vpeso').fill('3');
    const aviso = p.locator('.vstock');
    await aviso.getByText('Para completar esta venta tenés que abrir una bolsa.', { exact: false }).waitFor();
    // 1 kg at 48 plus 10 kg at 90 a kilo: 86,18 a kilo, sold at 121 instead of 68.
    assert.match(await tile.textContent(), /\$ 68/);
    await aviso.locator('.vabrir').dblclick();
    const nota = p.locator('#vbolsamsg');
    await nota.getByText('En esta venta el kilo sigue a $ 68; el precio nuevo ($ 121) vale desde la próxima.',
      { exact: false }).waitFor();
    assert.match(await nota.textContent(), /^Se abrió 1 bolsa de "Bolsa maní 10kg": entraron 10 kg a "Maní"\./);
    await p.waitForTimeout(300);
    assert.equal(datos(srv).tables.aperturas.length, 1, 'a double click opened two bags');
    const ahora = suelto();
    assert.match(await ahora.textContent(), /\$ 121/);
    assert.match(await ahora.textContent(), /Stock: 11 kg/);
    assert.equal(await p.locator('.vstock').count(), 0);
    await Promise.all([p.waitForURL((u) => u.pathname === '/venta' && u.search.includes('ok=')),
      p.click('#vcobrar')]);
    const d = datos(srv);
    assert.deepEqual(d.tables.ventas.map((v) => [v.producto, v.cantidad, v.precio_unit]), [['Maní', '3', '68']]);
    assert.equal(d.tables.productos[0].costo, '86.18');
  });
}
