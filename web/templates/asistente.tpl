{{%AUTOESCAPE context="HTML"}}<style>#a-pasos{display:flex;gap:8px;flex-wrap:wrap;margin:0 0 14px}#a-pasos a{flex:1 1 150px;text-align:center}
#a-grilla-w{overflow-x:auto}#a-grilla{border-collapse:collapse;min-width:640px;width:100%}#a-grilla th{text-align:left;font-size:13px;padding:4px}#a-grilla td{padding:3px 4px;vertical-align:top}
#a-grilla input,#a-grilla select{width:100%;box-sizing:border-box}#a-grilla .ferr td{padding-top:0;color:var(--bad);font-size:13px}
#a-logo img{max-width:200px;max-height:100px;display:block;margin:6px 0}.a-fila2{display:grid;grid-template-columns:repeat(auto-fill,minmax(240px,1fr));gap:0 14px}</style>
<div class="head"><div><h1>Primeros pasos</h1><p class="sub">Tres pasos y estás listo para vender. Todo se puede cambiar después desde Configuración.</p></div>
<div class="acts"><form method="post" action="/asistente/saltar" class="inline" id="a-saltear-todo"><input type="hidden" name="todo" value="1"><button type="submit" class="btn sec">Saltear todo</button></form></div></div>
<nav id="a-pasos">{{#Pasos}}<a class="{{Clase}}" href="/asistente?paso={{N}}"{{#Actual}} aria-current="step"{{/Actual}}{{#Hecho}} data-hecho="1"{{/Hecho}}><b class="a-marca">{{Marca}}</b> {{Titulo}}</a>{{/Pasos}}</nav>
{{#Paso1}}<form method="post" action="/asistente/empresa" enctype="multipart/form-data" data-recordar="asistente1" class="card" id="a-empresa">
<h2>1. Los datos de tu negocio</h2>
<div class="a-fila2">
<div class="fgrp"><label for="a-negocio">Nombre del negocio *</label><input id="a-negocio" name="negocio" value="{{Negocio}}" required style="width:100%"></div>
<div class="fgrp"><label for="a-margen">Margen de ganancia (%) *</label><input id="a-margen" name="margen" value="{{Margen}}" inputmode="decimal" required style="width:100%"></div>
</div>
<div class="fgrp"><label for="a-rubro">Rubro</label><select id="a-rubro" name="rubro"><option value="">Elegí…</option>{{#Rubro}}<option value="{{Key}}" data-cats="{{Cats}}"{{#Sel}} selected{{/Sel}}>{{Nombre}}</option>{{/Rubro}}</select>
<div class="lbl" id="a-rubro-cats"></div></div>
<div class="a-fila2">
<div class="fgrp"><label for="a-razon">Razón social</label><input id="a-razon" name="razon" value="{{Razon}}" style="width:100%"></div>
<div class="fgrp"><label for="a-cuit">CUIT</label><input id="a-cuit" name="cuit" value="{{CUIT}}" data-cuit maxlength="13" inputmode="numeric" placeholder="20-12345678-6" style="width:100%"></div>
<div class="fgrp"><label for="a-iva">Condición frente al IVA</label><select id="a-iva" name="iva"><option value=""{{#SinIva}} selected{{/SinIva}}>—</option>{{#Iva}}<option value="{{V}}"{{#Sel}} selected{{/Sel}}>{{V}}</option>{{/Iva}}</select></div>
<div class="fgrp"><label for="a-domicilio">Domicilio</label><input id="a-domicilio" name="domicilio" value="{{Domicilio}}" style="width:100%"></div>
<div class="fgrp"><label for="a-tel">Teléfono</label><input id="a-tel" name="tel" value="{{Tel}}" inputmode="tel" style="width:100%"></div>
<div class="fgrp"><label for="a-whatsapp">WhatsApp para pedidos</label><input id="a-whatsapp" name="whatsapp" value="{{WhatsApp}}" inputmode="tel" placeholder="11 5555-1234" style="width:100%"></div>
<div class="fgrp"><label for="a-email">Email</label><input id="a-email" name="email" value="{{Email}}" type="text" inputmode="email" autocapitalize="none" spellcheck="false" style="width:100%"></div>
</div>
<div class="fgrp" id="a-logo"><label for="a-logo-in">Logo</label>{{#Logo}}<img src="/logo-negocio" alt="Logo actual">{{/Logo}}<input id="a-logo-in" name="logo" type="file" accept="image/png,image/jpeg"><div class="lbl">PNG o JPEG.</div></div>
<button type="submit" class="btn">Guardar y seguir →</button>
</form>
<form method="post" action="/asistente/saltar" class="inline" id="a-saltar"><input type="hidden" name="paso" value="1"><button type="submit" class="btn sec">Lo hago después</button></form>
<script>(function(){var s=document.getElementById('a-rubro'),t=document.getElementById('a-rubro-cats');
function ver(){var o=s.options[s.selectedIndex];t.textContent=o&&o.value?o.getAttribute('data-cats'):'';}
s.addEventListener('change',ver);ver();})();</script>{{/Paso1}}
{{#Paso2}}{{>DLS}}<div class="card" id="a-productos"><h2>2. Tus productos</h2>
<p>Las dos formas piden solo el nombre y el costo: el precio de venta se calcula con tu margen de {{Margen}} %.</p>
{{#Hay}}<p id="a-hay">{{Texto}}</p>{{/Hay}}</div>
<div class="card" id="a-mano"><h2>✍️ Cargarlos a mano, varios de una</h2>
{{#Msg}}<div class="{{Clase}}" id="a-grilla-msg" role="status">{{Texto}}</div>{{/Msg}}
<form method="post" action="/asistente/grilla" autocomplete="off" id="a-grilla-form">
<div id="a-grilla-w"><table id="a-grilla" data-max="{{MaxFilas}}"><thead><tr><th>Producto *</th><th>Categoría</th><th>Se vende por</th><th>Costo ($) *</th><th>Precio de venta ($)</th><th>Stock</th></tr></thead>
{{#Fila}}<tbody class="a-fila"><tr><td><input name="nombre" value="{{Nombre}}" aria-label="Producto"></td><td><input name="categoria" value="{{Cat}}" data-combo="pcat" data-nueva="Nueva categoría" aria-label="Categoría" autocomplete="off"></td>
<td><select name="unidad" aria-label="Se vende por"><option value="Unidad">Unidad</option><option value="Kilo"{{#Kilo}} selected{{/Kilo}}>Kilo</option></select></td>
<td><input name="costo" value="{{Costo}}" inputmode="decimal" aria-label="Costo ($)"></td><td><input name="precio" value="{{Precio}}" inputmode="decimal" placeholder="Calculado" aria-label="Precio de venta ($)"></td>
<td><input name="stock" value="{{Stock}}" inputmode="decimal" aria-label="Stock"></td></tr>
{{#Err}}<tr class="ferr"><td colspan="6">{{Err}}</td></tr>{{/Err}}</tbody>{{/Fila}}
</table></div>
<p><button type="submit" class="btn">Guardar estos productos</button> <button type="button" class="btn sec" id="a-mas">＋ Más filas</button></p>
</form></div>
<div class="card" id="a-planilla"><h2>📄 Subirlos desde una planilla de Excel</h2>
{{#Importa}}<p><a class="btn sec" href="/t/productos/plantilla" id="a-plantilla">⬇ Bajar la planilla de Excel</a></p>
<p>Completala con un producto por fila y subila acá.</p>
<form method="post" action="/asistente/productos" enctype="multipart/form-data" id="a-subir">
<p><input type="file" name="archivo" accept=".xlsx,.csv,.txt" required aria-label="Archivo"> <button type="submit" class="btn">⬆ Subir</button></p></form>{{/Importa}}
{{#NoImporta}}<p class="muted">Tu usuario no tiene permiso para importar productos desde Excel.</p>{{/NoImporta}}
{{#Res}}<div id="a-resultado"><p id="a-cuentas"><b>{{Texto}}</b></p>{{#Errores}}<ul id="a-errores">{{#Error}}<li>{{Linea}}</li>{{/Error}}</ul>
<p>Corregí esas filas en la planilla y subila de nuevo: las que ya entraron no se repiten.</p>{{/Errores}}</div>{{/Res}}</div>
<div class="card" id="a-despues"><h2>🕐 Dejarlo para después</h2><p>Podés cargarlos cuando quieras desde <a href="/t/productos">Productos</a>.</p></div>
<p><a class="btn sec" href="/asistente?paso=1">← Volver</a></p>
<form method="post" action="/asistente/saltar" id="a-saltar"><input type="hidden" name="paso" value="2"><button type="submit" class="btn">{{Seguir}}</button>
<div class="warn" id="a-sin-guardar" hidden><p>Escribiste productos que todavía no guardaste. ¿Seguir sin guardarlos?</p><button type="button" class="btn" id="a-seguir-igual">Seguir sin guardar</button></div></form>
<script>(function(){var D=document,tabla=D.getElementById('a-grilla'),max=+tabla.getAttribute('data-max'),mas=D.getElementById('a-mas');
function filas(){return tabla.querySelectorAll('tbody.a-fila');}
function mirar(){mas.hidden=filas().length>=max;}
mas.addEventListener('click',function(){var fs=filas(),ult=fs[fs.length-1],primera=null;
  for(var i=0;i<5&&filas().length<max;i++){var n=ult.cloneNode(true);n.querySelectorAll('.ferr').forEach(function(e){e.remove();});
    n.querySelectorAll('input').forEach(function(e){e.value='';});n.querySelectorAll('select').forEach(function(e){e.selectedIndex=0;});
    tabla.appendChild(n);if(!primera)primera=n;}
  mirar();if(primera)primera.querySelector('input').focus();});
mirar();
var f=D.getElementById('a-saltar'),caja=D.getElementById('a-sin-guardar'),igual=false;
f.addEventListener('submit',function(e){if(igual)return;var escritos=[].some.call(tabla.querySelectorAll('input[name=nombre]'),function(i){return i.value.trim()!=='';});
  if(escritos){e.preventDefault();caja.hidden=false;}});
D.getElementById('a-seguir-igual').addEventListener('click',function(){igual=true;f.requestSubmit();});})();</script>{{/Paso2}}
{{#Paso3}}<form method="post" action="/asistente/copia" class="card" id="a-copia">
<h2>3. Copia de seguridad</h2>
<p>El sistema ya guarda una copia por día en esta computadora, en <b id="a-copia-auto">{{CopiaAuto}}</b>.</p>
<p>Para no perder nada si a la computadora le pasa algo, elegí una segunda carpeta fuera de ella: un pendrive, otro disco o una carpeta en la nube.</p>
<div class="fgrp"><label>Dónde guardar la copia extra *</label>{{>CARPETAS}}</div>
<p class="muted">Al guardar se hace una copia de prueba en el momento: si no puede, te avisa.</p>
<p class="muted">Las copias de seguridad son tu responsabilidad: revisá de vez en cuando que la carpeta tenga archivos con fecha reciente.</p>
<p><a class="btn sec" href="/asistente?paso=2">← Volver</a> <button type="submit" class="btn">Probar y terminar ✓</button></p>
</form>
<form method="post" action="/asistente/saltar" class="inline" id="a-saltar"><input type="hidden" name="paso" value="3"><button type="submit" class="btn sec">Lo hago después</button></form>{{/Paso3}}
