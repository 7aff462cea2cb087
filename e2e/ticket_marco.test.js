// The ticket printed by itself from a hidden frame of another page of the
// system, as the sale screen loads it after a sale when ticket_auto is on: the
// ticket may be framed by pages of its own origin (every other page refuses
// any frame), and its own script asks for printing once the frame has loaded.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { usuarioGuardado, iniciarSembrado } = require('./lib/datos');
const { abrir } = require('./lib/navegador');

const CLAVE = 'clave-de-prueba-1';

function documento() {
  return {
    config: { negocio: 'Kiosco', ticket_ancho: '80', ticket_auto: true },
    users: [usuarioGuardado(1, 'caja', 'cajero', CLAVE)],
    tables: {
      ventas: [{ id: '20', _rev: '1', nro: '000123', grupo: '000123', fecha: '2025-03-05',
        cargado_en: '2025-03-05 14:07:09', usuario: 'caja', producto: 'Yerba', cantidad: '2',
        precio_unit: '1500', total: '3000', medio: 'Efectivo' }],
    },
    seq: 30,
    version: 4,
  };
}

const f = {};
before(async () => {
  f.srv = await iniciarSembrado('tarvelo-ticket-', documento());
  f.nav = await abrir();
});
after(async () => {
  if (f.nav) await f.nav.close();
  if (f.srv) await f.srv.parar();
});

async function pagina(t, ancho) {
  const ctx = await f.nav.newContext({ viewport: { width: ancho, height: 800 } });
  t.after(() => ctx.close());
  await ctx.addInitScript(() => {
    window.__impresiones = 0;
    window.print = () => { window.__impresiones++; };
  });
  const e = await ctx.request.post(f.srv.url + '/_prueba/tablas/entrar?usuario=caja', { maxRedirects: 0 });
  assert.equal(e.status(), 303);
  return ctx.newPage();
}

// Loads url in a hidden frame of the page, as the sale screen does.
function enMarcoOculto(p, url) {
  return p.evaluate((u) => {
    const fr = document.createElement('iframe');
    fr.style.display = 'none';
    fr.src = u;
    document.body.appendChild(fr);
  }, url);
}

for (const ancho of [1366, 390]) {
  test(`a hidden frame loads the 80 mm ticket and its print is called (${ancho} px)`, async (t) => {
    const p = await pagina(t, ancho);
    await p.goto(f.srv.url + '/t/ventas');
    await enMarcoOculto(p, '/ticket/20');
    await p.waitForFunction(() => {
      const fr = document.querySelector('iframe');
      return fr && fr.contentWindow && fr.contentWindow.__impresiones === 1;
    }, null, { timeout: 5000 });
    const ancho80 = await p.evaluate(() => {
      const d = document.querySelector('iframe').contentDocument;
      return d.title + ' ' + [...d.styleSheets[0].cssRules].map((r) => r.cssText).join(' ').includes('80mm');
    });
    assert.equal(ancho80, 'Ticket 000123 true');
    assert.equal(await p.evaluate(() => window.__impresiones), 0, 'the page itself did not print');
  });

  test(`any other page refuses to be framed (${ancho} px)`, async (t) => {
    const p = await pagina(t, ancho);
    await p.goto(f.srv.url + '/t/ventas');
    await enMarcoOculto(p, '/comprobante/20');
    await enMarcoOculto(p, '/t/ventas');
    await p.waitForTimeout(800);
    const cargados = await p.evaluate(() => [...document.querySelectorAll('iframe')].map((fr) => {
      try { return fr.contentDocument && fr.contentDocument.URL; } catch (_) { return 'bloqueado'; }
    }));
    for (const c of cargados) assert.ok(!c || !c.startsWith('http://127.0.0.1'), `framed: ${c}`);
  });
}
