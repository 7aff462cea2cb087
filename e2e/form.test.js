// The record dialog of the list pages in the browser: it opens for every
// table, shows each field kind and hides what a role may not change, runs its
// scripts (back-dated reason, live price, costs without VAT), and carries a
// product with its photo through the save, a refused save and a bad upload.
// Runs on a server of its own over a seeded data folder; the session comes
// from the test builds' sign-in hook.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { png } = require('./lib/imagenes');
const { abrir } = require('./lib/navegador');
const { iniciarSembrado } = require('./lib/datos');

let nav, srv, listo = '';

function usuario(id, login, rol) {
  return { id, usuario: login, nombre: login, rol, salt: 'c2FsdHNhbHRzYWx0c2FsdA==', hash: 'aGFzaA==', activo: true };
}

function documento() {
  return {
    config: { medios: ['Efectivo', 'Transferencia', 'Cuenta corriente'], cuenta_corriente: 'Cuenta corriente',
      margen: 40, redondeo: 100, empresa: { IVA: 'Responsable inscripto' } },
    users: [usuario(1, 'ana', 'admin'), usuario(2, 'caja', 'cajero'), usuario(3, 'vero', 'vendedor'), usuario(4, 'depo', 'deposito')],
    tables: {
      productos: [{ id: '1', _rev: '1', nombre: 'Yerba', costo: '1000', tipo: 'Producto', unidad: 'Unidad' }],
      clientes: [{ id: '2', _rev: '1', nombre: 'Ana Gómez' }],
      proveedores: [{ id: '3', _rev: '1', nombre: 'Molino' }],
    },
    seq: 10,
    version: 4,
  };
}

async function entrar(login) {
  const ctx = await nav.newContext();
  const r = await ctx.request.post(srv.url + '/_prueba/tablas/entrar?usuario=' + login, { maxRedirects: 0 });
  assert.equal(r.status(), 303);
  return ctx.newPage();
}

// Opens the list page and its dialog (as the add button does).
async function dialogo(p, tabla) {
  const r = await p.goto(srv.url + '/t/' + tabla);
  assert.equal(r.status(), 200, tabla);
  await p.evaluate(() => window.abrirForm());
  await p.waitForSelector('#dlg-form:not([hidden])');
}

// Types a product's name and cost in the open dialog, picks the file as its
// photo and saves, waiting for the answer's page.
async function guardarConFoto(p, nombre, costo, archivo) {
  await p.fill('#f-nombre', nombre);
  if (costo !== null) await p.fill('#f-costo', costo);
  await p.setInputFiles('#f-foto', archivo);
  await Promise.all([p.waitForNavigation(), p.click('#dlg-guardar')]);
}

function datos() { return JSON.parse(fs.readFileSync(path.join(srv.datos, 'datos.json'), 'utf8')); }

before(async () => {
  srv = await iniciarSembrado('tarvelo-form-', documento());
  nav = await abrir();
  // The list pages and their dialog come with the table pages' routes; until
  // start-up binds them there is nothing to drive.
  const p = await entrar('ana');
  const r = await p.goto(srv.url + '/t/productos');
  const hay = r.status() === 200 && (await p.evaluate(() => typeof window.abrirForm === 'function'));
  if (!hay) listo = 'la lista de tablas con su diálogo todavía no está montada en el programa';
  await p.context().close();
});
after(async () => {
  if (nav) await nav.close();
  if (srv) await srv.parar();
});

test('the dialog opens for every table that has one', async (t) => {
  if (listo) return assert.fail(listo);
  const p = await entrar('ana');
  for (const tabla of ['productos', 'clientes', 'proveedores', 'variantes', 'cobros', 'pagos', 'gastos',
    'ajustes', 'aperturas']) {
    await dialogo(p, tabla);
    assert.ok(await p.locator('#f-form [name]').count() > 2, tabla);
    assert.equal(await p.getAttribute('#f-form', 'action'), '/t/' + tabla + '/save');
  }
  await p.context().close();
});

