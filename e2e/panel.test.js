// The monthly dashboard as the owner uses it: she picks last month, reads the
// tiles and the comparison with a year earlier, looks at the chart (its
// picture is kept with the test output), opens the shrinkage audit of that
// month and filters it by one product, then sees everything again. A
// consulta user sees the dashboard without the audit link. At a desktop and
// a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { usuarioGuardado, iniciarSembrado, paginaEn, paginaSembrada } = require('./lib/datos');
const { mesPasado } = require('./lib/dias');
const { abrir } = require('./lib/navegador');
const { texto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];
const unAnioAntes = (mes) => `${Number(mes.slice(0, 4)) - 1}${mes.slice(4)}`;

function documento(mes) {
  const venta = (id, fecha, producto, total, costo) => ({ id, _rev: '1', nro: id, fecha, producto,
    cantidad: '1', precio_unit: total, total, costo_unit: costo, medio: 'Efectivo', usuario: 'duena',
    cargado_en: fecha + ' 10:00:00' });
  const ajuste = (id, producto, costo) => ({ id, _rev: '1', fecha: mes + '-08', producto,
    tipo: 'Rotura o vencimiento', cantidad: '1', costo_unit: costo, usuario: 'duena' });
  return {
    users: [usuarioGuardado(1, 'duena', 'admin', CLAVE), usuarioGuardado(2, 'vera', 'consulta', CLAVE)],
    config: { medios: ['Efectivo', 'Tarjeta'] },
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Yerba', costo: '400', stock_inicial: '20' },
        { id: '11', _rev: '1', nombre: 'Fideos', costo: '100', stock_inicial: '20' },
      ],
      ventas: [
        venta('30', mes + '-05', 'Yerba', '1500', '400'),
        venta('31', mes + '-06', 'Fideos', '800', '100'),
        venta('32', unAnioAntes(mes) + '-10', 'Yerba', '2000', '400'),
      ],
      ajustes: [ajuste('40', 'Yerba', '400'), ajuste('41', 'Fideos', '100')],
    },
    seq: 100,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

for (const ancho of ANCHOS) {
  test(`${ancho}px: the owner reads last month and opens its shrinkage`, async (t) => {
    const mes = mesPasado();
    const { srv, p } = await paginaSembrada(t, nav, 'tarvelo-panel-', documento(mes), 'duena', CLAVE, ancho);

    await p.goto(srv.url + '/panel');
    await Promise.all([p.waitForURL((u) => u.searchParams.get('mes') === mes),
      p.selectOption('#panel-sel', mes)]);
    assert.equal(texto(await p.textContent('#panel-vendi .tgrande')), '$ 2.300');
    assert.equal(texto(await p.textContent('#panel-gane .tgrande')), '$ 1.800');
    assert.equal(texto(await p.textContent('#panel-merma .tgrande')), '$ 500');
    assert.equal(texto(await p.textContent('#panel-comp-ventas')), '+15 %');
    const sobra = await p.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(sobra <= 1, `la página se sale ${sobra}px del ancho`);

    const barras = await p.locator('#panel-grafico g.bar').evaluateAll((gs) => gs.map((g) => ({
      mes: g.dataset.mes, alto: Number(g.querySelector('rect').getAttribute('height')) })));
    assert.equal(barras.length, 12);
    const mio = barras.find((b) => b.mes === mes);
    assert.ok(mio.alto > 0, 'last month has a bar');
    for (const b of barras) assert.ok(b.alto <= mio.alto, `${b.mes} is not above the highest month`);
    const dentro = await p.evaluate(() => {
      const g = document.getElementById('panel-grafico');
      return g.scrollLeft + g.clientWidth >= g.scrollWidth - 1;
    });
    assert.ok(dentro, 'the newest month is in view');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-panel-'));
    await p.locator('#panel-chart').screenshot({ path: path.join(dir, `grafico-${ancho}.png`) });
    t.diagnostic(`chart picture: ${path.join(dir, `grafico-${ancho}.png`)}`);

    await Promise.all([p.waitForURL((u) => u.pathname === '/merma'), p.click('#panel-ver-merma')]);
    assert.equal(await p.inputValue('#merma-desde'), mes + '-01');
    assert.equal(await p.locator('#merma-detalle tbody tr').count(), 3);  // two losses and TOTAL
    assert.equal(texto(await p.textContent('#merma-total')), '$ 500');
    await p.selectOption('#merma-producto', 'Fideos');
    await Promise.all([p.waitForURL((u) => u.searchParams.get('producto') === 'Fideos'),
      p.click('#merma-filtro button[type=submit]')]);
    assert.equal(texto(await p.textContent('#merma-total')), '$ 100');
    await Promise.all([p.waitForURL((u) => u.search === '?desde=&hasta='), p.click('#merma-todo')]);
    assert.equal(texto(await p.textContent('#merma-total')), '$ 500');
  });
}

test('consulta sees the dashboard without the audit link', async (t) => {
  const srv = await iniciarSembrado('tarvelo-panel-', documento(mesPasado()));
  t.after(srv.parar);
  const p = await paginaEn(t, nav, srv, 'vera', CLAVE);
  await p.goto(srv.url + '/panel?mes=' + mesPasado());
  assert.equal(texto(await p.textContent('#panel-vendi .tgrande')), '$ 2.300');
  assert.equal(await p.locator('#panel-ver-merma').count(), 0);
});
