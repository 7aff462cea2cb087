// The update tests' outside world: the tests' HTTPS server on loopback
// (tests/servidor_https.py, its CA made by openssl at run time), the maker's
// signature made by the openssl tool over a key of this run, and the test
// build's switches that point the program at them.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { ponerLlave } = require('./desbloqueo');

const SCRIPT = path.join(__dirname, '..', '..', 'tests', 'servidor_https.py');

// Starts the HTTPS server for the test t. Gives {url, ca, carpeta, responder(tabla), pedidos()}.
async function servidorHttps(t) {
  const carpeta = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-https-'));
  const hijo = spawn('/usr/bin/python3', [SCRIPT, carpeta], { stdio: 'ignore' });
  t.after(() => {
    hijo.kill('SIGTERM');
    fs.rmSync(carpeta, { recursive: true, force: true });
  });
  const puerto = path.join(carpeta, 'puerto');
  for (let i = 0; !fs.existsSync(puerto); i++) {
    if (i > 600 || hijo.exitCode !== null) throw new Error('el servidor https no arrancó');
    await new Promise((r) => setTimeout(r, 50));
  }
  const url = 'https://127.0.0.1:' + fs.readFileSync(puerto, 'utf8');
  return {
    url,
    carpeta,
    ca: fs.readFileSync(path.join(carpeta, 'ca.pem'), 'utf8'),
    responder(tabla) {
      const tmp = path.join(carpeta, 'respuestas.tmp');
      fs.writeFileSync(tmp, JSON.stringify(tabla));
      fs.renameSync(tmp, path.join(carpeta, 'respuestas.json'));
    },
    pedidos() {
      const f = path.join(carpeta, 'pedidos.log');
      return fs.existsSync(f) ? fs.readFileSync(f, 'utf8') : '';
    },
  };
}

// An Ed25519 key made by `openssl genpkey`; firmar signs with `openssl pkeyutl -rawin`.
function firmante(carpeta) {
  const k = path.join(carpeta, 'llave.pem');
  execFileSync('openssl', ['genpkey', '-algorithm', 'ed25519', '-out', k]);
  const der = execFileSync('openssl', ['pkey', '-in', k, '-pubout', '-outform', 'DER']);
  const hex = der.subarray(der.length - 32).toString('hex');
  const firmar = (texto) => {
    const m = path.join(carpeta, 'mensaje');
    fs.writeFileSync(m, texto);
    return execFileSync('openssl', ['pkeyutl', '-sign', '-rawin', '-inkey', k, '-in', m])
      .toString('base64url');
  };
  return { hex, firmar };
}

// Publishes `version` of this platform whose installer is the file `archivo`.
function publicar(https, k, version, archivo) {
  const fecha = 1798000000;
  const url = https.url + '/i';
  const sha256 = crypto.createHash('sha256').update(fs.readFileSync(archivo)).digest('hex');
  // ASCII texts: JSON.stringify gives the very bytes the program's writer does.
  const firma = k.firmar(JSON.stringify({ version, fecha, url, sha256 }));
  https.responder({
    '/version.json': { cuerpo: JSON.stringify({ linux_amd64: { version, fecha, url, sha256, firma } }) },
    '/i': { archivo },
  });
}

async function postPrueba(srv, ruta, campos) {
  const r = await fetch(srv.url + ruta, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams(campos).toString(),
  });
  const t = await r.text();
  if (r.status !== 200) throw new Error(`${ruta}: ${r.status} ${t}`);
}

// Points the program at the server, with the key's public half as the maker's.
async function conectar(srv, https, k) {
  await ponerLlave(srv, k.hex);
  await postPrueba(srv, '/_prueba/actualizaciones',
    { url: https.url, ca: https.ca, sondeo: '127.0.0.1:1 127.0.0.1:2' });
}

module.exports = { servidorHttps, firmante, publicar, conectar };
