// The accountant's report as the accountant uses it: last month holds a split
// sale, a return and a sale under a lower-case spelling of a method; she picks
// that month, reads each spelling's amount, downloads the workbook (whose
// "Resultado neto" equals the tile) and opens the PDF. A depósito user is kept
// out. At a desktop and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { usuarioGuardado, iniciarSembrado, paginaEn, paginaSembrada } = require('./lib/datos');
const { mesPasado } = require('./lib/dias');
const { abrir } = require('./lib/navegador');
const { texto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];

function documento(mes) {
  const legs = JSON.stringify([{ medio: 'Efectivo', monto: 600 }, { medio: 'Tarjeta', monto: 400 }]);
  const linea = (id, nro, total, medio, extra) => Object.assign({ id, _rev: '1', nro, fecha: mes + '-05',
    producto: 'Yerba', cantidad: '1', precio_unit: total, total, costo_unit: '200', medio, usuario: 'admin',
    cargado_en: mes + '-05 10:00:00' }, extra || {});
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'cont', 'contador', CLAVE),
      usuarioGuardado(3, 'depo', 'deposito', CLAVE)],
    config: { negocio: 'Almacén Rosa', medios: ['Efectivo', 'Tarjeta', 'Cuenta corriente'] },
    tables: {
      productos: [{ id: '10', _rev: '1', nombre: 'Yerba', costo: '200', stock_inicial: '10' }],
      ventas: [
        linea('30', '000010', '700', 'Dividido', { grupo: '000010', _split: legs }),
        linea('31', '000010', '300', 'Dividido', { grupo: '000010', _split: legs }),
        linea('32', '000011', '250', 'efectivo'),
      ],
      devoluciones: [{ id: '40', _rev: '1', fecha: mes + '-06', producto: 'Yerba', cantidad: '1',
        monto: '100', costo_unit: '100', medio: 'Efectivo', usuario: 'admin' }],
    },
    seq: 100,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

async function filas(p) {
  return p.locator('#contador-medios tbody tr').evaluateAll((trs) => trs.map((tr) =>
    Array.from(tr.querySelectorAll('td')).map((td) => td.textContent.replace(/\s+/g, ' ').trim())));
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: the accountant picks last month and takes its files`, async (t) => {
    const mes = mesPasado();
    const { srv, p } = await paginaSembrada(t, nav, 'tarvelo-contador-', documento(mes), 'cont', CLAVE, ancho);

    await p.goto(srv.url + '/contador');
    assert.match(texto(await p.textContent('h1')), /^Informe para el contador/);
    await Promise.all([p.waitForURL((u) => u.searchParams.get('mes') === mes),
      p.selectOption('#contador-sel', mes)]);
    // The lower-case spelling is counted with the configured one (the store
    // takes the configured spelling when it opens the document).
    assert.deepEqual(await filas(p), [
      ['Efectivo', '$ 850', '-$ 100', '$ 750'],
      ['Tarjeta', '$ 400', '—', '$ 400'],
      ['TOTAL', '$ 1.250', '-$ 100', '$ 1.150'],
    ]);
    const resultado = texto(await p.textContent('#contador-resultado .tgrande'));
    assert.equal(resultado, '$ 650');
    const ancho2 = await p.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(ancho2 <= 1, `la página se sale ${ancho2}px del ancho`);

    const [d] = await Promise.all([p.waitForEvent('download'), p.click('#contador-xlsx')]);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-contador-xlsx-'));
    t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
    const xlsx = path.join(dir, 'informe.xlsx');
    await d.saveAs(xlsx);
    const leido = execFileSync('/usr/bin/python3', ['-c',
      'import sys, openpyxl\n' +
      'ws = openpyxl.load_workbook(sys.argv[1]).active\n' +
      'for f in ws.iter_rows(values_only=True):\n' +
      '    if len(f) >= 3 and f[1] == "Resultado neto": print(repr(f[2]))\n', xlsx]).toString().trim();
    assert.equal(Number(leido), 650);

    const href = await p.getAttribute('#contador-pdf', 'href');
    assert.equal(await p.getAttribute('#contador-pdf', 'target'), '_blank');
    const r = await p.context().request.get(new URL(href, srv.url).toString());
    assert.equal(r.status(), 200);
    assert.equal(r.headers()['content-type'], 'application/pdf');
    assert.match(r.headers()['content-disposition'], /^inline;/);
  });
}

test('a depósito user is sent home', async (t) => {
  const srv = await iniciarSembrado('tarvelo-contador-', documento(mesPasado()));
  t.after(srv.parar);
  const p = await paginaEn(t, nav, srv, 'depo', CLAVE);
  await p.goto(srv.url + '/contador');
  assert.equal(new URL(p.url()).pathname, '/');
  assert.match(texto(await p.textContent('body')), /No tenés permiso para entrar ahí\./);
});
