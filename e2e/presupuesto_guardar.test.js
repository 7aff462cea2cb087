// Quotes built on the counter's screen and charged later, as the shop's people
// use them, at a desktop and a phone width: a seller saves a quote for a
// customer with a standing discount (once, however often it is sent) and gets
// an empty cart for the next; past its validity the quote is edited back to
// Pendiente; a cashier charges it with more units than quoted and the receipt
// shows both parts; the quote then refuses a second sale, and voiding the
// sale sends it back. An expired quote whose price rose asks which price to
// charge, and a copy takes today's.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { usuarioGuardado, iniciarSembrado, sesionTablas } = require('./lib/datos');
const { abrir } = require('./lib/navegador');
const { textoPDF } = require('./lib/pdf');
const { moverReloj } = require('./lib/sesion');
const { texto, exacto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];
const DIA = 86400;

const dia = (ms) => { const d = new Date(ms); return d.getFullYear() + '-' + String(d.getMonth() + 1).padStart(2, '0') + '-' + String(d.getDate()).padStart(2, '0'); };
const dmy = (s) => s.slice(8, 10) + '/' + s.slice(5, 7) + '/' + s.slice(0, 4);

function documento(presupuestos = []) {
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'caja', 'cajero', CLAVE),
      usuarioGuardado(3, 'vera', 'vendedor', CLAVE), usuarioGuardado(4, 'gere', 'gerente', CLAVE)],
    config: { redondeo: 1, margen: 50, medios: ['Efectivo', 'Tarjeta', 'Cuenta corriente'] },
    tables: {
      productos: [
        { id: '10', _rev: '1', nombre: 'Yerba', codigo: '779001', costo: '1000', stock_inicial: '20' },
        { id: '11', _rev: '1', nombre: 'Azúcar', codigo: '779002', costo: '600', stock_inicial: '20' },
      ],
      clientes: [{ id: '20', _rev: '1', nombre: 'Ana López', descuento: '10' }, { id: '21', _rev: '1', nombre: 'Bar Central' }],
      presupuestos,
    },
    seq: 100,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

async function servidor(t, presupuestos) {
  const srv = await iniciarSembrado('tarvelo-presu-guardar-', documento(presupuestos));
  t.after(srv.parar);
  return srv;
}
async function como(t, srv, login, ancho) {
  const p = await sesionTablas(nav, srv, login, CLAVE);
  t.after(() => p.context().close());
  await p.setViewportSize({ width: ancho, height: ancho > 800 ? 900 : 844 });
  return p;
}

const datos = (srv) => JSON.parse(fs.readFileSync(path.join(srv.carpeta, 'datos.json'), 'utf8')).tables;
const tile = (p, nombre) => p.locator('#vtiles .vtile', { has: p.locator('.vtn', { hasText: exacto(nombre) }) }).first();
const lineas = (p) => p.locator('#vlineas .vlinea');

async function dialogo(p, re, boton) {
  const d = p.locator('.dialogw .dialog').last();
  await d.waitFor();
  assert.match(texto(await d.textContent()), re);
  if (boton) await d.getByRole('button', { name: boton, exact: true }).click();
}
async function pantalla(p) { await p.locator('#vtiles .vtile').first().waitFor(); }

