// The catalogue's product pages in the browser, at a desktop and a phone
// width: a product's "Variantes y fotos" (generating combinations, stock from
// before the variants moved with Pasar, a variant's own photo set upright and
// removed), what a read-only seller sees and may not post, and the bulk price
// increase with its preview, an unticked product and a product edited by
// someone else between the preview and the confirmation.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { usuarioGuardado, archivoSembrado, datosDe } = require('./lib/datos');

const CLAVE = 'clave-de-prueba-1';
const usuario = (id, login, rol) => usuarioGuardado(id, login, rol, CLAVE);
const ANCHOS = [1366, 390];
const FOTO6 = fs.readFileSync(path.join(__dirname, '..', 'tests', 'catalogue', 'corpus', 'seed_exif6.jpg'));

function documento() {
  const productos = [];
  let id = 10;
  const prod = (campos) => productos.push({ id: String(id++), _rev: '1', tipo: 'Producto', unidad: 'Unidad', ...campos });
  for (const a of ANCHOS) {
    prod({ nombre: `Remera ${a}`, costo: '1000', stock_inicial: '0' });
    prod({ nombre: `Buzo ${a}`, costo: '2000', stock_inicial: '4' });
    prod({ nombre: `Campera ${a}`, categoria: `Abrigo ${a}`, costo: '1000' });
    prod({ nombre: `Chaleco ${a}`, categoria: `Abrigo ${a}`, costo: '500' });
    prod({ nombre: `Poncho ${a}`, categoria: `Abrigo ${a}`, costo: '300' });
  }
  return {
    users: [usuario(1, 'admin', 'admin'), usuario(2, 'vero', 'vendedor'), usuario(3, 'gero', 'gerente')],
    config: { negocio: 'Tienda Norte', margen: 40, redondeo: 1 },
    tables: { productos },
    seq: 100,
    version: 4,
  };
}

const f = archivoSembrado('tarvelo-variantes-', documento, CLAVE);

async function como(login, ancho) {
  const p = await f.sesion(login);
  await p.setViewportSize({ width: ancho, height: ancho > 800 ? 900 : 844 });
  return p;
}
const productoId = (nombre) => datosDe(f.srv).tables.productos.find((x) => x.nombre === nombre).id;
const etiquetas = (p) => p.$$eval('#t-variantes tbody tr', (trs) => trs.map((t) => t.getAttribute('data-label')));
const aviso = (p) => p.textContent('div.ok[role=status]');
async function enviar(p, accion) {
  await Promise.all([p.waitForNavigation(), accion()]);
}

