{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Años cerrados {{Ayuda:x-tip}}</h1><p class="sub">Cerrar un año ya terminado saca sus ventas, compras, cobros, pagos, gastos, ajustes y devoluciones del archivo de todos los días, así el sistema sigue andando rápido. El stock y los saldos quedan exactamente iguales.</p></div></div>
<div class="card tw" id="cierres-hechos"><h2>Años ya cerrados</h2>
{{#SinCierres}}<p class="muted" id="cierres-vacio">Todavía no cerraste ningún año. Mientras no cierres ninguno, todo sigue funcionando igual que siempre.</p>{{/SinCierres}}
{{#ConCierres}}<table class="lt" id="cierres-tabla"><thead><tr><th>Año</th><th>Archivo</th><th>Cerrado el</th><th>Lo cerró</th><th class="r">Registros</th><th></th></tr></thead><tbody>
{{#Fila}}<tr class="cierre-fila" data-anio="{{Anio}}"><td><b>{{Anio}}</b></td><td>{{Archivo}}</td><td>{{CuandoTxt}}</td><td>{{Quien}}</td><td class="r">{{Registros}}</td><td><a class="btn sec" href="/cierres/{{Anio}}">🔍 Consultar</a> <a class="btn sec" href="/cierres/{{Anio}}/archivo">⬇ Descargar archivo</a></td></tr>
<tr class="cierre-detalle"><td colspan="6" class="muted">{{#Det}}{{#Sep}} · {{/Sep}}{{K}}: {{N}}{{/Det}}{{#Camb}} · Registro de cambios: {{N}}{{/Camb}}</td></tr>{{/Fila}}
</tbody></table>{{/ConCierres}}
</div>
<div class="card" id="cierres-cerrar"><h2>Cerrar un año</h2>
{{#Err}}<div class="warn" id="cierres-err">{{Texto}}</div>{{/Err}}
{{#ConAnios}}<form method="get" action="/cierres" id="cierres-elegir"><label for="cierres-anio">Año</label> <select id="cierres-anio" name="anio">{{#Opcion}}<option value="{{V}}"{{#Sel}} selected{{/Sel}}>{{V}}</option>{{/Opcion}}</select> <button type="submit" class="btn sec">Ver qué se archiva</button></form>{{/ConAnios}}
{{#SinAnios}}<p class="muted" id="cierres-ninguno">Ahora no hay ningún año para cerrar. Solo se cierran años ya terminados ({{Actual}} todavía no terminó), que tengan movimientos y que no estén cerrados.</p>{{/SinAnios}}
{{#Prev}}<div id="cierres-prev"><p>Al cerrar {{Anio}} se archivan todos los movimientos con fecha hasta el {{Hasta:x-dmy}}{{#Antes}}, incluidos los de los años anteriores que todavía no estaban cerrados (desde {{Desde}}){{/Antes}}:</p>
<table class="kv" id="cierres-cuentas"><tbody>{{#Linea}}<tr><td>{{K}}</td><td class="r">{{N}}</td></tr>{{/Linea}}
<tr><td><b>Total de movimientos</b></td><td class="r"><b id="cierres-total">{{Total}}</b></td></tr>
{{#Camb}}<tr><td>Además, del registro de cambios</td><td class="r">{{N}}</td></tr>{{/Camb}}</tbody></table>
<ul id="cierres-que">
<li>Antes de cerrar se guarda una copia de seguridad completa. Si algo no te convence, se vuelve atrás restaurando esa copia.</li>
<li>El stock y los saldos de clientes y proveedores al {{Hasta:x-dmy}} pasan a ser su "Stock inicial" y su "Saldo inicial".</li>
<li>Los productos, clientes, proveedores, usuarios y la configuración no se tocan.</li>
<li>Después no se puede cargar, anular ni devolver ningún movimiento con fecha de ese año o de antes.</li>
<li>Lo archivado se consulta en esta sección y ya no aparece en las listas de todos los días; la caja diaria, el panel y el informe para el contador de esas fechas dan las mismas cifras.</li>
</ul>
<form method="post" action="/cierres/cerrar" id="cierres-form" data-anio="{{Anio}}" data-total="{{Total}}"><input type="hidden" name="anio" value="{{Anio}}">
<p><label for="cierres-confirmo">Escribí CERRAR para confirmar</label> <input type="text" id="cierres-confirmo" name="confirmo" placeholder="CERRAR" required autocomplete="off"></p>
<p><button type="submit" class="btn danger" id="cierres-boton">Cerrar el año {{Anio}}</button></p></form></div>{{/Prev}}
</div>
<script>
(function(){
var f=document.getElementById('cierres-form');
if(f)f.addEventListener('submit',function(ev){confirmar(f,'¿Cerrar el año '+f.getAttribute('data-anio')+'? Se archivan '+f.getAttribute('data-total')+' movimientos. Antes se guarda una copia de seguridad.',ev,'Sí, cerrar el año',true);});
})();
</script>
