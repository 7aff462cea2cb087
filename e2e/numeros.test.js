// The shared number and search cases in the browser: the same file that the
// server's unit test reads (tests/cases/numeros.json).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { abrir } = require('./lib/navegador');

const casos = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'tests', 'cases', 'numeros.json'), 'utf8'));
let nav, pagina;
before(async () => {
  nav = await abrir();
  pagina = await nav.newPage();
  await pagina.goto(process.env.TARVELO_URL + '/setup');
  // jsbuscar belongs to the sale screen; load it from the test page.
  await pagina.goto(process.env.TARVELO_URL + '/_prueba/pagina?buscar=1');
});
after(async () => { await nav.close(); });

for (const f of ['leerNum', 'leerKg']) {
  test(`${f} reads like the server`, async () => {
    const got = await pagina.evaluate(([f, cs]) => cs.map(([t]) => { const v = window[f](t); return isNaN(v) ? null : v; }), [f, casos[f]]);
    casos[f].forEach(([t, want], i) => assert.equal(got[i], want, `${f}(${JSON.stringify(t)})`));
  });
}

for (const [f, js] of [['money', 'pesos'], ['numAR', 'numAR'], ['plataAR', 'plataAR']]) {
  test(`${js} writes like the server`, async () => {
    const got = await pagina.evaluate(([js, cs]) => cs.map(([v]) => window[js](v)), [js, casos[f]]);
    casos[f].forEach(([v, want], i) => assert.equal(got[i], want, `${js}(${v})`));
  });
}

test('redondeo rounds a line to the cent like the server stores it', async () => {
  const got = await pagina.evaluate((cs) => cs.map(([v]) => String(redondeo(v, 2))), casos.centavos);
  casos.centavos.forEach(([v, want], i) => assert.equal(got[i], want, `redondeo(${v}, 2)`));
});

test('the CUIT check of the form agrees with the server', async () => {
  // The form checks the digits typed, whatever separates them.
  const got = await pagina.evaluate((cs) => cs.map(([t]) => cuitOKjs(t.replace(/\D/g, ''))), casos.cuit);
  casos.cuit.forEach(([t, want], i) => assert.equal(got[i], want !== null, `cuitOKjs(${JSON.stringify(t)})`));
});

test('the product search matches like the server', async () => {
  const got = await pagina.evaluate((cs) => cs.map((c) => coincide(normT(c.texto), palabras(c.q))), casos.buscar);
  casos.buscar.forEach((c, i) => assert.equal(got[i], c.si, `${c.texto} / ${c.q}`));
});
