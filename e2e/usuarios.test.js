// User administration, own account and shut-down in the browser: users of
// every role made on the Usuarios page, each seeing exactly its sections; an
// administrator closing someone's session (the notice shows once); a password
// change closing the user's other sessions; addresses typed by a role that may
// not open them; the question before a role change; the program's shut-down.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { abrir, paginaNueva } = require('./lib/navegador');
const sesion = require('./lib/sesion');
const { entrar, enviar, postearDesde, crearUsuario, moverReloj, volverReloj } = sesion;

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

const pagina = (t) => paginaNueva(nav, t);

// A server with its administrator logged in; fails while the user pages are not bound.
const conAdmin = (t) => sesion.conAdmin(nav, t,
  { ruta: '/usuarios', marca: '#t-usuarios', falta: 'las páginas de usuarios todavía no están en el programa' });

async function secciones(p) {
  return (await p.locator('nav.secs a').allTextContents()).map((s) => s.slice(s.indexOf(' ') + 1));
}

async function mensaje(p, cls) {
  return (await p.locator('.' + cls).count()) ? (await p.textContent('.' + cls)).trim() : null;
}

async function crearEnPagina(p, usuario, nombre, rol, clave) {
  if (!(await p.locator('#alta').evaluate((d) => d.open))) await p.click('#alta summary');
  await p.fill('#a-usuario', usuario);
  await p.fill('#a-nombre', nombre);
  await p.selectOption('#a-rol', rol);
  await p.fill('#a-clave', clave);
  await enviar(p, '#f-alta button[type=submit]');
}

// Sends the own-password form of the profile page (the page already open).
async function cambiarClave(p, actual, nueva) {
  await p.fill('#actual', actual);
  await p.fill('#nueva', nueva);
  await p.fill('#nueva2', nueva);
  await enviar(p, '#f-clave button[type=submit]');
}

function fila(p, usuario) {
  return p.locator(`#t-usuarios tr[data-usuario="${usuario}"]`);
}

const TODAS = ['Inicio', 'Vender', 'Comprar', 'Stock', 'Dinero', 'Sistema'];
const SECCIONES = {
  admin: TODAS,
  gerente: TODAS,
  contador: TODAS,
  consulta: TODAS,
  vendedor: ['Inicio', 'Vender', 'Stock', 'Dinero', 'Sistema'],
  cajero: ['Inicio', 'Vender', 'Stock', 'Dinero', 'Sistema'],
  deposito: ['Inicio', 'Comprar', 'Stock', 'Sistema'],
};

test('the administrator makes a user of every role; each sees exactly the sections of its role', async (t) => {
  const c = await conAdmin(t);
  if (!c) return;
  const { srv, p } = c;
  // The role box names the quotes where a role handles them.
  assert.match(await p.textContent('#roles'), /Arma presupuestos y los pasa a venta\./);
  // Vendedor comes preselected.
  assert.equal(await p.inputValue('#a-rol'), 'vendedor');

  // Refusals keep the page and say why.
  await crearEnPagina(p, 'ana maria', '', 'vendedor', 'abcd');
  assert.equal(await mensaje(p, 'err'), 'El usuario va sin espacios (por ejemplo, "juan" o "juan.perez").');
  await crearEnPagina(p, 'ADMIN', '', 'vendedor', 'abcd');
  assert.equal(await mensaje(p, 'err'), 'Ese usuario ya existe.');

  for (const rol of Object.keys(SECCIONES)) {
    const clave = rol === 'admin' ? 'clave-' + rol : 'c-' + rol;
    await crearEnPagina(p, 'u' + rol, 'Persona ' + rol, rol, clave);
    assert.equal(await mensaje(p, 'ok'), 'Usuario creado.', rol);
  }
  assert.equal(await p.locator('#t-usuarios tbody tr').count(), 8);
  const doc = JSON.parse(fs.readFileSync(path.join(srv.datos, 'datos.json'), 'utf8'));
  assert.deepEqual(doc.users.map((u) => [u.id, u.usuario, u.rol]).slice(1),
    Object.keys(SECCIONES).map((r, i) => [i + 2, 'u' + r, r]));
  assert.equal(doc.cambios.filter((x) => x.campo === 'Alta').length, 7);

  for (const [rol, esperadas] of Object.entries(SECCIONES)) {
    const q = await pagina(t);
    await entrar(q, srv, 'u' + rol, rol === 'admin' ? 'clave-' + rol : 'c-' + rol);
    await q.goto(srv.url + '/perfil');
    assert.deepEqual(await secciones(q), esperadas, rol);
    assert.equal(await q.textContent('#quien b'), 'Persona ' + rol);
  }
});

