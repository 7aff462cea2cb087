// An exchange of goods at the counter, as the cashier does it: from the sales
// list to the exchange page, back one item, another size and another product
// out, the difference paid in cash, and the exchange's receipt. The sales come
// from the seeded data (the checkout writes the same rows).
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { usuarioGuardado, archivoSembrado } = require('./lib/datos');
const { hoy } = require('./lib/dias');
const { sinDesbordar } = require('./lib/navegador');
const { textoPDF } = require('./lib/pdf');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];

// One sale of one Remera M at 3000 in cash, today, by the cashier (it costs
// 3500 now: the other size goes at the price paid).
function venta(id, nro) {
  return { id, _rev: '1', nro, grupo: nro, fecha: hoy(), cargado_en: hoy() + ' 09:00:00', usuario: 'caja',
    producto: 'Remera', variante: 'M', cantidad: '1', precio_unit: '3000', total: '3000', ganancia: '1000',
    costo_unit: '2000', medio: 'Efectivo', nota: 'Venta rápida' };
}

function documento() {
  return {
    config: { negocio: 'Tienda Ñandú', medios: ['Efectivo', 'Tarjeta', 'Cuenta corriente'], comp_sig: 200 },
    users: [usuarioGuardado(1, 'caja', 'cajero', CLAVE)],
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Remera', atr1: 'Talle', costo: '2000', precio_manual: '3500' },
        { id: '11', _rev: '1', nombre: 'Gorra', codigo: '7790011', costo: '600', precio_manual: '1000',
          stock_inicial: '10' },
        { id: '12', _rev: '1', nombre: '</script><b>x', costo: '10', stock_inicial: '1' },
      ],
      variantes: [
        { id: '13', _rev: '1', producto: 'Remera', valor1: 'M', codigo: 'REM-M', stock_inicial: '5' },
        { id: '14', _rev: '1', producto: 'Remera', valor1: 'L', codigo: 'REM-L', stock_inicial: '5' },
      ],
      ventas: [venta('20', '000123'), venta('21', '000124')],
    },
    seq: 30,
    version: 4,
  };
}

const f = archivoSembrado('tarvelo-cambio-', documento, CLAVE);

async function pagina(t, ancho) {
  const p = await f.sesion('caja');
  t.after(() => p.context().close());
  await p.setViewportSize({ width: ancho, height: ancho > 500 ? 800 : 844 });
  return p;
}

// The hub's "Vendido hoy" figure.
async function vendidoHoy(p) {
  await p.goto(f.srv.url + '/s/vender');
  return (await p.locator('.tile', { hasText: 'Vendido hoy' }).locator('.tgrande b').textContent()).trim();
}

// What the exchange page offers to take, with its stock.
async function stocks(p, id) {
  await p.goto(f.srv.url + '/ventas/cambiar?id=' + id);
  return JSON.parse(await p.textContent('#cambio-prods')).map((x) => [x.n, x.s]);
}

// Voids the sale of the list row through its dialog; gives the answer's message.
async function anular(p, id) {
  await p.goto(f.srv.url + '/t/ventas');
  const b = p.locator(`tr.venta[data-venta="${id}"] button[data-anular]`);
  await b.scrollIntoViewIfNeeded();
  await b.click();
  const dlg = p.locator('#dlg-anular');
  await dlg.waitFor({ state: 'visible' });
  await p.fill('#an-motivo', 'Se equivocó de talle');
  await Promise.all([p.waitForURL((u) => /[?&](ok|err)=/.test(u.search)),
    dlg.getByRole('button', { name: 'Anular' }).click()]);
  const q = new URL(p.url()).searchParams;
  return { ok: q.get('ok') || '', err: q.get('err') || '' };
}

