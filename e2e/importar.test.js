// Importing products in the browser: the template downloaded, filled in by
// openpyxl and uploaded; the same file again with a cost raised, asked about
// before anything loads; a file with bad rows; a name with markup shown as
// text; and a seller, who has no import at all. At a desk's width and a phone's.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const fs = require('node:fs');
const os = require('node:os');
const { execFileSync } = require('node:child_process');
const { abrir, paginaNueva, sinDesbordar } = require('./lib/navegador');
const sesion = require('./lib/sesion');
const { entrar, enviar, crearUsuario } = sesion;

const ANCHOS = [1366, 390];
const MARCADO = '<img src=x onerror=alert(1)>';

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

// Fills the template's sheet with the rows (name, cost) in place of its
// example, through openpyxl (Debian's: /usr/bin/python3).
function llenar(plantilla, salida, filas) {
  const programa = `
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
col = {c.value: c.column for c in ws[1]}
ws.delete_rows(2)
for i, (nombre, costo) in enumerate(json.loads(sys.argv[3]), start=2):
    ws.cell(row=i, column=col['Producto *'], value=nombre)
    ws.cell(row=i, column=col['Costo ($)'], value=costo)
wb.save(sys.argv[2])
`;
  execFileSync('/usr/bin/python3', ['-c', programa, plantilla, salida, JSON.stringify(filas)]);
}

// A folder for the test's files, removed when the test ends.
function carpeta(t) {
  const d = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-e2e-importar-'));
  t.after(() => fs.rmSync(d, { recursive: true, force: true }));
  return d;
}

async function subir(p, archivo, { actualizar = false } = {}) {
  await p.setInputFiles('#imp-form input[name=archivo]', archivo);
  if (actualizar) await p.check('#imp-form input[name=actualizar]');
  await enviar(p, '#imp-form button[type=submit]');
}

for (const ancho of ANCHOS) {
  test(`products imported from the template, big changes confirmed first (${ancho} px)`, async (t) => {
    const { srv, p } = await sesion.conAdmin(nav, t);
    const dir = carpeta(t);
    await p.setViewportSize({ width: ancho, height: 900 });
    await p.goto(srv.url + '/t/productos');
    await Promise.all([p.waitForURL((u) => u.pathname === '/t/productos/importar'),
      p.click('a[href="/t/productos/importar"]')]);
    assert.equal(await p.title(), 'Importar Productos · Negocio de Prueba');
    await sinDesbordar(p);

    const [d] = await Promise.all([p.waitForEvent('download'), p.click('#imp-plantilla')]);
    assert.equal(d.suggestedFilename(), 'plantilla_productos.xlsx');
    const plantilla = path.join(dir, 'plantilla.xlsx');
    await d.saveAs(plantilla);

    const lleno = path.join(dir, 'productos.xlsx');
    llenar(plantilla, lleno, [['Arroz', 100], ['Fideos', 200], [MARCADO, 50]]);
    await subir(p, lleno);
    assert.equal(await p.textContent('#imp-cuentas'), '3 nuevos.');
    assert.match(await p.textContent('#imp-resultado'), /Antes de importar se guardó una copia de seguridad automática\./);
    await sinDesbordar(p);

    // The same file with the rice's cost raised past double.
    llenar(plantilla, lleno, [['Arroz', 250], ['Fideos', 200], [MARCADO, 50]]);
    await subir(p, lleno, { actualizar: true });
    assert.match(await p.textContent('#imp-grandes h2'), /Antes de importar, revisá estos cambios grandes/);
    assert.match(await p.textContent('#imp-grandes li'), /Arroz/);
    assert.match(await p.textContent('#imp-grandes'), /Todavía no se cargó nada\./);
    await sinDesbordar(p);
    const q = await p.context().newPage();
    await q.goto(srv.url + '/t/productos?q=Arroz');
    assert.doesNotMatch(await q.textContent('main'), /250/);
    await q.close();

    await enviar(p, '#imp-grandes button[type=submit]');
    assert.equal(await p.textContent('#imp-cuentas'), '0 nuevos · 3 actualizados.');
    await p.goto(srv.url + '/t/productos?q=Arroz');
    assert.match(await p.textContent('main'), /\$ 250/);

    // The name with markup is text on the list, never an element.
    await p.goto(srv.url + '/t/productos');
    assert.match(await p.textContent('main'), /<img src=x onerror=alert\(1\)>/);
    assert.equal(await p.locator('main img[src=x]').count(), 0);
  });

  test(`a file with bad rows lists them and keeps the good ones (${ancho} px)`, async (t) => {
    const { srv, p } = await sesion.conAdmin(nav, t);
    const dir = carpeta(t);
    await p.setViewportSize({ width: ancho, height: 900 });
    const csv = path.join(dir, 'malo.csv');
    fs.writeFileSync(csv, 'Producto;Costo ($)\nBueno;10\nMalo;mucho\n');
    await p.goto(srv.url + '/t/productos/importar');
    await subir(p, csv);
    assert.equal(await p.textContent('#imp-cuentas'), '1 nuevos · 1 con error.');
    assert.match(await p.textContent('#imp-errores li'), /^Fila 3: Costo \(\$\): "mucho" no es un número/);
    assert.match(await p.textContent('#imp-resultado'), /Las filas con error no se cargaron\. Corregilas y volvé a importar solo esas:/);
    assert.match(await p.textContent('#imp-resultado'), /Antes de importar se guardó una copia de seguridad automática\./);
    await sinDesbordar(p);

    // A seller has no import button, and the address sends them home.
    await crearUsuario(srv, { usuario: 'vero', clave: 'vero123', rol: 'vendedor' });
    const v = await paginaNueva(nav, t, { viewport: { width: ancho, height: 900 } });
    await entrar(v, srv, 'vero', 'vero123');
    await v.goto(srv.url + '/t/productos');
    assert.equal(await v.locator('a[href="/t/productos/importar"]').count(), 0);
    await v.goto(srv.url + '/t/productos/importar');
    assert.equal(new URL(v.url()).pathname, '/');
    assert.equal(await v.textContent('.err'), 'No tenés permiso.');
  });
}
