{{%AUTOESCAPE context="HTML"}}<style>
.pcatl{display:grid;grid-template-columns:repeat(auto-fill,minmax(200px,1fr));gap:4px 14px;margin:6px 0 10px}
.pcat .psub{margin-left:24px}.pnota input{min-width:280px}
#ptexto{width:100%;height:300px;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px;margin-top:10px}
.pacts{display:flex;gap:8px;flex-wrap:wrap}
.ptiles{display:grid;grid-template-columns:repeat(auto-fill,minmax(170px,1fr));gap:12px;margin-top:10px}
.ptile{border:1px solid var(--line);border-radius:12px;padding:10px;display:flex;flex-direction:column;gap:4px}
.pimg{aspect-ratio:1/1;background:var(--soft);border-radius:8px;display:flex;align-items:center;justify-content:center;overflow:hidden}
.pimg img{width:100%;height:100%;object-fit:cover}.pimg img[hidden]{display:none}
.pchips{display:flex;flex-wrap:wrap;gap:4px}.pchip{border:1px solid var(--line);background:var(--card);color:var(--text);border-radius:999px;padding:3px 10px;font:inherit;font-size:13px;cursor:pointer}
.pchip.lit{background:var(--pri);border-color:var(--pri);color:#fff}
@media (max-width:700px){.pnota input{min-width:0;width:100%}.pacts .btn{flex:1 1 45%;text-align:center}}
</style>
<div class="head"><div><h1>Lista de precios</h1><p class="sub">Elegí qué mostrar y mandala por WhatsApp, mail o como PDF/Excel.</p></div></div>
<details class="pl card" id="pfiltro" open><summary>Qué mostrar en la lista</summary>
<form method="get" action="/precios" id="pform"><input type="hidden" name="f" value="1">
<div class="filtros">
<div><label for="pstock">Productos</label><select id="pstock" name="stock"><option value="con"{{#Solo}} selected{{/Solo}}>Solo con stock</option><option value="todos"{{#Todos}} selected{{/Todos}}>Todos</option></select></div>
<div><label class="chk"><input type="checkbox" name="cod" value="1" id="pcod"{{#Cod}} checked{{/Cod}}> Mostrar código</label></div>
<div class="pnota"><label for="pnota">Nota al pie (opcional)</label><input type="text" id="pnota" name="nota" value="{{Nota}}" placeholder="Ej: Precios válidos hasta el viernes"></div>
</div>
{{#ConCats}}<div class="pcats" id="pcats"><b>Categorías</b> <span class="muted">(ninguna marcada = todas)</span>
<div class="pcatl">{{#Cat}}<div class="pcat"><label class="chk"><input type="checkbox" name="cat" value="{{Key}}"{{#On}} checked{{/On}}> {{N}}</label>{{#Sub}}<label class="chk psub"><input type="checkbox" name="sub" value="{{Key}}"{{#On}} checked{{/On}}> {{N}}</label>{{/Sub}}</div>{{/Cat}}</div></div>{{/ConCats}}
<p><button class="btn" type="submit" id="pactualizar">Actualizar vista</button> <span class="muted" id="pcuenta">{{N}} productos</span></p>
</form></details>
<div class="card" id="pacciones">
<div class="pacts">
<button type="button" class="btn" id="pcopiar">Copiar mensaje</button>
<a class="btn wab" id="pwa" href="{{WA}}" target="_blank" rel="noopener">Enviar por WhatsApp</a>
<a class="btn sec" id="pmail" href="mailto:{{MailQ}}">Enviar por mail</a>
<a class="btn sec" id="ppdf" href="{{PDF}}" target="_blank" rel="noopener">⬇ PDF</a>
<a class="btn sec" id="pxlsx" href="{{XLSX}}">⬇ Excel</a>
<a class="btn sec" id="pcatalogo" href="{{Catalogo}}">⬇ Catálogo de pedidos</a>
</div>
<p class="muted">El PDF se descarga aparte: para mandarlo, adjuntalo a mano en el chat o el mail. El catálogo de pedidos es una página que tus clientes abren en el celular, sin internet: eligen cantidades y te mandan el pedido por WhatsApp.</p>
<textarea id="ptexto" readonly aria-label="Mensaje">{{Texto:pre_escape}}</textarea>
</div>
{{#ConFotos}}<details class="pl card" id="pfotos" open><summary>Vista con fotos</summary>
<script type="application/json" id="pfotos-datos">{{Fotos:x-json}}</script>
<div class="ptiles">{{#Tile}}<div class="ptile" data-i="{{I}}"><div class="pimg">{{#Foto}}<img src="{{F}}" alt="">{{/Foto}}{{#SinFoto}}<img alt="" hidden>{{/SinFoto}}<span class="muted psin"{{#Foto}} hidden{{/Foto}}>Sin foto</span></div>
<b>{{N}}</b><span>{{Precio}}</span><div class="pchips">{{#Chip}}<button type="button" class="pchip" data-j="{{J}}">{{L}}</button>{{/Chip}}</div></div>{{/Tile}}</div>
</details>{{/ConFotos}}
<script>
(function(){
var b=document.getElementById('pcopiar'),t=document.getElementById('ptexto');
b.addEventListener('click',function(){
  t.focus();t.select();var ok=false;
  function listo(){b.textContent='¡Copiado!';setTimeout(function(){b.textContent='Copiar mensaje';},2500);}
  if(navigator.clipboard&&window.isSecureContext){navigator.clipboard.writeText(t.value).then(listo,function(){try{if(document.execCommand('copy'))listo();}catch(e){}});return;}
  try{ok=document.execCommand('copy');}catch(e){}
  if(ok)listo();
});
var dj=document.getElementById('pfotos-datos');if(!dj)return;
var datos=JSON.parse(dj.textContent);
document.querySelectorAll('.ptile').forEach(function(tile){
  var d=datos[+tile.getAttribute('data-i')];if(!d)return;
  var img=tile.querySelector('.pimg img'),sin=tile.querySelector('.psin');
  tile.querySelectorAll('.pchip').forEach(function(c){
    c.addEventListener('click',function(){
      tile.querySelectorAll('.pchip').forEach(function(o){o.classList.remove('lit');o.setAttribute('aria-pressed','false');});
      c.classList.add('lit');c.setAttribute('aria-pressed','true');
      var f=d.v[+c.getAttribute('data-j')]||'';
      if(f){img.src=f;img.hidden=false;sin.hidden=true;}else{img.hidden=true;img.removeAttribute('src');sin.hidden=false;}
    });
  });
});
})();
</script>
