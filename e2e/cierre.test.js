// Closing a year as the administrator does it on "Años cerrados", and a close
// cut by the program being killed at any moment of it.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { usuarioGuardado, iniciarSembrado, sesionTablas, carpetaSembrada } = require('./lib/datos');
const { abrir, sinDesbordar } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { texto } = require('./lib/texto');

const CLAVE = 'clave-de-prueba-1';
const ANCHOS = [1366, 390];

function documento() {
  const v = (id, fecha, total, extra = {}) => ({
    id, _rev: '1', fecha, producto: 'Yerba', cantidad: '1', precio_unit: total, total,
    medio: 'Cuenta corriente', cliente: 'Bar Central', nro: '0000' + id, ...extra,
  });
  return {
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE)],
    config: { medios: ['Efectivo', 'Tarjeta', 'Cuenta corriente'] },
    tables: {
      productos: [{ id: '10', _rev: '1', nombre: 'Yerba', costo: '1000', precio_manual: '1500', stock_inicial: '10' }],
      clientes: [{ id: '20', _rev: '1', nombre: 'Bar Central', saldo_inicial: '500' }],
      proveedores: [{ id: '30', _rev: '1', nombre: 'Molinos' }],
      ventas: [v('40', '2024-03-01', '1500'), v('41', '2024-12-31', '1500'), v('42', '2025-01-01', '1500')],
      compras: [{ id: '50', _rev: '1', fecha: '2024-02-01', producto: 'Yerba', cantidad: '5', costo_unit: '1000',
        proveedor: 'Molinos', medio: 'Cuenta corriente' }],
      cobros: [{ id: '60', _rev: '1', fecha: '2024-06-01', cliente: 'Bar Central', medio: 'Efectivo', monto: '700' }],
    },
    seq: 100,
    version: 4,
  };
}

let nav;
before(async () => { nav = await abrir(); });
after(async () => { if (nav) await nav.close(); });

// A list row's cells as the page shows them (the row's buttons left out).
const fila = async (p, url, id) => {
  await p.goto(url);
  return texto((await p.locator(`tr[data-id="${id}"] td[data-l]`).allTextContents()).join(' | '));
};

