// The settings page as the shop's administrator uses it: renaming a payment
// method keeps every balance, a form left open while another was saved is
// refused, the company data refuses a wrong CUIT and takes a logo that the
// next receipt prints, and the extras form makes the extra copy at once.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { usuarioGuardado, paginaSembrada } = require('./lib/datos');
const { abrir, sinDesbordar } = require('./lib/navegador');
const { enviar } = require('./lib/sesion');
const { png } = require('./lib/imagenes');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];

function documento() {
  const venta = (id, nro, extra) => ({ id, _rev: '1', nro, grupo: nro, fecha: '2025-03-05',
    cargado_en: '2025-03-05 14:07:09', usuario: 'admin', producto: 'Yerba', cantidad: '1',
    precio_unit: '1500', total: '1500', ganancia: '0', costo_unit: '900', medio: 'Efectivo', ...extra });
  return {
    config: { negocio: 'Almacén Ñandú' },
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE)],
    tables: {
      productos: [{ id: '10', _rev: '1', nombre: 'Yerba', costo: '900', stock_inicial: '50' }],
      clientes: [{ id: '11', _rev: '1', nombre: 'Ana Gómez' }],
      proveedores: [{ id: '12', _rev: '1', nombre: 'Molino Sur' }],
      ventas: [
        venta('20', '000001', { medio: 'Transferencia' }),
        venta('21', '000002', { cliente: 'Ana Gómez', medio: 'Cuenta corriente' }),
      ],
      cobros: [{ id: '22', _rev: '1', fecha: '2025-03-06', cliente: 'Ana Gómez', monto: '400', medio: 'Transferencia' }],
      compras: [{ id: '23', _rev: '1', fecha: '2025-03-01', proveedor: 'Molino Sur', producto: 'Yerba',
        cantidad: '10', costo_unit: '900', medio: 'Cuenta corriente' }],
      pagos: [{ id: '24', _rev: '1', fecha: '2025-03-07', proveedor: 'Molino Sur', monto: '2500', medio: 'Transferencia' }],
    },
    seq: 30,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

async function sembrada(t, ancho, prefijo) {
  return paginaSembrada(t, nav, prefijo, documento(), 'admin', CLAVE, ancho);
}

async function filaDe(p, url, ruta, nombre) {
  await p.goto(url + ruta);
  const fila = p.locator('tr', { hasText: nombre });
  assert.equal(await fila.count(), 1, `${nombre} on ${ruta}`);
  return (await fila.innerText()).replace(/\s+/g, ' ').trim();
}

// The images pdfimages lists in sale 20's PDF receipt.
async function imagenesDelComprobante(t, p, srv) {
  const r = await p.context().request.get(srv.url + '/comprobante/20');
  assert.equal(r.status(), 200);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-logo-pdf-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  fs.writeFileSync(path.join(dir, 'c.pdf'), await r.body());
  const lista = execFileSync('pdfimages', ['-list', path.join(dir, 'c.pdf')]).toString().trim().split('\n');
  return lista.slice(2).filter((l) => /\bimage\b/.test(l)).length;
}

async function pestana(p, nombre) {
  await p.locator('.tabs button', { hasText: nombre }).click();
}

