// The pages as a shop's people use them, on a phone (390×844, touch) and on a
// desktop (1366×768): the section menu takes a tap where it is drawn, no page
// scrolls sideways, money and row buttons stay on one line, the dialog keeps
// its buttons in order, a stale edit is said inside the reopened dialog, a
// delete question starts on the safe choice, and the focus ring can be seen.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { usuarioGuardado, archivoSembrado } = require('./lib/datos');

const CLAVE = 'clave-de-prueba-1';
const ROLES = ['admin', 'gerente', 'vendedor', 'cajero', 'deposito', 'contador', 'consulta'];
const hoy = new Date().toLocaleDateString('sv-SE', { timeZone: 'America/Argentina/Buenos_Aires' });
const LARGO = 'Aceite de oliva extra virgen de primera prensada en frío, botella de vidrio oscuro ' +
  'de un litro, importado de la provincia de Mendoza, caja de doce unidades';
const CLIENTE = 'María Fernanda Gutiérrez de la Fuente';
const PROVEEDOR = 'Distribuidora Mayorista del Litoral SRL';

const TELEFONO = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
const ESCRITORIO = { viewport: { width: 1366, height: 768 } };
const ANCHOS = [['teléfono', TELEFONO], ['escritorio', ESCRITORIO]];

const TABLAS = ['productos', 'clientes', 'proveedores', 'ventas', 'compras', 'cobros', 'pagos',
  'gastos', 'ajustes', 'aperturas', 'devoluciones', 'variantes', 'presupuestos'];
const PAGINAS = TABLAS.map((t) => '/t/' + t).concat(['/', '/s/vender', '/s/comprar', '/s/stock',
  '/s/dinero', '/s/sistema', '/usuarios', '/perfil', '/ayuda', '/acerca', '/cambios', '/compra', '/venta', '/presupuestos/PR-1']);

// One user per role and a row in every table, with the long names and big
// amounts that made columns wrap and pages scroll.
function documento() {
  const mov = { fecha: hoy, usuario: 'admin', cargado_en: hoy + ' 10:15:00' };
  return {
    users: ROLES.map((r, i) => usuarioGuardado(i + 1, r, r, CLAVE)),
    tables: {
      productos: [
        { id: '10', _rev: '1', codigo: 'P-1', nombre: LARGO, categoria: 'Almacén', costo: '1071.79', stock_inicial: '50' },
        { id: '11', _rev: '1', codigo: 'P-2', nombre: 'Yerba', categoria: 'Almacén', costo: '1500.5', stock_inicial: '3' },
        { id: '12', _rev: '1', codigo: 'P-3', nombre: 'Fideos', categoria: 'Almacén', costo: '900', stock_inicial: '8' },
      ],
      clientes: [{ id: '20', _rev: '1', nombre: CLIENTE, telefono: '1155556666', email: 'maria.fernanda@ejemplo.com.ar', direccion: 'Avenida Siempre Viva 1234, piso 5' }],
      proveedores: [{ id: '21', _rev: '1', nombre: PROVEEDOR, telefono: '3415556666', email: 'ventas@distribuidoralitoral.com.ar', cuit: '30-71234567-3' }],
      ventas: [{ id: '30', _rev: '1', ...mov, nro: '000007', producto: LARGO, cantidad: '1', precio_unit: '1500.5', total: '1500.5', medio: 'Efectivo', cliente: CLIENTE }],
      compras: [{ id: '31', _rev: '1', ...mov, nro: 'C-1', producto: 'Yerba', cantidad: '10', costo_unit: '1500.5', total: '15005', proveedor: PROVEEDOR, medio: 'Efectivo' }],
      cobros: [{ id: '32', _rev: '1', ...mov, cliente: CLIENTE, monto: '12500.75', medio: 'Efectivo' }],
      pagos: [{ id: '33', _rev: '1', ...mov, proveedor: PROVEEDOR, monto: '125000.75', medio: 'Transferencia' }],
      gastos: [{ id: '34', _rev: '1', ...mov, concepto: 'Alquiler del local comercial de la calle principal', categoria: 'Alquiler', monto: '350000', medio: 'Transferencia' }],
      ajustes: [{ id: '35', _rev: '1', ...mov, producto: 'Yerba', tipo: 'Rotura', cantidad: '1', motivo: 'Se cayó del estante' }],
      devoluciones: [{ id: '36', _rev: '1', ...mov, venta: '30', producto: LARGO, cantidad: '1', monto: '1500.5', medio: 'Efectivo', cliente: CLIENTE, motivo: 'Vino fallado' }],
      presupuestos: [{ id: '37', _rev: '1', ...mov, nro: 'PR-1', valido_hasta: hoy, cliente: CLIENTE, producto: LARGO, cantidad: '2', precio_unit: '1500.5', total: '3001', estado: 'Pendiente' }],
      variantes: [{ id: '38', _rev: '1', producto: 'Yerba', variante: 'Suave 500 g', stock_inicial: '4' }],
    },
    seq: 100,
    version: 4,
  };
}