for (const ancho of ANCHOS) {
  test(`${ancho}px: the administrator previews 2024, closes it, and today's figures stay`, async (t) => {
    const srv = await iniciarSembrado('tarvelo-cierre-', documento());
    t.after(srv.parar);
    const p = await sesionTablas(nav, srv, 'admin', CLAVE);
    t.after(() => p.context().close());
    await p.setViewportSize({ width: ancho, height: 900 });
    const yerba = await fila(p, srv.url + '/t/productos', '10');
    const bar = await fila(p, srv.url + '/t/clientes', '20');

    await p.goto(srv.url + '/cierres');
    assert.match(texto(await p.textContent('#cierres-vacio')), /Todavía no cerraste ningún año/);
    const anios = (await p.locator('#cierres-anio option').allTextContents()).map(Number);
    assert.deepEqual(anios.slice(-2), [2025, 2024]);
    const actual = anios[0] + 1;
    await p.selectOption('#cierres-anio', '2024');
    await Promise.all([p.waitForURL((u) => u.searchParams.get('anio') === '2024'),
      p.getByRole('button', { name: 'Ver qué se archiva' }).click()]);
    const cuentas = await p.locator('#cierres-cuentas tr').evaluateAll((trs) =>
      trs.map((tr) => [...tr.cells].map((c) => c.textContent.trim()).join(' ')));
    assert.deepEqual(cuentas, ['Ventas 2', 'Compras 1', 'Cobros 1', 'Total de movimientos 4']);
    assert.match(texto(await p.textContent('#cierres-prev')), /hasta el 31\/12\/2024:/);
    await sinDesbordar(p);

    await p.fill('#cierres-confirmo', ' cerrar ');
    await p.click('#cierres-boton');
    const d = p.locator('.dialogw .dialog').last();
    await d.waitFor();
    assert.match(texto(await d.textContent()),
      /¿Cerrar el año 2024\? Se archivan 4 movimientos\. Antes se guarda una copia de seguridad\./);
    await Promise.all([p.waitForURL((u) => u.searchParams.has('ok')),
      d.getByRole('button', { name: 'Sí, cerrar el año', exact: true }).click()]);
    assert.match(texto(await p.textContent('.ok')),
      /^Listo: se cerró el año 2024\. Se archivaron 4 movimientos en cierre-2024\.json y el stock/);
    assert.equal(await p.locator('#cierres-tabla tr.cierre-fila[data-anio="2024"]').count(), 1);
    assert.ok(fs.existsSync(path.join(srv.carpeta, 'cierre-2024.json')));

    // Stock and balances on today's lists are those of before; the 2024 sales left them.
    assert.equal(await fila(p, srv.url + '/t/productos', '10'), yerba);
    assert.equal(await fila(p, srv.url + '/t/clientes', '20'), bar);
    await p.goto(srv.url + '/t/ventas');
    assert.equal(await p.locator('tr[data-id="40"], tr[data-id="41"]').count(), 0);
    assert.equal(await p.locator('tr[data-id="42"]').count(), 1);

    // A sale dated inside the closed year is refused at the counter.
    await p.goto(srv.url + '/venta');
    await p.locator('#vtiles .vtile').first().click();
    await p.click('.votrafecha summary');
    await p.fill('#vfecha', '2024-06-10');
    await p.fill('#vmotivo', 'me olvidé de cargarla');
    await p.click('#vcobrar');
    const pregunta = p.locator('.dialogw .dialog').last();
    await pregunta.waitFor();
    assert.match(texto(await pregunta.textContent()), /La venta va a quedar con fecha 10\/06\/2024/);
    await Promise.all([p.waitForURL((u) => u.pathname === '/venta' && u.search !== ''),
      pregunta.getByRole('button', { name: 'Sí, con esa fecha', exact: true }).click()]);
    await p.locator('#vmsg .err').waitFor();
    assert.match(texto(await p.textContent('#vmsg .err')),
      /El año 2024 ya está cerrado: no se pueden cargar movimientos con fecha de ese año ni de antes\. Revisá la fecha\./);
    const guardado = JSON.parse(fs.readFileSync(path.join(srv.carpeta, 'datos.json'), 'utf8'));
    assert.deepEqual(guardado.tables.ventas.map((x) => x.id), ['42']);

    // The year still running cannot be closed.
    await p.goto(srv.url + '/cierres?anio=' + actual);
    assert.equal(texto(await p.textContent('#cierres-err')),
      `No se puede cerrar el año ${actual} porque todavía no terminó. Solo se pueden cerrar años ya terminados.`);
    assert.equal(await p.locator('#cierres-form').count(), 0);
    await sinDesbordar(p);
  });
}

// ---- Killed in the middle of a close ------------------------------------------

// Three years of sales, enough rows for a close to take a while.
function documentoGrande() {
  const d = documento();
  const ventas = [];
  let id = 1000;
  for (const anio of [2023, 2024, 2025]) {
    for (let i = 0; i < 6000; i++) {
      const dia = String(1 + (i % 28)).padStart(2, '0');
      const mes = String(1 + (i % 12)).padStart(2, '0');
      ventas.push({ id: String(id++), _rev: '1', fecha: `${anio}-${mes}-${dia}`, producto: 'Yerba', cantidad: '1',
        precio_unit: '10', total: '10', medio: i % 3 ? 'Efectivo' : 'Cuenta corriente', cliente: 'Bar Central',
        nro: String(id) });
    }
  }
  d.tables.ventas = ventas;
  d.seq = id + 1;
  return d;
}

async function cookieAdmin(url) {
  const r = await fetch(url + '/_prueba/tablas/entrar?usuario=admin', { method: 'POST', redirect: 'manual' });
  assert.equal(r.status, 303);
  return r.headers.get('set-cookie').split(';')[0];
}

function postCierre(url, cookie) {
  return fetch(url + '/cierres/cerrar', {
    method: 'POST',
    redirect: 'manual',
    headers: { Cookie: cookie, 'Content-Type': 'application/x-www-form-urlencoded' },
    body: 'anio=2024&confirmo=CERRAR',
  });
}

