// Starts a tarvelo of its own for a test: a free loopback port, a fresh data
// folder, -servidor (no browser). Every test file may start one or more.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');

function binario() {
  const b = process.env.TARVELO_BIN;
  if (!b) throw new Error('TARVELO_BIN no está: corré los tests con e2e/run <tarvelo>');
  return b;
}

function puertoLibre() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.unref();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// Our own server is up: its start line is in the log (written once it listens)
// and /ping answers. The line matters: another run's server may take the port
// between puertoLibre and our start, and would answer the ping in its place.
async function esperarArranque(url, hijo, log, desde, ms) {
  const hasta = Date.now() + ms;
  const linea = `Tarvelo funcionando en ${url}\n`;
  while (Date.now() < hasta) {
    if (hijo.exitCode !== null) throw new Error(`tarvelo terminó con estado ${hijo.exitCode}`);
    if (fs.readFileSync(log, 'utf8').slice(desde).includes(linea)) {
      try {
        const r = await fetch(url + '/ping');
        if ((await r.text()) === 'TARVELO') return;
      } catch (_) { /* not answering yet */ }
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('tarvelo no respondió /ping a tiempo');
}

// One start on a port just found free; a port taken in between is marked so
// iniciar tries another.
async function arrancar(datos, log, bin, env) {
  const puerto = await puertoLibre();
  const desde = fs.existsSync(log) ? fs.statSync(log).size : 0;
  const salida = fs.openSync(log, 'a');
  const hijo = spawn(bin, ['-datos', datos, '-puerto', String(puerto), '-servidor'], {
    stdio: ['ignore', salida, salida],
    env: env ? { ...process.env, ...env } : process.env,
  });
  fs.closeSync(salida);
  const url = `http://127.0.0.1:${puerto}`;
  try {
    await esperarArranque(url, hijo, log, desde, 20000);
  } catch (e) {
    hijo.kill('SIGKILL');
    const texto = fs.readFileSync(log, 'utf8').slice(desde);
    const err = new Error(e.message + '\n' + texto);
    err.puertoTomado = texto.includes(`el puerto ${puerto} ya lo está usando`);
    // The next try writes its own lines where this one's began.
    if (err.puertoTomado) fs.truncateSync(log, desde);
    throw err;
  }
  return { url, puerto, hijo };
}

// Gives {url, puerto, datos, log, bin, parar()}. datos: an existing folder to
// use; copia: run a copy of the binary kept in a temporary folder of its own
// (for a test that replaces the running file); env: variables added for it.
async function iniciar(opciones = {}) {
  const datos = opciones.datos || fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-e2e-'));
  const guardar = opciones.datos || process.env.TARVELO_E2E_GUARDAR;
  const log = path.join(datos, 'servidor.salida');
  let bin = binario(), carpetaBin = null;
  if (opciones.copia) {
    carpetaBin = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-e2e-bin-'));
    bin = path.join(carpetaBin, 'tarvelo');
    fs.copyFileSync(binario(), bin);
    fs.chmodSync(bin, 0o755);
  }
  const quitarBin = () => { if (carpetaBin) fs.rmSync(carpetaBin, { recursive: true, force: true }); };
  let url, puerto, hijo;
  for (let intento = 1; ; intento++) {
    try {
      ({ url, puerto, hijo } = await arrancar(datos, log, bin, opciones.env));
      break;
    } catch (e) {
      if (e.puertoTomado && intento < 5) continue;
      if (!guardar) fs.rmSync(datos, { recursive: true, force: true });
      quitarBin();
      throw e;
    }
  }
  const parar = async () => {
    if (hijo.exitCode === null && hijo.signalCode === null) {
      const fin = new Promise((r) => hijo.once('exit', r));
      hijo.kill('SIGTERM');
      const t = setTimeout(() => hijo.kill('SIGKILL'), 5000);
      await fin;
      clearTimeout(t);
    }
    if (!guardar) fs.rmSync(datos, { recursive: true, force: true });
    quitarBin();
  };
  return { url, puerto, datos, log, bin, parar, hijo };
}

module.exports = { iniciar, puertoLibre };
