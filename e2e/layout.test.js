// The page frame in the browser: message boxes, bars, theme, dialogs and the
// shared behaviours of the layout, on the test page (debug builds) rendered
// through the real layout.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { abrir } = require('./lib/navegador');

const URL_ = process.env.TARVELO_URL;
let nav;
before(async () => { nav = await abrir(); });
after(async () => { await nav.close(); });

async function pagina(q, opciones = {}) {
  const ctx = await nav.newContext(opciones);
  const p = await ctx.newPage();
  const r = await p.goto(URL_ + '/_prueba/pagina' + q);
  assert.equal(r.status(), 200, 'la página de prueba existe solo en las compilaciones de prueba');
  return p;
}

test('ok, err and warn show as green, red and amber boxes, in order', async () => {
  const p = await pagina('?ok=Guardado.&err=No+se+pudo&warn=Uno&warn=Dos');
  const cajas = await p.$$eval('main > .ok, main > .err, main > .warn', (els) =>
    els.map((e) => [e.className, e.textContent, getComputedStyle(e).backgroundColor]));
  assert.deepEqual(cajas.map((c) => c.slice(0, 2)), [['ok', 'Guardado.'], ['err', 'No se pudo'], ['warn', 'Uno'], ['warn', 'Dos']]);
  assert.equal(cajas[0][2], 'rgb(220, 252, 231)');
  assert.equal(cajas[1][2], 'rgb(254, 226, 226)');
  assert.equal(cajas[2][2], 'rgb(254, 243, 199)');
  await p.context().close();
});

test('messages are text, never markup', async () => {
  const p = await pagina('?err=' + encodeURIComponent('<img src=x onerror="window.pwn=1">'));
  assert.equal(await p.textContent('main > .err'), '<img src=x onerror="window.pwn=1">');
  assert.equal(await p.evaluate(() => window.pwn), undefined);
  await p.context().close();
});

test('the setup page shows the messages through the same layout', async () => {
  const ctx = await nav.newContext();
  const p = await ctx.newPage();
  await p.goto(URL_ + '/setup?ok=Listo&warn=Ojo');
  assert.equal(await p.textContent('main > .ok'), 'Listo');
  assert.equal(await p.textContent('main > .warn'), 'Ojo');
  assert.equal(await p.$('header.nav'), null);  // nobody signed in: no bars
  await ctx.close();
});

test('a signed-in page has the bars of its role and the trail', async () => {
  const p = await pagina('?rol=deposito&active=ajustes');
  const secs = await p.$$eval('nav.secs a', (as) => as.map((a) => a.textContent.trim()));
  assert.deepEqual(secs, ['🏠 Inicio', '📦 Comprar', '🏷️ Stock', '⚙️ Sistema']);
  assert.equal(await p.textContent('nav.secs a.lit'), '🏷️ Stock');
  assert.match(await p.textContent('#nav2 a.lit'), /Ajustes de stock/);
  assert.equal((await p.textContent('.crumb')).replace(/\s+/g, ' ').trim(), 'Inicio › Stock › Prueba');
  assert.equal(await p.getAttribute('body', 'data-u'), 'prueba');
  await p.context().close();
});

test('the short-password warning follows the query warnings for an administrator', async () => {
  const p = await pagina('?rol=admin&corta=1&warn=Primero');
  const w = await p.$$eval('main > .warn', (els) => els.map((e) => e.textContent));
  assert.equal(w[0], 'Primero');
  assert.match(w[1], /^Tu clave de administrador es corta/);
  await p.context().close();
});

test('the consulta role sees no download links', async () => {
  const p = await pagina('?rol=consulta');
  assert.equal(await p.isVisible('#descarga'), false);
  assert.equal(await p.isVisible('#expo'), false);
  const q = await pagina('?rol=gerente');
  assert.equal(await q.isVisible('#descarga'), true);
  await p.context().close();
  await q.context().close();
});