for (const ancho of ANCHOS) {
  test(`${ancho}px: a quote saved once, edited past its date, charged with more than quoted and sold only once`, async (t) => {
    const srv = await servidor(t);
    const hoy = Date.now();

    // The seller builds the quote in quote mode and presses the button twice.
    let p = await como(t, srv, 'vera', ancho);
    await p.goto(srv.url + '/t/presupuestos');
    await Promise.all([p.waitForURL((u) => u.pathname === '/presupuesto'), p.click('#nuevo')]);
    await pantalla(p);
    await tile(p, 'Yerba').click();
    await tile(p, 'Yerba').click();
    await tile(p, 'Azúcar').click();
    await p.fill('#vcliente', 'Ana López');
    await p.press('#vcliente', 'Tab');
    assert.equal(await p.textContent('#vtotal'), '$ 3.510');
    const tok = await p.evaluate(() => JSON.parse(localStorage.getItem('tvr-borrador-presu:vera')).tok);
    await Promise.all([p.waitForURL((u) => u.pathname === '/presupuestos/0001'), p.locator('#vcobrar').dblclick()]);
    const valido = dia(hoy + 15 * DIA * 1000);
    assert.equal(texto(await p.textContent('.ok')), `Presupuesto 0001 guardado por $ 3.510, válido hasta el ${dmy(valido)}.`);
    assert.equal(new URL(p.url()).searchParams.get('hecho'), tok);
    assert.equal(await p.textContent('#estado'), 'Pendiente');
    assert.equal(await p.evaluate(() => localStorage.getItem('tvr-borrador-presu:vera')), null);
    let q = datos(srv).presupuestos;
    assert.deepEqual(q.map((r) => [r.nro, r.producto, r.cantidad, r.descuento, r.total]),
      [['0001', 'Yerba', '2', '10', '2700'], ['0001', 'Azúcar', '1', '10', '810']]);

    // The next quote starts empty.
    await p.goto(srv.url + '/t/presupuestos');
    await Promise.all([p.waitForURL((u) => u.pathname === '/presupuesto'), p.click('#nuevo')]);
    await pantalla(p);
    assert.equal(await lineas(p).count(), 0);
    assert.equal(await p.textContent('#vtotal'), '$ 0');

    // The same post again is recognised by its token.
    const r = await p.context().request.post(srv.url + '/presupuesto/guardar', {
      maxRedirects: 0, headers: { Origin: srv.url },
      form: { items: JSON.stringify([{ n: 'Yerba', q: 2, p: 1500, p0: 1500 }]), tok, cliente: 'Ana López' },
    });
    const u = new URL(r.headers().location, srv.url);
    assert.equal(u.pathname, '/presupuestos/0001');
    assert.equal(u.searchParams.get('warn'), 'Ese presupuesto ya estaba guardado (número 0001).');
    assert.equal(datos(srv).presupuestos.length, 2);

    // Twenty days later it is Vencido; Editar offers the default date and saving makes it Pendiente.
    await moverReloj(srv, 20 * DIA);
    p = await como(t, srv, 'vera', ancho);
    await p.goto(srv.url + '/presupuestos/0001');
    assert.equal(await p.textContent('#estado'), 'Vencido');
    await Promise.all([p.waitForURL((u) => u.pathname === '/presupuesto'), p.getByRole('link', { name: '✏️ Editar' }).click()]);
    await pantalla(p);
    const nuevoValido = dia(hoy + 35 * DIA * 1000);
    assert.equal(await p.inputValue('#vvalido'), nuevoValido);
    assert.equal(await lineas(p).count(), 2);
    await Promise.all([p.waitForURL((u) => u.pathname === '/presupuestos/0001'), p.click('#vcobrar')]);
    assert.equal(texto(await p.textContent('.ok')), `Presupuesto 0001 guardado por $ 3.510, válido hasta el ${dmy(nuevoValido)}.`);
    assert.equal(await p.textContent('#estado'), 'Pendiente');
    q = datos(srv).presupuestos;
    assert.equal(q.length, 2);
    assert.ok(q.every((r) => r.valido_hasta === nuevoValido && r.fecha === dia(hoy)));

    // The price of Yerba rises; the quote in force keeps its own.
    const g = await como(t, srv, 'gere', ancho);
    await g.goto(srv.url + '/t/productos?edit=10');
    await g.fill('#f-costo', '1200');
    await Promise.all([g.waitForNavigation(), g.click('#dlg-guardar')]);

    // The cashier charges it with two units more than quoted.
    const c = await como(t, srv, 'caja', ancho);
    await c.goto(srv.url + '/presupuestos/0001');
    await Promise.all([c.waitForURL((u) => u.pathname === '/venta'), c.getByRole('link', { name: '🛒 Pasar a venta' }).click()]);
    await pantalla(c);
    assert.equal(await lineas(c).count(), 2);
    await tile(c, 'Yerba').click();
    await tile(c, 'Yerba').click();
    assert.match(texto(await lineas(c).nth(0).textContent()), /Presupuestado: 2\. Lo de más \(2\) va al precio de hoy, \$ 1\.800 c\/u\./);
    assert.equal(await c.textContent('#vtotal'), '$ 6.750');
    await Promise.all([c.waitForURL((u) => u.searchParams.has('hecho')), c.click('#vcobrar')]);
    await c.locator('#vmsg').getByText('Venta registrada por $ 6.750. El presupuesto 0001 quedó Aceptado.').waitFor();
    const v = datos(srv).ventas;
    assert.deepEqual(v.map((r) => [r.producto, r.cantidad, r.precio_unit, r.descuento, r.presupuesto]),
      [['Yerba', '2', '1500', '10', '0001'], ['Yerba', '2', '1800', '10', '0001'], ['Azúcar', '1', '900', '10', '0001']]);
    const href = await c.locator('#vmsg a', { hasText: 'Imprimir comprobante' }).getAttribute('href');
    const pdf = await c.context().request.get(srv.url + href);
    const recibo = textoPDF(await pdf.body());
    for (const s of [/Yerba\s+2\s.*\$ 1\.500/, /Yerba\s+2\s.*\$ 1\.800/, /TOTAL\s+\$ 6\.750/]) assert.match(recibo, s, recibo);

    // A second sale of the same quote is refused on the screen.
    await c.goto(srv.url + '/venta?presu=0001');
    await c.locator('#vmsg').getByText('El presupuesto 0001 ya pasó a venta (venta 000001): un presupuesto se cobra una sola vez.').waitFor();
    await c.goto(srv.url + '/presupuestos/0001');
    assert.equal(await c.textContent('#estado'), 'Aceptado');

    // Voiding that sale from the sales list sends the quote back.
    await c.goto(srv.url + '/t/ventas');
    await c.locator(`tr.venta[data-venta="${v[0].id}"] button[data-anular]`).click();
    const dlg = c.locator('#dlg-anular');
    await dlg.waitFor({ state: 'visible' });
    await c.fill('#an-motivo', 'El cliente se arrepintió');
    await Promise.all([c.waitForURL((u) => u.search.includes('ok=')), dlg.getByRole('button', { name: 'Anular' }).click()]);
    assert.equal(await c.textContent('main > .ok'),
      'Venta anulada (3 productos). El stock se devolvió. El presupuesto 0001 volvió a Pendiente.');
    await c.goto(srv.url + '/presupuestos/0001');
    assert.equal(await c.textContent('#estado'), 'Pendiente');
    assert.ok(datos(srv).presupuestos.every((r) => r.estado === 'Pendiente' && !r.venta));
  });

  test(`${ancho}px: an expired quote whose price rose asks which to charge; a copy takes today's price`, async (t) => {
    const hoy = dia(Date.now());
    const srv = await servidor(t, [
      { id: '50', _rev: '1', nro: '0005', fecha: hoy, valido_hasta: hoy, cliente: 'Bar Central', producto: 'Azúcar',
        cantidad: '2', precio_unit: '900', descuento: '', total: '1800', estado: 'Pendiente', usuario: 'vera',
        cargado_en: hoy + ' 10:00:00' },
    ]);
    await moverReloj(srv, 2 * DIA);
    const g = await como(t, srv, 'gere', ancho);
    await g.goto(srv.url + '/t/productos?edit=11');
    await g.fill('#f-costo', '700');
    await Promise.all([g.waitForNavigation(), g.click('#dlg-guardar')]);

    const c = await como(t, srv, 'caja', ancho);
    await c.goto(srv.url + '/presupuestos/0005');
    assert.equal(await c.textContent('#estado'), 'Vencido');
    await c.getByRole('link', { name: '🛒 Pasar a venta' }).click();
    await dialogo(c, /^Cambió un precio Desde que se armó el presupuesto 0005 cambió el precio de: • Azúcar: antes \$ 900, ahora \$ 1\.050/, 'Mantener el de antes');
    assert.equal(await c.textContent('#vtotal'), '$ 1.800');
    await Promise.all([c.waitForURL((u) => u.searchParams.has('hecho')), c.click('#vcobrar')]);
    await c.locator('#vmsg').getByText('Venta registrada por $ 1.800. El presupuesto 0005 quedó Aceptado.').waitFor();
    assert.equal(datos(srv).ventas[0].precio_unit, '900');

    const p = await como(t, srv, 'vera', ancho);
    await p.goto(srv.url + '/presupuestos/0005');
    await Promise.all([p.waitForURL((u) => u.pathname === '/presupuesto'), p.getByRole('link', { name: '📄 Copiar' }).click()]);
    await pantalla(p);
    assert.equal(await lineas(p).count(), 1);
    assert.equal(await p.textContent('#vtotal'), '$ 2.100');
    assert.equal(await p.inputValue('#vcliente'), 'Bar Central');
  });
}
