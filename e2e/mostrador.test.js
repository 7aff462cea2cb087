// The counter as a cashier uses it with a barcode scanner and a phone: the
// cursor waits in the search box (on load, after a sale, after a tile, after
// a dialog), an extra Enter adds nothing, an unknown code says so, the total
// and Cobrar stay in the window, the phone's bottom bar follows the cart,
// cash handed over that no payment could be is refused, and a supplier paid
// cash is created and edited. Each test gets its own server over a seeded
// folder, at a desktop and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { usuarioGuardado, iniciarSembrado, sesionTablas, datosDe } = require('./lib/datos');
const { abrir } = require('./lib/navegador');
const { texto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];

function documento() {
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'caja', 'cajero', CLAVE)],
    config: { redondeo: 1, margen: 50, medios: ['Efectivo', 'Tarjeta', 'Cuenta corriente'] },
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Yerba', codigo: '7790001000011', costo: '1000', stock_inicial: '50' },
        { id: '11', _rev: '1', nombre: 'Azúcar', codigo: '7790002000028', costo: '600', stock_inicial: '50' },
        { id: '12', _rev: '1', nombre: 'Fideos', codigo: '7790003000035', costo: '500', stock_inicial: '50' },
        { id: '13', _rev: '1', nombre: 'Arroz', codigo: '7790004000042', costo: '800', stock_inicial: '50' },
        { id: '14', _rev: '1', nombre: 'Café', codigo: '7790005000059', costo: '2000', stock_inicial: '50' },
        { id: '15', _rev: '1', nombre: 'Remera', atr1: 'Talle', costo: '2000' },
      ],
      variantes: [
        { id: '30', _rev: '1', producto: 'Remera', valor1: 'M', stock_inicial: '3' },
        { id: '31', _rev: '1', producto: 'Remera', valor1: 'L', stock_inicial: '3' },
      ],
    },
    seq: 100,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

async function pagina(t, login, ancho, alto, ruta) {
  const srv = await iniciarSembrado('tarvelo-mostrador-', documento());
  t.after(srv.parar);
  const p = await sesionTablas(nav, srv, login, CLAVE);
  t.after(() => p.context().close());
  await p.setViewportSize({ width: ancho, height: alto });
  await p.goto(srv.url + ruta);
  return { srv, p };
}
async function venta(t, ancho, alto = 900) {
  const r = await pagina(t, 'caja', ancho, alto, '/venta');
  await r.p.locator('#vtiles .vtile').first().waitFor();
  return r;
}

