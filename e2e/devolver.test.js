// Returns from the sales list, as the shop's people make them: a partial
// return of a sale paid half on the customer's account, whose dialog shows
// the split and whose customer owes the account share less afterwards; and a
// seller who may not give cash back for last week's sale but may take last
// week's goods back onto the customer's account. Each test gets its own server
// over a seeded folder, at a desktop and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { usuarioGuardado, sesionTablas, paginaSembrada, datosDe } = require('./lib/datos');
const { abrir, sinDesbordar } = require('./lib/navegador');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];

// The server's dates: both run on this machine's clock and time zone.
const dia = (d) => d.getFullYear() + '-' + String(d.getMonth() + 1).padStart(2, '0') + '-' +
  String(d.getDate()).padStart(2, '0');
const hoy = dia(new Date());
const semanaPasada = dia(new Date(Date.now() - 7 * 24 * 3600 * 1000));

// A sale line as the checkout stores it.
const linea = (id, nro, fecha, extra) => ({ id, _rev: '1', fecha, nro, grupo: nro, producto: 'Yerba',
  cantidad: '2', precio_unit: '1500', total: '3000', costo_unit: '1000', usuario: 'caja',
  cargado_en: fecha + ' 10:15:00', ...extra });

const MITAD = JSON.stringify([{ medio: 'Efectivo', monto: 1500 }, { medio: 'Cuenta corriente', monto: 1500 }]);

function documento() {
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'caja', 'cajero', CLAVE),
      usuarioGuardado(3, 'vera', 'vendedor', CLAVE)],
    tables: {
      productos: [{ id: '10', _rev: '1', nombre: 'Yerba', costo: '1000', precio_manual: '1500', stock_inicial: '10' }],
      clientes: [{ id: '20', _rev: '1', nombre: 'Ana López' }, { id: '21', _rev: '1', nombre: 'Bar Central' }],
      ventas: [
        linea('30', '000007', hoy, { medio: 'Dividido', _split: MITAD, cliente: 'Ana López' }),
        linea('31', '000008', semanaPasada, { medio: 'Efectivo', cliente: 'Bar Central' }),
        linea('32', '000009', semanaPasada, { medio: 'Cuenta corriente', cliente: 'Bar Central' }),
      ],
    },
    seq: 100,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

// A fresh server and a page signed in as login at the given width.
const pagina = (t, login, ancho) =>
  paginaSembrada(t, nav, 'tarvelo-devolver-', documento(), login, CLAVE, ancho);
const datos = datosDe;

// Opens the sale's lines on the sales list and gives its line row.
async function lineaDe(p, srv, nro, id) {
  await p.goto(srv.url + '/t/ventas');
  await p.locator('#ventas tr.venta', { hasText: nro }).click();
  const l = p.locator(`#ventas tr.linea[data-id="${id}"]`);
  await l.waitFor();
  return l;
}

