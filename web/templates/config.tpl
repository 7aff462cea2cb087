{{%AUTOESCAPE context="HTML"}}<style>#t-medios td{padding:4px}#t-medios input[name=medio]{width:100%}.cfg-check label{display:flex;gap:8px;align-items:center;font-weight:normal}.cfg-fijo{position:sticky;bottom:0;background:var(--card);padding:10px 0}#config textarea{width:100%;min-height:90px}</style>
<div class="head"><div><h1>Configuración</h1></div></div>
<div id="config">
<div class="tabs" role="tablist"><button type="button" class="lit" onclick="tabs(this,0)">General</button><button type="button" onclick="tabs(this,1)">Datos de la empresa</button><button type="button" onclick="tabs(this,2)">Códigos y copias</button><button type="button" onclick="tabs(this,3)">Sistema</button></div>

<div class="tabp lit" id="tab-general">
<form method="post" action="/config" id="f-config" data-recordar="config"><input type="hidden" name="_rev" value="{{Rev}}">
<div class="card"><div class="grid">
<div class="wide"><label for="negocio">Nombre del negocio</label><input id="negocio" name="negocio" value="{{Negocio}}" required></div>
<div><label for="margen">Margen por defecto (%)</label><input id="margen" name="margen" value="{{Margen:x-qty}}" inputmode="decimal"></div>
<div><label for="redondeo">Redondeo de precios ($)</label><input id="redondeo" name="redondeo" value="{{Redondeo:x-qty}}" inputmode="decimal"></div>
<div><label for="stock_min">Stock mínimo por defecto</label><input id="stock_min" name="stock_min" value="{{StockMin:x-qty}}" inputmode="decimal"></div>
<div><label for="deuda_dias">Aviso de clientes que deben (días)</label><input id="deuda_dias" name="deuda_dias" value="{{DeudaDias}}" inputmode="numeric"></div>
<div><label for="vence_dias">Aviso de productos por vencer (días)</label><input id="vence_dias" name="vence_dias" value="{{VenceDias}}" inputmode="numeric"></div>
<div><label for="presu_dias">Días que vale un presupuesto</label><input id="presu_dias" name="presu_dias" value="{{PresuDias}}" inputmode="numeric"></div>
<div><label for="cambio_dias">Días para hacer un cambio</label><input id="cambio_dias" name="cambio_dias" value="{{CambioDias}}" inputmode="numeric"></div>
</div></div>