const ventas = (srv) => datosDe(srv).tables.ventas || [];
const lineas = (p) => p.locator('#vlineas .vlinea');
const tile = (p, nombre) => p.locator('#vtiles .vtile', { has: p.locator('.vtn', { hasText: new RegExp('^' + nombre + '$') }) }).first();
async function enBuscador(p) {
  const r = await p.evaluate(() => [document.activeElement === document.getElementById('vbuscar'), document.activeElement.outerHTML.slice(0, 120)]);
  if (!r[0]) console.log('cursor en', r[1]);
  return r[0];
}
// What a scanner does: the code's characters and a line end, into whatever has the cursor.
async function escanear(p, codigo, finales = 1) {
  await p.keyboard.type(codigo);
  for (let i = 0; i < finales; i++) await p.keyboard.press('Enter');
}
async function dialogo(p, re, boton) {
  const d = p.locator('.dialogw .dialog').last();
  await d.waitFor();
  assert.match(texto(await d.textContent()), re);
  if (boton) await d.getByRole('button', { name: boton, exact: true }).click();
}
// The element's box lies inside the window.
async function enLaVentana(p, sel) {
  const b = await p.locator(sel).boundingBox();
  const v = p.viewportSize();
  assert.ok(b, `${sel} no se ve`);
  assert.ok(b.y >= 0 && b.y + b.height <= v.height && b.x >= 0 && b.x + b.width <= v.width,
    `${sel} queda fuera de la ventana ${v.width}x${v.height}: ${JSON.stringify(b)}`);
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: a scan right after the page loads and right after a sale adds the product`, async (t) => {
    const { srv, p } = await venta(t, ancho);
    assert.ok(await enBuscador(p));
    await escanear(p, '7790001000011');
    assert.deepEqual(await lineas(p).locator('.vln').allTextContents(), ['Yerba']);
    assert.equal(await p.inputValue('#vbuscar'), '');
    await Promise.all([p.waitForURL((u) => u.searchParams.has('hecho')), p.click('#vcobrar')]);
    await p.locator('#vmsg .ok').waitFor();
    assert.equal(ventas(srv).length, 1);
    // The confirmation stays up, and the next customer's first code goes in.
    assert.ok(await p.locator('#vmsg').isVisible());
    assert.ok(await enBuscador(p));
    await escanear(p, '7790002000028');
    assert.deepEqual(await lineas(p).locator('.vln').allTextContents(), ['Azúcar']);
  });

  test(`${ancho}px: a double Enter adds one line, and tiles and the picker give the cursor back`, async (t) => {
    const { p } = await venta(t, ancho);
    await escanear(p, '7790001000011', 2);
    await p.keyboard.press('Enter');
    assert.equal(await lineas(p).count(), 1);
    assert.equal(await lineas(p).first().locator('.vcant').inputValue(), '1');
    await tile(p, 'Fideos').click();
    assert.ok(await enBuscador(p));
    await tile(p, 'Remera').click();
    await p.locator('#vpicker .vtile', { hasText: 'L' }).click();
    assert.ok(await enBuscador(p));
    await escanear(p, '7790003000035');
    assert.deepEqual(await lineas(p).locator('.vln').allTextContents(), ['Yerba', 'Fideos', 'Remera · L']);
    assert.equal(await lineas(p).nth(1).locator('.vcant').inputValue(), '2');
    // A key typed while a button has the cursor still reaches the box.
    await lineas(p).first().locator('.vmas').click();
    await escanear(p, '7790005000059');
    assert.deepEqual(await lineas(p).locator('.vln').allTextContents(), ['Yerba', 'Fideos', 'Remera · L', 'Café']);
    // After a dialog closes the cursor is back in the box.
    await p.keyboard.press('Escape');
    await dialogo(p, /^¿Vaciar el carrito de esta venta\?/, 'Cancelar');
    assert.ok(await enBuscador(p));
  });

  test(`${ancho}px: a code that matches nothing says so, stays selected and adds nothing`, async (t) => {
    const { p } = await venta(t, ancho);
    await escanear(p, '7790009999999');
    assert.equal(await p.textContent('#vnoesta'), 'No encontré «7790009999999».');
    assert.ok(await p.locator('#vnoesta').isVisible());
    assert.equal(await lineas(p).count(), 0);
    assert.equal(await p.inputValue('#vbuscar'), '7790009999999');
    assert.deepEqual(await p.evaluate(() => { const b = document.getElementById('vbuscar'); return [b.selectionStart, b.selectionEnd]; }), [0, 13]);
    // The next scan replaces it and the note goes.
    await escanear(p, '7790004000042');
    assert.deepEqual(await lineas(p).locator('.vln').allTextContents(), ['Arroz']);
    assert.ok(await p.locator('#vnoesta').isHidden());
  });

  test(`${ancho}px: a barcode scanned into "paga con" is refused by the page and by the checkout`, async (t) => {
    const { srv, p } = await venta(t, ancho);
    await escanear(p, '7790001000011');
    await p.fill('#vpagos .vpc', '7790001234567');
    await p.click('#vcobrar');
    await dialogo(p, /^Pagó con \$ 7\.790\.001\.234\.567 para cobrar \$ 1\.500: son más de \$ 2\.000\.000 de vuelto/, 'Entendido');
    assert.equal(new URL(p.url()).search, '');
    assert.equal(ventas(srv).length, 0);
    assert.ok(await p.locator('#vpagos .vpc').evaluate((e) => e === document.activeElement));
    const r = await p.context().request.post(srv.url + '/venta/cobrar', {
      maxRedirects: 0, headers: { Origin: srv.url },
      form: { items: JSON.stringify([{ n: 'Yerba', q: 1, p: 1500 }]), pagos: '[{"medio":"Efectivo","monto":1500,"paga_con":7790001234567}]', tok: 'pagacongrande1' },
    });
    assert.match(new URL(r.headers().location, srv.url).searchParams.get('err'), /^Pagó con \$ 7\.790\.001\.234\.567 para cobrar \$ 1\.500/);
    assert.equal(ventas(srv).length, 0);
    // A real payment goes through.
    await p.fill('#vpagos .vpc', '2.000');
    await Promise.all([p.waitForURL((u) => u.searchParams.has('hecho')), p.click('#vcobrar')]);
    assert.equal(ventas(srv).length, 1);
  });

  test(`${ancho}px: a supplier paid cash is created and edited`, async (t) => {
    const { srv, p } = await pagina(t, 'admin', ancho, 900, '/t/proveedores');
    const plazo = async (opcion) => {
      // The term may stand in a folded part of the dialog.
      await p.locator('#f-plazo-sel').evaluate((e) => { const d = e.closest('details'); if (d) d.open = true; });
      if (opcion !== undefined) await p.selectOption('#f-plazo-sel', opcion);
      return p.locator('#f-plazo-sel').inputValue();
    };
    const guardar = async () => {
      await Promise.all([p.waitForURL((u) => u.searchParams.has('ok') || u.searchParams.has('err')), p.click('#dlg-guardar')]);
      assert.equal(new URL(p.url()).searchParams.get('err'), null);
    };
    await p.click('#alta');
    await p.fill('#f-nombre', 'Almacén de contado');
    assert.equal(await plazo(), '0');
    await guardar();
    let prov = datosDe(srv).tables.proveedores.find((x) => x.nombre === 'Almacén de contado');
    assert.ok(prov);
    assert.equal(prov.plazo || '', '');
    // Edited: still cash, then 30 days, then cash again.
    for (const [opcion, guardado] of [['0', ''], ['30', '30'], ['0', '']]) {
      await p.goto(srv.url + '/t/proveedores?edit=' + prov.id);
      await p.locator('#f-nombre').waitFor();
      assert.equal(await plazo(), prov.plazo ? prov.plazo : '0');
      await plazo(opcion);
      await guardar();
      prov = datosDe(srv).tables.proveedores.find((x) => x.id === prov.id);
      assert.equal(prov.plazo || '', guardado, opcion);
    }
  });
}

test('1366x768: with five lines the total, the payment and Cobrar are in the window', async (t) => {
  const { p } = await venta(t, 1366, 768);
  for (const c of ['7790001000011', '7790002000028', '7790003000035', '7790004000042', '7790005000059']) await escanear(p, c);
  assert.equal(await lineas(p).count(), 5);
  await p.click('#vdividir');
  for (const sel of ['#vtotal', '#vpagos .vpc', '#vcobrar', '#vbuscar', '#vcliente', '#vdesc']) await enLaVentana(p, sel);
  // The lines scroll in their own box: the last one is reached there.
  await lineas(p).last().scrollIntoViewIfNeeded();
  await enLaVentana(p, '#vlineas .vlinea:last-child .vln');
  for (const sel of ['#vtotal', '#vcobrar']) await enLaVentana(p, sel);
  // Cobrar is the page's filled button, and the keys are written beside it.
  const fondo = await p.locator('#vcobrar').evaluate((e) => getComputedStyle(e).backgroundColor);
  assert.notEqual(fondo, 'rgba(0, 0, 0, 0)');
  assert.notEqual(fondo, await p.locator('#vcarrito').evaluate((e) => getComputedStyle(e).backgroundColor));
  assert.equal(await p.locator('.vcobrarw .vteclas').textContent(), 'F2 buscar · F9 cobrar');
  await enLaVentana(p, '.vcobrarw .vteclas');
  assert.equal(await p.locator('.vcatalogo .vteclas').textContent(), 'F2 buscar · F9 cobrar');
  assert.ok(await p.locator('#vbarra').isHidden());
});

test('390px: the bottom bar follows the cart and its Cobrar opens the payments', async (t) => {
  const { p } = await venta(t, 390, 844);
  assert.ok(await p.locator('#vbarra').isHidden());
  await tile(p, 'Yerba').click();
  await tile(p, 'Yerba').click();
  await tile(p, 'Azúcar').click();
  await enLaVentana(p, '#vbarra');
  assert.equal(await p.textContent('#vbcant'), '3 productos');
  assert.equal(await p.textContent('#vbtotal'), '$ 3.900');
  await lineas(p).first().locator('.vmenos').click();
  assert.equal(await p.textContent('#vbcant'), '2 productos');
  assert.equal(await p.textContent('#vbtotal'), '$ 2.400');
  await p.click('#vbcobrar');
  await enLaVentana(p, '#vpagos .vpc');
  await p.fill('#vpagos .vpc', '5.000');
  assert.equal(texto(await p.textContent('#vvuelto')), 'Vuelto $ 2.600');
  await enLaVentana(p, '#vbarra');
  // Emptied, the bar goes.
  await p.keyboard.press('Escape');
  await dialogo(p, /^¿Vaciar el carrito/, 'Sí, vaciar');
  assert.ok(await p.locator('#vbarra').isHidden());
});