ANCHOS.forEach((ancho, i) => {
  const id = String(20 + i);
  test(`an exchange brings back 1, takes another size and another product, pays the difference (${ancho} px)`,
    async (t) => {
      const p = await pagina(t, ancho);
      const hoyAntes = await vendidoHoy(p);
      const stockAntes = await stocks(p, id);
      await p.goto(f.srv.url + '/t/ventas');
      const cambiar = p.locator(`tr.venta[data-venta="${id}"] a`, { hasText: 'Cambiar' });
      await cambiar.scrollIntoViewIfNeeded();
      await Promise.all([p.waitForURL(/\/ventas\/cambiar\?id=/), cambiar.click()]);
      assert.equal((await p.textContent('h1')).replace('?', '').trim(), `Cambio de la venta 000${123 + i}`);

      await sinDesbordar(p);
      // The one line left, with exactly one unit, comes preselected.
      const trae = p.locator('#trae input');
      assert.equal(await trae.count(), 1);
      assert.equal(await trae.inputValue(), '1');
      assert.equal(await p.textContent('#vtrae'), '$ 3.000');
      // A name with markup is offered as it is.
      assert.equal(await p.locator('#cam-dl option').evaluateAll(
        (os) => os.some((o) => o.value === '</script><b>x')), true);

      // Nothing taken yet: the page says so instead of posting.
      await p.click('#hacer');
      await p.waitForSelector('text=Elegí qué se lleva el cliente.');
      await p.click('button:has-text("Entendido")');

      await p.fill('#lleva .ln', 'REM-L');
      assert.equal(await p.inputValue('#lleva .ln'), 'Remera · L', 'a barcode turns into the product');
      await p.fill('#cam-scan', '7790011');
      await p.press('#cam-scan', 'Enter');
      assert.equal(await p.locator('#lleva .ln').count(), 2);
      assert.equal(await p.inputValue('#lleva .cl:nth-child(2) .ln'), 'Gorra');
      assert.equal(await p.textContent('#lleva .cl:nth-child(1) .sub'), '$ 3.000', 'the price paid');
      assert.equal(await p.textContent('#lleva .cl:nth-child(1) .pu'), '$ 3.500');
      assert.equal(await p.textContent('#vlleva'), '$ 4.000');
      assert.equal(await p.textContent('#diftit'), 'Te paga la diferencia');
      assert.equal(await p.textContent('#difmonto'), '$ 1.000');
      assert.ok(await p.isVisible('#cam-medio'));
      assert.equal(await p.textContent('#mediolab'), 'Cómo paga la diferencia *');
      await p.selectOption('#cam-medio', 'Efectivo');
      const boton = p.locator('#hacer');
      await boton.scrollIntoViewIfNeeded();
      await Promise.all([p.waitForURL(/\/venta\?c=/), boton.click()]);
      const nro = `000${200 + i}`;
      await p.waitForSelector(`text=Cambio registrado (venta ${nro}). Te paga la diferencia: $ 1.000 en efectivo.`);

      const enlace = p.locator('a', { hasText: 'Imprimir comprobante' });
      const href = await enlace.getAttribute('href');
      const r = await p.context().request.get(f.srv.url + href);
      assert.equal(r.status(), 200);
      const texto = textoPDF(await r.body());
      assert.ok(texto.includes(`Cambio Nº ${nro}`), texto);

      // The list shows the exchange and the exchanged sale.
      await p.goto(f.srv.url + '/t/ventas');
      const fila = p.locator('tr.venta', { hasText: nro });
      assert.ok((await fila.textContent()).includes('CAMBIO'));
      assert.ok((await p.locator(`tr.venta[data-venta="${id}"]`).textContent()).includes('CAMBIADA'));
      assert.notEqual(await vendidoHoy(p), hoyAntes);

      // The exchanged sale cannot be voided while its exchange stands; voiding
      // the exchange puts the stock and the day's sales back as they were.
      const nuevo = new URL(f.srv.url + href).pathname.split('/').pop();
      let r2 = await anular(p, id);
      assert.equal(r2.err, `Esta venta tiene un cambio (venta ${nro}). Para anularla, anulá primero el cambio.`);
      await p.waitForSelector(`text=Esta venta tiene un cambio (venta ${nro}).`);
      r2 = await anular(p, nuevo);
      assert.ok(r2.ok.startsWith('Cambio anulado:'), JSON.stringify(r2));
      assert.equal(await vendidoHoy(p), hoyAntes);
      assert.deepEqual(await stocks(p, id), stockAntes);
    });
});
