// Unlock codes of password recovery for the browser tests: a key pair made at
// run time, its public half put in place of the maker's through the test
// build's switch, and the recovery form filled in.
'use strict';
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { enviar } = require('./sesion');

// A key pair of this run; gives the public key's hex and a signer of codes.
function llaves() {
  const { publicKey, privateKey } = crypto.generateKeyPairSync('ed25519');
  const hex = Buffer.from(publicKey.export({ format: 'jwk' }).x, 'base64url').toString('hex');
  const codigo = (mach, hoy) => 'DES-' + crypto.sign(null,
    Buffer.from(`TARVELO-DESBLOQUEO-1|${mach}|${hoy}`, 'utf8'), privateKey).toString('base64url');
  return { hex, codigo };
}

// Puts the key in the server ('' takes it away); gives the server's date and
// computer code. The test fails while the recovery routes are not registered.
async function ponerLlave(srv, hex) {
  const r = await fetch(srv.url + '/_prueba/recuperar/llave', {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ llave: hex }).toString(),
  });
  const cuerpo = await r.text();
  // Without the route the request reaches the catch-all (a page, or a redirect to one).
  if (r.status === 404) assert.fail('las rutas de recuperación no están registradas en este programa');
  assert.equal(r.status, 200, cuerpo);
  assert.match(cuerpo, /^\d{4}-\d{2}-\d{2}\n[0-9A-F]{4}(-[0-9A-F]{4}){3}\n?$/, 'the date and computer code');
  const [hoy, mach] = cuerpo.split('\n');
  return { hoy, mach };
}

// Fills and sends the form of /olvide (the page already open).
async function recuperar(p, usuario, codigo, clave) {
  await p.fill('#olv-usuario', usuario);
  await p.fill('#olv-codigo', codigo);
  await p.fill('#olv-clave', clave);
  await p.fill('#olv-clave2', clave);
  await enviar(p, '#olv-form button[type=submit]');
}

module.exports = { llaves, ponerLlave, recuperar };
