{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Aumentar precios <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Cambia el costo o el precio de venta de muchos productos a la vez. Si cambiás el precio de un producto sin precio manual, se ajusta su margen para llegar al precio nuevo (redondeado según el redondeo de precios: {{Redondeo:x-qty}}).">?</span></h1>
<p class="muted">Elegí qué productos, qué cambia y cuánto. Primero ves la vista previa: no se guarda nada hasta que confirmes.</p></div>
<div class="acts"><a class="btn sec" href="/t/productos">← Productos</a></div></div>
<form method="get" action="/productos/aumentar" class="grid card" id="f-aumento"><input type="hidden" name="ver" value="1">
<div><label for="cat">¿Qué productos?</label><select id="cat" name="cat">{{#Cat}}<option value="{{V}}"{{#Sel}} selected{{/Sel}}>{{T}}</option>{{/Cat}}</select></div>
<div><label for="afecta">¿Qué cambia?</label><select id="afecta" name="afecta"><option value="costo"{{#AfectaCosto}} selected{{/AfectaCosto}}>El costo</option><option value="precio"{{#AfectaPrecio}} selected{{/AfectaPrecio}}>El precio de venta</option></select></div>
<div><label for="modo">¿Cómo?</label><select id="modo" name="modo"><option value="pct"{{#ModoPct}} selected{{/ModoPct}}>Porcentaje (%)</option><option value="monto"{{#ModoMonto}} selected{{/ModoMonto}}>Monto fijo ($)</option></select></div>
<div><label for="valor">¿Cuánto?</label><input id="valor" name="valor" value="{{Valor}}" required placeholder="Ej: 10" inputmode="decimal"></div>
<div><button type="submit" class="btn" id="ver">Ver vista previa</button></div>
</form>
{{#Vista}}<div class="card" id="resumen"><p><b>{{Desc}}</b></p><p>Cambian <b id="cambian">{{Cambian}}</b>{{#Afuera}} · <span id="afuera">{{N}}</span> quedan igual (mirá la nota de cada uno){{/Afuera}}. Destildá los que no quieras cambiar y confirmá.</p></div>
{{#SinItems}}<p class="muted" id="sin-items">No hay productos en esa categoría.</p>{{/SinItems}}
{{#ConItems}}<form method="post" action="/productos/aumentar" id="f-aplicar"><input type="hidden" name="cat" value="{{Cat}}"><input type="hidden" name="afecta" value="{{Afecta}}"><input type="hidden" name="modo" value="{{Modo}}"><input type="hidden" name="valor" value="{{Valor}}">
<div class="card tw"><table class="lt" id="t-aumento"><thead><tr><th><input type="checkbox" id="todos" checked aria-label="Marcar todos"></th><th>Producto</th><th>Categoría</th><th class="r">Costo antes</th><th class="r">Costo después</th><th class="r">Precio antes</th><th class="r">Precio después</th><th>Nota</th></tr></thead>
<tbody>{{#Item}}<tr data-id="{{ID}}"{{#Gris}} class="muted"{{/Gris}}><td data-l="">{{#Cambia}}<input type="checkbox" name="id" value="{{ID}}" checked class="marca" aria-label="Cambiar {{Nombre}}"><input type="hidden" name="rev_{{ID}}" value="{{Rev}}">{{/Cambia}}{{#Queda}}—{{/Queda}}</td>
<td data-l="Producto">{{Nombre}}</td><td data-l="Categoría">{{Cat}}</td><td class="r" data-l="Costo antes">{{CostoAntes:x-money}}</td><td class="r" data-l="Costo después">{{#CostoNuevo}}<b>{{V:x-money}}</b>{{/CostoNuevo}}{{#CostoIgual}}{{V:x-money}}{{/CostoIgual}}</td>
<td class="r" data-l="Precio antes">{{PrecioAntes:x-money}}</td><td class="r" data-l="Precio después">{{#PrecioNuevo}}<b>{{V:x-money}}</b>{{/PrecioNuevo}}{{#PrecioIgual}}{{V:x-money}}{{/PrecioIgual}}</td><td data-l="Nota">{{Nota}}</td></tr>
{{/Item}}</tbody></table></div>
<div class="acts">{{#Confirmar}}<button type="submit" class="btn" id="confirmar">Confirmar y guardar</button> {{/Confirmar}}<a class="btn sec" href="/productos/aumentar">Cancelar</a></div>
</form>{{/ConItems}}{{/Vista}}
<script>
(function(){
var D=document,f=D.getElementById('f-aplicar'),t=D.getElementById('todos');
if(t)t.addEventListener('change',function(){Array.prototype.forEach.call(D.querySelectorAll('input.marca:not([disabled])'),function(c){c.checked=t.checked;});});
if(f)f.addEventListener('submit',function(ev){confirmar(f,'¿Aplicar el cambio a los productos marcados? Se guarda una copia de seguridad antes.',ev,'Sí, aplicar');});
})();
</script>
