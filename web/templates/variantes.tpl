{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Variantes y fotos <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Acá cargás la foto del producto y, si viene en talles, colores o medidas, todas sus combinaciones de una vez. Cada variante tiene su propio stock, su código de barras y su foto.">?</span></h1>
<p id="resumen"><b id="nombre">{{Nombre}}</b> · {{Precio:x-money}} · <span id="stock-total">Stock total: {{Stock:x-qty}}</span></p></div>
<div class="acts"><a class="btn sec" href="/t/productos">← Productos</a></div></div>
<div class="card" id="foto-general">{{#ConFoto}}<img src="/foto/{{Foto}}" alt="Foto de {{Nombre}}" class="fotog" id="img-general">{{/ConFoto}}{{#SinFoto}}<div class="muted" id="sin-foto">Sin foto</div>{{/SinFoto}}
<h2>Foto general <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="La foto que se ve en la venta rápida, en la lista de precios y en el catálogo. Las variantes sin foto propia muestran esta.">?</span></h2>
{{#CanFotoProd}}<form method="post" action="/variantes/foto" enctype="multipart/form-data" class="inline" id="f-foto-prod"><input type="hidden" name="tipo" value="producto"><input type="hidden" name="id" value="{{ID}}"><input type="hidden" name="producto" value="{{ID}}"><input type="file" name="foto" accept="image/*" aria-label="Foto general" id="foto-prod"> <button type="submit" class="btn" id="subir-foto" disabled>Subir foto</button></form>
{{#ConFoto}}<form method="post" action="/variantes/foto" class="inline" id="f-quitar-prod"><input type="hidden" name="tipo" value="producto"><input type="hidden" name="id" value="{{ID}}"><input type="hidden" name="producto" value="{{ID}}"><input type="hidden" name="quitar" value="1"><button type="submit" class="bt btbad">Quitar foto</button></form>{{/ConFoto}}{{/CanFotoProd}}
{{#SinFotoProd}}<p class="muted" id="pedir-foto">Pedile a un administrador que cargue la foto.</p>{{/SinFotoProd}}
<p class="muted">JPG o PNG, hasta 15 MB. Se guarda achicada, en la carpeta <i>fotos</i> de tus datos.</p></div>
{{#NoVar}}<div class="card" id="novar">{{Texto}}</div>{{/NoVar}}
{{#ConVar}}{{#CanAdd}}<details class="pl card" id="generar"{{#Abierto}} open{{/Abierto}}><summary>{{Titulo}}</summary>
<form method="post" action="/variantes/generar" class="grid" id="f-generar"><input type="hidden" name="id" value="{{ID}}"><input type="hidden" name="_rev" value="{{Rev}}"><input type="hidden" name="previo" value="" id="previo">
<p class="wide muted">Escribí los valores separados por comas y se crean todas las combinaciones de una vez. Las que ya existen no se repiten.</p>
<div><label for="atr1">1er atributo *</label>{{#EligeAtr}}<select id="atr1-sel" data-otro aria-label="1er atributo"><option value="" disabled>Elegí qué cambia…</option><option>Talle</option><option>Color</option><option>Medida</option><option>Sabor</option><option>Aroma</option><option value="otro">Otro…</option></select><input class="otro" id="atr1" name="atr1" value="{{Atr1}}" placeholder="¿Qué cambia? Por ejemplo: Modelo">{{/EligeAtr}}{{#AtrFijo}}<input id="atr1" name="atr1" value="{{Atr1}}" readonly>{{/AtrFijo}}</div>
<div><label for="valores1">Valores *</label><input id="valores1" name="valores1" value="{{Vals1}}" placeholder="Ej: S, M, L, XL" required></div>
<div><label for="atr2">2do atributo</label>{{#EligeAtr}}<select id="atr2-sel" data-otro aria-label="2do atributo"><option value="">Ninguno</option><option>Talle</option><option>Color</option><option>Medida</option><option>Sabor</option><option>Aroma</option><option value="otro">Otro…</option></select><input class="otro" id="atr2" name="atr2" value="{{Atr2}}" placeholder="¿Qué más cambia?">{{/EligeAtr}}{{#AtrFijo}}<input id="atr2" name="atr2" value="{{Atr2}}" readonly>{{/AtrFijo}}</div>
<div><label for="valores2">Valores</label><input id="valores2" name="valores2" value="{{Vals2}}" placeholder="Ej: Rojo, Azul"></div>
<div><label for="stock">Stock inicial de cada variante nueva</label><input id="stock" name="stock" placeholder="0" inputmode="decimal"></div>
<div><button type="submit" class="btn" id="crear">Crear variantes</button></div>
</form></details>{{/CanAdd}}
{{#ConVariantes}}<h2 id="h-variantes">Variantes ({{N}}) <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Cada combinación con su stock. El stock de una variante sube con las compras y baja con las ventas que la eligen.">?</span></h2>
{{#Sin}}<p class="warn" id="sinvar">Sin variante asignada: {{SinVar:x-qty}} <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Stock del producto que todavía no se dijo de qué variante es, por ejemplo el que tenía antes de cargar las variantes.">?</span></p>{{/Sin}}
{{#Pasar}}<form method="post" action="/variantes/asignar" class="inline" id="f-pasar"><input type="hidden" name="id" value="{{ID}}"><label for="cantidad">Pasar</label> <input id="cantidad" name="cantidad" placeholder="{{SinVar:x-qty}}" inputmode="decimal" required> <label for="variante">a la variante</label> <select id="variante" name="variante">{{#Opc}}<option value="{{VID}}">{{Label}}</option>{{/Opc}}</select> <button type="submit" class="btn" id="pasar">Pasar</button>
<p class="muted">No cambia el stock total: solo dice de qué variante es. Repetilo hasta repartir todo.</p></form>{{/Pasar}}
<div class="card tw"><table class="lt" id="t-variantes"><thead><tr><th>Foto</th><th>Variante</th><th>Código</th><th class="r">Stock inicial</th><th class="r">Stock</th><th class="acc">Acciones</th></tr></thead>
<tbody>{{#Var}}<tr data-id="{{VID}}" data-label="{{Label}}"><td data-l="Foto">{{#ConMini}}<img src="/foto/{{Foto}}?m=1" alt="" class="mini">{{#LaGeneral}}<br><small class="muted">la general</small>{{/LaGeneral}}{{/ConMini}}{{#SinMini}}—{{/SinMini}}</td>
<td data-l="Variante"><b>{{Label}}</b></td><td data-l="Código">{{Cod}}</td><td class="r" data-l="Stock inicial">{{Ini:x-qty}}</td><td class="r" data-l="Stock">{{#Agotada}}<span class="pill sinstock">{{Stock:x-qty}}</span>{{/Agotada}}{{#Hay}}{{Stock:x-qty}}{{/Hay}}</td>
<td class="acc" data-l="Acciones">{{#Editar}}<form method="post" action="/variantes/foto" enctype="multipart/form-data" class="inline ffoto"><input type="hidden" name="tipo" value="variante"><input type="hidden" name="id" value="{{VID}}"><input type="hidden" name="producto" value="{{PID}}"><label class="bt">📷 {{FotoTxt}}<input type="file" name="foto" accept="image/*" hidden class="fotovar"></label></form>
{{#Propia}}<form method="post" action="/variantes/foto" class="inline"><input type="hidden" name="tipo" value="variante"><input type="hidden" name="id" value="{{VID}}"><input type="hidden" name="producto" value="{{PID}}"><input type="hidden" name="quitar" value="1"><button type="submit" class="bt">Quitar foto</button></form>{{/Propia}}
<a class="bt btpri" href="/t/variantes?edit={{VID:u}}&amp;volver={{Volver:u}}">Editar</a>{{/Editar}}
{{#Borrar}}<form method="post" action="/t/variantes/del" class="inline fborrar" data-label="{{Label}}"><input type="hidden" name="id" value="{{VID}}"><input type="hidden" name="_rev" value="{{Rev}}"><input type="hidden" name="volver" value="{{Volver}}"><button type="submit" class="bt btbad">Borrar</button></form>{{/Borrar}}</td></tr>
{{/Var}}</tbody></table></div>{{/ConVariantes}}
<p class="muted" id="nota-stock">Para cargar stock de una variante usá una compra o un ajuste eligiendo "{{Nombre}} · variante". En la venta rápida, al tocar este producto te pregunta cuál variante, con su foto.</p>{{/ConVar}}
<script type="application/json" id="var-datos">{{Datos:x-json}}</script>
<script>
(function(){
var D=document,datos={};try{datos=JSON.parse(D.getElementById('var-datos').textContent);}catch(e){}
var fp=D.getElementById('foto-prod'),sb=D.getElementById('subir-foto');
if(fp&&sb)fp.addEventListener('change',function(){sb.disabled=!fp.files.length;});
Array.prototype.forEach.call(D.querySelectorAll('input.fotovar'),function(i){i.addEventListener('change',function(){if(i.files.length)i.form.submit();});});
var fq=D.getElementById('f-quitar-prod');
if(fq)fq.addEventListener('submit',function(ev){confirmar(fq,'¿Quitar la foto general?',ev,'Sí, quitarla',true);});
Array.prototype.forEach.call(D.querySelectorAll('form.fborrar'),function(f){f.addEventListener('submit',function(ev){confirmar(f,'¿Borrar la variante '+f.getAttribute('data-label')+'?',ev,'Sí, borrar',true);});});
var fg=D.getElementById('f-generar');
if(fg&&datos.preguntar)fg.addEventListener('submit',function(ev){
  var pv=D.getElementById('previo'),st=D.getElementById('stock'),n=leerNum(st.value);
  if(pv.value!==''||!(n>0))return;
  ev.preventDefault();
  var x=datos.sinVar;
  vent('Este producto ya tiene '+x+' en stock, cargado antes de las variantes. ¿Esas '+x+' ya son estas variantes?\n\nSi son las mismas, se crean las variantes sin stock y después repartís las '+x+' con el botón Pasar. Si son otras que recién te llegaron, se suman.','Sí, son las mismas','No, son otras: sumarlas',false,function(v){
    if(v===true){st.value='';pv.value='mismas';fg.submit();}
    else if(v===false){pv.value='sumar';fg.submit();}
  });
});
})();
</script>
