// Customers' accounts as the shop uses them: a debtor's statement opened from
// the customers list with its running balance, WhatsApp link and PDF; "Cobrar"
// filling the payment form, also for a name with "&" and markup; the debtors
// page with its reminders, the old-debts filter and the rows stacked on a
// phone; a role without the rights sent home. At a desktop and a phone width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { usuarioGuardado, iniciarSembrado, sesionTablas } = require('./lib/datos');
const { abrir } = require('./lib/navegador');
const { textoPDF } = require('./lib/pdf');
const { texto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];
const RARO = 'Pérez & Hijos <b>S.A.</b>';

function dia(desplazamiento) {
  const d = new Date();
  d.setDate(d.getDate() + desplazamiento);
  const dos = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${dos(d.getMonth() + 1)}-${dos(d.getDate())}`;
}

function venta(id, fecha, cliente, producto, total) {
  return { id: String(id), _rev: '1', fecha, nro: String(id), producto, cantidad: '1', total,
    medio: 'Cuenta corriente', cliente, usuario: 'admin' };
}

function documento() {
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'depo', 'deposito', CLAVE)],
    config: { negocio: 'Almacén Sol', deuda_dias: 30, medios: ['Efectivo', 'Cuenta corriente'],
      cuenta_corriente: 'Cuenta corriente' },
    tables: {
      productos: [{ id: '10', _rev: '1', nombre: 'Yerba', costo: '1000', stock_inicial: '50' }],
      clientes: [
        { id: '20', _rev: '1', nombre: 'Ana López', whatsapp: '351 555-1234' },
        { id: '21', _rev: '1', nombre: RARO, whatsapp: '' },
        { id: '22', _rev: '1', nombre: 'Beto', whatsapp: '351 555-9999' },
      ],
      ventas: [
        venta(30, dia(-45), 'Ana López', 'Yerba', '3000'),
        venta(31, dia(-2), 'Ana López', 'Yerba', '1500'),
        venta(32, dia(-1), RARO, 'Yerba', '800'),
      ],
      cobros: [{ id: '40', _rev: '1', fecha: dia(-10), cliente: 'Ana López', medio: 'Efectivo',
        monto: '1000', usuario: 'admin' }],
    },
    seq: 100,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

async function pagina(t, srv, login, ancho) {
  const p = await sesionTablas(nav, srv, login, CLAVE);
  t.after(() => p.context().close());
  await p.setViewportSize({ width: ancho, height: 900 });
  await p.context().route('https://wa.me/**', (r) => r.fulfill({ status: 200, contentType: 'text/plain', body: 'wa' }));
  return p;
}

async function sinDesbordar(p) {
  const ancho = await p.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.ok(ancho <= 1, `la página se sale ${ancho}px del ancho`);
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: a debtor's statement from the customers list, its WhatsApp, PDF and Cobrar`, async (t) => {
    const srv = await iniciarSembrado('tarvelo-cuentas-', documento());
    t.after(srv.parar);
    const p = await pagina(t, srv, 'admin', ancho);
    // The old-debts filter of the list shows the overdue customer only.
    await p.goto(srv.url + '/t/clientes?filtro=atrasados');
    const filas = p.locator('#lista tbody tr, table.lt tbody tr');
    await filas.first().waitFor();
    const nombres = texto(await p.locator('main table tbody').textContent());
    assert.ok(nombres.includes('Ana López'), nombres);
    assert.ok(!nombres.includes('Beto') && !nombres.includes('Hijos'), nombres);

    const fila = p.locator('main table tbody tr', { hasText: 'Ana López' });
    await Promise.all([p.waitForURL((u) => u.pathname === '/clientes/cuenta'),
      fila.locator('a', { hasText: /^Cuenta$/ }).click()]);
    assert.equal(texto(await p.textContent('#cta-nombre')), 'Ana López');
    const saldos = await p.locator('#cta-movs tbody tr td:nth-child(5)').allTextContents();
    assert.deepEqual(saldos.map(texto), ['$ 3.000', '$ 2.000', '$ 3.500']);
    assert.equal(texto(await p.textContent('#cta-saldo .tgrande')), '$ 3.500');
    assert.equal(await p.locator('#cta-sinwa').count(), 0);
    await sinDesbordar(p);

    const [popup] = await Promise.all([p.waitForEvent('popup'), p.click('#cta-wa')]);
    await popup.waitForLoadState();
    const wa = popup.url();
    assert.ok(wa.startsWith('https://wa.me/'), wa);
    assert.ok(wa.includes('?text=Hola%20Ana%20L%C3%B3pez%2C%20te%20paso'), wa);
    assert.equal(wa.includes('+'), false);
    await popup.close();

    const href = await p.getAttribute('#cta-pdf', 'href');
    assert.equal(href, '/clientes/cuenta?pdf=1&nombre=Ana+L%C3%B3pez');
    const [nueva] = await Promise.all([p.context().waitForEvent('response', (r) => r.url().endsWith(href)),
      p.click('#cta-pdf')]);
    assert.equal(nueva.status(), 200);
    const r = await p.context().request.get(srv.url + href);
    assert.equal(r.headers()['content-type'], 'application/pdf');
    const pdf = texto(textoPDF(await r.body()));
    for (const s of ['Estado de cuenta - Ana López', '$ 2.000', 'SALDO A PAGAR $ 3.500']) {
      assert.ok(pdf.includes(s), `${s} in\n${pdf}`);
    }

    await Promise.all([p.waitForURL((u) => u.pathname === '/t/cobros'), p.click('#cta-cobrar')]);
    assert.equal(await p.inputValue('#f-cliente'), 'Ana López');

    // The name with "&" and markup reaches the form whole, shown as text.
    await p.goto(srv.url + '/clientes/cuenta?nombre=' + encodeURIComponent(RARO));
    assert.equal(texto(await p.textContent('#cta-nombre')), RARO);
    assert.equal(texto(await p.textContent('#cta-sinwa')),
      'Este cliente no tiene WhatsApp cargado: se abre WhatsApp para que elijas el contacto.');
    await Promise.all([p.waitForURL((u) => u.pathname === '/t/cobros'), p.click('#cta-cobrar')]);
    assert.equal(await p.inputValue('#f-cliente'), RARO);
  });

  test(`${ancho}px: the debtors page, its reminders and the old-debts filter`, async (t) => {
    const srv = await iniciarSembrado('tarvelo-deudores-', documento());
    t.after(srv.parar);
    const p = await pagina(t, srv, 'admin', ancho);
    await p.goto(srv.url + '/clientes/deudores');
    assert.equal(texto(await p.textContent('#deud-sub')), 'Todos los clientes que te deben en cuenta corriente.');
    const nombres = await p.locator('#deud tbody tr .nom').allTextContents();
    assert.deepEqual(nombres, ['Ana López', RARO]);
    assert.equal(texto(await p.textContent('#deud-total')), '$ 4.300');
    const raro = p.locator('#deud tbody tr', { hasText: 'Hijos' });
    assert.equal(texto(await raro.locator('.sinwa').textContent()), 'Sin WhatsApp cargado');
    assert.match(texto(await raro.locator('td[data-l="Desde"]').textContent()), /\(ayer\)$/);

    const boton = p.locator('#deud tbody tr', { hasText: 'Ana López' }).locator('a.wa');
    const [popup] = await Promise.all([p.waitForEvent('popup'), boton.click()]);
    await popup.waitForLoadState();
    assert.ok(popup.url().includes('%20'), popup.url());
    await popup.close();
    assert.equal(texto(await boton.textContent()), '✓ Abierto');

    if (ancho < 700) {
      // Stacked: each row a block, the cells one under the other.
      const cajas = await p.locator('#deud tbody tr').first().locator('td').evaluateAll((tds) =>
        tds.slice(0, 2).map((td) => td.getBoundingClientRect().top));
      assert.ok(cajas[1] > cajas[0], `cells side by side: ${cajas}`);
      assert.equal(await p.locator('#deud thead').isVisible(), false);
    }
    await sinDesbordar(p);

    await p.goto(srv.url + '/clientes/deudores?filtro=atrasados');
    assert.equal(texto(await p.textContent('#deud-sub')), 'Clientes que te deben desde hace más de 30 días.');
    assert.deepEqual(await p.locator('#deud tbody tr .nom').allTextContents(), ['Ana López']);
  });
}

test('a role without the rights is sent home with the refusal', async (t) => {
  const srv = await iniciarSembrado('tarvelo-cuentas-depo-', documento());
  t.after(srv.parar);
  const p = await pagina(t, srv, 'depo', 1366);
  for (const ruta of ['/clientes/cuenta?nombre=Beto', '/clientes/deudores']) {
    await p.goto(srv.url + ruta);
    assert.equal(new URL(p.url()).pathname, '/');
    assert.equal(texto(await p.textContent('main .err')), 'No tenés permiso para ver cuentas corrientes.');
  }
});