<div class="card"><h2>Medios de pago</h2>
<p class="muted">El primero es el efectivo de la caja. Marcá cuál es la cuenta corriente (el fiado).</p>
<table id="t-medios"><thead><tr><th>Nombre</th><th>Cuenta corriente</th><th></th></tr></thead><tbody>
{{#Medio}}<tr><td><input name="medio" value="{{Nombre}}" aria-label="Medio de pago"><input type="hidden" name="medio_orig" value="{{Nombre}}"><input type="hidden" name="medio_k" value="{{K}}">{{#Caja}}<small class="muted">Efectivo de la caja</small>{{/Caja}}</td>
<td><input type="radio" name="cc_k" value="{{K}}"{{#CC}} checked{{/CC}} aria-label="Es la cuenta corriente"></td>
<td>{{#Quitar}}<button type="button" class="btn sec quitar-medio">Quitar</button>{{/Quitar}}</td></tr>
{{/Medio}}</tbody></table>
<p><button type="button" class="btn sec" id="agregar-medio">＋ Agregar medio de pago</button></p>
</div>

<div class="card"><div class="grid">
<div><label for="cgasto">Categorías de gastos (una por línea)</label><textarea id="cgasto" name="cgasto">{{CGasto}}</textarea></div>
<div><label for="cprod">Categorías de productos (una por línea)</label><textarea id="cprod" name="cprod">{{CProd}}</textarea></div>
<div class="wide"><label for="subcat">Subcategorías de producto (Categoría &gt; Sub 1, Sub 2)</label><textarea id="subcat" name="subcat">{{SubCat}}</textarea></div>
<div class="wide"><label for="conceptos">Conceptos de ajuste de stock (uno por línea)</label><textarea id="conceptos" name="conceptos">{{Conceptos}}</textarea></div>
</div></div>

<div class="card"><h2>Descuentos</h2><div class="grid">
{{#Desc}}<div><label for="desc_{{Rol}}">Descuento máximo de {{Nombre}} (%)</label><input id="desc_{{Rol}}" name="desc_{{Rol}}" value="{{Max}}" placeholder="Sin límite" inputmode="decimal"></div>
{{/Desc}}</div></div>

<div class="card cfg-check"><h2>Mostrador y ticket</h2>
<label><input type="checkbox" name="sinstock" value="1"{{#SinStock}} checked{{/SinStock}}> No dejar vender sin stock</label>
<label><input type="checkbox" name="precio_venta" value="1"{{#PrecioVenta}} checked{{/PrecioVenta}}> Permitir cambiar el precio al vender</label>
<div class="fgrp"><label for="ticket_ancho">Ticket no fiscal (ancho)</label><select id="ticket_ancho" name="ticket_ancho"><option value=""{{#Ancho0}} selected{{/Ancho0}}>No uso ticketera</option><option value="58"{{#Ancho58}} selected{{/Ancho58}}>58 mm</option><option value="80"{{#Ancho80}} selected{{/Ancho80}}>80 mm</option></select></div>
<label><input type="checkbox" name="ticket_auto" value="1"{{#TicketAuto}} checked{{/TicketAuto}}> Imprimir el ticket automático al cobrar</label>
<label><input type="checkbox" name="ticket_atendio" value="1"{{#TicketAtendio}} checked{{/TicketAtendio}}> Mostrar quién atendió en el ticket</label>
<div class="fgrp"><label for="billetes">Billetes para el vuelto</label><input id="billetes" name="billetes" value="{{Billetes}}" placeholder="1.000  2.000  10.000  20.000"></div>
</div>
<div class="cfg-fijo"><button type="submit" class="btn" id="guardar-config">Guardar configuración</button></div>
</form>
</div>

<div class="tabp" id="tab-empresa">
<details class="card" open><summary><b>IVA</b></summary>
<form method="post" action="/config/iva" id="f-iva" data-recordar="iva"><input type="hidden" name="_rev" value="{{Rev}}">
<div class="fgrp"><label for="iva">Condición frente al IVA</label><select id="iva" name="iva"><option value=""{{#IVASinElegir}} selected{{/IVASinElegir}}>Sin elegir</option>{{#IVAOpt}}<option value="{{V}}"{{#Sel}} selected{{/Sel}}>{{V}}</option>{{/IVAOpt}}</select></div>
<div class="fgrp" id="iva-def-grupo"{{#NoRI}} style="display:none"{{/NoRI}}><label for="iva_def">Alícuota más usada</label><select id="iva_def" name="iva_def">{{#Alic}}<option value="{{V}}"{{#Sel}} selected{{/Sel}}>{{V}}</option>{{/Alic}}</select></div>
<p class="muted">Los precios, la caja y las deudas siguen siendo con IVA, como siempre. No es factura electrónica.</p>
<button type="submit" class="btn" id="guardar-iva">Guardar</button>
</form></details>

<details class="card" open><summary><b>Datos de la empresa y logo</b></summary>
<form method="post" action="/config/empresa" enctype="multipart/form-data" id="f-empresa" data-recordar="empresa"><input type="hidden" name="_rev" value="{{Rev}}">
<p class="muted">Salen en el encabezado de los PDF (lista de precios, caja, comprobantes, listados) y en el catálogo de pedidos.</p>
<div class="grid">
<div><label for="razon">Razón social / nombre comercial</label><input id="razon" name="razon" value="{{Razon}}" placeholder="Si lo dejás vacío usa el nombre del negocio"></div>
<div><label for="cuit">CUIT</label><input id="cuit" name="cuit" value="{{CUIT}}" inputmode="numeric" maxlength="13" data-cuit placeholder="30-71234567-1"></div>
<div><label for="domicilio">Domicilio</label><input id="domicilio" name="domicilio" value="{{Domicilio}}"></div>
<div><label for="tel">Teléfono</label><input id="tel" name="tel" value="{{Tel}}"></div>
<div><label for="whatsapp">WhatsApp para pedidos</label><input id="whatsapp" name="whatsapp" value="{{WhatsApp}}" placeholder="11 5555-1234"></div>
<div><label for="email">Email</label><input id="email" name="email" value="{{Email}}"></div>
<div><label for="web">Sitio web / Instagram</label><input id="web" name="web" value="{{Web}}"></div>
<div><label for="pie">Datos de pago (pie)</label><input id="pie" name="pie" value="{{Pie}}" placeholder="Alias: mi.negocio.mp"></div>
<div class="wide"><label for="lista_nota">Nota por defecto de la lista de precios</label><input id="lista_nota" name="lista_nota" value="{{ListaNota}}"></div>
<div class="wide"><label for="logo">Logo (PNG o JPG)</label><input type="file" id="logo" name="logo" accept="image/png,image/jpeg,image/gif"></div>
{{#Logo}}<div class="wide"><p>Logo actual: <img src="/logo-negocio?v={{Rev}}" alt="Logo" id="logo-actual" style="max-height:60px;vertical-align:middle"></p><label><input type="checkbox" name="quitar_logo" value="1"> Quitar logo</label></div>{{/Logo}}
</div>
<button type="submit" class="btn" id="guardar-empresa">Guardar datos de la empresa</button>
</form></details>
</div>

<div class="tabp" id="tab-extras">
<details class="card" open><summary><b>Códigos de producto y copia extra</b></summary>
<form method="post" action="/config/extras" id="f-extras" data-recordar="extras"><input type="hidden" name="_rev" value="{{Rev}}">
<div class="grid">
<div><label for="cod_modo">Códigos de producto</label><select id="cod_modo" name="cod_modo"><option value="manual"{{#CodManual}} selected{{/CodManual}}>Los cargo yo o con lector</option><option value="auto"{{#CodAuto}} selected{{/CodAuto}}>Se numeran solos</option></select></div>
<div><label for="cod_pref">Prefijo (automáticos)</label><input id="cod_pref" name="cod_pref" value="{{CodPref}}" maxlength="8"></div>
<div><label for="cod_sig">Próximo número</label><input id="cod_sig" name="cod_sig" value="{{CodSig}}" inputmode="numeric"></div>
</div>
<h3>Copia de seguridad extra en otro lugar</h3>
{{>CARPETAS}}
<button type="submit" class="btn" id="guardar-extras">Guardar</button>
</form></details>
</div>

<div class="tabp" id="tab-sistema">
<div class="card"><p>Tus datos están en: <b id="data-dir">{{DataDir}}</b></p>
<p class="muted">Se hace una copia automática por día (se guardan las últimas 20) en la carpeta backups.</p>
<p><a class="btn" href="/backup" id="descargar-copia">⬇ Descargar copia ahora</a></p></div>
<div class="card"><h2>Restaurar una copia</h2>
<form method="post" action="/restaurar" enctype="multipart/form-data" id="f-restaurar">
<div class="fgrp"><label for="copia">Archivo de la copia (.json)</label><input type="file" id="copia" name="copia" accept=".json,application/json"></div>
<div class="fgrp"><label for="confirmo-restaurar">Escribí RESTAURAR para confirmar</label><input id="confirmo-restaurar" name="confirmo" autocomplete="off"></div>
<button type="submit" class="btn danger" id="restaurar">Restaurar</button>
</form></div>
{{#TieneDemo}}<div class="card"><h2>Datos de ejemplo</h2>
<form method="post" action="/config/borrar-demo" id="f-borrar-demo">
<div class="fgrp"><label for="confirmo-demo">Escribí BORRAR para confirmar</label><input id="confirmo-demo" name="confirmo" autocomplete="off"></div>
<button type="submit" class="btn danger" id="borrar-demo">Borrar los datos de ejemplo</button>
</form></div>{{/TieneDemo}}
<div class="card"><form method="post" action="/salir" id="f-salir"><button type="submit" class="btn sec" id="salir">Cerrar el programa</button></form></div>
</div>
</div>
<script>
(function(){
var D=document;
function pedir(id,msg,ok,peligro){var f=D.getElementById(id);if(f)f.addEventListener('submit',function(ev){confirmar(f,msg,ev,ok,peligro);});}
pedir('f-restaurar','¿Seguro que querés reemplazar todos los datos actuales por los de esta copia?','Sí, reemplazar',true);
pedir('f-borrar-demo','¿Borrar los datos de ejemplo?','Sí, borrar',true);
pedir('f-salir','¿Cerrar el programa? Nadie va a poder usarlo hasta que se vuelva a abrir.','Sí, cerrar',false);
var tb=D.querySelector('#t-medios tbody'),n=0;
tb.addEventListener('click',function(e){var b=e.target.closest('.quitar-medio');if(b)b.closest('tr').remove();});
D.getElementById('agregar-medio').addEventListener('click',function(){n++;var k='n'+n,tr=D.createElement('tr');
  tr.innerHTML='<td><input name="medio" aria-label="Medio de pago"><input type="hidden" name="medio_orig" value=""><input type="hidden" name="medio_k"></td><td><input type="radio" name="cc_k" aria-label="Es la cuenta corriente"></td><td><button type="button" class="btn sec quitar-medio">Quitar</button></td>';
  tr.querySelector('input[name=medio_k]').value=k;tr.querySelector('input[name=cc_k]').value=k;tb.appendChild(tr);tr.querySelector('input[name=medio]').focus();});
var iva=D.getElementById('iva'),g=D.getElementById('iva-def-grupo');
function verDef(){g.style.display=iva.value==='Responsable inscripto'?'':'none';}
iva.addEventListener('change',verDef);
})();
</script>
