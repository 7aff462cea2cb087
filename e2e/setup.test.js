// First-run setup in the browser: an empty data folder, the setup page, the
// administrator's first page, and the way back in after logging out.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { abrir } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { nuevoAdmin, saltearAsistente, entrar, salir, enviar } = require('./lib/sesion');

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

test('an empty folder: setup, the wizard with the greeting, logout and login again', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const ctx = await nav.newContext();
  const p = await ctx.newPage();
  await p.goto(srv.url + '/');
  assert.equal(new URL(p.url()).pathname, '/setup');
  assert.match(await p.title(), /^Primer uso · Tarvelo$/);
  assert.equal(await p.textContent('h1'), 'Te damos la bienvenida a Tarvelo');

  await nuevoAdmin(p, srv, { negocio: 'Almacén Don Julio', nombre: '', usuario: 'julio', clave: 'mate1234', asistente: true });
  assert.equal(new URL(p.url()).pathname, '/asistente');
  assert.equal(await p.textContent('.ok'),
    '¡Listo, julio! Tu cuenta ya está creada. La próxima vez entrás con el usuario "julio" y tu clave.');
  assert.equal(await p.locator('.umenu summary').textContent(), 'julio ▾');

  const [c] = (await ctx.cookies()).filter((x) => x.name === 'zqx');
  assert.match(c.value, /^[0-9a-f]{48}$/);
  assert.equal(c.httpOnly, true);
  assert.equal(c.sameSite, 'Lax');
  assert.equal(c.secure, false);
  assert.equal(c.path, '/');

  const doc = JSON.parse(fs.readFileSync(path.join(srv.datos, 'datos.json'), 'utf8'));
  assert.equal(doc.config.negocio, 'Almacén Don Julio');
  assert.equal(doc.config.asistente, 1);
  assert.equal((doc.config.cat_prod || []).length, 0);
  assert.deepEqual(doc.users.map((u) => [u.id, u.usuario, u.nombre, u.rol, u.activo]),
    [[1, 'julio', 'julio', 'admin', true]]);

  // Setup is over: the page now sends to the login.
  await p.goto(srv.url + '/setup');
  assert.equal(new URL(p.url()).pathname, '/login');

  // The wizard is pending: the home page sends the administrator there until it is skipped.
  await p.goto(srv.url + '/');
  assert.equal(new URL(p.url()).pathname, '/asistente');
  await saltearAsistente(p);
  await salir(p);
  await p.goto(srv.url + '/');
  assert.equal(new URL(p.url()).pathname, '/login');
  await entrar(p, srv, 'JULIO', 'mate1234');
  assert.equal(new URL(p.url()).pathname, '/');
  await ctx.close();
});

test('the setup page keeps what was typed on a refusal and checks the two passwords', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const p = await nav.newPage();
  await p.goto(srv.url + '/setup');
  await p.fill('#negocio', 'Kiosco');
  await p.fill('#usuario', 'ana');
  await p.fill('#clave', 'clave123');
  await p.fill('#clave2', 'clave124');
  assert.equal(await p.$eval('#clave2', (i) => i.validationMessage), 'Las dos claves no son iguales.');
  await p.click('button[type=submit]');
  assert.equal(new URL(p.url()).pathname, '/setup');

  // Blanks pass the browser's check and are refused by the server, fields kept.
  await p.fill('#negocio', '   ');
  await p.fill('#nombre', ' Ana ');
  await p.fill('#clave2', 'clave123');
  await enviar(p, 'button[type=submit]');
  assert.equal(await p.textContent('[role=alert]'),
    'Completá el nombre del negocio, el usuario y una clave de al menos 6 letras o números.');
  assert.equal(await p.inputValue('#usuario'), 'ana');
  assert.equal(await p.inputValue('#nombre'), 'Ana');
  assert.equal(await p.inputValue('#clave'), '');
  const archivo = path.join(srv.datos, 'datos.json');
  assert.equal(fs.existsSync(archivo) && (JSON.parse(fs.readFileSync(archivo, 'utf8')).users || []).length > 0, false);

  // Showing the passwords turns both boxes into text.
  await p.check('input.verclave');
  assert.deepEqual(await p.$$eval('#clave, #clave2', (l) => l.map((i) => i.type)), ['text', 'text']);
  await p.close();
});

test('example data keeps the category list for its later removal', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const p = await nav.newPage();
  await nuevoAdmin(p, srv, { ejemplo: true });
  const doc = JSON.parse(fs.readFileSync(path.join(srv.datos, 'datos.json'), 'utf8'));
  assert.ok(doc.config.cat_prod.length > 0);
  assert.deepEqual(doc.config.cat_demo, doc.config.cat_prod);
  await p.close();
});
