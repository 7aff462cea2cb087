// Importing in the browser: a file with bad rows, and a seller, who has no
// import at all. At a desk's width and a phone's.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const fs = require('node:fs');
const os = require('node:os');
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

for (const ancho of ANCHOS) {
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
