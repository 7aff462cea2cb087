// The browser of a closed year as an administrator uses it: entering 2024
// opens its archived sales under the year's bar and tabs, which she searches
// and sorts; an archived receipt opens; the archive file downloads byte for
// byte. With the archive file removed and the program started again, the
// year's pages send her back to "Años cerrados" with the reason. At a desktop
// and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { usuarioGuardado, carpetaSembrada, sesionTablas } = require('./lib/datos');
const { abrir } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { textoPDF } = require('./lib/pdf');
const { texto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];

const CIERRE = {
  anio: 2024, hasta: '2024-12-31', archivo: 'cierre-2024.json', cuando: '2025-01-02 09:00:00',
  usuario: 'admin', nombre: 'admin', registros: 5, por_tabla: { compras: 1, ventas: 4 }, cambios: 0,
};

function documento() {
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE)],
    config: { redondeo: 1, margen: 50, medios: ['Efectivo', 'Tarjeta', 'Cuenta corriente'] },
    tables: {
      productos: [
        { id: '1', _rev: '1', nombre: 'Yerba', costo: '1000', stock_inicial: '10' },
        { id: '2', _rev: '1', nombre: 'Azúcar', costo: '600', stock_inicial: '10' },
        { id: '3', _rev: '1', nombre: 'Fideos', costo: '300', stock_inicial: '10' },
      ],
      ventas: [{ id: '40', _rev: '1', fecha: '2025-01-10', nro: '000201', grupo: '000201', producto: 'Yerba',
        cantidad: '1', precio_unit: '1500', total: '1500', medio: 'Efectivo', usuario: 'admin' }],
    },
    cierres: [CIERRE],
    seq: 100,
    version: 4,
  };
}

function linea(id, nro, fecha, producto, cant, precio, cliente) {
  return { id, nro, grupo: nro, fecha, cargado_en: fecha + ' 10:00:00', producto, cantidad: cant,
    precio_unit: precio, total: String(Number(cant) * Number(precio)), medio: 'Efectivo', usuario: 'admin',
    cliente };
}

