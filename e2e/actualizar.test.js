// The update page in the browser, each test on a program of its own started
// from a copy of the binary (an update or a roll-back replaces the running
// file): the banner, a check, an install that starts a recording installer
// and ends the program with 0, a roll-back that restarts on the newest kept
// copy, one whose relaunch fails and serves again, a failed check, and a
// gerente sent away. The update server is the tests' HTTPS server on loopback.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { abrir, paginaNueva, sinDesbordar } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { nuevoAdmin, entrar, enviar, crearUsuario } = require('./lib/sesion');
const { servidorHttps, firmante, publicar, conectar } = require('./lib/actualizaciones');

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

// A program of the test's own, from a copy of the binary, with the administrator in p.
// Its temporary folder (where a download goes) is the test's too.
async function programa(t, opciones = {}) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-e2e-tmp-'));
  t.after(() => fs.rmSync(tmp, { recursive: true, force: true }));
  const srv = await iniciar({ copia: true, env: { TMPDIR: tmp } });
  t.after(srv.parar);
  const p = await paginaNueva(nav, t, opciones);
  await nuevoAdmin(p, srv);
  return { srv, p };
}

// Answers the confirmation dialog with its button `boton` and waits for the page after it.
async function confirmar(p, enviarBoton, boton) {
  await p.click(enviarBoton);
  const d = p.locator('.dialogw .dialog').last();
  await d.waitFor();
  await Promise.all([
    p.waitForEvent('framenavigated', (f) => f === p.mainFrame()),
    d.locator('button', { hasText: boton }).click(),
  ]);
  await p.waitForLoadState('load');
}

const ping = async (srv) => {
  try {
    return (await (await fetch(srv.url + '/ping')).text()) === 'TARVELO';
  } catch (_) {
    return false;
  }
};