for (const ancho of ANCHOS) {
  test(`renaming Transferencia reports the movements and keeps the balances (${ancho} px)`, async (t) => {
    const { srv, p } = await sembrada(t, ancho, 'tarvelo-config-medios-');
    const cliAntes = await filaDe(p, srv.url, '/t/clientes', 'Ana Gómez');
    const provAntes = await filaDe(p, srv.url, '/t/proveedores', 'Molino Sur');
    await p.goto(srv.url + '/config');
    await sinDesbordar(p);
    const medio = p.locator('#t-medios input[name=medio]').nth(1);
    assert.equal(await medio.inputValue(), 'Transferencia');
    await medio.fill('Transferencia bancaria');
    await enviar(p, '#guardar-config');
    assert.equal(await p.locator('.ok').first().innerText(),
      'Configuración guardada. El nuevo nombre del medio de pago quedó en 3 movimientos; los saldos no cambiaron.');
    assert.equal(await filaDe(p, srv.url, '/t/clientes', 'Ana Gómez'), cliAntes);
    assert.equal(await filaDe(p, srv.url, '/t/proveedores', 'Molino Sur'), provAntes);
    const cobro = await filaDe(p, srv.url, '/t/cobros', 'Ana Gómez');
    assert.match(cobro, /Transferencia bancaria/);
  });

  test(`a settings form opened before another save is refused (${ancho} px)`, async (t) => {
    const { srv, p } = await sembrada(t, ancho, 'tarvelo-config-rev-');
    const otro = await nav.newContext({ viewport: { width: ancho, height: 900 } });
    t.after(() => otro.close());
    await otro.request.post(srv.url + '/_prueba/tablas/entrar?usuario=admin', { maxRedirects: 0 });
    const q = await otro.newPage();
    await q.goto(srv.url + '/config');
    await p.goto(srv.url + '/config');
    await p.fill('#margen', '35');
    await enviar(p, '#guardar-config');
    assert.equal(await p.locator('.ok').first().innerText(), 'Configuración guardada.');
    await q.fill('#margen', '50');
    await enviar(q, '#guardar-config');
    assert.equal(await q.locator('.err').first().innerText(),
      'La configuración cambió mientras tenías esta pantalla abierta. Recargá para ver lo último.');
    await q.goto(srv.url + '/config');
    assert.equal(await q.inputValue('#margen'), '35');
  });

  test(`a wrong CUIT is refused and a logo reaches the next receipt (${ancho} px)`, async (t) => {
    const { srv, p } = await sembrada(t, ancho, 'tarvelo-config-empresa-');
    const sinLogo = await imagenesDelComprobante(t, p, srv);
    await p.goto(srv.url + '/config?tab=1');
    assert.ok(await p.locator('#cuit').isVisible());
    await p.fill('#razon', 'Almacén Ñandú SRL');
    await p.fill('#cuit', '20123456785');
    await enviar(p, '#guardar-empresa');
    assert.equal(await p.locator('.err').first().innerText(),
      'El CUIT de la empresa no es válido: revisá los 11 números (el último es un dígito de control).');
    // The typed values come back for correcting.
    await pestana(p, 'Datos de la empresa');
    assert.equal(await p.inputValue('#razon'), 'Almacén Ñandú SRL');
    await p.fill('#cuit', '20123456786');
    await p.setInputFiles('#logo', { name: 'logo.png', mimeType: 'image/png', buffer: png() });
    await enviar(p, '#guardar-empresa');
    assert.equal(await p.locator('.ok').first().innerText(), 'Datos de la empresa guardados.');
    await pestana(p, 'Datos de la empresa');
    assert.ok(await p.locator('#logo-actual').isVisible());
    assert.equal(await imagenesDelComprobante(t, p, srv) - sinLogo, 1, 'the receipt now prints the logo');
  });

  test(`the extras form with a good folder makes the copy at once (${ancho} px)`, async (t) => {
    const { srv, p } = await sembrada(t, ancho, 'tarvelo-config-extras-');
    const carpeta = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-pendrive-'));
    t.after(() => fs.rmSync(carpeta, { recursive: true, force: true }));
    const destino = path.join(carpeta, 'Copias Tarvelo');
    await p.goto(srv.url + '/config?tab=2');
    await sinDesbordar(p);
    await p.locator('#carpetas summary').click();
    await p.fill('#backup_otra', destino);
    await enviar(p, '#guardar-extras');
    assert.equal(await p.locator('.ok').first().innerText(), 'Guardado. Se hizo una copia en la carpeta elegida.');
    const copias = fs.readdirSync(destino).filter((n) => /^tarvelo-\d{8}\.json$/.test(n));
    assert.equal(copias.length, 1, fs.readdirSync(destino).join(', '));
    assert.deepEqual(fs.readFileSync(path.join(destino, copias[0])),
      fs.readFileSync(path.join(srv.carpeta, 'datos.json')));
    // The page now offers the folder as the one in use, ticked.
    await pestana(p, 'Códigos y copias');
    assert.ok(await p.locator(`input[name=backup_extra][value="${destino}"]`).isChecked());
  });
}
