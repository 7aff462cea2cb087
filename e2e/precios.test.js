// The price list in the browser, at a desktop and a phone width: a seller
// picks one subcategory, reads and copies the message, follows the WhatsApp
// link, and looks at the view with photos; the order catalogue downloaded and
// opened from file:// in a phone-sized browser with the network off (search,
// kilos, variants out of stock, names with markup, the total, sending by
// WhatsApp and copying without a number); a read-only user refused the PDF.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { usuarioGuardado, iniciarSembrado, sesionTablas } = require('./lib/datos');
const { abrir, sinDesbordar } = require('./lib/navegador');
const { png } = require('./lib/imagenes');

const CLAVE = 'clave-de-prueba-1';
const usuario = (id, login, rol) => usuarioGuardado(id, login, rol, CLAVE);
const FOTO_REMERA = 'a1a1a1a1a1a1a1a1a1a1';
const FOTO_ROJA = 'b2b2b2b2b2b2b2b2b2b2';
const SCRIPT = '</script><script>window.__roto=1</script>';
const IMG = '<img src=x onerror=alert(1)>';

let id = 0;
function prod(nombre, categoria, sub, precio, stock, mas = {}) {
  id += 1;
  return { id: String(id), _rev: '1', nombre, codigo: 'P-' + String(id).padStart(4, '0'), categoria,
    subcategoria: sub, precio_manual: precio, stock_inicial: stock, unidad: 'Unidad', tipo: 'Producto', ...mas };
}

function documento(whatsapp, muchos) {
  id = 0;
  const productos = [
    prod('Yerba Playadito', 'Almacén', 'Yerbas', '2500', '10'),
    prod('Yerba Taragüí', 'Almacén', 'Yerbas', '2700', '4'),
    prod('Fideos moño', 'Almacén', 'Fideos', '1200', '8'),
    prod('Jamón cocido', 'Almacén', '', '12000', '5', { unidad: 'Kilo' }),
    prod('Queso', 'Almacén', '', '8500', '3', { unidad: 'Kilo' }),
    prod('Gaseosa', 'Bebidas', '', '1800', '0'),
    prod(SCRIPT, 'Bebidas', '', '100', '1'),
    prod(IMG, 'Bebidas', '', '100', '1'),
    prod('Remera', 'Ropa', '', '10000', '0', { atr1: 'Talle', atr2: 'Color', _foto: FOTO_REMERA }),
  ];
  if (muchos) for (let i = 1; i <= 25; i++) productos.push(prod(`Galletitas ${i}`, 'Ropa', '', '500', '2'));
  return {
    users: [usuario(1, 'admin', 'admin'), usuario(2, 'vero', 'vendedor'), usuario(3, 'mira', 'consulta')],
    config: {
      negocio: 'Almacén Ñandú', cat_prod: ['Almacén', 'Bebidas', 'Ropa'],
      sub_cat: { 'Almacén': ['Yerbas', 'Fideos'] },
      lista_nota: 'Precios sujetos a modificación sin previo aviso.',
      empresa: { Domicilio: 'Mitre 123', Tel: '011 4444-5555', WhatsApp: whatsapp, Pie: 'Efectivo o transferencia' },
    },
    tables: {
      productos,
      variantes: [
        { id: '900', _rev: '1', producto: 'Remera', valor1: 'S', valor2: 'Rojo', stock_inicial: '0', _foto: FOTO_ROJA, _orden1: '1' },
        { id: '901', _rev: '1', producto: 'Remera', valor1: 'M', valor2: 'Rojo', stock_inicial: '3', _orden1: '2' },
      ],
    },
    seq: 1000,
    version: 4,
  };
}

async function tienda(t, whatsapp, muchos) {
  const srv = await iniciarSembrado('tarvelo-precios-', documento(whatsapp, muchos));
  t.after(srv.parar);
  const fotos = path.join(srv.carpeta, 'fotos');
  fs.mkdirSync(fotos, { recursive: true });
  // Two pictures whose bytes differ (a PNG reader stops at its end mark).
  for (const f of [FOTO_REMERA, FOTO_ROJA]) {
    const b = Buffer.concat([png(), Buffer.from(f)]);
    fs.writeFileSync(path.join(fotos, f + '.jpg'), b);
    fs.writeFileSync(path.join(fotos, f + '-m.jpg'), b);
  }
  return srv;
}

async function navegador(t) {
  const nav = await abrir();
  t.after(() => nav.close());
  return nav;
}

