{{%AUTOESCAPE context="HTML"}}<script type="application/json" id="venta-datos">{{Datos:x-json}}</script>
{{#Mensajes}}<div id="vmsg" class="vmsg"{{#Fijo}} data-fijo="1"{{/Fijo}}><button type="button" class="vmsgx" aria-label="Cerrar" data-cerrar-msg>×</button>
{{#Err}}<div class="err" role="alert">{{Err}}</div>{{/Err}}{{#Ok}}<div class="ok" role="status">✓ {{Msg}}{{#ConVuelto}} <span class="vvuelto">Vuelto <b>{{Vuelto:x-money}}</b></span>{{/ConVuelto}}</div>{{/Ok}}{{#Aviso}}<div class="warn">{{Aviso}}</div>{{/Aviso}}{{#Comp}}<p class="acts"><a class="bt" id="vcomp" href="/comprobante/{{Comp:u}}" target="_blank" rel="noopener">🖨 Imprimir comprobante</a>{{#Ticket}} <a class="bt" id="vticket" href="/ticket/{{Comp:u}}" target="_blank" rel="noopener">Ticket ({{Ancho}} mm)</a>{{/Ticket}}</p>{{/Comp}}
</div>{{/Mensajes}}{{#TicketAuto}}<iframe id="vticketauto" src="/ticket/{{Comp:u}}" title="Ticket" hidden></iframe>{{/TicketAuto}}
{{#SinProds}}{{>SINPRODS}}{{/SinProds}}
{{>DLS}}
{{#Venta}}<div class="head"><div><h1>Venta rápida</h1><p class="sub">Tocá los productos para agregarlos y cobrá. El stock se descuenta solo.</p></div></div>{{/Venta}}
{{#Presu}}<div class="head"><div><h1>{{Titulo}}</h1><p class="sub">Armalo igual que una venta y guardalo. No toca el stock ni la caja.</p></div><div class="acts"><a class="bt" href="/t/presupuestos">← Presupuestos</a></div></div>{{/Presu}}
<div class="vpantalla">
<section class="vcatalogo" aria-label="Productos">
<input type="search" id="vbuscar" class="search" placeholder="Buscar por nombre o código (o escaneá)" autocomplete="off" aria-label="Buscar producto">
<div class="vcats" id="vcats">{{#Cat}}<button type="button" class="bt vcat" data-cat="{{Cat}}">{{Cat}}</button>{{/Cat}}</div>
<p class="muted" id="vtitulo"></p>
<div class="vtiles" id="vtiles"></div>
<p class="muted" id="vnota"></p>
</section>
<dialog id="vpicker" class="dialog" aria-labelledby="vpickertit"><h2 id="vpickertit"></h2><div id="vpickerlista" class="vtiles"></div><p class="acts"><button type="button" class="bt" data-cerrar-picker>Cerrar</button></p></dialog>
<section class="card vcarrito" id="vcarrito" aria-label="Carrito">
<div id="vbanner"></div>
<div id="vlineas" class="vlineas"></div>
<p class="vtot">Total <b id="vtotal">$ 0</b></p>
<p class="vvueltol" id="vvuelto" hidden></p>
<form method="post" id="fventa" action="{{#Venta}}/venta/cobrar{{/Venta}}{{#Presu}}/presupuesto/guardar{{/Presu}}" autocomplete="off">
<input type="hidden" name="items" value=""><input type="hidden" name="pagos" value=""><input type="hidden" name="crear_cliente" value=""><input type="hidden" name="cliente_wa" value=""><input type="hidden" name="tok" value="">
{{#FormVenta}}<input type="hidden" name="presu" value="">
<div id="vpagos" class="vpagos"></div>
<p><button type="button" class="bt" id="vdividir">Dividir el pago</button></p>
{{/FormVenta}}{{#FormPresu}}<input type="hidden" name="editar" value="">
<label class="lbl" for="vvalido">Válido hasta</label><input type="date" id="vvalido" name="valido_hasta" value="{{Valido}}">
{{/FormPresu}}
<label class="lbl" for="vcliente">Cliente</label><input type="text" id="vcliente" name="cliente" data-combo="cli" placeholder="Opcional (obligatorio en cuenta corriente)">
<p class="muted" id="vclinota"></p>
<label class="lbl" for="vdesc">Descuento %</label><input type="text" id="vdesc" name="descuento" inputmode="decimal" placeholder="0">
<p class="muted" id="vdescnota"></p>
{{#FormVenta}}{{#Fecha}}<details class="votrafecha"><summary>Otra fecha</summary><label class="lbl" for="vfecha">Fecha</label><input type="date" id="vfecha" name="fecha" value="{{Hoy}}"><label class="lbl" for="vmotivo">Motivo de la fecha anterior</label><input type="text" id="vmotivo" name="motivo_fecha"></details>{{/Fecha}}{{/FormVenta}}
<p><button type="submit" class="bt btpri bigbtn" id="vcobrar">{{#Venta}}Cobrar{{/Venta}}{{#Presu}}Guardar presupuesto{{/Presu}}</button></p>
</form>
</section>
</div>
<style>
.vmsg{position:relative}.vmsgx{position:absolute;right:4px;top:2px;background:none;border:0;font-size:18px;cursor:pointer;color:inherit}
.vpantalla{display:grid;grid-template-columns:minmax(0,1fr) 360px;gap:14px;align-items:start}
.vcats{display:flex;flex-wrap:wrap;gap:6px;margin:8px 0}.vcat[aria-pressed=true]{background:var(--pri);color:#fff}
.vtiles{display:grid;grid-template-columns:repeat(auto-fill,minmax(150px,1fr));gap:10px}
.vtot{font-size:20px;display:flex;justify-content:space-between}
#vbuscar{width:100%;box-sizing:border-box}
@media (max-width:820px){.vpantalla{grid-template-columns:minmax(0,1fr)}}
</style>
<script>
(function(){
var D=document,m=D.getElementById('vmsg');
// The message area: closes itself after 8 seconds unless it carries an error,
// warnings or the change to give; the cart script closes it when a product is touched.
function cerrar(){if(m){m.hidden=true;}}
window.cerrarMensajeVenta=function(porProducto){if(!m||m.hidden)return;if(porProducto&&m.querySelector('.err,.warn'))return;cerrar();};
if(m){
  var x=m.querySelector('[data-cerrar-msg]');if(x)x.addEventListener('click',cerrar);
  if(!m.hasAttribute('data-fijo'))setTimeout(cerrar,8000);
}
})();
</script>
