// Voids in the browser, as the shop's people do them: a seller voids their
// own sale of today from the sales list and the stock comes back, while
// another seller's sale and yesterday's sale are refused; a stock clerk voids
// a purchase line entered today and the cost it set goes back. Each test gets
// its own server over a seeded folder, at a desktop and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { usuarioGuardado, paginaSembrada, datosDe } = require('./lib/datos');
const { abrir, sinDesbordar } = require('./lib/navegador');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];
const ZONA = { timeZone: 'America/Argentina/Buenos_Aires' };
const hoy = new Date().toLocaleDateString('sv-SE', ZONA);
const ayer = new Date(Date.now() - 86400000).toLocaleDateString('sv-SE', ZONA);

function documento() {
  const linea = (id, nro, usuario, fecha, cantidad) => ({ id, _rev: '1', nro, grupo: nro, fecha,
    producto: 'Yerba', cantidad: String(cantidad), precio_unit: '1500', total: String(1500 * cantidad),
    medio: 'Efectivo', usuario, cargado_en: fecha + ' 10:15:00' });
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'vera', 'vendedor', CLAVE),
      usuarioGuardado(3, 'tito', 'vendedor', CLAVE), usuarioGuardado(4, 'depo', 'deposito', CLAVE)],
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Yerba', costo: '1200', stock_inicial: '10' },
      ],
      proveedores: [{ id: '20', _rev: '1', nombre: 'Molinos' }],
      ventas: [
        linea('30', '000001', 'vera', hoy, 3),
        linea('31', '000002', 'tito', hoy, 1),
        linea('32', '000003', 'vera', ayer, 1),
      ],
      // Delivered last week, entered today; it raised Yerba's cost from 1000.
      compras: [{ id: '40', _rev: '1', nro: '000001', fecha: '2020-01-06', proveedor: 'Molinos',
        producto: 'Yerba', cantidad: '5', costo_unit: '1200', total: '6000', medio: 'Efectivo',
        usuario: 'depo', cargado_en: hoy + ' 08:00:00', _fijo_costo: '1', _costo_antes: '1000' }],
    },
    seq: 100,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

const pagina = (t, login, ancho) =>
  paginaSembrada(t, nav, 'tarvelo-anular-', documento(), login, CLAVE, ancho);

async function stockDeYerba(p, srv) {
  await p.goto(srv.url + '/t/productos?q=Yerba');
  return (await p.locator('#lista tbody tr').first().locator('td[data-l="Stock"]').textContent()).trim();
}

// Posts the sales list's void form as a page left open would, for a sale
// whose button is not offered.
async function postearAnulacion(p, id) {
  await Promise.all([p.waitForURL((u) => u.search.includes('err=')), p.evaluate((id) => {
    const f = document.createElement('form');
    f.method = 'post';
    f.action = '/ventas/anular';
    for (const [k, v] of [['id', id], ['motivo', 'me equivoqué'], ['volver', '/t/ventas']]) {
      const i = document.createElement('input');
      i.type = 'hidden';
      i.name = k;
      i.value = v;
      f.appendChild(i);
    }
    document.body.appendChild(f);
    f.submit();
  }, id)]);
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: a seller voids their own sale of today and the stock comes back; others are refused`, async (t) => {
    const { srv, p } = await pagina(t, 'vera', ancho);
    // 10 to start, 5 bought, 5 sold.
    assert.equal(await stockDeYerba(p, srv), '10');
    await p.goto(srv.url + '/t/ventas');
    const propia = p.locator('tr.venta[data-venta="30"]');
    await propia.waitFor();
    await sinDesbordar(p);
    // Only her own sale of today offers the button.
    assert.equal(await p.locator('tr.venta[data-venta="31"] button[data-anular]').count(), 0);
    assert.equal(await p.locator('tr.venta[data-venta="32"] button[data-anular]').count(), 0);
    await propia.locator('button[data-anular]').click();
    const dlg = p.locator('#dlg-anular');
    await dlg.waitFor({ state: 'visible' });
    assert.equal(await p.textContent('#an-nro'), '000001');
    await p.fill('#an-motivo', 'El cliente se arrepintió');
    await sinDesbordar(p);
    await Promise.all([p.waitForURL((u) => u.search.includes('ok=')), dlg.getByRole('button', { name: 'Anular' }).click()]);
    assert.equal(await p.textContent('main > .ok'), 'Venta anulada (1 producto). El stock se devolvió.');
    assert.match(await propia.textContent(), /ANULADA/);
    assert.equal(await propia.locator('button[data-anular]').count(), 0);
    assert.equal(await stockDeYerba(p, srv), '13');
    const v = datosDe(srv).tables.ventas.find((r) => r.id === '30');
    assert.equal(v.anulada, hoy);
    assert.equal(v.motivo_anula, 'El cliente se arrepintió');
    assert.equal(v.anulada_por, 'vera');

    await p.goto(srv.url + '/t/ventas');
    await postearAnulacion(p, '31');
    assert.equal(await p.textContent('main > .err'),
      'Solo podés anular lo que cargaste vos. Lo que cargó otra persona, pedíselo a un administrador o gerente.');
    await p.goto(srv.url + '/t/ventas');
    await postearAnulacion(p, '32');
    assert.equal(await p.textContent('main > .err'),
      'Solo podés anular ventas de hoy. Lo de otro día, pedíselo a un administrador.');
    const d = datosDe(srv).tables.ventas;
    assert.ok(!d.find((r) => r.id === '31').anulada && !d.find((r) => r.id === '32').anulada);
    assert.equal(await stockDeYerba(p, srv), '13');
  });

  test(`${ancho}px: a stock clerk voids a purchase line entered today and the cost it set goes back`, async (t) => {
    const { srv, p } = await pagina(t, 'depo', ancho);
    await p.goto(srv.url + '/t/compras');
    const fila = p.locator('#lista tbody tr[data-id="40"]');
    await fila.waitFor();
    await sinDesbordar(p);
    await fila.locator('button[data-anular]').click();
    const dlg = p.locator('#dlg-anular2');
    await dlg.waitFor({ state: 'visible' });
    await p.fill('#a2-motivo', 'Vino a otro local');
    await Promise.all([p.waitForURL((u) => u.search.includes('ok=')), dlg.getByRole('button', { name: 'Anular' }).click()]);
    assert.equal(new URL(p.url()).pathname, '/t/compras');
    assert.equal(await p.textContent('main > .ok'),
      'Compra anulada: 5 de "Yerba" salieron del stock. Los $ 6.000 dejan de contar como salida de la caja. ' +
      'El costo de "Yerba" volvió al que tenía antes de esta compra.');
    assert.match(await fila.textContent(), /ANULADO/);
    const d = datosDe(srv);
    assert.equal(d.tables.productos[0].costo, '1000');
    assert.equal(d.tables.compras[0].anulada_por, 'depo');
    assert.equal(await stockDeYerba(p, srv), '5');
  });
}
