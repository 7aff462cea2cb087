// Quotes in the browser, at a desktop and a phone width: the list's search,
// state filter and detail rows; a quote's page with its WhatsApp message and
// link and its PDF; rejecting with a reason; what an accepted quote offers; names with
// markup shown as text; the PDF refused to a read-only user.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { usuarioGuardado, archivoSembrado } = require('./lib/datos');

const CLAVE = 'clave-de-prueba-1';
const usuario = (id, login, rol) => usuarioGuardado(id, login, rol, CLAVE);
const MARCA = '</script><img src=x onerror="window.__roto=1">';

function linea(id, nro, producto, cantidad, precio, total, mas = {}) {
  return { id: String(id), _rev: '1', nro, fecha: '2026-01-05', valido_hasta: '2099-12-31',
    cliente: 'Ana Pérez', producto, cantidad, precio_unit: precio, total, estado: 'Pendiente',
    usuario: 'vero', cargado_en: '2026-01-05 10:00:00', ...mas };
}

function documento() {
  const presupuestos = [
    linea(10, '0001', 'Yerba', '2', '1500', '3000'),
    linea(11, '0001', 'Mate calabaza', '1', '5000', '5000'),
    linea(12, '0002', 'Azúcar', '1', '900', '900', { valido_hasta: '2020-01-10' }),
    linea(13, '0003', 'Sal', '1', '500', '500', { estado: 'Aceptado', venta: '000123', venta_id: '99' }),
    linea(14, '0004', 'Fideos', '1', '100', '100', { estado: 'Rechazado', motivo_rechazo: 'otro día' }),
    linea(15, '0005', 'Arroz', '1', '700', '700', { cliente: 'Beto' }),
    linea(16, '0006', 'Arroz', '1', '700', '700', { cliente: 'Beto' }),
    linea(17, '0007', MARCA, '1', '10', '10', { cliente: '<b>Cli & Co</b>' }),
  ];
  return {
    users: [usuario(1, 'admin', 'admin'), usuario(2, 'vero', 'vendedor'), usuario(3, 'mira', 'consulta')],
    config: { negocio: 'Almacén Sur' },
    tables: {
      presupuestos,
      clientes: [
        { id: '1', _rev: '1', nombre: 'Ana Pérez', whatsapp: '351 555-1234' },
        { id: '2', _rev: '1', nombre: 'Beto' },
        { id: '3', _rev: '1', nombre: '<b>Cli & Co</b>' },
      ],
    },
    seq: 100,
    version: 4,
  };
}

const f = archivoSembrado('tarvelo-presupuestos-', documento, CLAVE);

async function como(login, ancho) {
  const p = await f.sesion(login);
  await p.setViewportSize({ width: ancho, height: ancho > 800 ? 900 : 844 });
  return p;
}
const textos = (p, sel) => p.$$eval(sel, (els) => els.map((e) => e.textContent.trim()));
const nros = (p) => p.$$eval('#presus tr.presu', (trs) => trs.map((t) => t.getAttribute('data-nro')));

