// Downloads as the shop's people take them: a contador exports the sales from
// the list as Excel, PDF and CSV; a vendedor and a consulta user are refused;
// the cash page's typed opening and count reach its workbook; the quotes list
// downloads its workbook. At a desktop and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { usuarioGuardado, iniciarSembrado, paginaEn } = require('./lib/datos');
const { hoy } = require('./lib/dias');
const { abrir } = require('./lib/navegador');
const { textoPDF } = require('./lib/pdf');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];

const ocho = () => hoy().replaceAll('-', '');

function documento() {
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'cont', 'contador', CLAVE),
      usuarioGuardado(3, 'vera', 'vendedor', CLAVE), usuarioGuardado(4, 'mira', 'consulta', CLAVE),
      usuarioGuardado(5, 'caja', 'cajero', CLAVE)],
    config: { negocio: 'Almacén Sur', redondeo: 1, medios: ['Efectivo', 'Tarjeta'] },
    tables: {
      productos: [{ id: '10', _rev: '1', nombre: 'Yerba', costo: '1000', precio_manual: '1500', stock_inicial: '10' }],
      ventas: [
        { id: '40', _rev: '1', fecha: hoy(), nro: '000090', producto: 'Yerba', cantidad: '2', precio_unit: '1500',
          total: '3000', medio: 'Efectivo', usuario: 'caja', cargado_en: hoy() + ' 10:00:00' },
        { id: '41', _rev: '1', fecha: '2024-03-07', nro: '000089', producto: 'Yerba', cantidad: '1', precio_unit: '1500',
          total: '1500', medio: 'Tarjeta', usuario: 'caja', anulada: '2024-03-07 11:00:00' },
      ],
      presupuestos: [
        { id: '60', _rev: '1', nro: '0001', fecha: '2026-01-05', valido_hasta: '2099-12-31', cliente: 'Ana',
          producto: 'Yerba', cantidad: '2', precio_unit: '1500', total: '3000', estado: 'Pendiente',
          usuario: 'admin', cargado_en: '2026-01-05 10:00:00' },
      ],
    },
    seq: 100,
    version: 4,
  };
}

// The first sheet of a downloaded workbook as rows of cell values, read by
// openpyxl (which goes by the file's extension).
async function celdas(descarga) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-libro-'));
  const ruta = path.join(dir, 'libro.xlsx');
  await descarga.saveAs(ruta);
  const py = 'import json,sys\nfrom openpyxl import load_workbook\nws=load_workbook(sys.argv[1]).worksheets[0]\n' +
    'print(json.dumps([[c.value for c in r] for r in ws.iter_rows()], default=str))';
  try {
    return JSON.parse(execFileSync('/usr/bin/python3', ['-c', py, ruta]).toString('utf8'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

let nav, srv;
before(async () => {
  nav = await abrir();
  srv = await iniciarSembrado('tarvelo-exportar-', documento());
});
after(async () => {
  if (nav) await nav.close();
  if (srv) await srv.parar();
});

const pagina = (t, login, ancho) => paginaEn(t, nav, srv, login, CLAVE, ancho);

// Opens "⬇ Exportar" and clicks the entry; gives the download and its response.
async function abrirExportar(p) {
  if (!(await p.$eval('#expo', (d) => d.open))) await p.click('#expo summary');
}

async function descargar(p, entrada) {
  await abrirExportar(p);
  const link = p.locator('#expo a', { hasText: entrada });
  const [d, r] = await Promise.all([p.waitForEvent('download'),
    p.waitForEvent('response', (x) => x.url().includes('/t/')), link.click()]);
  return { d, r };
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: a contador downloads the sales as Excel, PDF and CSV`, async (t) => {
    const p = await pagina(t, 'cont', ancho);
    await p.goto(srv.url + '/t/ventas');

    const x = await descargar(p, 'Excel');
    assert.equal(x.d.suggestedFilename(), `ventas_${ocho()}.xlsx`);
    assert.equal(x.r.headers()['content-type'], 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
    const filas = await celdas(x.d);
    assert.equal(filas[0][0], 'Nº de venta');
    assert.ok(filas[0].includes('Usuario') && filas[0].includes('Cargado'));
    assert.deepEqual(filas.slice(1).map((f) => f[0]), ['000090', '000089']);

    const c = await descargar(p, 'CSV');
    assert.equal(c.d.suggestedFilename(), `ventas_${ocho()}.csv`);
    assert.equal(c.r.headers()['content-type'], 'text/csv; charset=utf-8');
    const csv = fs.readFileSync(await c.d.path());
    assert.deepEqual([...csv.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    assert.match(csv.toString('utf8'), /\r\n000090;/);

    // The PDF opens in a tab of its own.
    await abrirExportar(p);
    const [tab, r] = await Promise.all([p.context().waitForEvent('page'),
      p.context().waitForEvent('response', (x) => x.url().endsWith('/t/ventas/pdf')),
      p.locator('#expo a', { hasText: 'PDF' }).click()]);
    assert.equal(r.status(), 200);
    assert.equal(r.headers()['content-type'], 'application/pdf');
    assert.equal(r.headers()['content-disposition'], `inline; filename="ventas_${ocho()}.pdf"`);
    await tab.close();
    const texto = textoPDF(await (await p.context().request.get(srv.url + '/t/ventas/pdf')).body());
    assert.ok(texto.includes('Ventas') && texto.includes('000089 (anulada)'), texto);
  });

  test(`${ancho}px: a vendedor and a consulta user are refused the export`, async (t) => {
    const v = await pagina(t, 'vera', ancho);
    let r = await v.goto(srv.url + '/t/ventas/csv');
    assert.equal(r.status(), 403);
    assert.equal((await v.textContent('h1')).trim(), 'No tenés permiso');
    const c = await pagina(t, 'mira', ancho);
    r = await c.goto(srv.url + '/t/ventas/xlsx');
    assert.equal(r.status(), 403);
    assert.equal((await c.textContent('h1')).trim(), 'No tenés permiso');
  });

  test(`${ancho}px: the typed opening and count reach the cash workbook`, async (t) => {
    const p = await pagina(t, 'caja', ancho);
    await p.goto(srv.url + '/caja');
    await p.fill('#caja-apertura', '1.000');
    await p.fill('#caja-contado', '3.990');
    await p.locator('#caja-contado').press('Tab');
    const [d] = await Promise.all([p.waitForEvent('download'), p.click('#caja-xlsx')]);
    assert.equal(d.suggestedFilename(), `caja_${hoy()}_${ocho()}.xlsx`);
    const filas = await celdas(d);
    assert.equal(filas[0][0], 'Almacén Sur');
    assert.equal(filas[4][0], 'Medio de pago');
    const linea = (a) => filas.find((f) => f[0] === a);
    assert.equal(linea('Con cuánto abriste la caja')[1], 1000);
    assert.equal(linea('En el cajón debería haber')[1], 4000);
    assert.equal(linea('Efectivo contado')[1], 3990);
    assert.equal(linea('Faltan')[1], 10);
  });

  test(`${ancho}px: the quotes list downloads its 15-column workbook`, async (t) => {
    const p = await pagina(t, 'admin', ancho);
    await p.goto(srv.url + '/t/presupuestos');
    const x = await descargar(p, 'Excel');
    assert.equal(x.d.suggestedFilename().endsWith(`_${ocho()}.xlsx`), true);
    const filas = await celdas(x.d);
    assert.equal(filas[0].length, 15);
    assert.equal(filas.length, 2);
  });
}
