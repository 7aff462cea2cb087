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

async function esperarPing(url, hijo, ms) {
  const hasta = Date.now() + ms;
  while (Date.now() < hasta) {
    if (hijo.exitCode !== null) throw new Error(`tarvelo terminó con estado ${hijo.exitCode}`);
    try {
      const r = await fetch(url + '/ping');
      if ((await r.text()) === 'TARVELO') return;
    } catch (_) { /* not listening yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('tarvelo no respondió /ping a tiempo');
}

// Gives {url, puerto, datos, log, parar()}. datos: an existing folder to use.
async function iniciar(opciones = {}) {
  const datos = opciones.datos || fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-e2e-'));
  const log = path.join(datos, 'servidor.salida');
  let puerto, hijo, url;
  // A free port can be taken by another program before the server listens on
  // it (the machine runs many tests at once): then another port is tried.
  for (let intento = 1; ; intento++) {
    puerto = await puertoLibre();
    const salida = fs.openSync(log, 'a');
    hijo = spawn(binario(), ['-datos', datos, '-puerto', String(puerto), '-servidor'], {
      stdio: ['ignore', salida, salida],
    });
    fs.closeSync(salida);
    url = `http://127.0.0.1:${puerto}`;
    try {
      await esperarPing(url, hijo, 20000);
      break;
    } catch (e) {
      hijo.kill('SIGKILL');
      const texto = fs.readFileSync(log, 'utf8');
      if (intento < 4 && texto.includes(`el puerto ${puerto} ya lo está usando`)) continue;
      throw new Error(e.message + '\n' + texto);
    }
  }
  const parar = async () => {
    if (hijo.exitCode !== null || hijo.signalCode !== null) return;
    const fin = new Promise((r) => hijo.once('exit', r));
    hijo.kill('SIGTERM');
    const t = setTimeout(() => hijo.kill('SIGKILL'), 5000);
    await fin;
    clearTimeout(t);
    if (!opciones.datos && !process.env.TARVELO_E2E_GUARDAR) fs.rmSync(datos, { recursive: true, force: true });
  };
  return { url, puerto, datos, log, parar, hijo };
}

module.exports = { iniciar, puertoLibre };