test('a closed session shows its notice once; the administrator sees who is connected', async (t) => {
  const c = await conAdmin(t);
  if (!c) return;
  const { srv, p } = c;
  await crearUsuario(srv, { usuario: 'vera', clave: 'vera123', nombre: 'Vera' });
  const q = await pagina(t);
  await entrar(q, srv, 'vera', 'vera123');

  await p.goto(srv.url + '/usuarios');
  const f = fila(p, 'vera');
  assert.equal((await f.locator('.pill.ok').textContent()), 'Conectado');
  assert.equal((await f.locator('td[data-l=Conectado] small').textContent()), 'lo está usando ahora');
  // Not for myself.
  assert.equal(await fila(p, 'admin').locator('form.fdesc').count(), 0);
  // Cancelling the question sends nothing.
  await f.locator('form.fdesc button').click();
  await p.getByRole('button', { name: 'Cancelar' }).click();
  assert.equal(new URL(p.url()).search, '');
  await f.locator('form.fdesc button').click();
  await Promise.all([p.waitForURL((u) => u.search.includes('ok=')),
    p.getByRole('button', { name: 'Sí, cerrar su sesión' }).click()]);
  assert.equal(await mensaje(p, 'ok'), 'Listo: se cerró la sesión de Vera.');
  assert.equal(await fila(p, 'vera').locator('.pill.ok').count(), 0);

  await q.goto(srv.url + '/perfil');
  assert.equal(new URL(q.url()).pathname, '/login');
  assert.equal(await mensaje(q, 'err'),
    'Te cerró la sesión Ana Admin desde Usuarios. Si necesitás seguir, volvé a ingresar.');
  await q.goto(srv.url + '/perfil');
  assert.equal(new URL(q.url()).pathname, '/login');
  assert.equal(await mensaje(q, 'err'), null);
});

test('changing one\'s password closes the other sessions of that user, and only those', async (t) => {
  const c = await conAdmin(t);
  if (!c) return;
  const { srv } = c;
  await crearUsuario(srv, { usuario: 'vera', clave: 'vera123', nombre: 'Vera' });
  const uno = await pagina(t);
  await entrar(uno, srv, 'vera', 'vera123');
  // A second live session of the same user: the first one out of sight while
  // the second logs in (the clock past its end), then back.
  await moverReloj(srv, 13 * 3600);
  const dos = await pagina(t);
  await entrar(dos, srv, 'vera', 'vera123');
  await volverReloj(srv);
  t.after(() => volverReloj(srv).catch(() => {}));
  await uno.goto(srv.url + '/perfil');
  assert.equal(new URL(uno.url()).pathname, '/perfil');

  await dos.goto(srv.url + '/perfil');
  assert.equal(await dos.textContent('label[for=nueva]'), 'Clave nueva (mín. 4) ?');
  // A wrong current password changes nothing and closes nothing.
  await cambiarClave(dos, 'mala', 'nueva1');
  assert.equal(await mensaje(dos, 'err'), 'La clave actual no es correcta.');
  await uno.goto(srv.url + '/perfil');
  assert.equal(new URL(uno.url()).pathname, '/perfil');

  await cambiarClave(dos, 'vera123', 'nueva1');
  assert.equal(await mensaje(dos, 'ok'), 'Clave cambiada. Se cerró tu sesión en las otras computadoras.');
  await uno.goto(srv.url + '/perfil');
  assert.equal(new URL(uno.url()).pathname, '/login');
  assert.equal(await mensaje(uno, 'err'), null);  // no notice for this one

  // Alone now: the plain message; the new password is the one that works.
  await dos.goto(srv.url + '/perfil');
  await cambiarClave(dos, 'nueva1', 'otra12');
  assert.equal(await mensaje(dos, 'ok'), 'Clave cambiada.');
  await entrar(uno, srv, 'vera', 'otra12', { forzar: true });
  assert.equal(new URL(uno.url()).pathname, '/');
});