for (const ancho of [1366, 390]) {
  test(`a seller shares one subcategory and looks at the photos (${ancho} px)`, async (t) => {
    const nav = await navegador(t);
    const srv = await tienda(t, '', false);
    const p = await sesionTablas(nav, srv, 'vero', CLAVE);
    t.after(() => p.context().close());
    await p.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: srv.url });
    await p.setViewportSize({ width: ancho, height: ancho > 800 ? 900 : 844 });
    await p.goto(srv.url + '/precios');
    assert.equal(await p.textContent('h1'), 'Lista de precios');
    await sinDesbordar(p);
    // The subcategories sit under their category; tick only Almacén › Yerbas.
    const subs = await p.$$eval('input[name=sub]', (l) => l.map((i) => i.value));
    assert.deepEqual(subs, ['Almacén › Yerbas', 'Almacén › Fideos']);
    await p.check('input[name=sub][value="Almacén › Yerbas"]');
    await Promise.all([p.waitForNavigation(), p.click('#pactualizar')]);
    assert.equal(await p.textContent('#pcuenta'), '2 productos');
    assert.ok(await p.isChecked('input[name=sub][value="Almacén › Yerbas"]'));
    assert.ok(!(await p.isChecked('input[name=cat][value="Almacén"]')));
    const msg = await p.inputValue('#ptexto');
    assert.equal(msg, '*Almacén Ñandú*\nLista de precios al ' + hoyDMY() + '\n\n_Yerbas_\n' +
      '• [P-0001] Yerba Playadito - $2.500\n• [P-0002] Yerba Taragüí - $2.700\n\n' +
      'Precios sujetos a modificación sin previo aviso.\nEfectivo o transferencia');
    await p.click('#pcopiar');
    await p.waitForFunction(() => document.getElementById('pcopiar').textContent === '¡Copiado!');
    assert.equal(await p.evaluate(() => navigator.clipboard.readText()), msg);

    const wa = await p.getAttribute('#pwa', 'href');
    assert.ok(wa.startsWith('https://wa.me/?text='), wa);
    assert.ok(!wa.includes('+') && !wa.includes('//?'), wa);
    assert.equal(decodeURIComponent(wa.slice('https://wa.me/?text='.length)), msg);
    const mail = await p.getAttribute('#pmail', 'href');
    assert.ok(mail.startsWith('mailto:?subject=Lista%20de%20precios%20-%20Almac%C3%A9n%20%C3%91and%C3%BA&body='), mail);
    assert.ok(!mail.includes('+'));
    assert.equal(await p.getAttribute('#pwa', 'target'), '_blank');
    assert.match(await p.getAttribute('#ppdf', 'href'), /^\/precios\/pdf\?cod=1&f=1&nota=.*&sub=Almac%C3%A9n\+%E2%80%BA\+Yerbas$/);

    // The photo view: the remera's tile, a chip per variant; touching S shows its thumbnail.
    await p.goto(srv.url + '/precios?f=1&cod=1&stock=todos&cat=Ropa');
    assert.ok(await p.isVisible('#pfotos'));
    const tile = p.locator('.ptile', { hasText: 'Remera' });
    assert.equal(await tile.locator('img').getAttribute('src'), `/foto/${FOTO_REMERA}?m=1`);
    assert.deepEqual(await tile.locator('.pchip').allTextContents(), ['S / Rojo', 'M / Rojo']);
    await tile.locator('.pchip', { hasText: 'S / Rojo' }).click();
    assert.equal(await tile.locator('img').getAttribute('src'), `/foto/${FOTO_ROJA}?m=1`);
    await p.waitForFunction(() => document.querySelector('.ptile img').naturalWidth > 0);
    assert.equal(await tile.locator('.pchip.lit').textContent(), 'S / Rojo');
    await sinDesbordar(p);
  });
}

function hoyDMY() {
  const d = new Date();
  return `${String(d.getDate()).padStart(2, '0')}/${String(d.getMonth() + 1).padStart(2, '0')}/${d.getFullYear()}`;
}

// Downloads the order catalogue of the whole list through the page's link.
async function bajarCatalogo(t, nav, srv) {
  const p = await sesionTablas(nav, srv, 'vero', CLAVE);
  t.after(() => p.context().close());
  await p.goto(srv.url + '/precios?f=1&cod=1&stock=todos');
  const [d] = await Promise.all([p.waitForEvent('download'), p.click('#pcatalogo')]);
  assert.equal(d.suggestedFilename(), 'catalogo_Almacen_Nandu.html');
  const archivo = path.join(srv.carpeta, 'catalogo.html');
  await d.saveAs(archivo);
  return archivo;
}