for (const ancho of [1366, 390]) {
  test(`a seller searches, filters by state and opens a detail row with the keyboard (${ancho} px)`, async () => {
    const p = await como('vero', ancho);
    await p.goto(f.srv.url + '/t/presupuestos');
    assert.deepEqual(await nros(p), ['0007', '0006', '0005', '0004', '0003', '0002', '0001']);
    // A word of the second line of 0001.
    await p.fill('#fbuscar input[name=q]', 'calabaza');
    await Promise.all([p.waitForNavigation(), p.click('#fbuscar button[type=submit]')]);
    assert.deepEqual(await nros(p), ['0001']);
    assert.equal(await p.textContent('#contador'), 'Mostrando 1 de 1 presupuestos. Tocá uno para ver sus productos.');

    await p.goto(f.srv.url + '/t/presupuestos');
    await Promise.all([p.waitForNavigation(), p.click('#estados a:has-text("Vencidos")')]);
    assert.deepEqual(await nros(p), ['0002']);
    const links = await textos(p, '#estados a');
    assert.equal(links.length, 5);
    assert.match(links[0], /^Todos \(\d+\)$/);
    assert.equal(links[2], 'Vencidos (1)');
    assert.equal(links[3], 'Aceptados (1)');
    assert.equal(await p.getAttribute('#estados a:has-text("Vencidos")', 'aria-current'), 'page');

    const fila = p.locator('#presus tr.presu').first();
    const detalle = p.locator('#presus tr.detalle').first();
    assert.equal(await detalle.isVisible(), false);
    await fila.focus();
    await p.keyboard.press('Enter');
    assert.equal(await detalle.isVisible(), true);
    assert.match(await detalle.textContent(), /Azúcar/);
    assert.equal(await fila.getAttribute('aria-expanded'), 'true');
    await p.keyboard.press(' ');
    assert.equal(await detalle.isVisible(), false);
    await p.context().close();
  });

  test(`a quote's page, its WhatsApp message and link, its PDF (${ancho} px)`, async () => {
    const p = await como('vero', ancho);
    await p.context().route('https://wa.me/**', (r) => r.fulfill({ status: 200, contentType: 'text/plain', body: 'wa' }));
    await p.goto(f.srv.url + '/t/presupuestos?q=calabaza');
    await Promise.all([p.waitForNavigation(), p.click('#presus a:has-text("Abrir")')]);
    assert.equal(new URL(p.url()).pathname, '/presupuestos/0001');
    assert.match(await p.textContent('h1'), /Presupuesto 0001\s+Pendiente/);
    const mensaje = await p.$eval('#texto', (e) => e.textContent);
    assert.equal(mensaje,
      'Hola Ana Pérez, te paso el presupuesto Nº 0001 de Almacén Sur:\n' +
      '• 2 x Yerba ($1.500): $3.000\n' +
      '• 1 x Mate calabaza ($5.000): $5.000\n' +
      'Total: $8.000\n' +
      'Precios válidos hasta el 31/12/2099.');
    assert.equal(await p.locator('#sinwa').count(), 0);
    const [popup] = await Promise.all([p.waitForEvent('popup'), p.click('#wa')]);
    await popup.waitForLoadState();
    const url = popup.url();
    assert.ok(url.startsWith('https://wa.me/5493515551234?text=Hola%20Ana%20P%C3%A9rez%2C%20'), url);
    assert.equal(url.includes('+'), false);
    assert.equal(decodeURIComponent(new URL(url).search.slice('?text='.length)), mensaje);

    // The PDF, fetched as the page's link asks for it, read by pdftotext.
    const href = await p.getAttribute('#acciones a:has-text("PDF")', 'href');
    assert.equal(href, '/presupuestos/0001/pdf');
    const r = await p.context().request.get(f.srv.url + href);
    assert.equal(r.status(), 200);
    assert.equal(r.headers()['content-type'], 'application/pdf');
    assert.equal(r.headers()['content-disposition'], 'inline; filename="presupuesto_0001.pdf"');
    const archivo = path.join(f.srv.carpeta, `presupuesto-${ancho}.pdf`);
    fs.writeFileSync(archivo, await r.body());
    const texto = execFileSync('pdftotext', ['-enc', 'UTF-8', archivo, '-'], { encoding: 'utf8' });
    assert.match(texto, /TOTAL/);
    assert.match(texto, /Mate calabaza/);
    await p.context().close();
  });

  test(`rejecting with a reason shows it on the badge and in the detail row (${ancho} px)`, async () => {
    const nro = ancho > 800 ? '0005' : '0006';
    const p = await como('vero', ancho);
    await p.goto(f.srv.url + '/presupuestos/' + nro);
    await p.click('#rechazar');
    assert.equal(await p.isVisible('#dlg-rechazar'), true);
    await p.fill('#motivo', 'le pareció caro');
    await Promise.all([p.waitForNavigation(), p.click('#dlg-rechazar button[type=submit]')]);
    assert.equal(new URL(p.url()).pathname, '/presupuestos/' + nro);
    assert.match(await p.textContent('body'), new RegExp(`Presupuesto ${nro} rechazado. Ya no se puede pasar a venta.`));
    assert.equal(await p.textContent('#estado'), 'Rechazado');
    assert.match(await p.textContent('#nota'), /^Rechazado: le pareció caro\. Ya no se puede pasar a venta/);
    assert.equal(await p.locator('#rechazar').count(), 0);

    await p.goto(f.srv.url + '/t/presupuestos?estado=Rechazado');
    const fila = p.locator(`#presus tr.presu[data-nro="${nro}"]`);
    assert.equal(await fila.locator('.pill').getAttribute('title'), 'le pareció caro');
    await fila.locator('td[data-l="Cliente"]').click();
    const detalle = fila.locator('xpath=following-sibling::tr[1]');
    assert.equal(await detalle.isVisible(), true);
    assert.match(await detalle.textContent(), /Rechazado: le pareció caro/);
    await p.context().close();
  });

  test(`an accepted quote offers only Copiar, PDF and WhatsApp (${ancho} px)`, async () => {
    const p = await como('admin', ancho);
    await p.goto(f.srv.url + '/presupuestos/0003');
    assert.deepEqual(await textos(p, '#acciones a, #acciones button'), ['⬇ PDF', 'Enviar por WhatsApp', '📄 Copiar']);
    assert.match(await p.textContent('#nota'), /✓ Pasó a venta: Venta 000123\./);
    await p.context().close();
  });

  test(`names with markup are shown as text (${ancho} px)`, async () => {
    const p = await como('admin', ancho);
    await p.goto(f.srv.url + '/t/presupuestos?q=cli');
    assert.deepEqual(await textos(p, '#presus tr.presu td[data-l="Cliente"]'), ['<b>Cli & Co</b>']);
    await p.click('#presus tr.presu td[data-l="Total"]');
    assert.equal(await p.locator('#presus tr.detalle td').first().locator('td').first().textContent(), MARCA);
    await Promise.all([p.waitForNavigation(), p.click('#presus a:has-text("Abrir")')]);
    assert.match(await p.textContent('#armado'), /Cliente: <b>Cli & Co<\/b>/);
    assert.equal(await p.textContent('#lineas tbody td[data-l="Producto"]'), MARCA);
    assert.match(await p.$eval('#texto', (e) => e.textContent), new RegExp('1 x ' + MARCA.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')));
    assert.equal(await p.locator('#presus img, #lineas img, #texto img').count(), 0);
    assert.equal(await p.evaluate(() => window.__roto), undefined);
    assert.match(await p.textContent('#sinwa'), /^<b>Cli & Co<\/b> no tiene WhatsApp cargado/);
    await p.context().close();
  });
}

test('a read-only user gets "No tenés permiso" on the PDF', async () => {
  const p = await como('mira', 1366);
  const r = await p.goto(f.srv.url + '/presupuestos/0001/pdf');
  assert.equal(r.status(), 403);
  assert.match(await p.textContent('body'), /No tenés permiso/);
  // The page itself is open to the role.
  const v = await p.goto(f.srv.url + '/presupuestos/0001');
  assert.equal(v.status(), 200);
  await p.context().close();
});

test('a saved quote\'s page drops the browser\'s copy of it only when its token matches', async () => {
  const p = await como('vero', 1366);
  const clave = 'tvr-borrador-presu:vero';
  const guardar = (tok) => p.evaluate(([k, t]) => localStorage.setItem(k, JSON.stringify({ tok: t, items: [] })), [clave, tok]);
  const queda = () => p.evaluate((k) => localStorage.getItem(k), clave);
  await p.goto(f.srv.url + '/presupuestos/0001');
  await guardar('abcd1234');
  await p.goto(f.srv.url + '/presupuestos/0001?hecho=zzzz9999');
  assert.notEqual(await queda(), null);
  await p.goto(f.srv.url + '/presupuestos/0001?hecho=ABCD1234');
  assert.notEqual(await queda(), null);
  await p.goto(f.srv.url + '/presupuestos/0001?hecho=abcd1234');
  assert.equal(await queda(), null);
  await p.context().close();
});
