// The change log in the browser: reached from the Sistema bar by an
// administrator, refused to other roles, and its search, which ignores
// accents and case and needs every word. The entry comes from a real change:
// a password reset with an unlock code signed by a key the test makes.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { abrir, paginaNueva } = require('./lib/navegador');
const sesion = require('./lib/sesion');
const { entrar, enviar, crearUsuario } = sesion;
const { llaves, ponerLlave, recuperar } = require('./lib/desbloqueo');

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

const contexto = (t) => paginaNueva(nav, t);

// Resets the administrator's password with a code of a run-time key.
async function cambiarClaveConCodigo(srv, p) {
  const k = llaves();
  const d = await ponerLlave(srv, k.hex);
  await p.goto(srv.url + '/olvide');
  await recuperar(p, 'admin', k.codigo(d.mach, d.hoy), 'nueva456');
  assert.equal(new URL(p.url()).pathname, '/login');
}

async function buscar(p, q) {
  await p.fill('#cambios-buscar input[name=q]', q);
  await enviar(p, '#cambios-buscar button[type=submit]');
  return p.locator('#cambios tbody tr:not(.vacio)').count();
}

test('the change log: from the Sistema bar, searched without accents or case, admins only', async (t) => {
  const { srv, p } = await sesion.conAdmin(nav, t);
  await cambiarClaveConCodigo(srv, p);
  await entrar(p, srv, 'admin', 'nueva456', { forzar: true });

  await p.goto(srv.url + '/s/sistema');
  await Promise.all([p.waitForURL((u) => u.pathname === '/cambios'), p.click('a.hub[href="/cambios"]')]);
  assert.equal(await p.title(), 'Registro de cambios · Negocio de Prueba');
  const fila = p.locator('#cambios tbody tr').first();
  assert.equal(await fila.locator('td[data-l="Dónde"]').textContent(), 'Usuarios');
  assert.equal(await fila.locator('td[data-l="Campo"]').textContent(), 'Clave');
  assert.equal(await fila.locator('td[data-l="Después"]').textContent(),
    'cambiada con un código de desbloqueo del fabricante');

  assert.equal(await buscar(p, 'CODIGO fabricante'), 1);
  assert.equal(await p.inputValue('#cambios-buscar input[name=q]'), 'CODIGO fabricante');
  assert.equal(await buscar(p, 'fabricante usuários'), 1);
  assert.equal(await buscar(p, 'codigo proveedor'), 0);
  assert.equal((await p.textContent('#cambios tbody')).trim(), 'No hay cambios que coincidan con la búsqueda.');

  // Another role does not get in, and is not offered the page.
  await crearUsuario(srv, { usuario: 'gero', clave: 'gero123', rol: 'gerente' });
  const g = await contexto(t);
  await entrar(g, srv, 'gero', 'gero123');
  assert.equal(await g.locator('a[href="/cambios"]').count(), 0);
  await g.goto(srv.url + '/cambios');
  assert.equal(new URL(g.url()).pathname, '/');
  assert.equal(await g.textContent('.err'), 'No tenés permiso para entrar ahí.');
});
