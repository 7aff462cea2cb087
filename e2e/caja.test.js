// The daily cash as the shop's people use it: a cashier sells in cash and
// split, then counts the drawer while the page recomputes as she types; the
// user filter; a day of a closed year read from its archive, and the warning
// once the archive is gone and the program starts again; a depósito user kept
// out. At a desktop and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { usuarioGuardado, carpetaSembrada, iniciarSembrado, paginaEn } = require('./lib/datos');
const { hoy } = require('./lib/dias');
const { abrir, sinDesbordar } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { texto, exacto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];

const CIERRE = {
  anio: 2024, hasta: '2024-12-31', archivo: 'cierre-2024.json', cuando: '2025-01-02 09:00:00',
  usuario: 'admin', nombre: 'admin', registros: 2, por_tabla: { ventas: 2 }, cambios: 0,
};

function documento() {
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'caja', 'cajero', CLAVE),
      usuarioGuardado(3, 'vera', 'vendedor', CLAVE), usuarioGuardado(4, 'depo', 'deposito', CLAVE)],
    config: { redondeo: 1, margen: 50, medios: ['Efectivo', 'Tarjeta', 'Cuenta corriente'] },
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Yerba', codigo: '779001', costo: '1000', stock_inicial: '10' },
        { id: '11', _rev: '1', nombre: 'Azúcar', codigo: '779002', costo: '600', stock_inicial: '10' },
      ],
      // Another seller's sale of today, for the user filter.
      ventas: [{ id: '40', _rev: '1', fecha: hoy(), nro: '90', producto: 'Yerba', cantidad: '1',
        total: '700', medio: 'Efectivo', usuario: 'vera' }],
    },
    cierres: [CIERRE],
    seq: 100,
    version: 4,
  };
}

