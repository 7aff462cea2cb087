// Backup and restore in the browser: the administrator downloads a copy from
// the "Sistema" tab, makes a sale, and restores the copy with RESTAURAR: the
// login page says so, the sale is gone after signing in again, and another
// user's open browser must sign in again too. At a desktop and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { abrir, paginaNueva, sinDesbordar } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { nuevoAdmin, entrar, crearUsuario, ADMIN } = require('./lib/sesion');
const { texto } = require('./lib/texto');

const ANCHOS = [1366, 390];

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

const datos = (srv) => JSON.parse(fs.readFileSync(path.join(srv.datos, 'datos.json'), 'utf8'));

for (const ancho of ANCHOS) {
  test(`${ancho}px: a downloaded copy restored with RESTAURAR takes the shop back and signs everyone out`, async (t) => {
    const srv = await iniciar();
    t.after(srv.parar);
    const viewport = { width: ancho, height: 900 };
    const p = await paginaNueva(nav, t, { viewport });
    await nuevoAdmin(p, srv, { ejemplo: true });
    await crearUsuario(srv, { usuario: 'vera', clave: 'vera1234', rol: 'vendedor' });
    const otra = await paginaNueva(nav, t, { viewport });
    await entrar(otra, srv, 'vera', 'vera1234');

    await p.goto(srv.url + '/config?tab=3');
    const bajar = p.getByRole('link', { name: '⬇ Descargar copia ahora' });
    await bajar.waitFor({ state: 'visible' });
    await sinDesbordar(p);
    const [dl] = await Promise.all([p.waitForEvent('download'), bajar.click()]);
    const copia = path.join(srv.datos, '..', path.basename(srv.datos) + '-copia.json');
    await dl.saveAs(copia);
    t.after(() => fs.rmSync(copia, { force: true }));
    assert.ok(fs.readFileSync(copia).equals(fs.readFileSync(path.join(srv.datos, 'datos.json'))),
      'the copy is the data file byte for byte');

    // A sale after the copy.
    await p.goto(srv.url + '/venta');
    await p.locator('#vbuscar').waitFor();
    await p.fill('#vbuscar', 'ALM100');
    await p.press('#vbuscar', 'Enter');
    await p.locator('#vlineas .vlinea').first().waitFor();
    await Promise.all([p.waitForURL((u) => u.searchParams.has('hecho')), p.click('#vcobrar')]);
    assert.equal(datos(srv).tables.ventas.length, 15);
    await p.goto(srv.url + '/t/ventas');
    await p.locator('tr.venta').first().waitFor();
    assert.match(await p.textContent('main'), /000015/);

    await p.goto(srv.url + '/config?tab=3');
    const f = p.locator('form[action="/restaurar"]');
    await f.waitFor({ state: 'visible' });
    await f.locator('input[name=copia]').setInputFiles(copia);
    await f.locator('input[name=confirmo]').fill('restaurar');
    await f.locator('button[type=submit], input[type=submit]').first().click();
    const d = p.locator('.dialogw .dialog').last();
    await d.waitFor();
    assert.match(texto(await d.textContent()),
      /¿Seguro que querés reemplazar todos los datos actuales por los de esta copia\?/);
    await Promise.all([
      p.waitForURL((u) => u.pathname === '/login'),
      d.getByRole('button', { name: 'Sí, reemplazar', exact: true }).click(),
    ]);
    assert.equal(texto(await p.textContent('main > .ok')),
      'Copia restaurada (2 usuarios). Volvé a ingresar con los datos de esa copia.');
    assert.equal((await p.context().cookies()).filter((c) => c.name === 'zqx').length, 0);

    await entrar(p, srv, ADMIN.usuario, ADMIN.clave);
    await p.goto(srv.url + '/t/ventas');
    await p.locator('tr.venta').first().waitFor();
    assert.doesNotMatch(await p.textContent('main'), /000015/, 'the sale after the copy is gone');
    assert.equal(datos(srv).tables.ventas.length, 14);
    assert.equal(datos(srv).tables.ventas.filter((v) => v._demo !== '1').length, 0);

    await otra.goto(srv.url + '/');
    assert.equal(new URL(otra.url()).pathname, '/login', 'the other browser signs in again');
  });

  test(`${ancho}px: a restore without the word, or with a file that is not a copy, changes nothing`, async (t) => {
    const srv = await iniciar();
    t.after(srv.parar);
    const p = await paginaNueva(nav, t, { viewport: { width: ancho, height: 900 } });
    await nuevoAdmin(p, srv);
    const antes = fs.readFileSync(path.join(srv.datos, 'datos.json'));
    const falsa = path.join(srv.datos, '..', path.basename(srv.datos) + '-falsa.json');
    fs.writeFileSync(falsa, '{"users": [{"id": 1, "usuario": "x"}], "seq": "siete"}');
    t.after(() => fs.rmSync(falsa, { force: true }));
    const casos = [
      ['RESTAURA', 'Para restaurar tenés que escribir RESTAURAR en el casillero.'],
      [' Restaurar ', 'Ese archivo no es una copia de seguridad válida.'],
    ];
    for (const [palabra, err] of casos) {
      await p.goto(srv.url + '/config?tab=3');
      const f = p.locator('form[action="/restaurar"]');
      await f.waitFor({ state: 'visible' });
      await f.locator('input[name=copia]').setInputFiles(falsa);
      await f.locator('input[name=confirmo]').fill(palabra);
      await f.locator('button[type=submit], input[type=submit]').first().click();
      const d = p.locator('.dialogw .dialog').last();
      await d.waitFor();
      await Promise.all([
        p.waitForURL((u) => u.searchParams.has('err')),
        d.getByRole('button', { name: 'Sí, reemplazar', exact: true }).click(),
      ]);
      assert.equal(texto(await p.textContent('main > .err')), err);
    }
    assert.ok(fs.readFileSync(path.join(srv.datos, 'datos.json')).equals(antes));
  });
}