test('field kinds: pickers, money, dates, the supplier term and CUIT', async (t) => {
  if (listo) return assert.fail(listo);
  const p = await entrar('ana');
  await dialogo(p, 'productos');
  assert.equal(await p.getAttribute('#f-categoria', 'data-combo'), 'pcat');
  await p.click('#f-categoria');
  await p.waitForSelector('.combo');
  await p.keyboard.press('Escape');
  assert.equal(await p.getAttribute('#f-costo', 'inputmode'), 'decimal');
  assert.equal(await p.getAttribute('#f-vence', 'type'), 'date');
  await dialogo(p, 'proveedores');
  await p.click('summary:has-text("Datos para facturar")');
  await p.fill('#f-cuit', '20123456786');
  assert.equal(await p.inputValue('#f-cuit'), '20-12345678-6');
  await p.selectOption('#f-plazo-sel', '30');
  assert.equal(await p.inputValue('#f-plazo'), '30');
  await p.selectOption('#f-plazo-sel', 'otro');
  assert.ok(await p.isVisible('#f-plazo'));
  await p.context().close();
});

test('what a role may not change is not there, and its money date is fixed', async (t) => {
  if (listo) return assert.fail(listo);
  const depo = await entrar('depo');
  await depo.goto(srv.url + '/t/productos?edit=1');
  await depo.waitForSelector('#dlg-form:not([hidden])');
  for (const k of ['costo', 'margen', 'precio_manual']) assert.equal(await depo.locator('#f-' + k).count(), 0, k);
  assert.equal(await depo.locator('#pvivo').count(), 0);
  await dialogo(depo, 'productos');
  assert.equal(await depo.locator('#f-costo').count(), 1, 'a new product shows its cost');
  assert.equal(await depo.locator('#f-margen').count(), 0);
  await depo.context().close();

  const caja = await entrar('caja');
  await dialogo(caja, 'gastos');
  assert.ok(await caja.isDisabled('#f-fecha'));
  assert.match(await caja.inputValue('#f-fecha'), /^\d\d\/\d\d\/\d{4}$/);
  assert.equal(await caja.locator('#f-motivo_fecha').count(), 0);
  await caja.context().close();

  const vero = await entrar('vero');
  await vero.goto(srv.url + '/t/clientes?edit=2');
  await vero.waitForSelector('#dlg-form:not([hidden])');
  assert.equal(await vero.locator('#f-saldo_inicial').count(), 0);
  assert.equal(await vero.locator('#f-descuento').count(), 0);
  await vero.context().close();
});

test('a back-dated expense asks for the reason, today does not', async (t) => {
  if (listo) return assert.fail(listo);
  const p = await entrar('ana');
  await dialogo(p, 'gastos');
  assert.ok(!(await p.isVisible('#f-motivo_fecha')));
  await p.fill('#f-fecha', '2020-01-02');
  assert.ok(await p.isVisible('#f-motivo_fecha'));
  assert.equal(await p.getAttribute('#f-motivo_fecha', 'required'), '');
  const hoy = await p.getAttribute('#dlg-datos', 'data-hoy');
  await p.fill('#f-fecha', hoy);
  assert.ok(!(await p.isVisible('#f-motivo_fecha')));
  assert.equal(await p.getAttribute('#f-motivo_fecha', 'required'), null);
  await p.context().close();
});

test('the live price and the cost typed without VAT', async (t) => {
  if (listo) return assert.fail(listo);
  const p = await entrar('ana');
  await dialogo(p, 'productos');
  await p.fill('#f-costo', '1000');
  assert.match(await p.textContent('#pvivo'), /Precio de venta \$ 1\.400 \(costo \$ 1\.000 \+ 40% = \$ 1\.400\)$/);
  await p.fill('#f-costo', '1010');
  assert.match(await p.textContent('#pvivo'), /\$ 1\.500.*, redondeado\)$/);
  await p.fill('#f-precio_manual', '900');
  assert.match(await p.textContent('#pvivo'), /vendés a pérdida\.$/);
  await p.fill('#f-precio_manual', '');

  await p.check('#sinIva');
  assert.equal(await p.evaluate(() => localStorage.getItem('tvr-siniva')), '1');
  assert.ok(!(await p.isVisible('#f-costo')));
  await p.fill('#f-costo_sin_iva', '1000');
  await p.selectOption('#f-iva', '21 %');
  assert.equal(await p.inputValue('#f-costo'), '1.210');
  assert.equal(await p.getAttribute('#f-costo_sin_iva', 'name'), 'costo_sin_iva');
  await p.selectOption('#f-iva', 'Exento');
  assert.equal(await p.inputValue('#f-costo'), '1.000');
  // The switch is remembered on this computer.
  await dialogo(p, 'productos');
  assert.ok(await p.isChecked('#sinIva'));
  await p.fill('#f-costo_sin_iva', '500');
  await p.uncheck('#sinIva');
  assert.equal(await p.getAttribute('#f-costo_sin_iva', 'name'), null);
  assert.equal(await p.evaluate(() => localStorage.getItem('tvr-siniva')), '0');
  await p.context().close();
});

