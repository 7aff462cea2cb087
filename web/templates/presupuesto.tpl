{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Presupuesto {{Nro}} <span class="pill {{Tag}}" id="estado">{{Estado}}</span> <span class="tip" tabindex="0" role="button" data-tip="Pendiente: todavía no contestó. Vencido: pasó la fecha de Válido hasta (se puede pasar a venta igual, y si cambió un precio te pregunta con cuál cobrar). Aceptado: ya pasó a venta. Rechazado: el cliente dijo que no.">?</span></h1>
<p class="muted" id="armado">Armado el {{Fecha}} por {{Usuario}} · válido hasta el <b>{{Valido}}</b>{{#ConCliente}} · Cliente: <b>{{Cliente}}</b>{{/ConCliente}}</p></div>
<div class="acts"><a class="btn sec" href="/t/presupuestos">← Presupuestos</a></div></div>
{{#Aceptado}}<p class="ok" id="nota">✓ Pasó a venta: <b>Venta {{Venta}}</b>.{{#VerVenta}} <a href="{{URL}}">Ver la venta</a>{{#Comprobante}} · <a href="{{URL}}" target="_blank" rel="noopener">Comprobante</a>{{/Comprobante}}{{/VerVenta}}</p>{{/Aceptado}}
{{#Rechazado}}<p class="warn" id="nota">Rechazado{{#ConMotivo}}: {{Motivo}}{{/ConMotivo}}. Ya no se puede pasar a venta; para armar uno igual, tocá Copiar.</p>{{/Rechazado}}
{{#Vencido}}<p class="warn" id="nota">Venció el {{Valido}}. Se puede pasar a venta igual: si cambió algún precio, te pregunta si mantenés el del presupuesto o cobrás el nuevo. Para darle más días, tocá Editar.</p>{{/Vencido}}
<div class="acts" id="acciones"><a class="btn sec" href="{{PDF}}" target="_blank" rel="noopener">⬇ PDF</a> <a class="btn wab" href="{{WA}}" target="_blank" rel="noopener" id="wa">Enviar por WhatsApp</a>{{#Vender}} <a class="btn" href="{{URL}}">🛒 Pasar a venta</a>{{/Vender}}{{#Editar}} <a class="btn sec" href="{{URL}}">✏️ Editar</a>{{/Editar}}{{#Copiar}} <a class="btn sec" href="{{URL}}">📄 Copiar</a>{{/Copiar}}{{#Editar}} <button type="button" class="btn danger" id="rechazar">Rechazar</button>{{/Editar}}</div>
{{#SinWA}}<p class="muted" id="sinwa">{{Cliente}} no tiene WhatsApp cargado: al tocar el botón elegís a quién mandárselo.</p>{{/SinWA}}{{#SinWAniCliente}}<p class="muted" id="sinwa">Sin cliente: al tocar el botón elegís a quién mandárselo.</p>{{/SinWAniCliente}}
<div class="card tw"><table class="lt" id="lineas"><thead><tr><th>Producto</th><th class="r">Cantidad</th><th class="r">Precio unit.</th><th class="r">Importe</th></tr></thead>
<tbody>{{#Linea}}<tr><td data-l="Producto">{{Prod}}</td><td class="r" data-l="Cantidad">{{Cant}}</td><td class="r" data-l="Precio unit.">{{Precio}}{{#Kg}} /kg{{/Kg}}</td><td class="r" data-l="Importe">{{Lista}}</td></tr>
{{/Linea}}</tbody></table>
<table class="lt tot" id="totales"><tbody>{{#ConDesc}}<tr><td>Subtotal</td><td class="r">{{Subtotal}}</td></tr><tr><td>Descuento {{Desc}} %</td><td class="r">−{{DescMonto}}</td></tr>{{/ConDesc}}<tr><td><b>Total</b></td><td class="r"><b>{{Total}}</b></td></tr>{{#RI}}<tr><td>Precios con IVA incluido · IVA contenido</td><td class="r">{{IVA}}</td></tr>{{/RI}}</tbody></table></div>
<details class="pl card" id="mensaje"><summary>Mensaje de WhatsApp</summary><pre id="texto">{{Texto:pre_escape}}</pre></details>
{{#Editar}}<dialog id="dlg-rechazar" aria-labelledby="dlg-rechazar-tit"><form method="post" action="/presupuestos/rechazar"><div class="dh" id="dlg-rechazar-tit">Rechazar el presupuesto {{Nro}}</div>
<div class="db"><p>Queda como <b>Rechazado</b> y ya no se puede pasar a venta (sí copiarlo para armar otro).</p><input type="hidden" name="nro" value="{{Nro}}">
<label for="motivo">Motivo (opcional) <span class="tip" tabindex="0" role="button" data-tip="Anotar por qué no lo aceptaron te ayuda a ver después qué precios o productos no convencen.">?</span></label><input type="text" id="motivo" name="motivo" placeholder="Ej: le pareció caro"></div>
<div class="df"><button type="button" class="btn sec" id="volver">Volver</button><button type="submit" class="btn danger">Rechazar</button></div></form></dialog>{{/Editar}}
<script type="application/json" id="presu-datos">{{Datos:x-json}}</script>
<script>
(function(){
var D=document,datos={};try{datos=JSON.parse(D.getElementById('presu-datos').textContent);}catch(e){}
var b=D.getElementById('rechazar'),dl=D.getElementById('dlg-rechazar');
if(b&&dl){b.addEventListener('click',function(){dl.showModal();D.getElementById('motivo').focus();});
D.getElementById('volver').addEventListener('click',function(){dl.close();});}
if(datos.hecho){try{var k='tvr-borrador-presu:'+datos.usuario,g=JSON.parse(localStorage.getItem(k)||'null');
if(g&&g.tok===datos.hecho)localStorage.removeItem(k);}catch(e){}}
})();
</script>
