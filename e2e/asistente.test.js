// The first-run wizard in the browser, as a new shop's administrator meets it
// right after setup: the business and its kind of shop, five products in the
// quick grid (one to correct), a backup folder that cannot be written and one
// that can. At a desk's width and a phone's.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { abrir, paginaNueva, sinDesbordar } = require('./lib/navegador');
const { iniciar } = require('./lib/servidor');
const { nuevoAdmin, enviar } = require('./lib/sesion');

const ANCHOS = [1366, 390];
const LISTO = '¡Listo! Ya podés empezar a vender. Todo lo que cargaste se cambia cuando quieras desde Configuración.';
const KIOSCO = ['Golosinas', 'Galletitas y snacks', 'Bebidas', 'Cigarrillos', 'Helados', 'Librería', 'Otros'];

let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

function carpeta(t) {
  const d = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-e2e-asistente-'));
  t.after(() => fs.rmSync(d, { recursive: true, force: true }));
  return d;
}

const datos = (srv) => JSON.parse(fs.readFileSync(path.join(srv.datos, 'datos.json'), 'utf8'));

// Fills line i (from 0) of the grid.
async function fila(p, i, { nombre = '', categoria = '', kilo = false, costo = '', precio = '', stock = '' }) {
  const f = p.locator('#a-grilla tbody.a-fila').nth(i);
  await f.locator('input[name=nombre]').fill(nombre);
  await f.locator('input[name=categoria]').fill(categoria);
  await p.keyboard.press('Escape');
  if (kilo) await f.locator('select[name=unidad]').selectOption('Kilo');
  await f.locator('input[name=costo]').fill(costo);
  await f.locator('input[name=precio]').fill(precio);
  await f.locator('input[name=stock]').fill(stock);
}