test('a product is added with its photo', async (t) => {
  if (listo) return assert.fail(listo);
  const p = await entrar('ana');
  await dialogo(p, 'productos');
  await guardarConFoto(p, 'Mate de calabaza', '2500', { name: 'mate.png', mimeType: 'image/png', buffer: png() });
  assert.match(decodeURIComponent(p.url()), /ok=Guardado\./);
  const prod = datos().tables.productos.find((x) => x.nombre === 'Mate de calabaza');
  assert.ok(prod, 'saved');
  assert.match(prod._foto, /^[0-9a-f]{20}$/);
  assert.ok(fs.existsSync(path.join(srv.datos, 'fotos', prod._foto + '-m.jpg')));
  await p.context().close();
});

test('a refused save keeps what was typed and the photo for the next try', async (t) => {
  if (listo) return assert.fail(listo);
  const p = await entrar('ana');
  await dialogo(p, 'productos');
  await guardarConFoto(p, 'Bombilla', 'mucho', { name: 'b.png', mimeType: 'image/png', buffer: png() });
  await p.waitForSelector('#dlg-form:not([hidden])');
  assert.match(await p.textContent('#dlg-err'), /^No se guardó:/);
  assert.equal(await p.inputValue('#f-nombre'), 'Bombilla');
  assert.equal(await p.inputValue('#f-costo'), 'mucho');
  const fotoId = await p.getAttribute('input[name=foto_id]', 'value');
  assert.match(fotoId, /^[0-9a-f]{20}$/);
  assert.equal(await p.getAttribute('#foto-prev', 'src'), '/foto/' + fotoId + '?m=1');
  const rechazada = p.url();
  assert.ok(fs.existsSync(path.join(srv.datos, 'fotos', fotoId + '.jpg')), 'the pending photo stays');
  // Corrected, the same dialog saves the product with the pending photo.
  await p.fill('#f-costo', '300');
  await Promise.all([p.waitForNavigation(), p.click('#dlg-guardar')]);
  assert.match(decodeURIComponent(p.url()), /ok=Guardado\./);
  assert.equal(datos().tables.productos.find((x) => x.nombre === 'Bombilla')._foto, fotoId);
  // The draft was used up: reloading the refused address shows no typed values.
  const r = await p.goto(rechazada);
  assert.equal(r.status(), 200);
  const quedo = await p.evaluate(() => [...document.querySelectorAll('#dlg-form input, #dlg-form textarea')]
    .map((e) => e.value));
  for (const v of ['Bombilla', 'mucho', fotoId]) assert.ok(!quedo.includes(v), `the draft still gives ${v}`);
  await p.context().close();
});

test('an upload that is not an image is refused and nothing is saved', async (t) => {
  if (listo) return assert.fail(listo);
  const p = await entrar('ana');
  await dialogo(p, 'productos');
  await guardarConFoto(p, 'Termo', null,
    { name: 'nota.txt', mimeType: 'text/plain', buffer: Buffer.from('hola, no soy una foto') });
  const err = new URL(p.url()).searchParams.get('err');
  assert.equal(err, 'No se pudo usar la foto: no se pudo leer la imagen: usá PNG o JPG. No se guardó nada.');
  assert.equal(await p.textContent('main > .err'), err);
  assert.equal(datos().tables.productos.find((x) => x.nombre === 'Termo'), undefined);
  await p.context().close();
});
