// A session that ends while a dialog is open (logout in another tab): pressing
// Guardar lands on the login page in Spanish, never on the browser's own error
// page, on a desktop and on a phone, with a small form and with a big photo.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { abrir } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { nuevoAdmin } = require('./lib/sesion');

let nav;
let srv;
before(async () => {
  nav = await abrir();
  srv = await iniciar();
});
after(async () => {
  await nav.close();
  await srv.parar();
});

const ANCHOS = [1366, 390];

// A "photo" big enough that the server answers before it has read it all.
const fotoGrande = () => ({ name: 'grande.png', mimeType: 'image/png', buffer: Buffer.alloc(3 << 20, 7) });

for (const ancho of ANCHOS) {
  for (const conFoto of [false, true]) {
    test(`logged out in another tab, Guardar shows the login page (${ancho} px${conFoto ? ', big photo' : ''})`, async (t) => {
      const ctx = await nav.newContext({ viewport: { width: ancho, height: ancho > 500 ? 768 : 844 } });
      t.after(() => ctx.close());
      const p = await ctx.newPage();
      if (ancho === ANCHOS[0] && !conFoto) {
        await nuevoAdmin(p, srv);
      } else {
        await p.goto(srv.url + '/login');
        await p.fill('#usuario', 'admin');
        await p.fill('#clave', 'clave123');
        await Promise.all([p.waitForNavigation(), p.click('button[type=submit]')]);
        if (await p.$('input[name=pendiente]')) {
          await Promise.all([p.waitForNavigation(), p.click('button[name=forzar]')]);
        }
      }
      await p.goto(srv.url + '/t/productos');
      await p.evaluate(() => window.abrirForm());
      await p.waitForSelector('#dlg-form:not([hidden])');
      await p.fill('#f-nombre', 'Bombilla');
      if (conFoto) await p.setInputFiles('#f-foto', fotoGrande());

      // The other tab logs out.
      const otra = await ctx.newPage();
      await otra.goto(srv.url + '/t/productos');
      await otra.evaluate(() => document.querySelector('form[action="/logout"]').submit());
      await otra.waitForURL((u) => u.pathname === '/login');

      await Promise.all([p.waitForNavigation(), p.click('#dlg-guardar')]);
      await p.waitForLoadState('load');
      assert.equal(new URL(p.url()).pathname, '/login');
      assert.match(await p.textContent('body'), /Escribí tu usuario y clave\./);
      assert.ok(await p.isVisible('#usuario'));
    });
  }
}