// The balance cell of the customer on the customers list.
async function saldo(p, srv, cliente) {
  await p.goto(srv.url + '/t/clientes');
  const fila = p.locator('#lista tbody tr', { hasText: cliente });
  return (await fila.locator('td', { hasText: '$' }).first().textContent()).trim();
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: half of a line of a sale paid half on account: the split in the dialog, then "1 devuelta" and the balance down by the account share`, async (t) => {
    const { srv, p } = await pagina(t, 'caja', ancho);
    assert.equal(await saldo(p, srv, 'Ana López'), '$ 1.500');
    const l = await lineaDe(p, srv, '000007', '30');
    await l.getByRole('button', { name: 'Devolver' }).click();
    const dlg = p.locator('#dlg-devolver');
    await dlg.getByText('Devolver mercadería').waitFor();
    assert.equal(await dlg.locator('#dv-disp').textContent(), '2 unidades');
    assert.equal((await dlg.locator('#dv-split').textContent()).trim(),
      'Esta venta se pagó dividida entre: Efectivo $ 1.500, Cuenta corriente $ 1.500');
    await sinDesbordar(p);
    await dlg.locator('#dv-cant').fill('1');
    assert.equal(await dlg.locator('#dv-plata').textContent(),
      'Le devolvés $ 750 en efectivo y $ 750 se descuentan de la cuenta de Ana López.');
    await Promise.all([p.waitForURL((u) => u.pathname === '/t/ventas'),
      dlg.getByRole('button', { name: 'Devolver', exact: true }).click()]);
    assert.equal(await p.locator('main > .ok').textContent(),
      'Devolución registrada: 1 de "Yerba" por $ 1.500. Le devolvés $ 750 en efectivo: sale de la caja de hoy. ' +
      '$ 750 se descuentan de la cuenta de Ana López.');
    const otra = await lineaDe(p, srv, '000007', '30');
    assert.equal((await otra.locator('.pill').textContent()).trim(), '1 devuelta');
    await otra.getByRole('button', { name: 'Devolver' }).waitFor();
    await sinDesbordar(p);
    const devs = datos(srv).tables.devoluciones;
    assert.deepEqual(devs.map((d) => [d.venta_id, d.cantidad, d.monto, d.medio, d._split]),
      [['30', '1', '1500', 'Dividido', '[{"medio":"Efectivo","monto":750},{"medio":"Cuenta corriente","monto":750}]']]);
    assert.equal(await saldo(p, srv, 'Ana López'), '$ 750');
  });

  test(`${ancho}px: a seller may not return goods of last week's sales, paid in cash or on account; an administrator returns the one on account onto the account`, async (t) => {
    const { srv, p } = await pagina(t, 'vera', ancho);
    for (const [nro, id] of [['000008', '31'], ['000009', '32']]) {
      const l = await lineaDe(p, srv, nro, id);
      assert.equal(await l.getByRole('button', { name: 'Devolver' }).count(), 0,
        `no Devolver button on sale ${nro} of another day`);
    }
    // A page left open since before the rule applied posts anyway: refused.
    await Promise.all([p.waitForURL((u) => u.pathname === '/t/ventas'), p.evaluate(() => {
      const f = document.createElement('form');
      f.method = 'post';
      f.action = '/ventas/devolver';
      for (const [k, v] of [['id', '32'], ['cantidad', '1']]) {
        const i = document.createElement('input');
        i.name = k;
        i.value = v;
        f.appendChild(i);
      }
      document.body.appendChild(f);
      f.submit();
    })]);
    assert.equal(await p.locator('main > .err').textContent(),
      'Solo podés devolver productos de ventas de hoy. Para una venta de otro día, pedíselo a un administrador o gerente.');
    assert.equal(datos(srv).tables.devoluciones, undefined);

    const a = await sesionTablas(nav, srv, 'admin', CLAVE);
    t.after(() => a.context().close());
    await a.setViewportSize({ width: ancho, height: 900 });
    assert.equal(await saldo(a, srv, 'Bar Central'), '$ 3.000');
    const enCuenta = await lineaDe(a, srv, '000009', '32');
    await enCuenta.getByRole('button', { name: 'Devolver' }).click();
    const dlg = a.locator('#dlg-devolver');
    await dlg.locator('#dv-cant').fill('2');
    assert.equal(await dlg.locator('#dv-plata').textContent(),
      'No le das plata: $ 3.000 se descuentan de la cuenta de Bar Central.');
    await sinDesbordar(a);
    await Promise.all([a.waitForURL((u) => u.pathname === '/t/ventas'),
      dlg.getByRole('button', { name: 'Devolver', exact: true }).click()]);
    assert.equal(await a.locator('main > .ok').textContent(),
      'Devolución registrada: 2 de "Yerba" por $ 3.000. No le das plata: se descontó de la cuenta de Bar Central.');
    assert.equal(await saldo(a, srv, 'Bar Central'), '$ 0');
  });
}
