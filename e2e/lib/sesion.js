// Logging in from the browser tests: the first administrator through the real
// setup page, the login form, logout, and the test build's switches (users
// added without the user pages, the server's clock moved).
//
//   const { iniciar } = require('./lib/servidor');
//   const { nuevoAdmin, entrar, salir } = require('./lib/sesion');
//   const srv = await iniciar();
//   const page = await (await nav.newContext()).newPage();
//   await nuevoAdmin(page, srv);                     // admin / clave123, wizard skipped: lands on /
//   await crearUsuario(srv, { usuario: 'vera', clave: 'vera123', rol: 'vendedor' });
//   await entrar(otraPage, srv, 'vera', 'vera123');  // lands on /
//   const { srv, p } = await conAdmin(nav, t);       // all of the above in one call
//
// srv is what iniciar() gives (or any object with url), or the base URL text.
// Each browser context holds its own session cookie: use one context per user.
'use strict';
const { paginaNueva } = require('./navegador');
const { iniciar } = require('./servidor');

const ADMIN = { negocio: 'Negocio de Prueba', nombre: 'Ana Admin', usuario: 'admin', clave: 'clave123' };

function base(srv) {
  return typeof srv === 'string' ? srv : srv.url;
}

// Fails the test when the page the browser shows came with a server error: a
// helper that went on from a 500 would leave the test asserting on an error page.
async function sinErrorDelServidor(page, que) {
  const st = await page.evaluate(() => {
    const n = performance.getEntriesByType('navigation')[0];
    return n ? n.responseStatus : 0;
  });
  if (st >= 500) throw new Error(`${que}: the server answered ${st}: ${await page.textContent('body')}`);
}

// Fills and sends the setup page, which lands on the first-run wizard, and
// skips the whole wizard ("Saltear todo"): the page is then the home page with
// the wizard's last message. Gives the data used. opciones: negocio, nombre,
// usuario, clave, ejemplo (true ticks the example box), asistente (true stays
// on the wizard, as setup left it).
async function nuevoAdmin(page, srv, opciones = {}) {
  const d = { ...ADMIN, ...opciones };
  await page.goto(base(srv) + '/setup');
  await page.fill('#negocio', d.negocio);
  await page.fill('#nombre', d.nombre);
  await page.fill('#usuario', d.usuario);
  await page.fill('#clave', d.clave);
  await page.fill('#clave2', d.clave);
  if (d.ejemplo) await page.check('input[name=ejemplo]');
  await Promise.all([
    page.waitForURL((u) => u.pathname === '/asistente'),
    page.click('button[type=submit]'),
  ]);
  await sinErrorDelServidor(page, 'setup');
  if (!d.asistente) await saltearAsistente(page);
  return d;
}

// On the wizard's page: "Saltear todo", landing on the home page.
async function saltearAsistente(page) {
  await Promise.all([
    page.waitForURL((u) => u.pathname === '/'),
    page.click('#a-saltear-todo button[type=submit]'),
  ]);
  await sinErrorDelServidor(page, 'Saltear todo');
}

// Clicks a submit button and waits until the answer's page has loaded.
async function enviar(page, boton) {
  await Promise.all([
    page.waitForEvent('framenavigated', (f) => f === page.mainFrame()),
    page.click(boton),
  ]);
  await page.waitForLoadState('load');
  await sinErrorDelServidor(page, boton);
}

// Logs in through the form. With forzar, a "Sesión abierta" question is
// answered by closing the other session. Waits for the page after the login
// (any address other than /login) unless esperarFuera is false.
async function entrar(page, srv, usuario = ADMIN.usuario, clave = ADMIN.clave, opciones = {}) {
  await page.goto(base(srv) + '/login');
  await page.fill('#usuario', usuario);
  await page.fill('#clave', clave);
  await enviar(page, 'button[type=submit]');
  if (opciones.forzar && (await page.locator('#conflicto').count()) > 0) {
    await enviar(page, 'button[name=forzar]');
  }
  if (opciones.esperarFuera !== false) {
    await page.waitForURL((u) => u.pathname !== '/login', { timeout: 10000 });
  }
}

// Posts an empty form to accion from the page, as the menus' buttons do.
// Does not wait for the answer.
async function postearDesde(page, accion) {
  await page.evaluate((a) => {
    const f = document.createElement('form');
    f.method = 'post';
    f.action = a;
    document.body.appendChild(f);
    f.submit();
  }, accion);
}

// Logs out through the user menu's form (posting /logout); lands on /login.
async function salir(page) {
  await postearDesde(page, '/logout');
  await page.waitForURL((u) => u.pathname === '/login');
}

// A server of the test's own with its administrator made through the setup
// page and logged in, in a browser context of its own; both end with the test.
// Gives {srv, p}. With ruta, p then opens it; with marca too, a page without
// that selector fails the test with the reason falta.
async function conAdmin(nav, t, { ruta, marca, falta } = {}) {
  const srv = await iniciar();
  t.after(srv.parar);
  const p = await paginaNueva(nav, t);
  await nuevoAdmin(p, srv);
  if (ruta) {
    const r = await p.goto(srv.url + ruta);
    if (r.status() >= 500) throw new Error(`${ruta}: the server answered ${r.status()}`);
  }
  if (marca && (await p.locator(marca).count()) === 0) {
    throw new Error(falta);
  }
  return { srv, p };
}

async function postPrueba(srv, ruta, campos) {
  const r = await fetch(base(srv) + ruta, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams(campos).toString(),
  });
  const t = await r.text();
  if (r.status !== 200) throw new Error(`${ruta}: ${r.status} ${t}`);
  return t;
}

// Test builds only: adds a user straight into the document (rol defaults to
// vendedor; activo: false for an inactive one). Gives its ID.
async function crearUsuario(srv, { usuario, clave, rol = 'vendedor', nombre = '', activo = true }) {
  return Number(await postPrueba(srv, '/_prueba/usuario',
    { usuario, clave, rol, nombre, activo: activo ? '1' : '0' }));
}

// Test builds only: moves the server's clock forward by segundos (cumulative).
async function moverReloj(srv, segundos) {
  return Number(await postPrueba(srv, '/_prueba/reloj', { avanzar: String(segundos) }));
}

// Test builds only: the server's clock back to the system's.
async function volverReloj(srv) {
  await postPrueba(srv, '/_prueba/reloj', { volver: '1' });
}

module.exports = {
  ADMIN, enviar, nuevoAdmin, saltearAsistente, entrar, salir, postearDesde, conAdmin, crearUsuario, moverReloj, volverReloj,
};
