// The counter's cart as the shop's people use it: products by tile and by
// scanner, a split payment with change, a sale sent twice that records once,
// a cart that survives a reload, a price raised while the cart was open, kilo
// lines, the current account, a customer created with the sale, the discount
// cap, names with markup, the day changing at midnight, a failed save and a
// bag opened from the cart. Each test gets its own server over a seeded
// folder, at a desktop and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { usuarioGuardado, iniciarSembrado, sesionTablas } = require('./lib/datos');
const { abrir } = require('./lib/navegador');
const { moverReloj } = require('./lib/sesion');
const { texto, exacto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];
const MALO = '<img src=x onerror="window.__malo=1">';

function documento(extra = {}) {
  const doc = {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'caja', 'cajero', CLAVE),
      usuarioGuardado(3, 'vera', 'vendedor', CLAVE), usuarioGuardado(4, 'gere', 'gerente', CLAVE)],
    config: { redondeo: 1, margen: 50, medios: ['Efectivo', 'Tarjeta', 'Cuenta corriente'] },
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Yerba', codigo: '779001', costo: '1000', stock_inicial: '10' },
        { id: '11', _rev: '1', nombre: 'Azúcar', codigo: '779002', costo: '600', stock_inicial: '10' },
        { id: '12', _rev: '1', nombre: 'Maní', unidad: 'Kilo', costo: '4000', stock_inicial: '5' },
        { id: '13', _rev: '1', nombre: 'Bolsa maní 10kg', alimenta: 'Maní', contenido_kg: '10', costo: '60000', stock_inicial: '2' },
        { id: '14', _rev: '1', nombre: MALO, costo: '100', precio_manual: '50', stock_inicial: '3' },
        { id: '15', _rev: '1', nombre: 'Remera', atr1: 'Talle', costo: '2000' },
      ],
      variantes: [
        { id: '30', _rev: '1', producto: 'Remera', valor1: 'M', codigo: 'REM-M', stock_inicial: '3' },
        { id: '31', _rev: '1', producto: 'Remera', valor1: 'L', stock_inicial: '1' },
      ],
      clientes: [{ id: '20', _rev: '1', nombre: 'Bar Central' }],
    },
    seq: 100,
    version: 4,
  };
  Object.assign(doc.config, extra.config || {});
  return doc;
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

// A fresh server and a page on /venta signed in as login at the given width.
async function venta(t, login, ancho, extra) {
  const srv = await iniciarSembrado('tarvelo-carrito-', documento(extra));
  t.after(srv.parar);
  const p = await entrar(t, srv, login, ancho);
  return { srv, p };
}
async function entrar(t, srv, login, ancho) {
  const p = await sesionTablas(nav, srv, login, CLAVE);
  t.after(() => p.context().close());
  await p.setViewportSize({ width: ancho, height: 900 });
  await p.goto(srv.url + '/venta');
  await p.locator('#vtiles .vtile').first().waitFor();
  return p;
}

const ventas = (srv) => (JSON.parse(fs.readFileSync(path.join(srv.carpeta, 'datos.json'), 'utf8')).tables.ventas || []);
const tile = (p, nombre) => p.locator('#vtiles .vtile', { has: p.locator('.vtn', { hasText: exacto(nombre) }) }).first();
const lineas = (p) => p.locator('#vlineas .vlinea');

async function cobrar(p) {
  await Promise.all([p.waitForURL((u) => u.pathname === '/venta' && u.search !== ''), p.click('#vcobrar')]);
}
// The page's own dialog (avisar / preguntar) with its text, answered with the button named.
async function dialogo(p, re, boton) {
  const d = p.locator('.dialogw .dialog').last();
  await d.waitFor();
  assert.match(texto(await d.textContent()), re);
  if (boton) await d.getByRole('button', { name: boton, exact: true }).click();
}

