// Seeded data folders for the browser tests: users stored as the program keeps
// them, a server of its own over a datos.json the test writes, a signed-in
// browser context on it, and a check made once per file that fails the tests
// while the screens they drive are not in the program yet.
//
//   const f = archivoSembrado('tarvelo-lista-', documento, CLAVE);  // at the file's top
//   test('...', async () => { const p = await f.sesion('admin'); await p.goto(f.srv.url + '/t/productos'); });
//
// or by hand: iniciarSembrado(prefijo, doc), sesionTablas(nav, srv, login, clave).
'use strict';
const { before, after } = require('node:test');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { abrir } = require('./navegador');
const { iniciar } = require('./servidor');

// A stored user as the program keeps it: PBKDF2-HMAC-SHA-256, 120000 rounds, 32 bytes.
function usuarioGuardado(id, login, rol, clave) {
  const salt = crypto.randomBytes(16);
  const hash = crypto.pbkdf2Sync(clave, salt, 120000, 32, 'sha256');
  return { id, usuario: login, nombre: login, rol, salt: salt.toString('base64'),
    hash: hash.toString('base64'), activo: true };
}

// A fresh folder (its name starts with prefijo) holding doc as datos.json.
function carpetaSembrada(prefijo, doc) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefijo));
  fs.writeFileSync(path.join(dir, 'datos.json'), JSON.stringify(doc, null, 1));
  return dir;
}

// A server over a folder seeded with doc; what iniciar() gives, with the
// folder also as carpeta, and a parar() that removes it afterwards (kept with
// TARVELO_E2E_GUARDAR set, as servidor.js keeps its own).
async function iniciarSembrado(prefijo, doc) {
  const datos = carpetaSembrada(prefijo, doc);
  let srv;
  try {
    srv = await iniciar({ datos });
  } catch (e) {
    fs.rmSync(datos, { recursive: true, force: true });
    throw e;
  }
  const parar = srv.parar;
  srv.carpeta = datos;
  srv.parar = async () => {
    await parar();
    if (!process.env.TARVELO_E2E_GUARDAR) fs.rmSync(datos, { recursive: true, force: true });
  };
  return srv;
}

// A page in a new browser context signed in as login: through the test
// builds' session opener of the table pages when it is there, else the login
// form with clave. Any other answer (an error page, a refused login, no login
// form) fails the test. The caller closes the context.
async function sesionTablas(nav, srv, login, clave) {
  const ctx = await nav.newContext();
  const p = await ctx.newPage();
  const e = await ctx.request.post(srv.url + '/_prueba/tablas/entrar?usuario=' + login, { maxRedirects: 0 });
  if (e.status() === 303 && e.headers()['location'] === '/t/productos') return p;
  if (e.status() !== 404) throw new Error(`the session opener answered ${e.status()}: ${await e.text()}`);
  const r = await p.goto(srv.url + '/login');
  if (r.status() !== 200 || (await p.$('input[name=usuario]')) === null) {
    throw new Error(`/login answered ${r.status()} without its form`);
  }
  await p.fill('input[name=usuario]', login);
  await p.fill('input[name=clave]', clave);
  await Promise.all([p.waitForNavigation(), p.click('button[type=submit]')]);
  if (new URL(p.url()).pathname === '/login') {
    throw new Error(`${login} could not sign in: ${await p.textContent('main')}`);
  }
  return p;
}

// A page on srv signed in as login (sesionTablas), ancho pixels wide (alto
// high; the viewport is left alone without ancho), closed when the test t ends.
async function paginaEn(t, nav, srv, login, clave, ancho, alto = 900) {
  const p = await sesionTablas(nav, srv, login, clave);
  t.after(() => p.context().close());
  if (ancho) await p.setViewportSize({ width: ancho, height: alto });
  return p;
}

// For a test of its own: a server over a folder seeded with doc and a page on
// it signed in as login, ancho pixels wide, both ended with the test t.
async function paginaSembrada(t, nav, prefijo, doc, login, clave, ancho) {
  const srv = await iniciarSembrado(prefijo, doc);
  t.after(srv.parar);
  const p = await paginaEn(t, nav, srv, login, clave, ancho);
  return { srv, p };
}

// The seeded server's datos.json as it is on disk now.
function datosDe(srv) {
  return JSON.parse(fs.readFileSync(path.join(srv.carpeta, 'datos.json'), 'utf8'));
}

// For a file whose tests share one browser and one server over the document
// documento() gives: registers the file's before (both start) and after (both
// end, the folder removed). Gives {srv, nav} (set by before) and
// sesion(login), a page signed in as login with clave (sesionTablas).
function archivoSembrado(prefijo, documento, clave) {
  const f = {};
  before(async () => {
    f.srv = await iniciarSembrado(prefijo, documento());
    f.nav = await abrir();
  });
  after(async () => {
    if (f.nav) await f.nav.close();
    if (f.srv) await f.srv.parar();
  });
  f.sesion = (login) => sesionTablas(f.nav, f.srv, login, clave);
  return f;
}

// A check run once for the file: falta() gives true while what the tests need
// is missing. Gives an async () that, while it is missing, fails the test
// saying mensaje (a missing page never skips a browser test).
function fallaSiFalta(falta, mensaje) {
  let una = null;
  return async () => {
    if (una === null) una = falta();
    if (await una) throw new Error(mensaje);
  };
}

module.exports = {
  usuarioGuardado, carpetaSembrada, iniciarSembrado, sesionTablas, paginaEn, paginaSembrada, datosDe,
  archivoSembrado, fallaSiFalta,
};