async function hasta(cond, ms, que) {
  const fin = Date.now() + ms;
  while (Date.now() < fin) {
    if (await cond()) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail(que);
}

test('an administrator is told of a new version, checks and installs it', async (t) => {
  const { srv, p } = await programa(t);
  const https = await servidorHttps(t);
  const k = firmante(https.carpeta);
  const registro = path.join(https.carpeta, 'argumentos');
  const instalador = path.join(https.carpeta, 'instalador.sh');
  fs.writeFileSync(instalador, `#!/bin/sh\necho "$@" > ${registro}\n`);
  publicar(https, k, '1.25', instalador);
  await conectar(srv, https, k);
  await crearUsuario(srv, { usuario: 'vera', clave: 'vera123' });
  const q = await paginaNueva(nav, t);
  await entrar(q, srv, 'vera', 'vera123');

  await p.goto(srv.url + '/actualizar');
  assert.equal(await p.textContent('#act-nunca'),
    'Todavía no se consultó si hay versiones nuevas: tocá "Buscar ahora".');
  await enviar(p, '#buscar');
  assert.equal(await p.textContent('.ok'), 'Verificado.');

  await p.goto(srv.url + '/');
  assert.equal((await p.textContent('.bannerv')).trim(),
    'Hay una versión nueva (1.25). Mirá Sistema → Actualizar.');
  await p.goto(srv.url + '/actualizar');
  assert.equal(await p.textContent('h1'), 'Actualizar');
  assert.match(await p.textContent('#act-nueva h2'), /^Versión 1\.25 disponible/);
  assert.equal(await p.textContent('#act-nueva p'), 'Publicada el 23/12/2026.');
  await sinDesbordar(p);

  const fin = new Promise((r) => srv.hijo.once('exit', (code) => r(code)));
  await confirmar(p, '#actualizar', 'Sí, actualizar');
  // Everybody was signed out before the installer starts (2 s after the answer).
  await q.goto(srv.url + '/');
  assert.equal(new URL(q.url()).pathname, '/login');
  assert.match(await p.textContent('body'),
    /Actualizando a la versión 1\.25\. El sistema se reinicia solo en unos segundos: esperá y volvé a cargar la página\./);

  assert.equal(await fin, 0, 'the program ends with 0');
  await hasta(async () => fs.existsSync(registro), 5000, 'the installer did not run');
  assert.equal(fs.readFileSync(registro, 'utf8'), '-auto\n');
  assert.match(https.pedidos(), /^GET \/version\.json\n(GET \/version\.json\n)*GET \/i\n$/);
});

// Kept copies of the running binary under both name forms: the installer's
// older by date but greater by name.
function copias(srv, nombres) {
  const v = path.join(srv.datos, 'versiones-anteriores');
  fs.mkdirSync(v, { recursive: true });
  for (const [n, contenido] of Object.entries(nombres)) {
    if (contenido === null) fs.copyFileSync(srv.bin, path.join(v, n));
    else fs.writeFileSync(path.join(v, n), contenido);
  }
  return v;
}

const arranques = (srv) => fs.readFileSync(srv.log, 'utf8').split(`Tarvelo funcionando en ${srv.url}\n`).length - 1;

test('going back restarts on the newest kept copy by date, keeping the replaced one', async (t) => {
  const { srv, p } = await programa(t, { viewport: { width: 390, height: 800 } });
  const v = copias(srv, { 'tarvelo-20261201-090000': null, 'tarvelo-1.24-20261220-100000': null });
  await p.goto(srv.url + '/actualizar');
  assert.equal(await p.textContent('#act-copias'),
    'Copias guardadas: tarvelo-1.24-20261220-100000 tarvelo-20261201-090000 ');
  assert.equal(await p.textContent('#act-apagadas'), 'Esta instalación no busca actualizaciones.');
  await sinDesbordar(p);
  await confirmar(p, '#volver', 'Sí, volver');
  assert.match(await p.textContent('body'), /Volviendo a la versión anterior\. El sistema se reinicia solo/);

  await hasta(async () => arranques(srv) === 2 && (await ping(srv)), 60000, 'did not come back');
  assert.equal(srv.hijo.exitCode, null, 'the same process, its image replaced');
  const quedan = fs.readdirSync(v).sort();
  assert.ok(!quedan.includes('tarvelo-1.24-20261220-100000'), 'the chosen copy left the folder');
  assert.ok(quedan.includes('tarvelo-20261201-090000'));
  const nueva = quedan.filter((n) => /^tarvelo-1\.24-\d{8}-\d{6}$/.test(n));
  assert.equal(nueva.length, 1, quedan.join(' '));
  assert.equal(fs.statSync(path.join(v, nueva[0])).size, fs.statSync(srv.bin).size);
  assert.ok(fs.readdirSync(path.join(srv.datos, 'backups')).some((n) => n.startsWith('pre-version-anterior-')));
});

test('a kept copy that is no program: the replaced one goes back and serves', async (t) => {
  const { srv, p } = await programa(t);
  copias(srv, { 'tarvelo-1.24-20261220-100000': 'esto no es un programa\n' });
  const tam = fs.statSync(srv.bin).size;
  await p.goto(srv.url + '/actualizar');
  await confirmar(p, '#volver', 'Sí, volver');
  await hasta(async () => arranques(srv) === 2 && (await ping(srv)), 60000, 'did not come back');
  assert.equal(srv.hijo.exitCode, null);
  assert.equal(fs.statSync(srv.bin).size, tam, 'the program file is the replaced one again');
  assert.match(fs.readFileSync(path.join(srv.datos, 'programa.log'), 'utf8'),
    /ERROR al relanzar el programa actualizado: /);
});

test('a failed check shows only its warning', async (t) => {
  const { srv, p } = await programa(t, { viewport: { width: 390, height: 800 } });
  const https = await servidorHttps(t);
  const k = firmante(https.carpeta);
  https.responder({ '/version.json': { status: 404 } });
  await conectar(srv, https, k);
  await p.goto(srv.url + '/actualizar');
  await enviar(p, '#buscar');
  const aviso = 'Internet anda, pero la página de actualizaciones no respondió bien (código 404). ' +
    'Probá más tarde; si sigue igual, avisanos.';
  assert.equal(await p.textContent('#act-error'),
    aviso + ' No sabemos si hay una versión nueva hasta que se pueda consultar.');
  for (const id of ['#act-nunca', '#act-aldia', '#act-nueva']) assert.equal(await p.locator(id).count(), 0, id);
  assert.match(await p.textContent('#act-checado'), /^Última consulta a 127\.0\.0\.1: \d\d\/\d\d\/\d{4} \d\d:\d\d$/);
  await sinDesbordar(p);
});

test('a gerente is sent away from the update page', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const p = await paginaNueva(nav, t);
  await nuevoAdmin(p, srv);
  await crearUsuario(srv, { usuario: 'gema', clave: 'gema123', rol: 'gerente' });
  const q = await paginaNueva(nav, t);
  await entrar(q, srv, 'gema', 'gema123');
  await q.goto(srv.url + '/actualizar');
  assert.notEqual(new URL(q.url()).pathname, '/actualizar');
  assert.equal(await q.locator('#act-instalada').count(), 0);
});
