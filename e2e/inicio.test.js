// The home page in the browser: where setup lands the new administrator (with
// the warning of the setup), what it shows, and what each role sees of it:
// the money tiles by role, the restock card and the overdue customers' card
// over a seeded shop, at a desktop's and a phone's width.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { abrir } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { nuevoAdmin, saltearAsistente, entrar, crearUsuario } = require('./lib/sesion');
const { usuarioGuardado, archivoSembrado } = require('./lib/datos');

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

async function pagina(t) {
  const ctx = await nav.newContext();
  t.after(() => ctx.close());
  return ctx.newPage();
}

const textos = (p, sel) => p.locator(sel).allTextContents();
// The top bar's section names, without their icons.
async function barra(p) {
  return (await textos(p, 'nav.secs a')).map((s) => s.replace(/^\S+\s/, ''));
}

test('setup lands the administrator on the home page with every section', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const p = await pagina(t);
  await nuevoAdmin(p, srv, { asistente: true });
  assert.equal(new URL(p.url()).pathname, '/asistente');
  assert.equal(await p.textContent('.ok'),
    '¡Listo, Ana Admin! Tu cuenta ya está creada. La próxima vez entrás con el usuario "admin" y tu clave.');
  // The wizard skipped, the home page.
  await saltearAsistente(p);
  assert.equal(await p.textContent('main h1'), 'Inicio');
  assert.deepEqual(await barra(p), ['Inicio', 'Vender', 'Comprar', 'Stock', 'Dinero', 'Sistema']);
  assert.equal(await p.getAttribute('nav.secs a.lit', 'href'), '/');
  assert.equal(await p.locator('#nav2').count(), 0);
  assert.ok(await p.isVisible('#guia'), 'a new shop gets the first steps');

  // The home page itself, at its own address, with the tiles an administrator sees.
  const r = await p.goto(srv.url + '/');
  assert.equal(r.status(), 200);
  assert.equal(await p.title(), 'Inicio · Negocio de Prueba');
  assert.equal(await p.locator('.ok').count(), 0);
  assert.deepEqual((await textos(p, '#cifras .lbl')).map((s) => s.trim()),
    ['Vendido hoy', 'Vendido este mes', 'Me deben mis clientes ?', 'Les debo a proveedores ?', 'Productos a reponer']);
  assert.deepEqual(await textos(p, '#atajos a'),
    ['🛒 Venta rápida', '💵 Cobros', '📦 Compras', '🏷️ Productos', '🧮 Caja', '📊 Panel']);
  // A new shop has no extra copy yet: the administrator is told where to choose it.
  assert.match(await p.textContent('#cartafalta'), /^Falta la copia de seguridad extra\./);
  assert.equal(await p.getAttribute('#cartafalta a:has-text("Elegir dónde guardar la copia")', 'href'),
    '/asistente?paso=3');
  assert.equal(await p.getAttribute('#guia a:has-text("varios de una")', 'href'), '/asistente?paso=2');
  await Promise.all([p.waitForURL((u) => u.pathname === '/s/sistema'), p.click('nav.secs a[href="/s/sistema"]')]);
});

test('the warning of the setup shows on the page it lands on', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  const p = await pagina(t);
  await p.goto(srv.url + '/setup');
  await p.fill('#negocio', 'Kiosco');
  await p.fill('#usuario', 'kio');
  await p.fill('#clave', 'clave123');
  await p.fill('#clave2', 'clave123');
  // The page never offers the extra folder; the form may carry it.
  await p.evaluate(() => {
    const i = document.createElement('input');
    i.type = 'hidden';
    i.name = 'backup_extra';
    i.value = '/dev/null/copia';  // under a file: no one can make it
    document.querySelector('form[action="/setup"]').appendChild(i);
  });
  await Promise.all([p.waitForURL((u) => u.pathname === '/asistente'), p.click('button[type=submit]')]);
  assert.match(await p.textContent('.ok'), /^¡Listo, kio!/);
  assert.match(await p.textContent('.warn'), /^No se pudo copiar a la carpeta extra que indicaste \(.+\); revisala en Configuración\.$/);
});

test('a vendedor sees only its sections and no money but today', async (t) => {
  const srv = await iniciar();
  t.after(srv.parar);
  await nuevoAdmin(await pagina(t), srv);
  await crearUsuario(srv, { usuario: 'vera', clave: 'vera123', rol: 'vendedor', nombre: 'Vera' });
  const p = await pagina(t);
  await entrar(p, srv, 'vera', 'vera123');
  assert.equal(new URL(p.url()).pathname, '/');
  assert.deepEqual(await barra(p), ['Inicio', 'Vender', 'Stock', 'Dinero', 'Sistema']);
  assert.deepEqual((await textos(p, '#cifras .lbl')).map((s) => s.trim()), ['Vendido hoy', 'Productos a reponer']);
  assert.deepEqual(await textos(p, '#atajos a'), ['🛒 Venta rápida', '💵 Cobros', '🏷️ Productos', '🧮 Caja']);
  assert.equal(await p.locator('#lan').count(), 0);

  // The wizard's address is the administrator's: the guard sends her home with the refusal.
  await p.goto(srv.url + '/asistente');
  assert.equal(new URL(p.url()).pathname, '/');
  assert.equal(await p.textContent('.err'), 'No tenés permiso para entrar ahí.');
});

