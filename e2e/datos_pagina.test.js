// Data handed to a page script: written as JSON into a script element of its
// own, read back with the browser's JSON parser exactly as the server had it,
// and never run or drawn as markup.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { abrir } = require('./lib/navegador');

const URL_ = process.env.TARVELO_URL;
let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

const NOMBRES = [
  '</script><img src=x onerror=alert(1)>',
  '<!--<script>alert(2)</script>',
  'Té & "Menta" \'fina\' \u2028\u2029 fin',
  '</SCRIPT ><svg onload=alert(3)>',
];

for (const nombre of NOMBRES) {
  test(`a text reaches the script byte for byte and runs nothing: ${JSON.stringify(nombre)}`, async () => {
    const ctx = await nav.newContext();
    const p = await ctx.newPage();
    const dialogos = [];
    p.on('dialog', (d) => { dialogos.push(d.message()); d.dismiss(); });
    const r = await p.goto(URL_ + '/_prueba/pagina?texto=' + encodeURIComponent(nombre));
    assert.equal(r.status(), 200, 'la página de prueba existe solo en las compilaciones de prueba');
    const leido = await p.evaluate(() => {
      const el = document.getElementById('prueba-datos');
      return { datos: JSON.parse(el.textContent), crudo: document.getElementById('prueba-crudo').textContent };
    });
    assert.deepEqual(leido.datos, { texto: nombre, n: 1.5 });
    // The same text set as a plain value never reaches a script through x-json.
    assert.equal(leido.crudo, 'null');
    assert.equal(await p.locator('img[src=x], svg').count(), 0);
    assert.equal(await p.textContent('#texto'), nombre);
    await p.waitForTimeout(100);
    assert.deepEqual(dialogos, []);
    await ctx.close();
  });
}