for (const ancho of ANCHOS) {
  test(`${ancho}px: S, M, L by Rojo, Azul gives six variants in typed order, and a photo of its own`, async () => {
    const p = await como('admin', ancho);
    await p.goto(f.srv.url + '/variantes/producto?id=' + productoId(`Remera ${ancho}`));
    assert.equal(await p.textContent('h1'), 'Variantes y fotos ?');
    await p.selectOption('#atr1-sel', 'Talle');
    assert.equal(await p.inputValue('#atr1'), 'Talle');
    await p.fill('#valores1', 'S, M, L');
    await p.selectOption('#atr2-sel', 'Color');
    await p.fill('#valores2', 'Rojo, Azul');
    await enviar(p, () => p.click('#crear'));
    assert.equal(await aviso(p), 'Listo: se crearon 6 variantes nuevas.');
    assert.deepEqual(await etiquetas(p), ['S / Rojo', 'S / Azul', 'M / Rojo', 'M / Azul', 'L / Rojo', 'L / Azul']);
    assert.equal(await p.textContent('#h-variantes'), 'Variantes (6) ?');

    // A phone photo marked "turn a quarter clockwise" (16 x 12 as stored).
    const fila = p.locator('#t-variantes tr[data-label="M / Azul"]');
    await enviar(p, () => fila.locator('input.fotovar').setInputFiles({ name: 'celu.jpg', mimeType: 'image/jpeg', buffer: FOTO6 }));
    assert.equal(await aviso(p), 'Foto guardada.');
    const mini = p.locator('#t-variantes tr[data-label="M / Azul"] img.mini');
    await mini.evaluate((i) => i.complete || new Promise((r) => { i.onload = r; }));
    const [w, h] = await mini.evaluate((i) => [i.naturalWidth, i.naturalHeight]);
    assert.deepEqual([w, h], [12, 16], 'the thumbnail comes out upright');
    assert.equal(await p.locator('#t-variantes tr[data-label="M / Azul"]').textContent().then((t) => t.includes('la general')), false);
    assert.match(await p.locator('#t-variantes tr[data-label="M / Azul"] label.bt').textContent(), /Cambiar foto/);

    await enviar(p, () => p.locator('#t-variantes tr[data-label="M / Azul"] button:has-text("Quitar foto")').click());
    assert.equal(await aviso(p), 'Foto quitada. Ahora esta variante muestra la foto general del producto.');
    assert.equal(await p.locator('#t-variantes tr[data-label="M / Azul"] img.mini').count(), 0);
    await p.close();
  });

  test(`${ancho}px: stock from before the variants, kept as the same, is moved with Pasar`, async () => {
    const p = await como('admin', ancho);
    await p.goto(f.srv.url + '/variantes/producto?id=' + productoId(`Buzo ${ancho}`));
    assert.equal(await p.textContent('#stock-total'), 'Stock total: 4');
    await p.selectOption('#atr1-sel', 'Talle');
    await p.fill('#valores1', 'S, M');
    await p.fill('#stock', '2');
    await p.click('#crear');
    assert.match(await p.textContent('.dialog'), /Este producto ya tiene 4 en stock, cargado antes de las variantes\. ¿Esas 4 ya son estas variantes\?/);
    await enviar(p, () => p.getByRole('button', { name: 'Sí, son las mismas' }).click());
    assert.match(await aviso(p), /^Listo: se crearon 2 variantes nuevas\. Ojo: el producto ya tenía stock de antes/);
    assert.equal(await p.textContent('#stock-total'), 'Stock total: 4');
    assert.match(await p.textContent('#sinvar'), /Sin variante asignada: 4/);

    await p.fill('#cantidad', '4');
    await p.selectOption('#variante', { label: 'M' });
    await enviar(p, () => p.click('#pasar'));
    assert.equal(await aviso(p), 'Se pasaron 4 a "M".');
    assert.equal(await p.textContent('#stock-total'), 'Stock total: 4');
    assert.equal(await p.locator('#sinvar').count(), 0);
    assert.equal(await p.locator('#t-variantes tr[data-label="M"] td[data-l="Stock"]').textContent(), '4');
    await p.close();
  });

  test(`${ancho}px: a seller only sees the page, and a generation posted from that session is refused`, async () => {
    const p = await como('vero', ancho);
    const id = productoId(`Remera ${ancho}`);
    await p.goto(f.srv.url + '/variantes/producto?id=' + id);
    assert.equal(await p.locator('#f-generar').count(), 0);
    assert.equal(await p.locator('#f-foto-prod').count(), 0);
    assert.equal(await p.locator('input.fotovar').count(), 0);
    assert.equal(await p.textContent('#pedir-foto'), 'Pedile a un administrador que cargue la foto.');
    const r = await p.context().request.post(f.srv.url + '/variantes/generar', {
      maxRedirects: 0, headers: { Origin: f.srv.url },
      form: { id, _rev: '1', atr1: 'Talle', valores1: 'XXL' },
    });
    const u = new URL(r.headers().location, f.srv.url);
    assert.equal(u.searchParams.get('err'), 'No tenés permiso para cargar variantes.');
    assert.equal(datosDe(f.srv).tables.variantes.filter((v) => v.valor1 === 'XXL').length, 0);
    await p.close();
  });

  test(`${ancho}px: a manager raises one category's costs 10 %, leaving one product out`, async () => {
    const p = await como('gero', ancho);
    await p.goto(f.srv.url + '/productos/aumentar');
    await p.selectOption('#cat', `Abrigo ${ancho}`);
    await p.fill('#valor', '10');
    await enviar(p, () => p.click('#ver'));
    assert.match(await p.textContent('#resumen'), new RegExp(`Subís 10% el costo de los productos de Abrigo ${ancho}\\.`));
    const chaleco = productoId(`Chaleco ${ancho}`);
    await p.uncheck(`input.marca[value="${chaleco}"]`);
    await p.click('#confirmar');
    assert.equal(await p.textContent('.dialog .db'), '¿Aplicar el cambio a los productos marcados? Se guarda una copia de seguridad antes.');
    await enviar(p, () => p.getByRole('button', { name: 'Sí, aplicar' }).click());
    assert.equal(new URL(p.url()).pathname, '/t/productos');
    assert.equal(await aviso(p), `Listo: se actualizaron 2 productos. Subiste 10% el costo de los productos de Abrigo ${ancho}. Quedó anotado en el Registro de cambios.`);
    const prods = datosDe(f.srv).tables.productos;
    const costo = (n) => prods.find((x) => x.nombre === `${n} ${ancho}`).costo;
    assert.deepEqual([costo('Campera'), costo('Chaleco'), costo('Poncho')], ['1100', '500', '330']);
    await p.goto(f.srv.url + '/t/productos?q=' + encodeURIComponent(`Campera ${ancho}`));
    assert.match(await p.textContent('#lista'), /\$ 1\.100/);
    // The change log, as the administrator reads it.
    const adm = await como('admin', ancho);
    await adm.goto(f.srv.url + '/cambios');
    const log = await adm.textContent('main');
    await adm.close();
    assert.match(log, new RegExp(`Campera ${ancho}`));
    assert.match(log, /Costo \(\$\) \(aumento de precios\)/);
    assert.doesNotMatch(log, new RegExp(`Chaleco ${ancho}`));
    await p.close();
  });

  test(`${ancho}px: a product edited by someone else between preview and confirmation stops it all`, async () => {
    const p = await como('gero', ancho);
    await p.goto(f.srv.url + `/productos/aumentar?ver=1&cat=${encodeURIComponent('Abrigo ' + ancho)}&afecta=costo&modo=pct&valor=5`);
    const antes = datosDe(f.srv).tables.productos.map((x) => [x.nombre, x.costo, x._rev]);
    // Another person gives the poncho its attribute names meanwhile.
    const otro = await como('admin', ancho);
    await otro.goto(f.srv.url + '/variantes/producto?id=' + productoId(`Poncho ${ancho}`));
    await otro.selectOption('#atr1-sel', 'Color');
    await otro.fill('#valores1', 'Gris');
    await enviar(otro, () => otro.click('#crear'));
    assert.equal(await aviso(otro), 'Listo: se crearon 1 variantes nuevas.');
    const editado = datosDe(f.srv).tables.productos.map((x) => [x.nombre, x.costo, x._rev]);

    await p.click('#confirmar');
    await enviar(p, () => p.getByRole('button', { name: 'Sí, aplicar' }).click());
    assert.equal(new URL(p.url()).pathname, '/productos/aumentar');
    assert.equal(await p.textContent('div.err[role=alert]'), `Mientras mirabas la vista previa, alguien cambió "Poncho ${ancho}". Volvé a ver la vista previa antes de confirmar.`);
    assert.ok(await p.locator('#t-aumento').count(), 'the preview is shown again');
    assert.deepEqual(datosDe(f.srv).tables.productos.map((x) => [x.nombre, x.costo, x._rev]), editado);
    assert.notDeepEqual(editado, antes);
    await otro.close();
    await p.close();
  });
}
