// Importing in the browser: a file with bad rows, and a seller, who has no
// import at all. At a desk's width and a phone's.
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

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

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

// Fills the downloaded template with openpyxl (Debian's, hence /usr/bin/python3):
// the example row goes, then one row per product under the template's own
// headings.
function llenar(plantilla, destino, productos) {
  const py = 'import json, sys, openpyxl\n' +
    'wb = openpyxl.load_workbook(sys.argv[1])\n' +
    'ws = wb.active\n' +
    'col = {c.value: c.column for c in ws[1]}\n' +
    'ws.delete_rows(2)\n' +
    'for i, (nombre, costo) in enumerate(json.loads(sys.argv[3]), start=2):\n' +
    '    ws.cell(row=i, column=col["Producto *"], value=nombre)\n' +
    '    ws.cell(row=i, column=col["Costo ($)"], value=costo)\n' +
    'wb.save(sys.argv[2])\n';
  execFileSync('/usr/bin/python3', ['-c', py, plantilla, destino, JSON.stringify(productos)]);
}

const MARCADO = '<img src=x onerror=alert(1)>';

// The products list's row of a product, found by its name as text.
function filaDe(p, nombre) {
  return p.locator('tbody tr').filter({ hasText: nombre });
}

for (const ancho of ANCHOS) {
  test(`the template downloaded, filled, imported, then updated after the warning (${ancho} px)`, async (t) => {
    const { srv, p } = await sesion.conAdmin(nav, t);
    const dir = carpeta(t);
    await p.setViewportSize({ width: ancho, height: 900 });
    const alertas = [];
    p.on('dialog', async (d) => { alertas.push(d.message()); await d.dismiss(); });

    await p.goto(srv.url + '/t/productos/importar');
    const [descarga] = await Promise.all([p.waitForEvent('download'), p.click('#imp-plantilla')]);
    assert.equal(descarga.suggestedFilename(), 'plantilla_productos.xlsx');
    const plantilla = path.join(dir, 'plantilla.xlsx');
    await descarga.saveAs(plantilla);

    const lleno = path.join(dir, 'productos.xlsx');
    llenar(plantilla, lleno, [['Yerba Suave', 100], ['Fideos Finos', 50], [MARCADO, 30]]);
    await subir(p, lleno);
    assert.equal(await p.textContent('#imp-cuentas'), '3 nuevos.');
    assert.equal(await p.locator('#imp-errores').count(), 0);

    // The same file with one cost more than doubled, updating: nothing is loaded yet.
    const cambiado = path.join(dir, 'productos2.xlsx');
    llenar(plantilla, cambiado, [['Yerba Suave', 100], ['Fideos Finos', 50], [MARCADO, 75]]);
    await subir(p, cambiado, { actualizar: true });
    const aviso = p.locator('#imp-grandes');
    assert.match(await aviso.locator('h2').textContent(), /Antes de importar, revisá estos cambios grandes/);
    const lineas = await aviso.locator('li').allTextContents();
    assert.equal(lineas.length, 1);
    assert.ok(lineas[0].startsWith(MARCADO + ': costo $ 30 → $ 75'), lineas[0]);
    assert.equal(await aviso.locator('img').count(), 0);
    assert.equal(await p.locator('#imp-resultado').count(), 0);

    const lista = await paginaNueva(nav, t, { viewport: { width: ancho, height: 900 } });
    lista.on('dialog', async (d) => { alertas.push(d.message()); await d.dismiss(); });
    await lista.context().addCookies(await p.context().cookies());
    await lista.goto(srv.url + '/t/productos');
    assert.match(await filaDe(lista, MARCADO).textContent(), /\$ 30\b/);

    await enviar(p, '#imp-grandes button[type=submit]');
    assert.equal(await p.textContent('#imp-cuentas'), '0 nuevos · 3 actualizados.');

    await lista.reload();
    const fila = filaDe(lista, MARCADO);
    assert.equal(await fila.count(), 1);
    const texto = await fila.textContent();
    assert.match(texto, /\$ 75\b/);
    assert.doesNotMatch(texto, /\$ 30\b/);
    assert.equal(await lista.locator('tbody img[src="x"]').count(), 0);
    assert.match(await filaDe(lista, 'Yerba Suave').textContent(), /\$ 100\b/);
    await sinDesbordar(lista);
    assert.deepEqual(alertas, []);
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