const f = archivoSembrado('tarvelo-pantallas-', documento, CLAVE);

// A page in a context of its own at the given size, signed in as login.
async function sesion(login, opciones) {
  const ctx = await f.nav.newContext(opciones);
  const r = await ctx.request.post(f.srv.url + '/_prueba/tablas/entrar?usuario=' + login, { maxRedirects: 0 });
  assert.equal(r.status(), 303, 'la entrada de prueba existe solo en las compilaciones de prueba');
  return ctx.newPage();
}

async function ir(p, ruta) {
  const r = await p.goto(f.srv.url + ruta);
  assert.equal(r.status(), 200, ruta);
}

const guardado = () => JSON.parse(fs.readFileSync(path.join(f.srv.carpeta, 'datos.json'), 'utf8'));

test('on a phone every entry of the section menu takes a tap where it is drawn, for every role', async () => {
  for (const rol of ROLES) {
    const p = await sesion(rol, TELEFONO);
    await ir(p, '/');
    const entradas = await p.$$eval('.mcel .mgrid a', (as) => as.map((a) => a.getAttribute('href')));
    assert.ok(entradas.length >= 3, rol);
    let conBarra = 0;
    for (const [i, desde] of entradas.entries()) {
      await ir(p, desde);
      if ((await p.$('#nav2')) === null) continue;
      conBarra++;
      await p.tap('.mcel > summary');
      // The centre and points near the edges: a bar drawn over the top rows hides part of them.
      const tapadas = await p.$$eval('.mcel .mgrid a', (as) => as.filter((a) => {
        const b = a.getBoundingClientRect(), k = [0.15, 0.5, 0.85];
        return k.some((fx) => k.some((fy) =>
          !a.contains(document.elementFromPoint(b.x + b.width * fx, b.y + b.height * fy))));
      }).map((a) => a.textContent));
      assert.deepEqual(tapadas, [], `${rol} en ${desde}: entradas tapadas`);
      const destino = entradas[(i + 1) % entradas.length];
      await Promise.all([p.waitForURL((u) => u.pathname === destino, { timeout: 5000 }),
        p.tap(`.mcel .mgrid a[href="${destino}"]`)]);
    }
    assert.ok(conBarra > 0, `${rol}: ninguna página con la segunda barra`);
    await p.context().close();
  }
});

test('no page scrolls sideways, on a phone or a desktop: lists, hubs, users, account, help, counter, quote, login', async () => {
  for (const [ancho, opciones] of ANCHOS) {
    const p = await sesion('admin', opciones);
    const anchas = [];
    for (const ruta of PAGINAS) {
      await ir(p, ruta);
      const [sw, vw] = await p.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
      if (sw > vw) anchas.push(`${ruta}: ${sw - vw} px`);
    }
    // Before signing in, too.
    const anon = await (await f.nav.newContext(opciones)).newPage();
    for (const ruta of ['/login', '/olvide']) {
      await ir(anon, ruta);
      const [sw, vw] = await anon.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
      if (sw > vw) anchas.push(`${ruta}: ${sw - vw} px`);
    }
    assert.deepEqual(anchas, [], ancho);
    await p.context().close();
    await anon.context().close();
  }
});

// The line boxes of an element's text: how many different tops they have.
const lineas = (p, sel) => p.$$eval(sel, (els) => els.map((e) => {
  const r = document.createRange();
  r.selectNodeContents(e);
  const tops = new Set([...r.getClientRects()].filter((x) => x.width > 0).map((x) => Math.round(x.top)));
  return [e.textContent.trim(), tops.size];
}));