// 2024's archive: three sales (000101 of two lines), a purchase, no bag openings.
function archivo() {
  return Object.assign({}, CIERRE, {
    tables: {
      ventas: [
        linea('11', '000101', '2024-03-05', 'Yerba', '2', '1000', 'Marta Ruiz'),
        linea('12', '000101', '2024-03-05', 'Azúcar', '1', '800', 'Marta Ruiz'),
        linea('13', '000102', '2024-06-20', 'Fideos', '3', '500', ''),
        linea('14', '000103', '2024-11-02', 'Azúcar', '1', '400', ''),
      ],
      compras: [{ id: '15', fecha: '2024-06-01', producto: 'Yerba', cantidad: '10', costo_unit: '700',
        medio: 'Efectivo', proveedor: 'Molinos del Sur' }],
    },
    arrastre: { clientes: {}, productos: {}, proveedores: {}, variantes: {} },
  });
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

async function pagina(t, srv, ancho) {
  const p = await sesionTablas(nav, srv, 'admin', CLAVE);
  t.after(() => p.context().close());
  await p.setViewportSize({ width: ancho, height: 900 });
  return p;
}

async function sinDesbordar(p) {
  const ancho = await p.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.ok(ancho <= 1, `la página se sale ${ancho}px del ancho`);
}

// The sale numbers of the list, in the order shown.
const nros = (p) => p.$$eval('tr.venta', (fs) => fs.map((f) => f.querySelector('td').textContent.trim()));

function carpeta(t) {
  const datos = carpetaSembrada('tarvelo-cierre-ver-', documento());
  const bytes = Buffer.from(JSON.stringify(archivo(), null, 1) + '\n');
  fs.writeFileSync(path.join(datos, 'cierre-2024.json'), bytes);
  t.after(() => fs.rmSync(datos, { recursive: true, force: true }));
  return { datos, bytes };
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: the year's sales are listed, searched and sorted; a receipt opens and the archive downloads`, async (t) => {
    const { datos, bytes } = carpeta(t);
    const srv = await iniciar({ datos });
    t.after(() => srv.parar());
    const p = await pagina(t, srv, ancho);

    await p.goto(srv.url + '/cierres/2024');
    assert.equal(new URL(p.url()).pathname, '/cierres/2024/t/ventas');
    const bar = p.locator('.cierrebar').first();
    assert.match(texto(await bar.textContent()), /^🔒 Año cerrado 2024 — solo consulta\. .*31\/12\/2024/);
    const tabs = await p.$$eval('.cierretabs a', (as) => as.map((a) => [a.textContent.trim(), a.className]));
    assert.deepEqual(tabs.map(([l]) => l.replace(/^\S+ /, '')), ['Ventas (4)', 'Compras (1)', 'Cobros (0)',
      'Pagos a proveedores (0)', 'Gastos (0)', 'Ajustes de stock (0)', 'Devoluciones (0)']);
    assert.equal(tabs[0][1], 'btn');
    assert.equal(tabs[1][1], 'btn sec');
    assert.deepEqual(await nros(p), ['000103', '000102', '000101']);
    // Read only: no new sale, no voiding, no import.
    assert.equal(await p.locator('main a:has-text("Nueva venta"), main [data-anular], main a[href$="/importar"]').count(), 0);
    await sinDesbordar(p);

    await p.fill('#fbuscar input[name=q]', 'fideos');
    await Promise.all([p.waitForNavigation(), p.click('#fbuscar button[type=submit]')]);
    assert.equal(new URL(p.url()).pathname, '/cierres/2024/t/ventas');
    assert.deepEqual(await nros(p), ['000102']);

    // By total, up then down: through the heads where the table shows them
    // (a phone shows rows as cards, without heads), else by the address they link.
    await p.goto(srv.url + '/cierres/2024/t/ventas');
    for (const orden of [['000103', '000102', '000101'], ['000101', '000102', '000103']]) {
      const total = p.locator('thead th a', { hasText: 'Total' });
      if (await total.isVisible()) {
        await Promise.all([p.waitForNavigation(), total.click()]);
      } else {
        const href = await total.getAttribute('href');
        assert.match(href, /^\/cierres\/2024\/t\/ventas\?/);
        await p.goto(srv.url + href);
      }
      assert.deepEqual(await nros(p), orden);
      assert.equal(new URL(p.url()).pathname, '/cierres/2024/t/ventas');
    }

    const enlace = p.locator('tr.venta', { hasText: '000101' }).locator('a', { hasText: 'Comprobante' });
    const href = await enlace.getAttribute('href');
    assert.equal(href, '/cierres/2024/comprobante/11');
    await enlace.scrollIntoViewIfNeeded();
    const [abierta] = await Promise.all([p.context().waitForEvent('response', (r) => r.url().endsWith(href)),
      enlace.click()]);
    assert.equal(abierta.status(), 200);
    const r = await p.context().request.get(srv.url + href);
    assert.equal(r.headers()['content-type'], 'application/pdf');
    const pdf = textoPDF(await r.body());
    for (const s of ['Comprobante de venta Nº 000101', 'Marta Ruiz', 'Azúcar', '$ 2.800']) {
      assert.ok(pdf.includes(s), `${s} in\n${pdf}`);
    }

    await Promise.all([p.waitForNavigation(), p.locator('.cierretabs a', { hasText: 'Compras (1)' }).click()]);
    assert.equal(new URL(p.url()).pathname, '/cierres/2024/t/compras');
    assert.ok(texto(await p.textContent('main')).includes('Molinos del Sur'));

    const [d] = await Promise.all([p.waitForEvent('download'), p.evaluate(() => {
      const a = document.createElement('a');
      a.href = '/cierres/2024/archivo';
      document.body.append(a);
      a.click();
    })]);
    assert.equal(d.suggestedFilename(), 'cierre-2024.json');
    assert.ok(Buffer.compare(fs.readFileSync(await d.path()), bytes) === 0, 'the archive as stored');
  });

  test(`${ancho}px: with the archive removed and the program started again, the year's pages send back to Años cerrados`, async (t) => {
    const { datos } = carpeta(t);
    let srv = await iniciar({ datos });
    let p = await pagina(t, srv, ancho);
    await p.goto(srv.url + '/cierres/2024/t/ventas');
    assert.deepEqual(await nros(p), ['000103', '000102', '000101']);
    fs.rmSync(path.join(datos, 'cierre-2024.json'));
    // The loaded year stays while the close is the same one...
    await p.reload();
    assert.deepEqual(await nros(p), ['000103', '000102', '000101']);
    await srv.parar();
    // ...and is read again once the program starts again.
    srv = await iniciar({ datos });
    t.after(() => srv.parar());
    p = await pagina(t, srv, ancho);
    const mensaje = 'No se puede abrir el año 2024: no se encontró el archivo cierre-2024.json en la carpeta ' +
      'de datos. Si lo tenés en una copia, copialo de nuevo a la carpeta de datos.';
    for (const ruta of ['/cierres/2024/t/ventas', '/cierres/2024/t/compras', '/cierres/2024/t/ventas/xlsx',
      '/cierres/2024/comprobante/11', '/cierres/2024/cambios']) {
      const r = await p.context().request.get(srv.url + ruta, { maxRedirects: 0 });
      assert.equal(r.status(), 303, ruta);
      const loc = new URL(r.headers()['location'], srv.url);
      assert.equal(loc.pathname, '/cierres', ruta);
      assert.equal(loc.searchParams.get('err'), mensaje, ruta);
    }
    // The list of closed years is another page: once it is there, it shows the
    // reason and still lists the year.
    const r = await p.goto(srv.url + '/cierres/2024');
    assert.equal(new URL(p.url()).pathname, '/cierres');
    if (r.status() === 200) {
      const main = texto(await p.textContent('main'));
      assert.ok(main.includes(mensaje), main);
      assert.ok(main.includes('cierre-2024.json'), main);
    }
    await sinDesbordar(p);
  });
}