for (const ancho of ANCHOS) {
  test(`first run: the business, five products, a refused folder and a good one (${ancho} px)`, async (t) => {
    const srv = await iniciar();
    t.after(srv.parar);
    const dir = carpeta(t);
    const p = await paginaNueva(nav, t, { viewport: { width: ancho, height: ancho > 500 ? 900 : 844 } });
    await nuevoAdmin(p, srv, { asistente: true });

    // Step 1: the business and a kind of shop.
    assert.equal(await p.textContent('main h1'), 'Primeros pasos');
    assert.equal(await p.getAttribute('#a-pasos a[aria-current=step]', 'href'), '/asistente?paso=1');
    assert.equal(await p.textContent('#a-empresa h2'), '1. Los datos de tu negocio');
    await p.fill('#a-negocio', 'Kiosco La Esquina');
    await p.selectOption('#a-rubro', 'kiosco');
    assert.equal(await p.textContent('#a-rubro-cats'), 'Categorías: ' + KIOSCO.join(', ') + '.');
    await sinDesbordar(p);
    await enviar(p, '#a-empresa button[type=submit]');
    assert.equal(new URL(p.url()).search, '?paso=2&ok=Datos+del+negocio+guardados.');
    assert.equal(await p.textContent('.ok'), 'Datos del negocio guardados.');
    assert.equal(await p.textContent('#a-pasos a[href="/asistente?paso=1"] .a-marca'), '✓');

    // Step 2: the kind's categories are the grid's list.
    const cats = await p.$$eval('#dl-pcat option', (os) => os.map((o) => o.value));
    assert.deepEqual(cats, KIOSCO);
    await p.locator('#a-grilla tbody.a-fila').first().locator('input[name=categoria]').click();
    const ofrecidas = await p.locator('.combo').innerText();
    for (const c of KIOSCO) assert.ok(ofrecidas.includes(c), `${c} in ${ofrecidas}`);
    await p.keyboard.press('Escape');

    assert.equal(await p.locator('#a-grilla tbody.a-fila').count(), 5);
    await fila(p, 0, { nombre: 'Alfajor', categoria: 'Golosinas', costo: '300', stock: '24' });
    await fila(p, 1, { nombre: 'Gaseosa', categoria: 'Bebidas', costo: '900', precio: '1500' });
    await fila(p, 2, { nombre: 'Maní', categoria: 'Galletitas y snacks', kilo: true, costo: '4000' });
    await fila(p, 3, { nombre: 'Caramelos', categoria: 'Golosinas', costo: 'mucho' });
    await fila(p, 4, { nombre: 'Cuaderno', categoria: 'Papelería', costo: '1200' });
    await enviar(p, '#a-grilla-form button[type=submit]');
    assert.equal(await p.textContent('#a-grilla-msg'),
      '4 productos guardados. 1 fila tiene algo para corregir: está explicado debajo de cada una.');
    assert.match(await p.getAttribute('#a-grilla-msg', 'class'), /warn/);
    // The row in error is back with what was typed, its error below it.
    const mal = p.locator('#a-grilla tbody.a-fila').first();
    assert.equal(await mal.locator('input[name=nombre]').inputValue(), 'Caramelos');
    assert.equal(await mal.locator('input[name=costo]').inputValue(), 'mucho');
    assert.match(await mal.locator('.ferr').innerText(), /mucho/);
    assert.equal(await p.locator('#a-grilla tbody.a-fila').count(), 5);
    assert.equal(await p.textContent('#a-hay'), 'Ya tenés 4 productos cargados.');
    await sinDesbordar(p);

    // "＋ Más filas" adds five empty lines.
    await p.click('#a-mas');
    assert.equal(await p.locator('#a-grilla tbody.a-fila').count(), 10);
    assert.equal(await p.locator('#a-grilla .ferr').count(), 1);
    assert.equal(await p.locator('#a-grilla tbody.a-fila').nth(5).locator('input[name=nombre]').inputValue(), '');
    assert.ok(await p.evaluate(() => document.activeElement === document.querySelectorAll('#a-grilla input[name=nombre]')[5]));
    // Never more than fifty lines: the button goes away there.
    for (let i = 0; i < 8; i++) await p.click('#a-mas');
    assert.equal(await p.locator('#a-grilla tbody.a-fila').count(), 50);
    assert.ok(await p.isHidden('#a-mas'));

    let doc = datos(srv);
    assert.deepEqual(doc.tables.productos.map((r) => r.nombre).sort(), ['Alfajor', 'Cuaderno', 'Gaseosa', 'Maní']);
    assert.equal(doc.tables.productos.find((r) => r.nombre === 'Maní').unidad, 'Kilo');
    assert.ok(doc.config.cat_prod.includes('Papelería'), 'a new category joins the list');
    assert.equal(doc.config.asistente, 3);

    // Going on with a typed row asks first.
    await p.click('#a-saltar button[type=submit]');
    assert.ok(await p.isVisible('#a-sin-guardar'));
    assert.match(await p.textContent('#a-sin-guardar'), /Escribiste productos que todavía no guardaste\. ¿Seguir sin guardarlos\?/);
    await Promise.all([p.waitForURL((u) => u.searchParams.get('paso') === '3'), p.click('#a-seguir-igual')]);

    // Step 3: a folder below a plain file can't be made, even by root.
    assert.equal(await p.textContent('#a-copia h2'), '3. Copia de seguridad');
    fs.writeFileSync(path.join(dir, 'archivo'), 'x');
    const mala = path.join(dir, 'archivo', 'copias');
    await p.click('#carpetas summary');
    await p.fill('#backup_otra', mala);
    await enviar(p, '#a-copia button[type=submit]');
    assert.equal(new URL(p.url()).searchParams.get('paso'), '3');
    assert.match(await p.textContent('.err'), new RegExp('^No se pudo usar ' + mala.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&') + ': '));
    assert.equal(datos(srv).config.backup_extra || '', '');

    const buena = path.join(dir, 'pendrive');
    await p.click('#carpetas summary');
    await p.fill('#backup_otra', buena);
    await enviar(p, '#a-copia button[type=submit]');
    assert.equal(new URL(p.url()).pathname, '/');
    assert.equal(await p.textContent('.ok'), LISTO);
    assert.equal(await p.textContent('main h1'), 'Inicio');
    doc = datos(srv);
    assert.equal(doc.config.backup_extra, buena);
    assert.equal(doc.config.asistente || 0, 0);
    assert.ok(fs.readdirSync(buena).some((n) => /^tarvelo-\d{8}\.json$/.test(n)), 'the day\'s copy is there');
    await sinDesbordar(p);

    // Finished: the home page stays home.
    await p.goto(srv.url + '/');
    assert.equal(new URL(p.url()).pathname, '/');
  });
}