test('a vendedor typing an administrator\'s address lands on the home page with the refusal', async (t) => {
  const c = await conAdmin(t);
  if (!c) return;
  const { srv } = c;
  await crearUsuario(srv, { usuario: 'vera', clave: 'vera123', rol: 'vendedor' });
  const q = await pagina(t);
  await entrar(q, srv, 'vera', 'vera123');
  for (const dir of ['/usuarios', '/config', '/cambios', '/s/comprar']) {
    await q.goto(srv.url + dir);
    assert.equal(new URL(q.url()).pathname, '/', dir);
    assert.equal(await mensaje(q, 'err'), 'No tenés permiso para entrar ahí.', dir);
  }
  // Posting the shut-down from the page is refused too, and the program keeps running.
  await q.goto(srv.url + '/perfil');
  await postearDesde(q, '/salir');
  await q.waitForURL((u) => u.pathname === '/' && u.search.includes('err='));
  assert.equal(await mensaje(q, 'err'), 'No tenés permiso para entrar ahí.');
  await new Promise((r) => setTimeout(r, 600));
  assert.equal(await (await fetch(srv.url + '/ping')).text(), 'TARVELO');
});

test('a role change asks first; cancelling puts the choice back; the last administrator stays', async (t) => {
  const c = await conAdmin(t);
  if (!c) return;
  const { srv, p } = c;
  await crearUsuario(srv, { usuario: 'vera', clave: 'vera123', nombre: 'Vera' });
  await p.goto(srv.url + '/usuarios');
  const sel = fila(p, 'vera').locator('select[name=rol]');
  await sel.selectOption('cajero');
  assert.match(await p.textContent('.dialog'),
    /¿Cambiar el rol de Vera a Cajero\? Desde que vuelva a abrir una pantalla, va a ver y poder hacer lo de ese rol\./);
  await p.getByRole('button', { name: 'Cancelar' }).click();
  assert.equal(await sel.inputValue(), 'vendedor');
  await sel.selectOption('cajero');
  await Promise.all([p.waitForURL((u) => u.search.includes('ok=')),
    p.getByRole('button', { name: 'Sí, cambiar' }).click()]);
  assert.equal(await mensaje(p, 'ok'), 'Vera ahora es Cajero.');
  assert.equal(await fila(p, 'vera').locator('select[name=rol]').inputValue(), 'cajero');

  // The only administrator: no deactivate or delete buttons for oneself, and demoting is refused.
  assert.equal(await fila(p, 'admin').locator('.fborrar').count(), 0);
  const mio = fila(p, 'admin').locator('select[name=rol]');
  await mio.selectOption('vendedor');
  await Promise.all([p.waitForURL((u) => u.search.includes('err=')),
    p.getByRole('button', { name: 'Sí, cambiar' }).click()]);
  assert.equal(await mensaje(p, 'err'), 'Tiene que quedar al menos un administrador.');

  // Deleting asks, then the user is gone.
  await fila(p, 'vera').locator('.fborrar button').click();
  assert.match(await p.textContent('.dialog'), /¿Borrar el usuario vera\? Ya no va a poder entrar/);
  await Promise.all([p.waitForURL((u) => u.search.includes('ok=')),
    p.getByRole('button', { name: 'Sí, borrar' }).click()]);
  assert.equal(await mensaje(p, 'ok'), 'Vera fue borrado: si estaba conectado, se le cerró la sesión.');
  assert.equal(await fila(p, 'vera').count(), 0);
});

test('the administrator closes the program: the page says so and the process ends with 0', async (t) => {
  const c = await conAdmin(t);
  if (!c) return;
  const { srv, p } = c;
  const fin = new Promise((r) => srv.hijo.once('exit', (code, sig) => r({ code, sig })));
  await postearDesde(p, '/salir');
  await p.waitForURL((u) => u.pathname === '/salir');
  assert.equal(await p.textContent('h1'), 'Programa cerrado.');
  assert.equal(await p.textContent('p'),
    'Ya podés cerrar esta pestaña. Para volver a usarlo, abrí Tarvelo desde el acceso directo.');
  const r = await Promise.race([fin, new Promise((res) => setTimeout(() => res(null), 10000))]);
  assert.deepEqual(r, { code: 0, sig: null });
  await assert.rejects(fetch(srv.url + '/ping'));
});