test('money cells and row buttons stay on one line; the long name wraps instead', async () => {
  for (const [ancho, opciones] of ANCHOS) {
    const p = await sesion('admin', opciones);
    await ir(p, '/t/productos');
    const plata = await lineas(p, '#lista td.r');
    assert.ok(plata.some(([t]) => t.startsWith('$')), `${ancho}: sin celdas de plata`);
    assert.deepEqual(plata.filter(([, n]) => n !== 1), [], `${ancho}: celdas de plata partidas`);
    const botones = await lineas(p, '#lista td.acc .bt');
    assert.ok(botones.some(([t]) => t === 'Variantes y fotos'), ancho);
    assert.deepEqual(botones.filter(([, n]) => n !== 1), [], `${ancho}: botones partidos`);
    if (ancho === 'escritorio') {
      const nombre = await lineas(p, '#lista tr[data-id="10"] td.nom');
      assert.ok(nombre[0][1] > 1, 'el nombre largo se parte en líneas');
      assert.equal(await p.$eval('.tw', (e) => e.scrollWidth <= e.clientWidth), true, 'la tabla entra en su tarjeta');
    }
    await p.context().close();
  }
});

test('the edit dialog keeps Cancelar and Guardar together at the right, Guardar last and the same size', async () => {
  const anchos = {};
  for (const [ancho, opciones] of ANCHOS) {
    const p = await sesion('admin', opciones);
    await ir(p, '/t/productos?edit=12');
    await p.waitForSelector('#dlg-guardar', { state: 'visible' });
    const c = await p.evaluate(() => {
      const caja = (s) => document.querySelector(s).getBoundingClientRect();
      const pie = document.querySelector('#dlg-guardar').closest('.dlgf');
      const cancelar = [...pie.querySelectorAll('button')].find((b) => b.textContent === 'Cancelar').getBoundingClientRect();
      const pr = pie.getBoundingClientRect(), guardar = caja('#dlg-guardar');
      return { pie: pr.right - parseFloat(getComputedStyle(pie).paddingRight), guardar,
        cancelar: guardar.top === cancelar.top, cancelarX: cancelar.right, borrar: caja('#dlg-borrar') };
    });
    assert.equal(c.cancelar, true, `${ancho}: Cancelar y Guardar en la misma línea`);
    assert.ok(c.cancelarX <= c.guardar.left, `${ancho}: Guardar después de Cancelar`);
    assert.ok(Math.abs(c.guardar.right - c.pie) < 1, `${ancho}: Guardar al borde derecho`);
    assert.ok(c.borrar.left < c.guardar.left && c.borrar.top <= c.guardar.top, `${ancho}: Borrar a la izquierda`);
    anchos[ancho] = c.guardar.width;
    await p.context().close();
  }
  assert.ok(Math.abs(anchos['teléfono'] - anchos['escritorio']) < 1, JSON.stringify(anchos));
});

test('a stale edit is said inside the reopened dialog, which shows what is stored', async () => {
  let costo = 1600;
  for (const [ancho, opciones] of ANCHOS) {
    const a = await sesion('admin', opciones);
    const b = await sesion('gerente', opciones);
    await ir(a, '/t/productos?edit=11');
    await ir(b, '/t/productos?edit=11');
    costo += 10;
    await a.fill('#f-costo', String(costo));
    await Promise.all([a.waitForNavigation(), a.click('#dlg-guardar')]);
    assert.equal(new URL(a.url()).searchParams.get('ok') !== null, true, `${ancho}: la primera se guarda`);

    await b.fill('#f-costo', '9999');
    await Promise.all([b.waitForNavigation(), b.click('#dlg-guardar')]);
    await b.waitForSelector('#dlg-form', { state: 'visible' });
    const m = await b.evaluate(() => {
      const e = document.querySelector('#dlg-form .err');
      if (!e) return null;
      const r = e.getBoundingClientRect();
      const arriba = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
      return { texto: e.textContent.trim(), visible: e.contains(arriba), detras: document.querySelectorAll('main > .err').length,
        enVista: r.top >= 0 && r.bottom <= innerHeight };
    });
    assert.ok(m, `${ancho}: el mensaje no está en el diálogo`);
    assert.equal(m.texto, 'Otra persona cambió esto mientras lo tenías abierto. Recargá para ver lo último.');
    assert.equal(m.visible, true, `${ancho}: el mensaje queda tapado`);
    assert.equal(m.enVista, true, `${ancho}: el mensaje queda fuera de la vista`);
    assert.equal(m.detras, 0, `${ancho}: el mensaje sigue detrás del diálogo`);
    assert.equal(await b.inputValue('#f-costo'), await a.evaluate(async (u) => {
      const r = await fetch(u);
      return new DOMParser().parseFromString(await r.text(), 'text/html').querySelector('#f-costo').value;
    }, f.srv.url + '/t/productos?edit=11'), `${ancho}: el diálogo muestra lo guardado`);
    await a.context().close();
    await b.context().close();
  }
});

