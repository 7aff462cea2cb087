// Goods coming in, as the shop's people enter them: a delivery from a new
// supplier with a cost typed wrong and corrected, a big cost kept on purpose,
// a draft that survives a reload, a double post that records once, and a
// seller who may not buy. Each test gets its own server over a seeded folder,
// at a desktop and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const {
  usuarioGuardado, iniciarSembrado, sesionTablas, paginaSembrada, datosDe,
} = require('./lib/datos');
const { abrir, sinDesbordar } = require('./lib/navegador');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];

function documento() {
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'depo', 'deposito', CLAVE),
      usuarioGuardado(3, 'vera', 'vendedor', CLAVE)],
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Yerba', codigo: '779001', costo: '4500', stock_inicial: '10' },
        { id: '11', _rev: '1', nombre: 'Azúcar', costo: '900', stock_inicial: '4' },
        { id: '12', _rev: '1', nombre: 'Maní', unidad: 'Kilo', costo: '48', stock_inicial: '2.5' },
      ],
      proveedores: [{ id: '20', _rev: '1', nombre: 'Prov SA' }],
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
  paginaSembrada(t, nav, 'tarvelo-compra-', documento(), login, CLAVE, ancho);
const datos = datosDe;

// Fills line i (0 first) with product, quantity and cost, adding lines as needed.
async function linea(p, i, prod, cant, costo) {
  while ((await p.locator('#lineas .cl').count()) <= i) await p.click('#otra');
  const l = p.locator('#lineas .cl').nth(i);
  await l.locator('.ln').fill(prod);
  await l.locator('.ln').press('Tab');
  await l.locator('.lq').fill(cant);
  await l.locator('.lc').fill(costo);
}