// A seeded shop: twelve products out of stock, one in stock; a customer owing
// since 2020 (overdue) and one owing since today (not yet).
const CLAVE = 'clave-de-prueba-1';
function hoyLocal() {
  const d = new Date();
  const dd = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${dd(d.getMonth() + 1)}-${dd(d.getDate())}`;
}
function tiendaSembrada() {
  const productos = [];
  let id = 10;
  for (let i = 1; i <= 12; i++) {
    productos.push({ id: String(id++), _rev: '1', nombre: `Falta ${String(i).padStart(2, '0')}`,
      costo: '100', stock_inicial: '0' });
  }
  productos.push({ id: String(id++), _rev: '1', nombre: 'Yerba', costo: '100', stock_inicial: '50' });
  const cliente = (nombre, fecha, monto) => ({ id: String(id++), _rev: '1', nombre,
    saldo_inicial: String(monto), _saldo_fecha: fecha, _saldo_movs: JSON.stringify([{ f: fecha, m: monto }]) });
  return {
    config: { negocio: 'Almacén Sur', backup_extra: '' },
    users: [usuarioGuardado(1, 'admin', 'admin', CLAVE), usuarioGuardado(2, 'caja', 'cajero', CLAVE),
      usuarioGuardado(3, 'depo', 'deposito', CLAVE), usuarioGuardado(4, 'gere', 'gerente', CLAVE)],
    tables: {
      productos,
      clientes: [cliente('Ana Atrasada', '2020-01-15', 1500), cliente('Beto Al Día', hoyLocal(), 800)],
    },
    seq: id,
    version: 4,
  };
}

const sembrada = archivoSembrado('tarvelo-inicio-', tiendaSembrada, CLAVE);
const ANCHOS = [1366, 390];

// The home page of login, ancho pixels wide; the context ends with the test.
async function inicioDe(t, login, ancho) {
  const p = await sembrada.sesion(login);
  t.after(() => p.context().close());
  await p.setViewportSize({ width: ancho, height: 900 });
  const r = await p.goto(sembrada.srv.url + '/');
  assert.equal(r.status(), 200);
  assert.equal(await p.textContent('main h1'), 'Inicio');
  return p;
}
const tiles = async (p) => (await textos(p, '#cifras .lbl')).map((s) => s.trim());

for (const ancho of ANCHOS) {
  test(`each role sees its money tiles (${ancho} px)`, async (t) => {
    const caja = await inicioDe(t, 'caja', ancho);
    assert.deepEqual(await tiles(caja), ['Vendido hoy', 'Productos a reponer']);
    assert.equal(await caja.locator('#cartaatrasados').count(), 0, 'a cajero sees no debts');
    assert.ok(await caja.isVisible('#cifras'));

    const depo = await inicioDe(t, 'depo', ancho);
    assert.deepEqual(await tiles(depo), ['Productos a reponer']);
    assert.equal(await depo.locator('#cifras .tile:has-text("$")').count(), 0);

    const gere = await inicioDe(t, 'gere', ancho);
    assert.deepEqual(await tiles(gere),
      ['Vendido hoy', 'Vendido este mes', 'Me deben mis clientes ?', 'Les debo a proveedores ?', 'Productos a reponer']);
    assert.equal(await gere.textContent('#cifras a[href="/t/clientes?filtro=deben"] b'), '$ 2.300');
  });

  test(`twelve products to restock show eight names and "ver los 12" (${ancho} px)`, async (t) => {
    const p = await inicioDe(t, 'depo', ancho);
    assert.equal(await p.textContent('#cartareponer b'), '12 productos a reponer');
    const lista = await p.textContent('#cartareponer div');
    assert.equal(lista, 'Falta 01 (0) · Falta 02 (0) · Falta 03 (0) · Falta 04 (0) · Falta 05 (0) · ' +
      'Falta 06 (0) · Falta 07 (0) · Falta 08 (0) · ver los 12');
    assert.ok(await p.isVisible('#cartareponer a:has-text("ver los 12")'));
    await Promise.all([p.waitForURL((u) => u.search === '?filtro=reponer'),
      p.click('#cartareponer a:has-text("ver los 12")')]);
    assert.equal(await p.locator('#lista tbody tr').count(), 12);
  });

  test(`an overdue customer appears in its card and its list (${ancho} px)`, async (t) => {
    const p = await inicioDe(t, 'gere', ancho);
    assert.equal(await p.textContent('#cartaatrasados b'),
      '1 cliente te debe desde hace más de 30 días: $ 1.500');
    assert.equal(await p.textContent('#cartaatrasados div'), 'Ana Atrasada ($ 1.500 desde el 15/01/2020)');
    assert.ok(await p.isVisible('#cartaatrasados a'));
    await Promise.all([p.waitForURL((u) => u.search === '?filtro=atrasados'), p.click('#cartaatrasados b a')]);
    assert.deepEqual((await textos(p, '#lista tbody td[data-l="Cliente"]')).map((s) => s.trim()), ['Ana Atrasada']);
  });
}
