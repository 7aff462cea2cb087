// Logging in and out in the browser: wrong passwords, the lock-out and its
// wait (the server's clock moved through the test build's switch), the
// question before a second session of one user, and the 12-hour end.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { abrir, paginaNueva } = require('./lib/navegador');
const sesion = require('./lib/sesion');
const { entrar, salir, enviar, crearUsuario, moverReloj } = sesion;
const { llaves, ponerLlave } = require('./lib/desbloqueo');

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

// A server with its administrator, logged in from its own browser context.
const conAdmin = (t) => sesion.conAdmin(nav, t);

const pagina = (t) => paginaNueva(nav, t);

async function intentar(p, srv, usuario, clave) {
  await entrar(p, srv, usuario, clave, { esperarFuera: false });
  return p.locator('.err').count().then((n) => (n ? p.textContent('.err') : null));
}

test('a wrong password, an unknown name: one message; the right one lands on the home page', async (t) => {
  const { srv } = await conAdmin(t);
  const p = await pagina(t);
  await p.goto(srv.url + '/login');
  assert.equal(await p.title(), 'Ingresar · Negocio de Prueba');
  assert.equal(await p.evaluate(() => document.activeElement.id), 'usuario');
  for (const [u, c] of [['admin', 'otra-clave'], ['nadie', 'clave123']]) {
    assert.equal(await intentar(p, srv, u, c), 'Usuario o clave incorrectos.');
    assert.equal(new URL(p.url()).pathname, '/login');
  }
  await crearUsuario(srv, { usuario: 'vera', clave: 'vera123', nombre: 'Vera' });
  const { mach } = await ponerLlave(srv, llaves().hex);
  await entrar(p, srv, 'Vera', 'vera123');
  assert.equal(new URL(p.url()).pathname, '/');
  assert.equal(await p.locator('.umenu summary').textContent(), 'Vera ▾');
  // The forgotten-password link carries the typed name.
  await salir(p);
  await p.fill('#usuario', ' vera ');
  await Promise.all([p.waitForURL((u) => u.pathname === '/olvide'), p.click('#olvide')]);
  assert.equal(new URL(p.url()).search, '?usuario=vera');
  // The recovery page itself: its title, both ways back in, this computer's
  // code and the typed name already in its form.
  assert.equal(await p.title(), 'Me olvidé la clave · Negocio de Prueba');
  assert.equal(await p.textContent('#olvide h1'), '¿Te olvidaste la clave?');
  assert.match(await p.textContent('#olvide'), /Si sos empleado:.*Sistema → Usuarios/);
  assert.equal(await p.textContent('#olv-mach'), mach);
  assert.equal(await p.inputValue('#olv-usuario'), 'vera');
  assert.equal(await p.getAttribute('#olv-form', 'action'), '/olvide');
  assert.equal(await p.getAttribute('#olvide a[href="/login"]', 'href'), '/login');
});

test('five wrong passwords block the name for five minutes, counted down by the clock', async (t) => {
  const { srv } = await conAdmin(t);
  await crearUsuario(srv, { usuario: 'vera', clave: 'vera123' });
  const p = await pagina(t);
  for (let i = 0; i < 5; i++) assert.equal(await intentar(p, srv, 'vera', 'mal'), 'Usuario o clave incorrectos.');
  const bloqueo = (m) => `Ese usuario quedó bloqueado por 5 claves equivocadas seguidas. Probá de nuevo en ${m} minutos.`;
  // Even the right password, and the name in other capitals, count against the same entry.
  assert.equal(await intentar(p, srv, 'VERA', 'vera123'), bloqueo(5));
  await moverReloj(srv, 270);
  assert.equal(await intentar(p, srv, 'vera', 'vera123'), bloqueo(1));
  await moverReloj(srv, 31);
  await entrar(p, srv, 'vera', 'vera123');
  assert.equal(new URL(p.url()).pathname, '/');
});

test('the administrator at the server computer is never blocked', async (t) => {
  const { srv } = await conAdmin(t);
  const p = await pagina(t);
  for (let i = 0; i < 6; i++) await intentar(p, srv, 'admin', 'mal');
  await entrar(p, srv, 'admin', 'clave123', { esperarFuera: false });
  // The admin already has a session (setup opened it): the question comes instead of a block.
  assert.equal(await p.textContent('#conflicto h1'), 'Sesión abierta');
});

test('a second login asks first; cancel, confirm, the other browser is out', async (t) => {
  const { srv, p: primero } = await conAdmin(t);
  const p = await pagina(t);
  await entrar(p, srv, 'admin', 'clave123', { esperarFuera: false });
  assert.equal(await p.textContent('#conflicto p'),
    'Hay una sesión abierta con este usuario en esta computadora, usada recién.');
  await Promise.all([p.waitForURL((u) => u.pathname === '/login'), p.click('text=Cancelar')]);
  assert.equal(await p.locator('#usuario').count(), 1);

  await moverReloj(srv, 61 * 60);
  await entrar(p, srv, 'admin', 'clave123', { esperarFuera: false });
  assert.match(await p.textContent('#conflicto p'), /usada hace 1 h 1 min\.$/);
  const tok = await p.inputValue('input[name=pendiente]');
  await enviar(p, 'button[name=forzar]');
  assert.equal(new URL(p.url()).pathname, '/');

  await primero.goto(srv.url + '/');
  assert.equal(new URL(primero.url()).pathname, '/login');
  assert.equal(await primero.locator('.err, .ok').count(), 0);

  // A confirmation serves once.
  const r = await p.evaluate(async (t2) => {
    const x = await fetch('/login', { method: 'POST', body: new URLSearchParams({ pendiente: t2, forzar: '1' }) });
    return new URL(x.url).searchParams.get('err');
  }, tok);
  assert.equal(r, 'Esa confirmación venció. Ingresá de nuevo.');
});

test('a confirmation older than two minutes has expired', async (t) => {
  const { srv } = await conAdmin(t);
  const p = await pagina(t);
  await entrar(p, srv, 'admin', 'clave123', { esperarFuera: false });
  await moverReloj(srv, 121);
  await enviar(p, 'button[name=forzar]');
  assert.equal(await p.textContent('.err'), 'Esa confirmación venció. Ingresá de nuevo.');
});

test('a session ends twelve hours after login, however recently it was used', async (t) => {
  const { srv, p } = await conAdmin(t);
  await moverReloj(srv, 11 * 3600 + 59 * 60);
  await p.goto(srv.url + '/');
  assert.equal(new URL(p.url()).pathname, '/');
  await moverReloj(srv, 120);
  await p.goto(srv.url + '/');
  assert.equal(new URL(p.url()).pathname, '/login');
  assert.equal(await p.locator('.err').count(), 0);
});

test('logout ends the session and deletes the cookie', async (t) => {
  const { srv, p } = await conAdmin(t);
  await p.goto(srv.url + '/');
  await p.click('.umenu summary');
  await Promise.all([p.waitForURL((u) => u.pathname === '/login'), p.click('.umenu button:has-text("Salir")')]);
  assert.deepEqual((await p.context().cookies()).filter((c) => c.name === 'zqx'), []);
  await p.goto(srv.url + '/');
  assert.equal(new URL(p.url()).pathname, '/login');
  // Logout without a session still answers the login page.
  const r = await fetch(srv.url + '/logout', { method: 'POST', redirect: 'manual' });
  assert.equal(r.status, 303);
  assert.equal(r.headers.get('location'), '/login');
  assert.match(r.headers.get('set-cookie'), /^zqx=; Path=\/; Max-Age=0/);
});