// The file in a phone-sized browser with the network off; records what the
// page opens, every request that is not the file, and any dialog.
async function abrirEnCelular(t, nav, archivo, portapapeles) {
  const ctx = await nav.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, offline: true });
  t.after(() => ctx.close());
  await ctx.addInitScript((modo) => {
    window.__abiertas = [];
    window.open = (u, w) => { window.__abiertas.push([u, w]); return null; };
    window.__copiado = null;
    if (modo) {
      Object.defineProperty(navigator, 'clipboard', { configurable: true, value: {
        writeText: (s) => (modo === 'falla' ? Promise.reject(new Error('no')) : ((window.__copiado = s), Promise.resolve())),
      } });
    }
  }, portapapeles || '');
  const p = await ctx.newPage();
  const afuera = [];
  const dialogos = [];
  p.on('request', (r) => { if (!/^(file|data):/.test(r.url())) afuera.push(r.url()); });
  p.on('dialog', async (d) => { dialogos.push([d.type(), d.message(), d.defaultValue()]); await d.dismiss(); });
  await p.goto('file://' + archivo);
  return { p, afuera, dialogos };
}

const item = (p, nombre) => p.locator('.item', { has: p.locator('.nom', { hasText: nombre }) });

test('the order catalogue works offline on a phone', async (t) => {
  const nav = await navegador(t);
  const srv = await tienda(t, '351 555-1234', true);
  const archivo = await bajarCatalogo(t, nav, srv);
  const { p, afuera, dialogos } = await abrirEnCelular(t, nav, archivo);

  assert.equal(await p.title(), 'Almacén Ñandú');
  assert.equal(await p.textContent('#neg'), 'Almacén Ñandú');
  assert.deepEqual(await p.locator('#lineas div').allTextContents(), ['Mitre 123', 'WhatsApp 351 555-1234']);
  assert.equal(await p.locator('#logo').count(), 0, 'no logo stored');
  assert.equal(await p.textContent('#nota'), `Precios al ${hoyDMY()}.Elegí las cantidades y tocá Enviar pedido.`);
  assert.equal(await p.getAttribute('#q', 'placeholder'), 'Buscar producto...');
  await sinDesbordar(p);

  // Names with markup are text; nothing ran and no dialog opened.
  assert.equal(await item(p, 'onerror').locator('.nom').textContent(), IMG);
  assert.equal(await item(p, '</script>').locator('.nom').textContent(), SCRIPT);
  assert.equal(await p.evaluate(() => window.__roto), undefined);
  assert.equal(await p.locator('.item img[src="x"]').count(), 0);

  // 34 items in three categories: the bar, one button per category in order.
  assert.ok(await p.isVisible('#barracats'));
  assert.deepEqual(await p.locator('#barracats button').allTextContents(), ['Almacén', 'Bebidas', 'Ropa']);
  assert.equal(await p.textContent('#enviar'), 'Enviar pedido por WhatsApp');
  assert.ok(await p.isDisabled('#enviar'));

  // A search without accents finds Jamón, and only it.
  await p.fill('#q', '  JAMON ');
  assert.deepEqual(await p.locator('.item .nom').allTextContents(), ['Jamón cocido']);
  await p.fill('#q', 'zzz');
  assert.ok(await p.isVisible('#nada'));
  assert.equal(await p.textContent('#nada'), 'No hay productos con ese nombre.');
  await p.fill('#q', '');
  assert.ok(await p.isHidden('#nada'));

  // A kilo item steps by 0,5 and never below 0; a typed comma counts.
  const queso = item(p, 'Queso');
  assert.match(await queso.textContent(), /Por kilo: elegí los kilos \(0,5 = medio kilo\)/);
  assert.match(await queso.locator('.precio').textContent(), /^\$ 8\.500 \/kg$/);
  await queso.locator('button[aria-label="Menos"]').click();
  assert.equal(await queso.locator('input').inputValue(), '0');
  await queso.locator('button[aria-label="Más"]').click();
  assert.equal(await queso.locator('input').inputValue(), '0,5');
  assert.equal(await p.textContent('#total'), '$ 4.250');
  await queso.locator('input').fill('1,25');
  await queso.locator('input').dispatchEvent('change');
  assert.equal(await p.textContent('#total'), '$ 10.625');
  assert.ok(await p.isEnabled('#enviar'));
  // Unit items take whole units.
  const yerba = item(p, 'Yerba Playadito');
  await yerba.locator('input').fill('2,6');
  await yerba.locator('input').dispatchEvent('change');
  assert.equal(await yerba.locator('input').inputValue(), '3');

  // An item without stock cannot be ordered.
  const gaseosa = item(p, 'Gaseosa');
  assert.match(await gaseosa.textContent(), /Sin stock/);
  assert.equal(await gaseosa.locator('button').count(), 0);

  // Variants: S is out of stock, M takes two; the photo follows the choice.
  let remera = item(p, 'Remera');
  assert.equal(await remera.locator('label').textContent(), 'Talle / Color: ');
  assert.match(await remera.locator('img').getAttribute('src'), /^data:image\/jpeg;base64,/);
  const fotoS = await remera.locator('img').getAttribute('src');
  assert.match(await remera.textContent(), /Sin stock/, 'S, the first variant, has none');
  await remera.locator('select').selectOption({ label: 'M / Rojo' });
  remera = item(p, 'Remera');
  assert.doesNotMatch(await remera.textContent(), /Sin stock/);
  assert.notEqual(await remera.locator('img').getAttribute('src'), fotoS, 'M shows the product photo');
  await remera.locator('button[aria-label="Más"]').click();
  await remera.locator('button[aria-label="Más"]').click();
  assert.equal(await remera.locator('.enped').textContent(), 'En el pedido: M / Rojo x 2');
  assert.equal(await p.textContent('#total'), '$ 38.125');

  await p.fill('#nombre', 'Ana');
  await p.fill('#coment', 'Sin apuro');
  await p.click('#enviar');
  const abiertas = await p.evaluate(() => window.__abiertas);
  assert.equal(abiertas.length, 1);
  const esperado = 'Hola! Quiero hacer este pedido:\n' +
    '• 1,25 kg de Queso - $ 10.625\n' +
    '• 3 x Yerba Playadito - $ 7.500\n' +
    '• 2 x Remera (M / Rojo) - $ 20.000\n' +
    '\nTotal: $ 38.125\nNombre: Ana\nComentarios: Sin apuro';
  assert.equal(abiertas[0][0], 'https://wa.me/5493515551234?text=' + encodeURIComponent(esperado));
  assert.deepEqual(dialogos, []);
  assert.deepEqual(afuera, [], 'the file asks nothing of the network');

  // The category bar clears the search and goes to the heading.
  await p.fill('#q', 'queso');
  await p.click('#barracats button:has-text("Ropa")');
  assert.equal(await p.inputValue('#q'), '');
  await p.waitForFunction(() => Math.abs(document.getElementById('cat-2').getBoundingClientRect().top) < 80);
});