test('dark colours on first paint when the system prefers them; the button flips and remembers', async () => {
  const p = await pagina('', { colorScheme: 'dark' });
  assert.equal(await p.getAttribute('html', 'data-tema'), 'dark');
  assert.equal(await p.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(10, 18, 38)');
  const claro = await pagina('', { colorScheme: 'light' });
  assert.equal(await claro.getAttribute('html', 'data-tema'), null);
  await claro.context().close();
  // The saved choice wins over the system's.
  const u = await pagina('?rol=admin', { colorScheme: 'dark' });
  await u.click('button.tema');
  assert.equal(await u.getAttribute('html', 'data-tema'), null);
  await u.reload();
  assert.equal(await u.getAttribute('html', 'data-tema'), null);
  await u.click('button.tema');
  await u.reload();
  assert.equal(await u.getAttribute('html', 'data-tema'), 'dark');
  await p.context().close();
  await u.context().close();
});

test('the system dialog: Escape gives nothing, buttons give yes and no, once', async () => {
  const p = await pagina('');
  const r = await p.evaluate(() => new Promise((res) => {
    const vistos = [];
    vent('Hola\nmundo', null, null, true, (v) => vistos.push(v));
    const d = document.querySelector('.dialog');
    const texto = d.querySelector('.db').textContent;
    const peligro = d.querySelector('.btn.danger').textContent;
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    vent('¿Seguro?', 'Sí', false, false, (v) => vistos.push(v));
    const sinCancelar = document.querySelectorAll('.dialog button').length;
    document.querySelector('.dialog .btn').click();
    res({ vistos, texto, peligro, sinCancelar, quedan: document.querySelectorAll('.dialog').length });
  }));
  assert.deepEqual(r, { vistos: [undefined, true], texto: 'Hola\nmundo', peligro: 'Aceptar', sinCancelar: 1, quedan: 0 });
  await p.context().close();
});

test('tooltips show the data-tip text and hide on a later click', async () => {
  const p = await pagina('');
  await p.hover('.tip');
  assert.equal(await p.textContent('#tipbox'), 'Ayuda de prueba');
  assert.equal(await p.isVisible('#tipbox'), true);
  await p.mouse.click(5, 5);
  assert.equal(await p.isVisible('#tipbox'), false);
  await p.context().close();
});

test('a CUIT input takes the 2-8-1 layout and flags a wrong check digit', async () => {
  const p = await pagina('');
  await p.evaluate(() => document.getElementById('prueba').insertAdjacentHTML('beforeend', '<input id="c" data-cuit>'));
  await p.fill('#c', '');
  await p.type('#c', '20123456786');
  assert.equal(await p.inputValue('#c'), '20-12345678-6');
  assert.equal(await p.textContent('.cuitnota'), '');
  await p.fill('#c', '');
  await p.type('#c', '20123456780');
  assert.match(await p.textContent('.cuitnota'), /^Este CUIT no es válido/);
  await p.context().close();
});

test('a searchable list shows at most 150 and finds names without their accents', async () => {
  const p = await pagina('');
  await p.evaluate(() => {
    let h = '<datalist id="dl-prod">';
    for (let i = 0; i < 400; i++) h += `<option value="Producto ${i}">`;
    h += '<option value="Jamón Crudo"></datalist><input id="q" data-combo="prod" data-nueva="producto">';
    document.getElementById('prueba').insertAdjacentHTML('beforeend', h);
  });
  await p.click('#q');
  assert.equal(await p.$$eval('.combo .co', (e) => e.length), 150);
  await p.type('#q', 'jamon');
  assert.deepEqual(await p.$$eval('.combo .co', (e) => e.map((x) => x.textContent)), ['Jamón Crudo', '+ producto: «jamon»']);
  await p.keyboard.press('ArrowDown');
  await p.keyboard.press('Enter');
  assert.equal(await p.inputValue('#q'), 'Jamón Crudo');
  assert.equal(await p.$('.combo'), null);
  await p.fill('#q', '');
  await p.type('#q', 'Yerba');
  assert.deepEqual(await p.$$eval('.combo .co', (e) => e.map((x) => x.textContent)), ['+ producto: «Yerba»']);
  await p.context().close();
});