const idsDe = (tablas) => {
  const m = {};
  for (const [k, rows] of Object.entries(tablas || {})) m[k] = rows.map((r) => r.id);
  return m;
};

// The folder holds the old state or the whole new one, and /cierres says the same.
async function comprobar(srv, cookie, original) {
  const datos = JSON.parse(fs.readFileSync(path.join(srv.datos, 'datos.json'), 'utf8'));
  const cierres = datos.cierres || [];
  const vivos = idsDe(datos.tables);
  const html = await (await fetch(srv.url + '/cierres', { headers: { Cookie: cookie } })).text();
  if (cierres.length === 0) {
    assert.deepEqual(vivos.ventas, original.ventas);
    assert.ok(!html.includes('data-anio="2024"'));
    return false;
  }
  assert.equal(cierres[0].anio, 2024);
  const arch = JSON.parse(fs.readFileSync(path.join(srv.datos, 'cierre-2024.json'), 'utf8'));
  assert.equal(arch.anio, 2024);
  assert.equal(arch.cuando, cierres[0].cuando);
  for (const [tabla, ids] of Object.entries(original)) {
    const juntos = [...(vivos[tabla] || []), ...((arch.tables[tabla] || []).map((r) => r.id))];
    assert.equal(new Set(juntos).size, juntos.length, `${tabla}: una fila en los dos archivos`);
    assert.deepEqual([...juntos].sort(), [...ids].sort(), tabla);
  }
  const copias = fs.readdirSync(path.join(srv.datos, 'backups')).filter((n) => n.startsWith('pre-cierre-2024-'));
  assert.equal(copias.length, 1);
  const copia = JSON.parse(fs.readFileSync(path.join(srv.datos, 'backups', copias[0]), 'utf8'));
  assert.deepEqual(idsDe(copia.tables), original);
  assert.ok(html.includes('data-anio="2024"'));
  return true;
}

test('a close killed at any moment leaves the old state or the whole new one', async () => {
  const doc = documentoGrande();
  const original = idsDe(doc.tables);
  const molde = carpetaSembrada('tarvelo-cierre-molde-', doc);
  const carpetas = [molde];
  try {
    // How long a close takes here.
    const copia = () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-cierre-caida-'));
      fs.copyFileSync(path.join(molde, 'datos.json'), path.join(dir, 'datos.json'));
      carpetas.push(dir);
      return dir;
    };
    let srv = await iniciar({ datos: copia() });
    let cookie = await cookieAdmin(srv.url);
    const t0 = Date.now();
    const r = await postCierre(srv.url, cookie);
    const dura = Date.now() - t0;
    assert.equal(r.status, 303);
    assert.match(new URL(r.headers.get('location'), srv.url).searchParams.get('ok'), /^Listo: se cerró el año 2024\./);
    assert.equal(await comprobar(srv, cookie, original), true);
    await srv.parar();

    const vistos = { viejo: 0, nuevo: 0 };
    const pasos = 10;
    for (let i = 0; i < pasos; i++) {
      // Spread over the close's time; the last one well after it.
      const demora = i < pasos - 1 ? Math.round((dura * i) / (pasos - 2)) : dura * 3;
      srv = await iniciar({ datos: copia() });
      cookie = await cookieAdmin(srv.url);
      const fin = new Promise((res) => srv.hijo.once('exit', res));
      const pedido = postCierre(srv.url, cookie).catch(() => null);
      await new Promise((res) => setTimeout(res, demora));
      srv.hijo.kill('SIGKILL');
      await fin;
      await pedido;
      const otra = await iniciar({ datos: srv.datos });
      try {
        const nuevo = await comprobar(otra, await cookieAdmin(otra.url), original);
        vistos[nuevo ? 'nuevo' : 'viejo']++;
      } finally {
        await otra.parar();
      }
    }
    // The loop reached both sides of the close.
    assert.ok(vistos.viejo > 0 && vistos.nuevo > 0, JSON.stringify({ dura, ...vistos }));
  } finally {
    for (const c of carpetas) fs.rmSync(c, { recursive: true, force: true });
  }
});