async function sinDesbordar(p) {
  const ancho = await p.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.ok(ancho <= 1, `la página se sale ${ancho}px del ancho`);
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: a cashier sells by tile and scanner, splits cash and card and sees the change`, async (t) => {
    const { srv, p } = await venta(t, 'caja', ancho);
    await tile(p, 'Yerba').click();
    await tile(p, 'Yerba').click();
    await p.fill('#vbuscar', '779002');
    await p.press('#vbuscar', 'Enter');
    assert.equal(await p.inputValue('#vbuscar'), '');
    assert.equal(await lineas(p).count(), 2);
    assert.equal(await lineas(p).nth(0).locator('.vcant').inputValue(), '2');
    assert.equal(await p.textContent('#vtotal'), '$ 3.900');
    await p.click('#vdividir');
    const legs = p.locator('#vpagos .vpago');
    assert.equal(await legs.count(), 2);
    assert.equal(await legs.nth(1).locator('.vmedio').inputValue(), 'Tarjeta');
    await legs.nth(0).locator('.vmonto').fill('1.000');
    await legs.nth(1).locator('.vmonto').fill('2.900');
    await legs.nth(1).locator('.vmonto').press('Tab');
    assert.equal(texto(await p.textContent('#vasign')), 'Asignaste $ 3.900 de $ 3.900. Listo.');
    await p.locator('#vpagos .vpago').nth(0).getByRole('button', { name: '$ 2.000', exact: true }).click();
    assert.equal(texto(await p.locator('#vpagos .vvueltoleg').first().textContent()), 'Vuelto $ 1.000');
    await sinDesbordar(p);
    await cobrar(p);
    const msg = p.locator('#vmsg');
    assert.match(texto(await msg.textContent()), /✓ Venta registrada por \$ 3\.900\. Vuelto \$ 1\.000/);
    const v = ventas(srv);
    assert.equal(v.length, 2);
    assert.equal(v[0].medio, 'Dividido');
    assert.deepEqual(JSON.parse(v[0]._split), [{ medio: 'Efectivo', monto: 1000, paga_con: 2000 }, { medio: 'Tarjeta', monto: 2900 }]);
    assert.equal(await msg.locator('#vcomp').getAttribute('href'), '/comprobante/' + v[0].id);
    assert.equal(await lineas(p).count(), 0);
    assert.equal(await p.textContent('#vtotal'), '$ 0');
    assert.equal(await p.evaluate(() => localStorage.getItem('tvr-borrador-venta:caja')), null);
    // The change stays on screen until the next product is touched.
    await p.waitForTimeout(200);
    assert.ok(await msg.isVisible());
    await tile(p, 'Azúcar').click();
    assert.ok(await msg.isHidden());
  });

  test(`${ancho}px: F9 twice, or the same post again, records one sale`, async (t) => {
    const { srv, p } = await venta(t, 'caja', ancho);
    await tile(p, 'Yerba').click();
    const tok = await p.evaluate(() => JSON.parse(localStorage.getItem('tvr-borrador-venta:caja')).tok);
    assert.match(tok, /^[a-z0-9]{8,40}$/);
    await Promise.all([p.waitForURL((u) => u.searchParams.has('hecho')), p.keyboard.press('F9').then(() => p.keyboard.press('F9'))]);
    await p.locator('#vmsg').getByText('Venta registrada por $ 1.500.').waitFor();
    assert.equal(new URL(p.url()).searchParams.get('hecho'), tok);
    assert.equal(ventas(srv).length, 1);
    const r = await p.context().request.post(srv.url + '/venta/cobrar', {
      maxRedirects: 0, headers: { Origin: srv.url },
      form: { items: JSON.stringify([{ n: 'Yerba', q: 1, p: 1500, p0: 1500 }]), pagos: '[{"medio":"Efectivo","monto":0}]', tok },
    });
    const u = new URL(r.headers().location, srv.url);
    assert.equal(u.searchParams.get('warn'), 'Esa venta ya estaba registrada (número 000001).');
    assert.equal(u.searchParams.get('hecho'), tok);
    assert.equal(ventas(srv).length, 1);
  });

  test(`${ancho}px: a reload mid-cart brings it back`, async (t) => {
    const { p } = await venta(t, 'caja', ancho);
    await tile(p, 'Yerba').click();
    await tile(p, 'Maní').click();
    await lineas(p).nth(1).locator('.vpeso').fill('0,5');
    await p.fill('#vcliente', 'Bar Central');
    await p.reload();
    await p.getByText('Venta en curso: sigue como la dejaste.').waitFor();
    assert.equal(await lineas(p).count(), 2);
    assert.equal(await lineas(p).nth(1).locator('.vpeso').inputValue(), '0,5');
    assert.equal(await p.inputValue('#vcliente'), 'Bar Central');
    assert.equal(await p.textContent('#vtotal'), '$ 4.500');
    await p.locator('#vresto').getByRole('button', { name: 'Vaciar' }).click();
    assert.equal(await lineas(p).count(), 0);
    assert.ok(await p.locator('#vresto').isHidden());
  });

  test(`${ancho}px: a kilo product sold as 1.250, as 250 g and as an amount`, async (t) => {
    const { srv, p } = await venta(t, 'caja', ancho);
    for (const [unidad, escrito, nota] of [['kg', '1.250', '= 1.250 g'], ['g', '250', '= 0,25 kg'], ['$', '1.500', 'Serví 0,25 kg (250 g)']]) {
      await tile(p, 'Maní').click();
      const l = lineas(p).first();
      assert.ok(await l.locator('.vpeso').evaluate((e) => e === document.activeElement));
      await l.locator('.vunidad').selectOption(unidad);
      await l.locator('.vpeso').fill(escrito);
      assert.equal(texto(await l.locator('.vkgnota').textContent()), nota);
      await cobrar(p);
      await p.locator('#vmsg .ok').waitFor();
    }
    assert.deepEqual(ventas(srv).map((v) => [v.cantidad, v.unidad, v.total]),
      [['1.25', 'kg', '7500'], ['0.25', 'kg', '1500'], ['0.25', 'kg', '1500']]);
  });
}

test('variants are picked by touch or scanned by their code; Escape empties the cart after asking', async (t) => {
  const { srv, p } = await venta(t, 'caja', 390);
  assert.match(texto(await tile(p, 'Remera').textContent()), /2 variantes · tocá para elegir/);
  await tile(p, 'Remera').click();
  const pick = p.locator('#vpicker');
  await pick.waitFor();
  assert.deepEqual(await pick.locator('.vtn').allTextContents(), ['L', 'M']);
  await pick.locator('.vtile', { hasText: 'L' }).click();
  await p.fill('#vbuscar', 'rem-m');
  await p.press('#vbuscar', 'Enter');
  assert.deepEqual(await lineas(p).locator('.vln').allTextContents(), ['Remera · L', 'Remera · M']);
  await p.keyboard.press('F2');
  assert.ok(await p.locator('#vbuscar').evaluate((e) => e === document.activeElement));
  await p.locator('#vbuscar').blur();
  await p.keyboard.press('Escape');
  await dialogo(p, /^¿Vaciar el carrito de esta venta\?/, 'Sí, vaciar');
  assert.equal(await lineas(p).count(), 0);
  await tile(p, 'Remera').click();
  await pick.locator('.vtile', { hasText: 'M' }).click();
  await cobrar(p);
  await p.locator('#vmsg').getByText('Venta registrada por $ 3.000.').waitFor();
  assert.deepEqual(ventas(srv).map((v) => [v.producto, v.variante]), [['Remera', 'M']]);
});

test('a price raised while the cart is open is asked about, and the earlier one can be kept', async (t) => {
  for (const ancho of ANCHOS) {
    const { srv, p } = await venta(t, 'caja', ancho);
    await tile(p, 'Yerba').click();
    const g = await sesionTablas(nav, srv, 'gere', CLAVE);
    t.after(() => g.context().close());
    await g.goto(srv.url + '/t/productos?edit=10');
    await g.fill('#f-costo', '1200');
    await Promise.all([g.waitForNavigation(), g.click('#dlg-guardar')]);
    await cobrar(p);
    await p.locator('#vmsg .err').getByText('Mientras armabas la venta cambió el precio de "Yerba" (antes $ 1.500, ahora $ 1.800). Elegí con qué precio cobrar y volvé a tocar Cobrar.').waitFor();
    await dialogo(p, /^Cambió un precio Mientras armabas esta venta cambió el precio de: • Yerba: antes \$ 1\.500, ahora \$ 1\.800/, 'Mantener el de antes');
    await cobrar(p);
    await p.locator('#vmsg').getByText('Venta registrada por $ 1.500.').waitFor();
    assert.equal(ventas(srv)[0].precio_unit, '1500');
  }
});

test('the current account needs a customer, in the page and at the checkout', async (t) => {
  const { srv, p } = await venta(t, 'caja', 1366);
  await tile(p, 'Yerba').click();
  await p.locator('#vpagos .vmedio').selectOption('Cuenta corriente');
  assert.equal(await p.textContent('label[for=vcliente]'), 'Cliente (obligatorio en cuenta corriente)');
  assert.doesNotMatch(await p.getAttribute('#vcliente', 'placeholder'), /Opcional/);
  // The page's own dialog says it, and the cursor goes to the customer.
  await p.click('#vcobrar');
  await dialogo(p, /^Para vender en cuenta corriente tenés que elegir el cliente\./, 'Entendido');
  assert.ok(await p.locator('#vcliente').evaluate((e) => e === document.activeElement));
  await p.keyboard.press('F9');
  await dialogo(p, /^Para vender en cuenta corriente tenés que elegir el cliente\./, 'Entendido');
  await p.waitForTimeout(300);
  assert.equal(new URL(p.url()).search, '');
  assert.equal(ventas(srv).length, 0);
  const r = await p.context().request.post(srv.url + '/venta/cobrar', {
    maxRedirects: 0, headers: { Origin: srv.url },
    form: { items: JSON.stringify([{ n: 'Yerba', q: 1, p: 1500 }]), pagos: '[{"medio":"Cuenta corriente","monto":0}]', tok: 'ccsincliente1' },
  });
  assert.equal(new URL(r.headers().location, srv.url).searchParams.get('err'), 'Para vender en cuenta corriente tenés que elegir el cliente.');
  assert.equal(ventas(srv).length, 0);
  await p.locator('#vpagos .vmedio').selectOption('Efectivo');
  assert.equal(await p.textContent('label[for=vcliente]'), 'Cliente (opcional)');
  assert.match(await p.getAttribute('#vcliente', 'placeholder'), /^Opcional/);
});

test('a new customer typed is created with the sale once the page asked', async (t) => {
  const { srv, p } = await venta(t, 'vera', 390);
  await tile(p, 'Yerba').click();
  await p.fill('#vcliente', 'Don Pepe');
  await p.click('#vcobrar');
  await dialogo(p, /No tenés un cliente «Don Pepe»\. ¿Lo creo\?/);
  await p.fill('#vclinuevowa', '1155551234');
  await Promise.all([p.waitForURL((u) => u.searchParams.has('hecho')), p.getByRole('button', { name: 'Sí, crearlo y cobrar' }).click()]);
  await p.locator('#vmsg').getByText('Venta registrada por $ 1.500. Se creó el cliente "Don Pepe".').waitFor();
  const doc = JSON.parse(fs.readFileSync(path.join(srv.carpeta, 'datos.json'), 'utf8'));
  assert.deepEqual(doc.tables.clientes.map((c) => [c.nombre, c.whatsapp || '']), [['Bar Central', ''], ['Don Pepe', '1155551234']]);
  assert.equal(ventas(srv)[0].cliente, 'Don Pepe');
});

test('a vendedor above the discount cap is warned while typing, then refused', async (t) => {
  const { srv, p } = await venta(t, 'vera', 1366);
  await tile(p, 'Yerba').click();
  assert.equal(await p.getAttribute('#vdesc', 'placeholder'), '(máx. 10)');
  await p.fill('#vdesc', '15');
  assert.equal(await p.textContent('#vdescaviso'), 'Tu usuario puede hacer hasta 10% de descuento. Para uno mayor, pedíselo a un administrador o gerente.');
  assert.equal(await p.textContent('#vtotal'), '$ 1.275');
  await cobrar(p);
  await p.locator('#vmsg .err').getByText('Tu usuario puede hacer hasta 10% de descuento. Para uno mayor, pedíselo a un administrador o gerente.').waitFor();
  assert.equal(ventas(srv).length, 0);
  assert.equal(await p.inputValue('#vdesc'), '15');
  await p.fill('#vdesc', '10');
  assert.ok(await p.locator('#vdescaviso').isHidden());
});

test('a product named with markup stays a name in tiles, cart and dialogs', async (t) => {
  for (const ancho of ANCHOS) {
    const { srv, p } = await venta(t, 'gere', ancho);
    await tile(p, MALO).click();
    assert.equal(await lineas(p).first().locator('.vln').textContent(), MALO);
    await lineas(p).first().locator('.vprecio').fill('10');
    await lineas(p).first().locator('.vprecio').press('Tab');
    await p.click('#vcobrar');
    await dialogo(p, new RegExp('Ojo: vas a vender por debajo del costo: ' + MALO.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')), 'Sí, cobrar igual');
    await p.waitForURL((u) => u.searchParams.has('hecho'));
    assert.equal(await p.evaluate(() => window.__malo), undefined);
    assert.equal(await p.locator('img[src=x]').count(), 0);
    assert.equal(ventas(srv)[0].producto, MALO);
  }
});

test('past midnight the administrator\'s date follows the new day and the sale takes it', async (t) => {
  const srv = await iniciarSembrado('tarvelo-carrito-', documento());
  t.after(srv.parar);
  // The server and the browser both a minute before the next local midnight.
  const medianoche = new Date();
  medianoche.setHours(24, 0, 0, 0);
  const antes = medianoche.getTime() - 60000;
  await moverReloj(srv, Math.max(0, Math.floor((antes - Date.now()) / 1000)));
  const p = await sesionTablas(nav, srv, 'admin', CLAVE);
  t.after(() => p.context().close());
  await p.clock.install({ time: antes });
  await p.goto(srv.url + '/venta');
  const dia = (ms) => { const d = new Date(ms); return d.getFullYear() + '-' + String(d.getMonth() + 1).padStart(2, '0') + '-' + String(d.getDate()).padStart(2, '0'); };
  assert.equal(await p.inputValue('#vfecha'), dia(antes));
  await tile(p, 'Yerba').click();
  await p.clock.setSystemTime(antes + 120000);
  await moverReloj(srv, 120);
  await p.evaluate(() => window.dispatchEvent(new Event('focus')));
  assert.equal(await p.inputValue('#vfecha'), dia(antes + 120000));
  assert.equal(await p.getAttribute('#vfecha', 'max'), dia(antes + 120000));
  await cobrar(p);
  await p.locator('#vmsg .ok').waitFor();
  assert.equal(ventas(srv)[0].fecha, dia(antes + 120000));
  assert.equal(ventas(srv)[0].motivo_fecha || '', '');
});

test('a failed save keeps the cart, and after it is fixed one retry records one sale', async (t) => {
  for (const ancho of ANCHOS) {
    const { srv, p } = await venta(t, 'caja', ancho);
    await tile(p, 'Yerba').click();
    const tmp = path.join(srv.carpeta, 'datos.json.tmp');
    fs.mkdirSync(tmp);
    await cobrar(p);
    await p.locator('#vmsg .err').getByText('No se pudo guardar:', { exact: false }).waitFor();
    assert.equal(new URL(p.url()).searchParams.get('hecho'), null);
    assert.equal(await lineas(p).count(), 1);
    fs.rmdirSync(tmp);
    await cobrar(p);
    await p.locator('#vmsg').getByText('Venta registrada por $ 1.500.').waitFor();
    assert.equal(ventas(srv).length, 1);
    assert.equal(await lineas(p).count(), 0);
  }
});

test('a short kilo product gets a bag opened from the cart, once per press', async (t) => {
  for (const ancho of ANCHOS) {
    const { srv, p } = await venta(t, 'caja', ancho, { config: { bloquear_sin_stock: true } });
    await tile(p, 'Maní').click();
    await lineas(p).first().locator('.vpeso').fill('6');
    const aviso = lineas(p).first().locator('.vstock');
    assert.match(texto(await aviso.textContent()), /^Para completar esta venta tenés que abrir una bolsa\. Hay 5 kg y querés vender 6 kg\./);
    await p.click('#vcobrar');
    await dialogo(p, /^No alcanza el stock de "Maní"\. Para completar esta venta tenés que abrir una bolsa\./, 'Entendido');
    await aviso.getByRole('button', { name: 'Abrir una bolsa de Bolsa maní 10kg (10 kg · quedan 2)' }).dblclick();
    await p.locator('#vbolsamsg').waitFor();
    assert.match(texto(await p.textContent('#vbolsamsg')), /En esta venta el kilo sigue a \$ 6\.000; el precio nuevo \(\$ [\d.]+\) vale desde la próxima\.$/);
    assert.equal(await lineas(p).first().locator('.vstock').count(), 0);
    assert.match(texto(await tile(p, 'Maní').textContent()), /Stock: 15 kg/);
    await cobrar(p);
    await p.locator('#vmsg').getByText('Venta registrada por $ 36.000.').waitFor();
    const doc = JSON.parse(fs.readFileSync(path.join(srv.carpeta, 'datos.json'), 'utf8'));
    assert.equal(doc.tables.aperturas.length, 1, 'a double click opened two bags');
    assert.equal(doc.tables.ventas[0].precio_unit, '6000');
  }
});