// The archive of 2024: a cash sale written in another case and a card sale.
function archivo() {
  return Object.assign({}, CIERRE, {
    tables: {
      ventas: [
        { id: '5', fecha: '2024-06-01', nro: '3', producto: 'Yerba', total: '250', medio: 'EFECTIVO', usuario: 'caja' },
        { id: '6', fecha: '2024-06-01', nro: '4', producto: 'Azúcar', total: '80', medio: 'Tarjeta', usuario: 'caja' },
      ],
    },
    arrastre: { clientes: {}, productos: {}, proveedores: {}, variantes: {} },
  });
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

const tile = (p, nombre) => p.locator('#vtiles .vtile', { has: p.locator('.vtn', { hasText: exacto(nombre) }) }).first();

const pagina = (t, srv, login, ancho) => paginaEn(t, nav, srv, login, CLAVE, ancho);

async function cobrar(p) {
  await Promise.all([p.waitForURL((u) => u.pathname === '/venta' && u.search !== ''), p.click('#vcobrar')]);
  assert.match(texto(await p.textContent('#vmsg')), /Venta registrada/);
}

// The table's rows as [method, sales collected, net].
async function filas(p) {
  return p.locator('#caja tbody tr').evaluateAll((trs) => trs.map((tr) => {
    const td = tr.querySelectorAll('td');
    return [td[0].textContent.trim(), td[1].textContent.trim(), td[7].textContent.trim()];
  }));
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: a cashier sells in cash and split, then counts the drawer as she types`, async (t) => {
    const srv = await iniciarSembrado('tarvelo-caja-', documento());
    t.after(srv.parar);
    const p = await pagina(t, srv, 'caja', ancho);
    await p.goto(srv.url + '/venta');
    await tile(p, 'Yerba').click();
    await cobrar(p);
    await tile(p, 'Azúcar').click();
    await p.click('#vdividir');
    const legs = p.locator('#vpagos .vpago');
    await legs.nth(0).locator('.vmonto').fill('500');
    await legs.nth(1).locator('.vmonto').fill('400');
    await legs.nth(1).locator('.vmonto').press('Tab');
    await cobrar(p);

    await p.goto(srv.url + '/');
    await p.goto(srv.url + '/caja');
    assert.equal(await p.title().then((x) => x.startsWith('Caja')), true);
    assert.deepEqual(await filas(p), [
      ['Efectivo', '$ 2.700', '$ 2.700'], ['Tarjeta', '$ 400', '$ 400'], ['TOTAL DEL DÍA', '$ 3.100', '$ 3.100']]);
    assert.equal(await p.textContent('#caja-nv'), '3');
    assert.equal(await p.textContent('#caja-deberia'), '$ 2.700');
    await sinDesbordar(p);

    const veredicto = p.locator('#caja-veredicto');
    await p.fill('#caja-apertura', '1.000');
    assert.equal(await p.textContent('#caja-deberia'), '$ 3.700');
    assert.ok(await veredicto.isHidden());
    await p.fill('#caja-contado', '3.200');
    assert.equal(texto(await veredicto.textContent()), 'Faltan $ 500');
    await p.fill('#caja-contado', '3.900,5');
    assert.equal(texto(await veredicto.textContent()), 'Sobran $ 200,50 (puede ser una venta sin cargar)');
    await p.fill('#caja-contado', '3.700');
    assert.equal(texto(await veredicto.textContent()), 'Cerró justo.');
    // The downloads carry what was typed, trimmed and encoded.
    await p.fill('#caja-contado', ' 3.700 & 1 ');
    assert.equal(texto(await p.textContent('#caja-err')),
      'No entiendo lo que contaste: escribí solo el número, por ejemplo 15.250.');
    assert.ok(await veredicto.isHidden());
    const href = new URL(await p.getAttribute('#caja-xlsx', 'href'), srv.url);
    assert.equal(href.pathname, '/caja/xlsx');
    assert.equal(href.searchParams.get('apertura'), '1.000');
    assert.equal(href.searchParams.get('contado'), '3.700 & 1');
    assert.equal(new URL(await p.getAttribute('#caja-pdf', 'href'), srv.url).searchParams.get('contado'), '3.700 & 1');
    await p.fill('#caja-apertura', 'diez');
    assert.equal(texto(await p.textContent('#caja-err')),
      'No entiendo con cuánto abriste: escribí solo el número, por ejemplo 10.000.');
    assert.equal(await p.textContent('#caja-deberia'), '$ 2.700');

    // Choosing a user narrows the figures and keeps the typed amounts.
    await p.fill('#caja-apertura', '100');
    await Promise.all([p.waitForURL((u) => u.searchParams.get('usuario') === 'vera'),
      p.selectOption('#caja-usuario', 'vera')]);
    assert.deepEqual(await filas(p), [['Efectivo', '$ 700', '$ 700'], ['TOTAL DEL DÍA', '$ 700', '$ 700']]);
    assert.equal(await p.textContent('#caja-nv'), '1');
    assert.equal(await p.inputValue('#caja-apertura'), '100');
    assert.equal(await p.textContent('#caja-deberia'), '$ 800');
  });

  test(`${ancho}px: a day of a closed year shows its archive, and a warning once it is gone and the program restarts`, async (t) => {
    const datos = carpetaSembrada('tarvelo-caja-cierre-', documento());
    fs.writeFileSync(path.join(datos, 'cierre-2024.json'), JSON.stringify(archivo(), null, 1));
    t.after(() => fs.rmSync(datos, { recursive: true, force: true }));
    let srv = await iniciar({ datos });
    t.after(() => srv.parar());
    let p = await pagina(t, srv, 'caja', ancho);
    await p.goto(srv.url + '/caja?fecha=2024-06-01');
    assert.deepEqual(await filas(p), [
      ['Efectivo', '$ 250', '$ 250'], ['Tarjeta', '$ 80', '$ 80'], ['TOTAL DEL DÍA', '$ 330', '$ 330']]);
    assert.equal(await p.locator('main .warn').count(), 0);
    // The loaded year stays while the close is the same one.
    fs.rmSync(path.join(datos, 'cierre-2024.json'));
    await p.reload();
    assert.equal(await p.textContent('#caja-nv'), '2');
    await srv.parar();
    srv = await iniciar({ datos });
    p = await pagina(t, srv, 'caja', ancho);
    await p.goto(srv.url + '/caja?fecha=2024-06-01');
    assert.equal(texto(await p.textContent('main .warn')),
      'No se pudo abrir el año cerrado 2024 (no se encontró el archivo cierre-2024.json en la carpeta de datos): las cifras de ese día pueden faltar.');
    assert.deepEqual(await filas(p), [['Efectivo', '$ 0', '$ 0'], ['TOTAL DEL DÍA', '$ 0', '$ 0']]);
    await sinDesbordar(p);
  });
}

test('a depósito user is sent home with the refusal', async (t) => {
  const srv = await iniciarSembrado('tarvelo-caja-depo-', documento());
  t.after(srv.parar);
  const p = await pagina(t, srv, 'depo', 1366);
  await p.goto(srv.url + '/caja');
  assert.equal(new URL(p.url()).pathname, '/');
  assert.equal(texto(await p.textContent('main .err')), 'No tenés permiso para entrar ahí.');
});