test('without a WhatsApp number the catalogue copies the order, or shows it to copy by hand', async (t) => {
  const nav = await navegador(t);
  const srv = await tienda(t, '', false);
  const archivo = await bajarCatalogo(t, nav, srv);

  const { p, dialogos } = await abrirEnCelular(t, nav, archivo, 'bien');
  assert.ok(await p.isHidden('#barracats'), '9 items: no bar');
  assert.deepEqual(await p.locator('#lineas div').allTextContents(), ['Mitre 123', 'Tel. 011 4444-5555']);
  assert.equal(await p.textContent('#enviar'), 'Copiar pedido');
  await item(p, 'Fideos').locator('button[aria-label="Más"]').click();
  await p.click('#enviar');
  const pedido = 'Hola! Quiero hacer este pedido:\n• 1 x Fideos moño - $ 1.200\n\nTotal: $ 1.200';
  assert.equal(await p.evaluate(() => window.__copiado), pedido);
  assert.equal(await p.textContent('#aviso'), 'Pedido copiado. Pegalo en WhatsApp o mail.');
  assert.deepEqual(await p.evaluate(() => window.__abiertas), []);
  assert.deepEqual(dialogos, []);

  const otra = await abrirEnCelular(t, nav, archivo, 'falla');
  await item(otra.p, 'Fideos').locator('button[aria-label="Más"]').click();
  await otra.p.click('#enviar');
  await otra.p.waitForFunction(() => true);
  for (let i = 0; i < 20 && otra.dialogos.length === 0; i++) await new Promise((r) => setTimeout(r, 50));
  assert.deepEqual(otra.dialogos, [['prompt', 'Copiá el pedido:', pedido]]);
});

test('a read-only user may see the list but not download it', async (t) => {
  const nav = await navegador(t);
  const srv = await tienda(t, '', false);
  const p = await sesionTablas(nav, srv, 'mira', CLAVE);
  t.after(() => p.context().close());
  await p.goto(srv.url + '/precios');
  assert.equal(await p.textContent('h1'), 'Lista de precios');
  assert.ok(await p.isHidden('#ppdf'), 'the download links are hidden from consulta');
  const r = await p.goto(srv.url + '/precios/pdf?f=1');
  assert.equal(r.status(), 403);
  assert.match(await p.textContent('main'), /No tenés permiso/);
});
