// The home page in the browser: where setup lands the new administrator (with
// the greeting and the warning of the setup), what it shows, and what a role
// with fewer rights sees of it.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { abrir } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { nuevoAdmin, saltearAsistente, entrar, crearUsuario } = require('./lib/sesion');

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

async function pagina(t) {
  const ctx = await nav.newContext();
  t.after(() => ctx.close());
  return ctx.newPage();
}

const textos = (p, sel) => p.locator(sel).allTextContents();
// The top bar's section names, without their icons.
async function barra(p) {
  return (await textos(p, 'nav.secs a')).map((s) => s.replace(/^\S+\s/, ''));
}

test('setup lands the administrator on the home page with its greeting and every section', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const p = await pagina(t);
  await nuevoAdmin(p, srv, { asistente: true });
  assert.equal(new URL(p.url()).pathname, '/asistente');
  assert.equal(await p.textContent('.ok'),
    '¡Listo, Ana Admin! Tu cuenta ya está creada. La próxima vez entrás con el usuario "admin" y tu clave.');
  // The wizard skipped, the home page.
  await saltearAsistente(p);
  assert.equal(await p.textContent('main h1'), 'Inicio');
  assert.equal(await p.textContent('#saludo'), '¡Hola, Ana Admin!');
  assert.deepEqual(await textos(p, '#secciones a b'), ['Vender', 'Comprar', 'Stock', 'Dinero', 'Sistema']);
  assert.deepEqual(await barra(p), ['Inicio', 'Vender', 'Comprar', 'Stock', 'Dinero', 'Sistema']);
  assert.equal(await p.getAttribute('nav.secs a.lit', 'href'), '/');
  assert.equal(await p.locator('#nav2').count(), 0);
  assert.ok(await p.isVisible('#guia'), 'a new shop gets the first steps');

  // The home page itself, at its own address, with the tiles an administrator sees.
  const r = await p.goto(srv.url + '/');
  assert.equal(r.status(), 200);
  assert.equal(await p.title(), 'Inicio · Negocio de Prueba');
  assert.equal(await p.locator('.ok').count(), 0);
  assert.deepEqual((await textos(p, '#cifras .lbl')).map((s) => s.trim()),
    ['Vendido hoy', 'Vendido este mes', 'Me deben mis clientes ?', 'Les debo a proveedores ?', 'Productos a reponer']);
  assert.deepEqual(await textos(p, '#atajos a'),
    ['🛒 Venta rápida', '💵 Cobros', '📦 Compras', '🏷️ Productos', '🧮 Caja', '📊 Panel']);
  await Promise.all([p.waitForURL((u) => u.pathname === '/s/sistema'), p.click('#secciones a[href="/s/sistema"]')]);
});

test('the warning of the setup shows on the page it lands on', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const p = await pagina(t);
  await p.goto(srv.url + '/setup');
  await p.fill('#negocio', 'Kiosco');
  await p.fill('#usuario', 'kio');
  await p.fill('#clave', 'clave123');
  await p.fill('#clave2', 'clave123');
  // The page never offers the extra folder; the form may carry it.
  await p.evaluate(() => {
    const i = document.createElement('input');
    i.type = 'hidden';
    i.name = 'backup_extra';
    i.value = '/dev/null/copia';  // under a file: no one can make it
    document.querySelector('form[action="/setup"]').appendChild(i);
  });
  await Promise.all([p.waitForURL((u) => u.pathname === '/asistente'), p.click('button[type=submit]')]);
  assert.match(await p.textContent('.ok'), /^¡Listo, kio!/);
  assert.match(await p.textContent('.warn'), /^No se pudo copiar a la carpeta extra que indicaste \(.+\); revisala en Configuración\.$/);
  await saltearAsistente(p);
  assert.equal(await p.textContent('#saludo'), '¡Hola, kio!');
});

test('a vendedor sees only the buttons of its sections and no money but today', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  await nuevoAdmin(await pagina(t), srv);
  await crearUsuario(srv, { usuario: 'vera', clave: 'vera123', rol: 'vendedor', nombre: 'Vera' });
  const p = await pagina(t);
  await entrar(p, srv, 'vera', 'vera123');
  assert.equal(new URL(p.url()).pathname, '/');
  assert.equal(await p.textContent('#saludo'), '¡Hola, Vera!');
  const botones = await textos(p, '#secciones a b');
  assert.deepEqual(botones, ['Vender', 'Stock', 'Dinero', 'Sistema']);
  assert.deepEqual(botones, (await barra(p)).slice(1), 'the buttons are the top bar');
  assert.deepEqual((await textos(p, '#cifras .lbl')).map((s) => s.trim()), ['Vendido hoy', 'Productos a reponer']);
  assert.deepEqual(await textos(p, '#atajos a'), ['🛒 Venta rápida', '💵 Cobros', '🏷️ Productos', '🧮 Caja']);
  assert.equal(await p.locator('#lan').count(), 0);

  // The wizard's address is the administrator's: the guard sends her home with the refusal.
  await p.goto(srv.url + '/asistente');
  assert.equal(new URL(p.url()).pathname, '/');
  assert.equal(await p.textContent('.err'), 'No tenés permiso para entrar ahí.');
});
