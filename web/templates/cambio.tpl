{{%AUTOESCAPE context="HTML"}}<style>
.ct,.cl{display:grid;gap:8px;align-items:center;padding:8px 0;border-bottom:1px solid var(--line)}
.ct{grid-template-columns:minmax(0,3fr) minmax(0,1.2fr) minmax(0,1.2fr) minmax(0,1fr)}
.cl{grid-template-columns:minmax(0,3fr) minmax(0,1fr) minmax(0,1.2fr) minmax(0,1fr) auto;align-items:start}
.ct input,.cl input{width:100%}.cl .inf,.ct .inf{font-size:12px;color:var(--muted);margin-top:3px}
.cl .pu,.cl .sub{padding-top:9px;margin:0}.cl .sub{text-align:right}
.vale{display:flex;justify-content:flex-end;gap:8px;align-items:baseline;margin:12px 0 0}.vale b{font-size:20px}
#difc h2{margin-bottom:4px}#difmonto{font-size:22px}#fcambio .fgrp select,#fcambio .fgrp input{width:100%}
@media (max-width:700px){.ct{grid-template-columns:1fr 1fr}.ct .tprod{grid-column:1/-1}.cl{grid-template-columns:1fr 1fr}.cl .cprod{grid-column:1/-1}.cl .sub{text-align:left}}
</style>
<div class="head"><div><h1>Cambio{{#ConNro}} de la venta {{Nro}}{{/ConNro}} <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Lo que trae el cliente vuelve al stock y lo que se lleva sale como una venta nueva. Si se lleva lo mismo en otro talle o color, se cobra al precio que pagó la primera vez. Solo se mueve la diferencia. Se pueden cambiar ventas de los últimos {{Dias}} días.">?</span></h1>
<p class="sub">Venta del {{Fecha}}{{#ConCliente}} · {{Cliente}}{{/ConCliente}} · {{Pago}}</p></div>
<a class="btn sec" href="/t/ventas">Volver a Ventas</a></div>
{{#SinTrae}}<div class="card"><p>Ya se devolvió todo lo de esta venta: no queda nada para cambiar.</p></div>{{/SinTrae}}
{{#ConTrae}}<form method="post" action="/ventas/cambiar" id="fcambio" autocomplete="off">
<input type="hidden" name="id" value="{{ID}}">
<input type="hidden" name="devs" value="">
<input type="hidden" name="items" value="">
<input type="hidden" name="tok" value="">
<datalist id="cam-dl"></datalist>
<div class="card"><h2>1. Lo que trae</h2>
<div id="trae"></div>
<p class="vale">Vale <b id="vtrae">$ 0</b></p></div>
<div class="card"><h2>2. Lo que se lleva</h2>
<div class="fgrp"><label for="cam-scan">Escanear o escribir el código</label><input id="cam-scan" placeholder="Código de barras y Enter" enterkeyhint="enter"></div>
<div id="lleva"></div>
<button type="button" class="btn sec" id="otro">+ Agregar otro producto</button>
<p class="vale">Vale <b id="vlleva">$ 0</b></p></div>
<div class="card" id="difc"><h2 id="diftit">Sin diferencia</h2><p id="diftxt" class="sub"></p><p><b id="difmonto"></b></p>
<div class="fgrp" id="mediog" hidden><label for="cam-medio" id="mediolab">Cómo paga la diferencia *</label><select id="cam-medio" name="medio">{{#Medio}}<option value="{{M}}"{{#Sel}} selected{{/Sel}}>{{M}}</option>{{/Medio}}</select></div>
<p class="warn" id="plataaviso" role="alert" hidden></p>
<div class="fgrp"><label for="cam-motivo">Motivo (si querés)</label><input id="cam-motivo" name="motivo" maxlength="120"></div>
</div>
<button type="submit" class="btn bigbtn" id="hacer">Hacer el cambio</button>
</form>
<script type="application/json" id="cambio-trae">{{Trae:x-json}}</script>
<script type="application/json" id="cambio-prods">{{Prods:x-json}}</script>
<script type="application/json" id="cambio-cfg">{{Cfg:x-json}}</script>
<script>
(function(){
var D=document,F=D.getElementById('fcambio');if(!F)return;
function j(id){try{return JSON.parse(D.getElementById(id).textContent);}catch(e){return null;}}
var T=j('cambio-trae')||[],P=j('cambio-prods')||[],C=j('cambio-cfg')||{};
var TR=D.getElementById('trae'),L=D.getElementById('lleva'),sel=F.elements.medio;
function low(t){return String(t==null?'':t).trim().toLowerCase();}
function porNombre(n){n=low(n);if(!n)return null;for(var i=0;i<P.length;i++)if(low(P[i].n)===n)return P[i];return null;}
function porCodigo(c){c=low(c);if(!c)return null;for(var i=0;i<P.length;i++)if(P[i].c&&low(P[i].c)===c)return P[i];return null;}
function cent(x){return redondeo(x,2);}
function cant(kg,t){return kg?leerKg(t):leerNum(t);}
var t=Date.now().toString(36);for(var i=0;i<10;i++)t+=Math.floor(Math.random()*36).toString(36);F.elements.tok.value=t.toLowerCase();
var dl=D.getElementById('cam-dl');P.forEach(function(p){var o=D.createElement('option');o.value=p.n;dl.appendChild(o);});
T.forEach(function(x){var d=D.createElement('div');d.className='ct';
  d.innerHTML='<div class="tprod"><b class="tn"></b><div class="inf tc"></div></div><div class="tpu"></div>'+
    '<div><input class="tq" inputmode="decimal"></div><div class="inf tv"></div>';
  d.querySelector('.tn').textContent=x.prod;
  d.querySelector('.tc').textContent='Compró '+numAR(x.cant)+(x.kg?' kg':'')+(x.disp<x.cant?' (quedan '+numAR(x.disp)+')':'');
  d.querySelector('.tpu').textContent=pesos(x.pu*(1-x.desc/100))+(x.kg?' /kg':'');
  var q=d.querySelector('.tq');q.value=x.elegi?numAR(x.disp):'0';q.setAttribute('aria-label','Cuánto trae de '+x.prod);
  x.el=q;TR.appendChild(d);});
function linea(){var d=D.createElement('div');d.className='cl';
  d.innerHTML='<div class="cprod"><input class="ln" list="cam-dl" aria-label="Producto que se lleva" placeholder="Producto"><div class="inf"></div></div>'+
    '<div><input class="lq" inputmode="decimal" aria-label="Cantidad que se lleva" value="1"></div>'+
    '<p class="pu"></p><p class="sub">$ 0</p><button type="button" class="bt btbad lx" title="Quitar" aria-label="Quitar">Quitar</button>';
  d.querySelector('.lx').onclick=function(){d.remove();if(!L.children.length)linea();calc();};
  L.appendChild(d);return d;}
function lineas(){return Array.prototype.slice.call(L.children);}
function texto(d){return d.querySelector('.ln').value.trim();}
// The same rule as the server: what comes back makes pools per product at the
// price paid; what is taken uses them first, the rest at today's price.
function calc(){var vt=0,pools={};
  T.forEach(function(x){var q=cant(x.kg,x.el.value);if(isNaN(q)||q<=0)return;q=Math.min(q,x.disp);
    vt+=cent(x.pu*q*(1-x.desc/100));var k=low(x.base);(pools[k]=pools[k]||[]).push({q:q,pu:x.pu,ds:x.desc});});
  vt=cent(vt);var vl=0;
  lineas().forEach(function(d){var p=porNombre(texto(d)),inf=d.querySelector('.inf'),s=0;
    inf.textContent=p?(p.v?'Servicio':'Stock: '+numAR(p.s)+(p.k?' kg':'')):'';
    d.querySelector('.pu').textContent=p?pesos(p.p)+(p.k?' /kg':''):'';
    var q=p?cant(p.k,d.querySelector('.lq').value):NaN;
    if(p&&!isNaN(q)&&q>0){var r=q,ps=pools[low(p.b)]||[];
      for(var i=0;i<ps.length&&r>1e-9;i++){if(ps[i].q<=1e-9)continue;var y=Math.min(r,ps[i].q);ps[i].q-=y;s+=cent(ps[i].pu*y*(1-ps[i].ds/100));r-=y;}
      if(r>1e-9)s+=cent(p.p*r*(1-(C.desc||0)/100));}
    d.querySelector('.sub').textContent=pesos(s);vl+=s;});
  vl=cent(vl);var dif=cent(vl-vt);
  D.getElementById('vtrae').textContent=pesos(vt);D.getElementById('vlleva').textContent=pesos(vl);
  var tit=D.getElementById('diftit'),txt=D.getElementById('diftxt'),mon=D.getElementById('difmonto'),lab=D.getElementById('mediolab');
  var cc=sel&&C.cc&&low(sel.value)===low(C.cc),hay=Math.abs(dif)>=0.005;
  D.getElementById('mediog').hidden=!hay;
  if(!hay){tit.textContent='Sin diferencia';txt.textContent=vt>0&&vl>0?'Valen lo mismo: no se mueve plata.':'';mon.textContent='';}
  else if(dif>0){tit.textContent='Te paga la diferencia';txt.textContent='';mon.textContent=pesos(dif);lab.textContent='Cómo paga la diferencia *';}
  else{tit.textContent='Le devolvés la diferencia';txt.textContent=cc?'Queda a favor del cliente en su cuenta.':'Sale de la caja de hoy.';
    mon.textContent=pesos(-dif);lab.textContent='Cómo le devolvés la diferencia *';}
  var av=D.getElementById('plataaviso'),ver=dif<-0.004&&!C.plata&&!cc;av.hidden=!ver;
  av.textContent=ver?'Este cambio le devuelve plata de una venta de otro día: eso lo hace un administrador o gerente.'+
    (C.cli&&C.cc?' Podés dejarle la diferencia a favor en su cuenta corriente.':''):'';}
function agregar(p){var d=null;
  lineas().some(function(x){if(low(texto(x))===low(p.n)){d=x;return true;}return false;});
  if(d){var q=cant(p.k,d.querySelector('.lq').value);d.querySelector('.lq').value=numAR((isNaN(q)?0:q)+1);}
  else{lineas().some(function(x){if(!texto(x)){d=x;return true;}return false;});
    if(!d)d=linea();d.querySelector('.ln').value=p.n;d.querySelector('.lq').value='1';}
  calc();}
linea();calc();
D.getElementById('otro').onclick=function(){linea().querySelector('.ln').focus();};
F.addEventListener('input',function(e){var x=e.target;
  if(x.classList&&x.classList.contains('ln')){var p=porCodigo(x.value);if(p&&!porNombre(x.value))x.value=p.n;}
  calc();});
F.addEventListener('change',calc);
var scan=D.getElementById('cam-scan');
scan.addEventListener('keydown',function(e){if(e.key!=='Enter')return;e.preventDefault();var v=scan.value.trim();if(!v)return;
  var p=porCodigo(v)||porNombre(v);if(!p){avisar('No hay ningún producto con el código o el nombre «'+v+'».');return;}
  scan.value='';agregar(p);});
var enviando=false;
F.addEventListener('submit',function(e){e.preventDefault();if(enviando)return;
  var devs=[],items=[],mal=null;
  T.forEach(function(x){var v=x.el.value.trim();if(!v)return;var q=cant(x.kg,v);if(!isNaN(q)&&q>0)devs.push({id:x.id,q:v});});
  lineas().forEach(function(d){var n=texto(d);if(!n)return;if(!mal&&!porNombre(n))mal=n;items.push({n:n,q:d.querySelector('.lq').value.trim()});});
  if(!devs.length){avisar('Poné cuánto trae el cliente de lo que compró.');return;}
  if(!items.length){avisar('Elegí qué se lleva el cliente. Si no se lleva nada, usá Devolver en la venta.');return;}
  if(mal){avisar('«'+mal+'» no está en la lista de productos. Elegilo de la lista (con su talle o color).');return;}
  F.elements.devs.value=JSON.stringify(devs);F.elements.items.value=JSON.stringify(items);
  enviando=true;var b=D.getElementById('hacer');b.disabled=true;b.textContent='Registrando…';F.submit();});
})();
</script>{{/ConTrae}}
