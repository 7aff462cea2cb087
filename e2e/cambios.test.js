// The change log in the browser: reached from the Sistema bar by an
// administrator, refused to other roles, and its search, which ignores
// accents and case and needs every word. The entry comes from a real change:
// a password reset with an unlock code signed by a key the test makes.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { abrir } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { nuevoAdmin, entrar, enviar, crearUsuario } = require('./lib/sesion');

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

async function contexto(t) {
  const ctx = await nav.newContext();
  t.after(() => ctx.close());
  return ctx.newPage();
}

// Resets the administrator's password with a code of a run-time key; false
// while this program has no recovery routes.
async function cambiarClaveConCodigo(srv, p) {
  const { publicKey, privateKey } = crypto.generateKeyPairSync('ed25519');
  const hex = Buffer.from(publicKey.export({ format: 'jwk' }).x, 'base64url').toString('hex');
  const r = await fetch(srv.url + '/_prueba/recuperar/llave', {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ llave: hex }).toString(),
  });
  const cuerpo = await r.text();
  // Without the route the request reaches the catch-all (a page, or a redirect to one).
  if (r.status === 404 || !/^\d{4}-\d{2}-\d{2}\n/.test(cuerpo)) return false;
  assert.equal(r.status, 200, cuerpo);
  const [hoy, mach] = cuerpo.split('\n');
  const firma = crypto.sign(null, Buffer.from(`TARVELO-DESBLOQUEO-1|${mach}|${hoy}`), privateKey);
  await p.goto(srv.url + '/olvide');
  await p.fill('#olv-usuario', 'admin');
  await p.fill('#olv-codigo', 'DES-' + firma.toString('base64url'));
  await p.fill('#olv-clave', 'nueva456');
  await p.fill('#olv-clave2', 'nueva456');
  await enviar(p, '#olv-form button[type=submit]');
  assert.equal(new URL(p.url()).pathname, '/login');
  return true;
}

async function buscar(p, q) {
  await p.fill('#cambios-buscar input[name=q]', q);
  await enviar(p, '#cambios-buscar button[type=submit]');
  return p.locator('#cambios tbody tr:not(.vacio)').count();
}

test('the change log: from the Sistema bar, searched without accents or case, admins only', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const p = await contexto(t);
  await nuevoAdmin(p, srv);
  if (!(await cambiarClaveConCodigo(srv, p))) return t.skip('las rutas de recuperación no están registradas en este programa');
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
