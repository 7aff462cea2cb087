{{%AUTOESCAPE context="HTML"}}{{#Cierre}}{{#BarHtml}}{{Html:none}}{{/BarHtml}}{{#BarSimple}}<div class="bannerv cierrebar">📁 Año cerrado {{Anio}}: lo que ves es lo que quedó guardado al cerrarlo.</div>{{/BarSimple}}{{/Cierre}}
<div class="head"><div><h1>{{Title}}{{#Cierre}} <span class="tbad">Año cerrado {{Anio}} — solo consulta</span>{{/Cierre}} {{Ayuda:x-tip}}</h1></div>
<div class="acts">
<form method="get" action="{{Base}}" class="inline" role="search" id="fbuscar"><input class="search" type="search" name="q" value="{{Q}}" placeholder="🔍 Buscar..." aria-label="Buscar">{{#ConFiltro}}<input type="hidden" name="filtro" value="{{Filtro}}">{{/ConFiltro}} <button class="btn sec" type="submit">Buscar</button></form>
{{#CanAumento}}<a class="btn sec" href="/productos/aumentar">📈 Aumentar precios</a>{{/CanAumento}}
{{#CanCSV}}<details class="mas expo" id="expo"><summary class="btn sec">⬇ Exportar</summary><div class="masm"><a href="{{Base}}/xlsx">Excel (.xlsx)</a><a href="{{Base}}/pdf" target="_blank" rel="noopener">PDF</a><a href="{{Base}}/csv">CSV</a></div></details>{{/CanCSV}}
{{#CanImp}}<a class="btn sec" href="/t/{{Key}}/importar">⬆ Importar</a>{{/CanImp}}
{{#AltaVenta}}<a class="btn" href="/venta">+ Nueva venta</a>{{/AltaVenta}}{{#AltaCompra}}<a class="btn" href="/compra">+ Nueva compra</a>{{/AltaCompra}}{{#AltaDialogo}}<button type="button" class="btn" id="alta">+ {{Alta}}</button>{{/AltaDialogo}}
</div></div>
{{#Mostrar}}<div class="filtros" id="mostrar"><span class="muted">Mostrar:</span>{{#Boton}} <a class="{{Cls}}" href="{{URL}}">{{Label}}</a>{{/Boton}}{{#Deudores}} <a class="btn wab" href="{{URL}}">📲 Mandar estado de cuenta a todos</a>{{/Deudores}}</div>{{/Mostrar}}
{{#FiltroNota}}<p class="warn" id="filtronota">🔎 {{FiltroTxt}} <a href="{{Base}}">Quitar filtro</a></p>{{/FiltroNota}}
{{#Fechable}}<details class="pl card" id="ffecha"{{#FechaAbierta}} open{{/FechaAbierta}}><summary>🔎 Filtrar por fecha</summary>
<form method="get" action="{{Base}}" class="filtros"><div><label for="desde">Desde</label><input type="date" id="desde" name="desde" value="{{Desde}}"></div><div><label for="hasta">Hasta</label><input type="date" id="hasta" name="hasta" value="{{Hasta}}"></div><input type="hidden" name="q" value="{{Q}}"><input type="hidden" name="ord" value="{{Ord}}"><input type="hidden" name="dir" value="{{Dir}}"><button class="btn" type="submit">Filtrar</button>{{#ConFecha}} <a href="{{Base}}">Quitar filtro</a>{{/ConFecha}}</form>
<p class="muted">Tocá el título de una columna para ordenar.</p></details>{{/Fechable}}
{{#Categorias}}<details class="pl card" id="fcatw"{{#CatAbierta}} open{{/CatAbierta}}><summary>🔎 Filtrar por categoría</summary>
<form method="get" action="{{Base}}" class="filtros" id="fcat" data-subcats="{{SubCats}}" data-sub="{{Sub}}"><div><label for="cat">Categoría</label><select id="cat" name="cat"><option value="">Todas</option>{{#OpCat}}<option value="{{N}}"{{#Sel}} selected{{/Sel}}>{{N}}</option>{{/OpCat}}</select></div><div><label for="sub">Subcategoría</label><select id="sub" name="sub"><option value="">Todas</option></select></div><input type="hidden" name="q" value="{{Q}}"><input type="hidden" name="ord" value="{{Ord}}"><input type="hidden" name="dir" value="{{Dir}}">{{#ConFiltro}}<input type="hidden" name="filtro" value="{{Filtro}}">{{/ConFiltro}}<button class="btn" type="submit">Filtrar</button>{{#ConCat}} <a href="{{Base}}">Quitar filtro</a>{{/ConCat}}</form></details>{{/Categorias}}
{{#ConDL}}<script src="{{URL}}"></script>{{/ConDL}}
{{Dialogos:none}}
{{#PorVenta}}{{VentasHtml:none}}{{/PorVenta}}
{{#Tabla}}<div class="card tw"><table class="lt" id="lista"><thead><tr>{{#Head}}<th class="{{Cls}}" title="{{Tip}}" data-k="{{HKey}}"><a href="{{Link}}">{{Label}}{{Flecha}}</a></th>{{/Head}}<th class="acc">Acciones</th></tr></thead>
<tbody>{{#Fila}}<tr class="{{Cls}}" data-id="{{ID}}"{{#ConEdit}} data-edit="{{Edit}}" title="Tocá para editar"{{/ConEdit}}>{{#Celda}}<td class="{{C}}" data-l="{{L}}">{{#EsTag}}<span class="pill {{Tag}}">{{T}}</span>{{/EsTag}}{{#EsLink}}<a href="{{Link}}" target="_blank" rel="noopener">{{T}}</a>{{/EsLink}}{{#EsOtra}}{{T}} <span class="tip" tabindex="0" role="button" data-tip="{{Otra}}">otra fecha</span>{{/EsOtra}}{{#EsTexto}}{{T}}{{/EsTexto}}</td>{{/Celda}}<td class="acc">{{#Anulado}}<span class="pill sinstock" title="{{Motivo}}">ANULADO</span>{{/Anulado}}{{#Anular}}<button type="button" class="bt btbad" data-anular="{{ID}}" data-nro="{{Nro}}" data-prod="{{Prod}}">Anular</button> {{/Anular}}{{#Cobrar}}<a class="bt btpri" href="/t/cobros?cliente={{Nombre:u}}">Cobrar</a> {{/Cobrar}}{{#Cuenta}}<a class="bt" href="/clientes/cuenta?nombre={{Nombre:u}}">Cuenta</a> {{/Cuenta}}{{#Pagar}}<a class="bt btpri" href="/t/pagos?proveedor={{Nombre:u}}">Pagar</a> {{/Pagar}}{{#Variantes}}<a class="bt" href="/variantes/producto?id={{ID:u}}">Variantes y fotos</a> {{/Variantes}}{{#Editar}}<a class="bt btpri" href="{{Edit}}">Editar</a> {{/Editar}}{{#Borrar}}<details class="mas"><summary aria-label="Más acciones">⋯</summary><div class="masm"><form method="post" action="{{DelURL}}" class="fborrar" data-viejo="{{Viejo}}"><input type="hidden" name="id" value="{{ID}}"><input type="hidden" name="_rev" value="{{Rev}}"><input type="hidden" name="volver" value="{{Volver}}"><button type="submit" class="btbad">🗑 Borrar</button></form></div></details>{{/Borrar}}</td></tr>
{{/Fila}}{{#SinFilas}}<tr class="vacia"><td colspan="{{NCols}}" class="muted center">{{SinTxt}}</td></tr>{{/SinFilas}}</tbody></table></div>{{/Tabla}}
<p class="muted" id="contador">{{Contador}}</p>
<script>
(function(){
var D=document;
D.addEventListener('click',function(e){
  var tr=e.target.closest&&e.target.closest('tr[data-edit]');if(!tr)return;
  if(e.target.closest('a,button,input,select,textarea,details,summary,form,label,.tip'))return;
  var sel=window.getSelection?String(window.getSelection()):'';if(sel)return;
  location.href=tr.getAttribute('data-edit');
});
D.querySelectorAll('form.fborrar').forEach(function(f){f.addEventListener('submit',function(ev){
  if(f.dataset.viejo==='1'&&typeof window.borrarViejo==='function'){ev.preventDefault();window.borrarViejo(f);return;}
  confirmar(f,'¿Borrar este registro? No se puede deshacer.',ev,'Sí, borrar',true);
});});
var fc=D.getElementById('fcat');
if(fc){
  var sc={};try{sc=JSON.parse(fc.getAttribute('data-subcats')||'{}');}catch(e){}
  var cat=D.getElementById('cat'),sub=D.getElementById('sub'),pre=fc.getAttribute('data-sub')||'';
  var llenar=function(){
    var c=cat.value.toLowerCase(),l=null;
    for(var k in sc){if(k.toLowerCase()===c){l=sc[k];break;}}
    sub.innerHTML='';var o=D.createElement('option');o.value='';o.textContent='Todas';sub.appendChild(o);
    (l||[]).forEach(function(s){var x=D.createElement('option');x.value=s;x.textContent=s;if(s.toLowerCase()===pre.toLowerCase())x.selected=true;sub.appendChild(x);});
    sub.disabled=!l||!l.length;
  };
  llenar();cat.addEventListener('change',function(){pre='';llenar();});
}
})();
</script>
