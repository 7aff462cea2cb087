// The program's start-up seen from outside: flags, the log, one copy per port,
// the browser opener, a port that is taken, the -abrir shortcut and the stop.
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { iniciar, puertoLibre } = require('./lib/servidor');

const BIN = process.env.TARVELO_BIN;

// Runs the program to its end: {codigo, salida, error, ms}.
function correr(args, env = {}) {
  return new Promise((resolve) => {
    const desde = Date.now();
    const h = spawn(BIN, args, { env: { ...process.env, KELVO_DATA: '', KELVO_PUERTO: '', ...env } });
    let salida = '';
    let error = '';
    h.stdout.on('data', (d) => { salida += d; });
    h.stderr.on('data', (d) => { error += d; });
    h.on('exit', (codigo) => resolve({ codigo, salida, error, ms: Date.now() - desde }));
  });
}

// Every folder made here goes when the file's tests are over, passed or not.
const carpetas = [];
after(() => {
  for (const c of carpetas) fs.rmSync(c, { recursive: true, force: true });
});
function carpeta() {
  const c = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-arranque-'));
  carpetas.push(c);
  return c;
}

test('-version prints the name and version and touches no folder', async () => {
  const datos = path.join(carpeta(), 'no-esta');
  for (const flag of ['-version', '--version']) {
    const r = await correr([flag], { KELVO_DATA: datos });
    assert.equal(r.codigo, 0);
    assert.equal(r.salida, 'Tarvelo 1.24\n');
  }
  assert.equal(fs.existsSync(datos), false);
});

test('a malformed command line prints the usage and ends with 2; -h with 0', async () => {
  for (const args of [['-bogus'], ['-puerto'], ['-servidor=quizas'], ['extra'], ['---puerto=1']]) {
    const r = await correr(args);
    assert.equal(r.codigo, 2, args.join(' '));
    assert.match(r.error, /modo servidor: no abre el navegador/);
  }
  const h = await correr(['-h']);
  assert.equal(h.codigo, 0);
  assert.match(h.error, /carpeta donde se guardan los datos/);
});

test('the log line of the start, the addresses printed, and a clean stop on SIGTERM', async () => {
  const srv = await iniciar({ datos: carpeta() });
  const salida = fs.readFileSync(srv.log, 'utf8');
  assert.match(salida, new RegExp(`^Tarvelo funcionando en http://127\\.0\\.0\\.1:${srv.puerto}\\n`));
  for (const l of salida.split('\n').filter((x) => x.startsWith('Desde otros'))) {
    assert.match(l, /^Desde otros equipos de la red: http:\/\/(10|172|192)\.[0-9.]+:\d+$/);
  }
  const log = fs.readFileSync(path.join(srv.datos, 'programa.log'), 'utf8');
  assert.match(log, new RegExp(`^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} iniciado en puerto ${srv.puerto} datos en ${srv.datos}$`, 'm'));
  const fin = new Promise((r) => srv.hijo.once('exit', (c) => r(c)));
  srv.hijo.kill('SIGTERM');
  assert.equal(await fin, 0);
  fs.rmSync(srv.datos, { recursive: true, force: true });
});

test('a second start on the same port only opens the browser on the first', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const nav = path.join(carpeta(), 'navegador.txt');
  const otra = carpeta();
  const r = await correr(['-datos', otra], { KELVO_PUERTO: String(srv.puerto), TARVELO_PRUEBA_NAVEGADOR: nav });
  assert.equal(r.codigo, 0);
  assert.equal(fs.readFileSync(nav, 'utf8'), `http://127.0.0.1:${srv.puerto}\n`);
  assert.equal(fs.existsSync(path.join(otra, 'datos.json')), false);
  // -abrir finds it at once too.
  fs.rmSync(nav);
  const a = await correr(['-abrir', '-datos', otra, `-puerto=${srv.puerto}`], { TARVELO_PRUEBA_NAVEGADOR: nav });
  assert.equal(a.codigo, 0);
  assert.ok(a.ms < 2000, `${a.ms} ms`);
  assert.equal(fs.readFileSync(nav, 'utf8'), `http://127.0.0.1:${srv.puerto}\n`);
});

test('without -servidor the browser opens on the new server shortly after start', async (t) => {
  const datos = carpeta();
  const puerto = await puertoLibre();
  const nav = path.join(datos, 'navegador.txt');
  const h = spawn(BIN, ['-datos', datos, '-puerto', String(puerto)],
    { stdio: 'ignore', env: { ...process.env, TARVELO_PRUEBA_NAVEGADOR: nav } });
  t.after(() => h.kill('SIGKILL'));
  const hasta = Date.now() + 15000;
  // The opener may have created the file and not yet written it.
  const leido = () => (fs.existsSync(nav) ? fs.readFileSync(nav, 'utf8') : '');
  while (!leido().endsWith('\n') && Date.now() < hasta) await new Promise((r) => setTimeout(r, 50));
  assert.equal(leido(), `http://127.0.0.1:${puerto}\n`);
});

test('a port taken by another program: message M, status 1', async (t) => {
  const ajeno = net.createServer((c) => c.end('HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nhola'));
  await new Promise((r) => ajeno.listen(0, '0.0.0.0', r));
  t.after(() => ajeno.close());
  const puerto = ajeno.address().port;
  const datos = carpeta();
  const r = await correr(['-servidor', '-datos', datos, '-puerto', String(puerto)]);
  assert.equal(r.codigo, 1);
  assert.match(r.salida, new RegExp(`^ERROR: No se pudo iniciar Tarvelo: el puerto ${puerto} ya lo está usando otro programa de esta computadora\\.\\n\\nCerrá ese programa y volvé a intentar`));
  assert.match(r.error, /^Tarvelo: No se pudo iniciar Tarvelo: el puerto/);
  assert.match(fs.readFileSync(path.join(datos, 'programa.log'), 'utf8'),
    new RegExp(`ERROR: no se pudo abrir el puerto ${puerto} : `));
  // A port text that is no number fails the same way.
  const x = await correr(['-servidor', '-datos', carpeta(), '-puerto', 'ochenta']);
  assert.equal(x.codigo, 1);
  assert.match(x.salida, /el puerto ochenta ya lo está usando/);
});

test('a second -servidor copy on the port of a running one, another folder: message M, status 1', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const otra = carpeta();
  const r = await correr(['-servidor', '-datos', otra, '-puerto', String(srv.puerto)]);
  assert.equal(r.codigo, 1);
  assert.match(r.salida, new RegExp(`ERROR: No se pudo iniciar Tarvelo: el puerto ${srv.puerto} ya lo está usando`));
  assert.equal(fs.existsSync(path.join(otra, 'tarvelo.lock')), true);  // it got as far as its store
});

test('-abrir with nothing answering waits six tries, then tells to wait', async () => {
  const puerto = await puertoLibre();
  const r = await correr(['-abrir', '-puerto', String(puerto), '-datos', carpeta()]);
  assert.equal(r.codigo, 0);
  assert.ok(r.ms >= 2900, `${r.ms} ms`);
  assert.match(r.error, /El sistema todavía no terminó de iniciar\. Esperá unos segundos/);
});
