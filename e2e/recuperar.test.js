// Administrator password recovery in the browser: the request mail built
// while typing, a code signed at run time by a key the test makes (its public
// half put in place of the maker's through the test build's switch), the new
// password working at the login, the old session closed, and a used code refused.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { abrir, paginaNueva } = require('./lib/navegador');
const sesion = require('./lib/sesion');
const { entrar, crearUsuario } = sesion;
const { llaves, ponerLlave, recuperar } = require('./lib/desbloqueo');

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

const contexto = (t) => paginaNueva(nav, t);

// A server with its administrator logged in (p) and the key k of this run in
// place; d has the server's date and computer code.
async function conLlave(t) {
  const { srv, p } = await sesion.conAdmin(nav, t);
  const k = llaves();
  const d = await ponerLlave(srv, k.hex);
  return { srv, p, k, d };
}

test('a forgotten administrator password is reset with a signed code, once', async (t) => {
  const c = await conLlave(t);
  const { srv, p: sesionVieja, k, d } = c;
  assert.match(d.mach, /^[0-9A-F]{4}(-[0-9A-F]{4}){3}$/);

  const p = await contexto(t);
  await p.goto(srv.url + '/login');
  await p.fill('#usuario', 'admin');
  await p.click('#olvide');
  await p.waitForURL((u) => u.pathname === '/olvide');
  assert.equal(await p.title(), 'Me olvidé la clave · Negocio de Prueba');
  assert.equal(await p.textContent('#olv-mach'), d.mach);
  assert.equal(await p.inputValue('#olv-usuario'), 'admin');

  // The request follows what is typed: the name in the text and in the mail link.
  await p.fill('#olv-usuario', '');
  assert.match(await p.inputValue('#olv-texto'), /\nUsuario: \(completalo\)\n/);
  await p.fill('#olv-usuario', '  Admin ');
  const texto = await p.inputValue('#olv-texto');
  assert.match(texto, /\nUsuario: Admin\nCódigo de la computadora: /);
  assert.ok(texto.includes(d.mach));
  const href = await p.getAttribute('#olv-mail', 'href');
  assert.ok(href.startsWith('mailto:'), href);
  assert.ok(href.includes('&body=' + encodeURIComponent(texto)), href);
  await p.click('#olv-copiar summary');
  await p.click('#olv-copiarbtn');
  await p.waitForFunction(() => document.getElementById('olv-copiarbtn').textContent === '¡Copiado!');

  // The code as a mail program would wrap it.
  const codigo = k.codigo(d.mach, d.hoy);
  const partido = codigo.slice(0, 45) + '\n  ' + codigo.slice(45);
  await recuperar(p, 'admin', partido, 'nueva456');
  assert.equal(new URL(p.url()).pathname, '/login');
  assert.equal(await p.textContent('.ok'), 'Listo: ya podés entrar con tu clave nueva.');

  // The old password no longer works, the new one does.
  await entrar(p, srv, 'admin', 'clave123', { esperarFuera: false });
  assert.equal(new URL(p.url()).pathname, '/login');
  await entrar(p, srv, 'admin', 'nueva456', { forzar: true });
  assert.notEqual(new URL(p.url()).pathname, '/login');

  // The session opened before the reset was closed, with the reason.
  await sesionVieja.goto(srv.url + '/');
  assert.equal(new URL(sesionVieja.url()).pathname, '/login');
  assert.match(await sesionVieja.textContent('.err'), /Se cambió la clave de este usuario/);

  // The same code again, also for another administrator: refused as used.
  await crearUsuario(srv, { usuario: 'socia', clave: 'socia123', rol: 'admin' });
  const q = await contexto(t);
  await q.goto(srv.url + '/olvide');
  await recuperar(q, 'socia', codigo, 'otra7890');
  const u = new URL(q.url());
  assert.equal(u.pathname, '/olvide');
  assert.equal(u.searchParams.get('usuario'), 'socia');
  assert.equal(await q.inputValue('#olv-usuario'), 'socia');
  assert.equal(await q.textContent('.err'),
    'Ese código de desbloqueo ya se usó. Cada código sirve una sola vez: pedí uno nuevo.');
  await entrar(q, srv, 'socia', 'otra7890', { esperarFuera: false });
  assert.equal(new URL(q.url()).pathname, '/login');
});

test('a seller cannot use a code; without the maker\'s key the page says recovery is off', async (t) => {
  const c = await conLlave(t);
  const { srv, p, k, d } = c;
  await crearUsuario(srv, { usuario: 'vera', clave: 'vera123', rol: 'vendedor' });
  await p.goto(srv.url + '/olvide');
  await recuperar(p, 'vera', k.codigo(d.mach, d.hoy), 'nueva456');
  assert.match(await p.textContent('.err'), /^El código de desbloqueo es solo para un administrador\./);

  await ponerLlave(srv, '');
  await p.goto(srv.url + '/olvide');
  assert.match(await p.textContent('#olv-sinllave'), /no tiene activada la recuperación/);
  assert.equal(await p.locator('#olv-form').count(), 0);
});
