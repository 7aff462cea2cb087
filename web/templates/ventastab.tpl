{{%AUTOESCAPE context="HTML"}}<div class="card tw"><table class="lt ventas" id="ventas"><thead><tr>{{#Head}}<th class="{{Cls}}" data-k="{{HKey}}"><a href="{{Link}}">{{Label}}{{Flecha}}</a></th>{{/Head}}<th class="acc">Acciones</th></tr></thead>
<tbody>{{#Venta}}<tr class="venta {{Cls}}" data-venta="{{ID}}" tabindex="0" aria-expanded="false"><td data-l="Nro.">{{Nro}}</td><td class="k" data-l="Fecha y hora">{{Fecha}}{{#ConHora}} <span class="muted">{{Hora}}</span>{{/ConHora}}{{#ConOtra}} <span class="tip" tabindex="0" role="button" data-tip="{{Otra}}">otra fecha</span>{{/ConOtra}}</td><td class="nom k" data-l="Cliente">{{#ConCliente}}{{Cliente}}{{/ConCliente}}{{#SinCliente}}<span class="muted">—</span>{{/SinCliente}}</td><td class="r" data-l="Productos">{{Cant}}</td><td class="k" data-l="Medio">{{Medio}}</td><td class="r k1" data-l="Total"><b>{{Total}}</b></td><td data-l="Usuario">{{Usuario}}</td><td class="k" data-l="Estado">{{#EstAnulada}}<span class="pill sinstock" title="{{Motivo}}">ANULADA</span>{{/EstAnulada}}{{#EstCambio}}<span class="pill reponer" title="Cambio de la venta {{CambioDe}}">CAMBIO</span>{{/EstCambio}}{{#EstDev}} <span class="pill reponer">CON DEVOLUCIÓN</span>{{/EstDev}}{{#EstCambiada}} <span class="pill reponer">CAMBIADA</span>{{/EstCambiada}}{{#EstNada}}<span class="muted">—</span>{{/EstNada}}</td><td class="acc"><a class="bt" href="{{CompURL}}" target="_blank" rel="noopener">Comprobante</a> {{#Cambiar}}<a class="bt" href="/ventas/cambiar?id={{ID:u}}">Cambiar</a> {{/Cambiar}}{{#Anular}}<button type="button" class="bt btbad" data-anular="{{ID}}" data-nro="{{Nro}}" data-fecha="{{FechaAn}}">Anular</button>{{/Anular}}</td></tr>
<tr class="detalle" data-de="{{ID}}" hidden><td colspan="9"><table class="lt lineas"><thead><tr><th>Producto</th><th class="r">Cantidad</th><th class="r">Precio</th><th class="r">Desc.</th><th class="r">Total</th><th class="acc"></th></tr></thead><tbody>{{#Linea}}<tr class="linea {{Cls}}" data-id="{{ID}}"><td>{{Prod}}</td>{{#Celda}}<td class="{{C}}">{{T}}</td>{{/Celda}}<td class="acc">{{#DevTxt}}<span class="pill">{{T}}</span> {{/DevTxt}}{{#CamTxt}}<span class="pill">{{T}}</span> {{/CamTxt}}{{#CambiarL}}<a class="bt" href="/ventas/cambiar?id={{VID:u}}&amp;item={{ID:u}}">Cambiar</a> {{/CambiarL}}{{#Devolver}}<button type="button" class="bt" data-devolver="{{ID}}" data-disp="{{Disp}}" data-split="{{Split}}" data-medio="{{Medio}}" data-cli="{{Cli}}" data-prod="{{Prod}}" data-precio="{{Precio}}"{{#Kg}} data-kg{{/Kg}}>Devolver</button>{{/Devolver}}</td></tr>{{/Linea}}</tbody></table>
<p class="muted">Pago: {{Pago}}{{#PieAnulada}} · Anulada: {{Motivo}}{{/PieAnulada}}{{#PresuLink}} · Viene del <a href="/presupuestos/{{Presu:u}}">presupuesto {{Presu}}</a>{{/PresuLink}}{{#PresuTxt}} · Viene del presupuesto {{Presu}}{{/PresuTxt}}{{#PieCambio}} · Cambio de la venta <b>{{CambioDe}}</b>{{#Trajo}}: trajo {{Trajo}}{{/Trajo}}{{/PieCambio}}</p></td></tr>
{{/Venta}}{{#SinVentas}}<tr class="vacia"><td colspan="9" class="muted center">{{Txt}}</td></tr>{{/SinVentas}}</tbody></table></div>
<p class="muted" id="contventas">{{Pie}}</p>
<script>
(function(){
var D=document,T=D.getElementById('ventas');if(!T)return;
function tog(tr){var d=T.querySelector('tr.detalle[data-de="'+tr.getAttribute('data-venta')+'"]');if(!d)return;d.hidden=!d.hidden;tr.setAttribute('aria-expanded',d.hidden?'false':'true');}
T.addEventListener('click',function(e){
  var b=e.target.closest('button[data-devolver]');
  if(b){if(typeof window.devolver==='function')window.devolver(b.getAttribute('data-devolver'),b.getAttribute('data-disp'),b);return;}
  if(e.target.closest('a,button,input,select,form,summary,details,.tip'))return;
  var tr=e.target.closest('tr.venta');if(tr)tog(tr);
});
T.addEventListener('keydown',function(e){
  if(e.key!=='Enter'&&e.key!==' ')return;var tr=e.target.closest&&e.target.closest('tr.venta');
  if(!tr||e.target!==tr)return;e.preventDefault();tog(tr);
});
})();
</script>