async function registrar(p) {
  await p.click('#registrar');
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: a delivery from a new supplier with a cost typed wrong is corrected and recorded`, async (t) => {
    const { srv, p } = await pagina(t, 'depo', ancho);
    await p.goto(srv.url + '/compra');
    await p.getByRole('heading', { name: 'Nueva compra' }).waitFor();
    await sinDesbordar(p);
    await p.fill('#c-prov', 'Distribuidora Norte');
    await p.press('#c-prov', 'Tab');
    await linea(p, 0, 'Yerba', '2', '45');
    await linea(p, 1, 'Azúcar', '10', '950');
    await linea(p, 2, 'Maní', '2.5', '50');
    // Depósito sees no last cost, only the stock (kilos for the loose product).
    assert.equal(await p.locator('#lineas .cl').nth(2).locator('.inf').textContent(), 'Stock: 2,5 kg');
    assert.equal(await p.textContent('#ctotal'), '$ 9.715');
    await registrar(p);
    const dlg = p.locator('.dialogw');
    await dlg.getByText('No tenés un proveedor «Distribuidora Norte». ¿Lo creo?').waitFor();
    await dlg.locator('#np-wa').fill('11 4444 5555');
    await Promise.all([p.waitForURL('**/compra/guardar'), dlg.getByRole('button', { name: 'Sí, crearlo y registrar' }).click()]);
    const conf = p.locator('#conf');
    await conf.getByText('Ojo: estos costos cambian mucho. ¿Está bien lo que escribiste?').waitFor();
    const frases = await conf.locator('li').allTextContents();
    assert.deepEqual(frases, ['Yerba: el costo que escribiste ($ 45) es menos de la mitad del que tenía.']);
    assert.equal(datos(srv).tables.proveedores.length, 1, 'the supplier is not created before the confirmation');
    assert.equal(datos(srv).tables.compras, undefined);
    await sinDesbordar(p);
    await conf.getByRole('button', { name: 'Volver a corregir' }).click();
    assert.ok(await conf.isHidden());
    const primero = p.locator('#lineas .cl').first().locator('.lc');
    assert.ok(await primero.evaluate((e) => e === document.activeElement), 'the cursor is on the first cost');
    await primero.fill('4600');
    await Promise.all([p.waitForURL((u) => u.pathname === '/t/compras'), registrar(p)]);
    await p.getByText('Compra registrada por $ 18.825. Se creó el proveedor "Distribuidora Norte".', { exact: false }).waitFor();
    const d = datos(srv);
    assert.deepEqual(d.tables.proveedores.map((x) => [x.nombre, x.whatsapp || '']),
      [['Prov SA', ''], ['Distribuidora Norte', '11 4444 5555']]);
    assert.deepEqual(d.tables.compras.map((r) => [r.nro, r.producto, r.cantidad, r.costo_unit, r.proveedor]), [
      ['000001', 'Yerba', '2', '4600', 'Distribuidora Norte'],
      ['000001', 'Azúcar', '10', '950', 'Distribuidora Norte'],
      ['000001', 'Maní', '2.5', '50', 'Distribuidora Norte'],
    ]);
    assert.equal(await p.evaluate(() => localStorage.getItem('tvr-borrador-compra:depo')), null, 'the draft is gone');
  });
}

test('a delivery that keeps a big cost goes through with "Está bien, registrar"', async (t) => {
  const { srv, p } = await pagina(t, 'admin', 1366);
  await p.goto(srv.url + '/compra');
  await p.fill('#c-prov', 'Prov SA');
  await p.press('#c-prov', 'Tab');
  await linea(p, 0, 'Yerba', '1', '45');
  // The administrator sees the last cost.
  assert.equal(await p.locator('#lineas .cl').first().locator('.inf').textContent(), 'Último costo: $ 4.500 · Stock: 10');
  await Promise.all([p.waitForURL('**/compra/guardar'), registrar(p)]);
  const conf = p.locator('#conf');
  assert.match((await conf.locator('li').allTextContents())[0], /^Yerba: costo \$ 4\.500 → \$ 45, precio de venta/);
  await Promise.all([p.waitForURL((u) => u.pathname === '/t/compras'),
    conf.getByRole('button', { name: 'Está bien, registrar' }).click()]);
  await p.getByText('Compra registrada por $ 45.', { exact: false }).waitFor();
  const d = datos(srv);
  assert.equal(d.tables.compras.length, 1);
  assert.equal(d.tables.productos[0].costo, '45');
});

for (const ancho of ANCHOS) {
  test(`${ancho}px: a reload mid-entry keeps the purchase, and a double post records it once`, async (t) => {
    const { srv, p } = await pagina(t, 'depo', ancho);
    await p.goto(srv.url + '/compra');
    await p.fill('#c-prov', 'Prov SA');
    await p.press('#c-prov', 'Tab');
    // Scanning a code adds the product; scanning it again adds one more.
    await p.fill('#c-scan', '779001');
    await p.press('#c-scan', 'Enter');
    assert.ok(await p.locator('#lineas .cl').first().locator('.lc').evaluate((e) => e === document.activeElement));
    await p.fill('#c-scan', '779001');
    await p.press('#c-scan', 'Enter');
    await p.fill('#c-scan', 'nada');
    await p.press('#c-scan', 'Enter');
    await p.getByText('No hay ningún producto con el código o el nombre «nada».').waitFor();
    await p.getByRole('button', { name: 'Entendido' }).click();
    await p.locator('#lineas .cl').first().locator('.lc').fill('4.600');
    await p.reload();
    await p.getByText('Compra en curso: sigue como la dejaste.').waitFor();
    const l = p.locator('#lineas .cl').first();
    assert.equal(await l.locator('.ln').inputValue(), 'Yerba');
    assert.equal(await l.locator('.lq').inputValue(), '2');
    assert.equal(await l.locator('.lc').inputValue(), '4.600');
    assert.equal(await p.inputValue('#c-prov'), 'Prov SA');
    assert.equal(await p.textContent('#ctotal'), '$ 9.200');
    const tok = await p.inputValue('input[name=tok]');
    assert.match(tok, /^[a-z0-9]{8,40}$/);
    await sinDesbordar(p);
    await Promise.all([p.waitForURL((u) => u.pathname === '/t/compras'), p.dblclick('#registrar')]);
    await p.getByText('Compra registrada por $ 9.200.', { exact: false }).waitFor();
    assert.equal(datos(srv).tables.compras.length, 1);
    assert.equal(await p.evaluate(() => localStorage.getItem('tvr-borrador-compra:depo')), null);
    // The same purchase posted again is recognised by its token.
    const r = await p.context().request.post(srv.url + '/compra/guardar', {
      maxRedirects: 0, headers: { Origin: srv.url },
      form: { items: JSON.stringify([{ n: 'Yerba', q: '2', c: '4600' }]), proveedor: 'Prov SA', medio: 'Efectivo', tok },
    });
    assert.match(r.headers().location, /^\/t\/compras\?limpiar=compra&tok=[a-z0-9]+&warn=Esa\+compra\+ya\+estaba\+registrada\+%28n%C3%BAmero\+000001%29\.$/);
    assert.equal(datos(srv).tables.compras.length, 1);
    // A fresh page starts empty, and "Empezar de cero" throws a draft away.
    await p.goto(srv.url + '/compra');
    assert.ok(await p.locator('#encurso').isHidden());
    await linea(p, 0, 'Azúcar', '1', '900');
    await p.reload();
    await p.getByRole('button', { name: 'Empezar de cero' }).click();
    await p.waitForLoadState('load');
    assert.ok(await p.locator('#encurso').isHidden());
    assert.equal(await p.locator('#lineas .cl').first().locator('.ln').inputValue(), '');
  });
}

test('a seller opening the purchase page is sent home', async (t) => {
  const { srv, p } = await pagina(t, 'vera', 390);
  await p.goto(srv.url + '/compra');
  assert.equal(new URL(p.url()).pathname, '/');
  await p.getByText('No tenés permiso para cargar compras.').waitFor();
});

test('costs typed without VAT and a supplier typed another way', async (t) => {
  const doc = documento();
  doc.config = { empresa: { IVA: 'Responsable inscripto' } };
  const srv = await iniciarSembrado('tarvelo-compra-', doc);
  t.after(srv.parar);
  const p = await sesionTablas(nav, srv, 'admin', CLAVE);
  t.after(() => p.context().close());
  await p.setViewportSize({ width: 390, height: 900 });
  await p.goto(srv.url + '/compra');
  await p.check('#c-siniva');
  await linea(p, 0, 'Azúcar', '2', '1000');
  assert.equal(await p.locator('#lineas .cl').first().locator('.civa').textContent(), 'Con IVA: $ 1.210');
  assert.equal(await p.textContent('#ctotal'), '$ 2.420');
  // The box is remembered on this computer.
  await p.reload();
  assert.ok(await p.isChecked('#c-siniva'));
  await p.fill('#c-prov', 'prov sa');
  await p.press('#c-prov', 'Tab');
  await p.click('#registrar');
  await p.getByText('Ya tenés un proveedor «Prov SA». ¿Es ese?').waitFor();
  await Promise.all([p.waitForURL((u) => u.pathname === '/t/compras'),
    p.getByRole('button', { name: 'Sí, es ese' }).click()]);
  await p.getByText('Compra registrada por $ 2.420.', { exact: false }).waitFor();
  const c = datos(srv).tables.compras;
  assert.deepEqual(c.map((r) => [r.proveedor, r.costo_unit, r.total, r._iva]), [['Prov SA', '1210', '2420', '21']]);
});

test('names holding markup stay names on the purchase page', async (t) => {
  const raro = '</script><img src=x onerror="window.__roto=1">';
  const doc = documento();
  doc.tables.productos.push({ id: '13', _rev: '1', nombre: raro, codigo: 'RARO', costo: '10', stock_inicial: '1' });
  doc.tables.proveedores.push({ id: '21', _rev: '1', nombre: '<b>Prov</b> & Cía' });
  const srv = await iniciarSembrado('tarvelo-compra-', doc);
  t.after(srv.parar);
  const p = await sesionTablas(nav, srv, 'admin', CLAVE);
  t.after(() => p.context().close());
  await p.goto(srv.url + '/compra');
  await p.fill('#c-scan', 'raro');
  await p.press('#c-scan', 'Enter');
  assert.equal(await p.locator('#lineas .ln').first().inputValue(), raro);
  const provs = await p.$$eval('#dl-prov option', (os) => os.map((o) => o.value));
  assert.deepEqual(provs.sort(), ['<b>Prov</b> & Cía', 'Prov SA'].sort());
  assert.equal(await p.evaluate(() => window.__roto), undefined, 'a name ran as markup');
  assert.equal(await p.locator('#lineas img').count(), 0);
});