test('a delete question starts on the choice that keeps the record; Enter and Esc keep it', async () => {
  const existe = () => guardado().tables.productos.some((r) => r.id === '12');
  for (const [ancho, opciones] of ANCHOS) {
    const p = await sesion('admin', opciones);
    await ir(p, '/t/productos?edit=12');
    for (const tecla of ['Enter', 'Escape']) {
      await p.click('#dlg-borrar');
      await p.waitForSelector('.dialogw:not([id]) .dialog');
      assert.equal(await p.evaluate(() => document.activeElement.textContent), 'Cancelar', `${ancho}: foco`);
      assert.match(await p.textContent('.dialogw:not([id]) .db'), /No se puede deshacer/);
      await p.keyboard.press(tecla);
      await p.waitForSelector('.dialogw:not([id])', { state: 'detached' });
      assert.equal(await p.isVisible('#dlg-form'), true, `${ancho}: ${tecla} deja el diálogo abierto`);
      assert.equal(existe(), true, `${ancho}: ${tecla} borró el producto`);
    }
    // The row menu of a list asks the same way.
    await ir(p, '/t/gastos');
    await p.click('#lista tr[data-id="34"] details.mas > summary');
    await p.click('#lista tr[data-id="34"] .fborrar button');
    await p.waitForSelector('.dialogw:not([id]) .dialog');
    assert.equal(await p.evaluate(() => document.activeElement.textContent), 'Cancelar', `${ancho}: foco en la lista`);
    await p.keyboard.press('Enter');
    await p.waitForSelector('.dialogw:not([id])', { state: 'detached' });
    assert.equal(guardado().tables.gastos.some((r) => r.id === '34'), true, `${ancho}: Enter borró el gasto`);
    await p.context().close();
  }
});

// Walks the page with Tab and gives, for each focused element whose ring is
// too faint, what it is and the contrast of its ring against what lies behind.
async function anillosDebiles(p, pasos) {
  const debiles = [];
  for (let i = 0; i < pasos; i++) {
    await p.keyboard.press('Tab');
    const r = await p.evaluate(() => {
      const e = document.activeElement;
      if (!e || e === document.body) return null;
      const rgb = (t) => { const m = t.match(/rgba?\(([^)]+)\)/); return m ? m[1].split(',').map(Number) : [0, 0, 0, 0]; };
      const lum = ([r, g, b]) => [r, g, b].map((c) => { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; })
        .reduce((s, c, k) => s + c * [0.2126, 0.7152, 0.0722][k], 0);
      const s = getComputedStyle(e);
      const nombre = e.tagName + (e.className ? '.' + e.className : '') + ' «' + (e.textContent || e.value || '').trim().slice(0, 20) + '»';
      if (s.outlineStyle === 'none' || parseFloat(s.outlineWidth) < 2) return nombre + ': sin anillo';
      // The ring lies over the element itself when drawn inside it, else over what holds it.
      let x = parseFloat(s.outlineOffset) < 0 ? e : e.parentElement, fondo = null;
      for (; x; x = x.parentElement) {
        const c = rgb(getComputedStyle(x).backgroundColor);
        if (c[3] === undefined || c[3] > 0) { fondo = c; break; }
      }
      fondo = fondo || [255, 255, 255];
      const [l1, l2] = [lum(rgb(s.outlineColor)), lum(fondo)].sort((a, b) => b - a);
      const k = (l1 + 0.05) / (l2 + 0.05);
      return k >= 3 ? null : `${nombre}: ${k.toFixed(2)}:1`;
    });
    if (r) debiles.push(r);
  }
  return debiles;
}

test('the focus ring is seen on every background, in the light and the dark theme', async () => {
  for (const tema of ['light', 'dark']) {
    for (const [ancho, opciones] of ANCHOS) {
      const p = await sesion('admin', { ...opciones, colorScheme: tema });
      await ir(p, '/t/productos');
      const lista = await anillosDebiles(p, 45);
      await ir(p, '/t/productos?edit=12');
      await p.waitForSelector('#dlg-guardar', { state: 'visible' });
      const dialogo = await anillosDebiles(p, 12);
      assert.deepEqual(lista.concat(dialogo), [], `${tema}, ${ancho}`);
      await p.context().close();
    }
  }
});
