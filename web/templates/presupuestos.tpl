{{%AUTOESCAPE context="HTML"}}<style>#presus tr[hidden]{display:none}#presus tr.presu{cursor:pointer}</style>
{{#Cierre}}{{#BarHtml}}{{Html:none}}{{/BarHtml}}{{#BarSimple}}<div class="bannerv cierrebar">📁 Año cerrado {{Anio}}: lo que ves es lo que quedó guardado al cerrarlo.</div>{{/BarSimple}}{{/Cierre}}
<div class="head"><div><h1>Presupuestos{{#Cierre}} <span class="tbad">Año cerrado {{Anio}} — solo consulta</span>{{/Cierre}} {{Ayuda:x-tip}}</h1></div>
<div class="acts">
<form method="get" action="{{Base}}" class="inline" role="search" id="fbuscar"><input class="search" type="search" name="q" value="{{Q}}" placeholder="🔍 Buscar..." aria-label="Buscar">{{#ConEstado}}<input type="hidden" name="estado" value="{{Estado}}">{{/ConEstado}} <button class="btn sec" type="submit">Buscar</button></form>
{{#CanCSV}}<details class="mas expo" id="expo"><summary class="btn sec">⬇ Exportar</summary><div class="masm"><a href="{{Base}}/xlsx">Excel (.xlsx)</a><a href="{{Base}}/pdf" target="_blank" rel="noopener">PDF</a><a href="{{Base}}/csv">CSV</a></div></details>{{/CanCSV}}
{{#CanAdd}}<a class="btn" href="/presupuesto" id="nuevo">+ Nuevo presupuesto</a>{{/CanAdd}}
</div></div>
<div class="filtros" id="estados"><span class="muted">Mostrar:</span>{{#EstadoLink}} <a class="{{Cls}}" href="{{URL}}"{{#Actual}} aria-current="page"{{/Actual}}>{{Label}} ({{N}})</a>{{/EstadoLink}}</div>
<details class="pl card" id="ffecha"{{#FechaAbierta}} open{{/FechaAbierta}}><summary>🔎 Filtrar por fecha</summary>
<form method="get" action="{{Base}}" class="filtros"><div><label for="desde">Desde</label><input type="date" id="desde" name="desde" value="{{Desde}}"></div><div><label for="hasta">Hasta</label><input type="date" id="hasta" name="hasta" value="{{Hasta}}"></div><input type="hidden" name="q" value="{{Q}}"><input type="hidden" name="estado" value="{{Estado}}"><button class="btn" type="submit">Filtrar</button>{{#ConFecha}} <a href="{{Base}}">Quitar filtro</a>{{/ConFecha}}</form></details>
<div class="card tw"><table class="lt presus" id="presus"><thead><tr><th>Nro.</th><th>Fecha</th><th>Válido hasta</th><th>Cliente</th><th class="r">Productos</th><th class="r">Total</th><th>Estado</th><th>Usuario</th><th class="acc"></th></tr></thead>
<tbody>{{#Presu}}<tr class="presu" data-nro="{{Nro}}" tabindex="0" aria-expanded="false"><td data-l="Nro.">{{Nro}}</td><td data-l="Fecha">{{Fecha}}</td><td data-l="Válido hasta">{{Valido}}</td><td class="nom" data-l="Cliente">{{#ConCliente}}{{Cliente}}{{/ConCliente}}{{#SinCliente}}<span class="muted">—</span>{{/SinCliente}}</td><td class="r" data-l="Productos">{{Cant}}</td><td class="r" data-l="Total"><b>{{Total}}</b></td><td data-l="Estado"><span class="pill {{Tag}}"{{#ConMotivo}} title="{{Motivo}}"{{/ConMotivo}}>{{Estado}}{{#ConVenta}} → Venta {{Venta}}{{/ConVenta}}</span></td><td data-l="Usuario">{{Usuario}}</td><td class="acc">{{#Abrir}}<a class="bt btpri" href="{{URL}}">Abrir</a>{{/Abrir}}</td></tr>
<tr class="detalle" hidden><td colspan="9"><table class="lt lineas"><thead><tr><th>Producto</th><th class="r">Cantidad</th><th class="r">Precio</th><th class="r">Importe</th></tr></thead><tbody>{{#Linea}}<tr><td>{{Prod}}</td><td class="r">{{Cant}}</td><td class="r">{{Precio}}{{#Kg}} /kg{{/Kg}}</td><td class="r">{{Lista}}</td></tr>{{/Linea}}</tbody></table>{{#Pie}}<p class="muted">{{#ConDesc}}Descuento {{Desc}} % · {{/ConDesc}}{{#Rechazo}}Rechazado: {{Motivo}}{{/Rechazo}}</p>{{/Pie}}</td></tr>
{{/Presu}}{{#SinPresus}}<tr class="vacia"><td colspan="9" class="muted center">{{Txt}}</td></tr>{{/SinPresus}}</tbody></table></div>
<p class="muted" id="contador">{{Contador}}</p>
<script>
(function(){
var T=document.getElementById('presus');if(!T)return;
function tog(tr){var d=tr.nextElementSibling;if(!d||!d.classList.contains('detalle'))return;d.hidden=!d.hidden;tr.setAttribute('aria-expanded',d.hidden?'false':'true');}
T.addEventListener('click',function(e){
  if(e.target.closest('a,button,input,select,textarea,form,summary,details,label,.tip'))return;
  var tr=e.target.closest('tr.presu');if(tr)tog(tr);
});
T.addEventListener('keydown',function(e){
  if(e.key!=='Enter'&&e.key!==' ')return;var tr=e.target.closest&&e.target.closest('tr.presu');
  if(!tr||e.target!==tr)return;e.preventDefault();tog(tr);
});
})();
</script>
