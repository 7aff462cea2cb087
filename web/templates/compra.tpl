{{%AUTOESCAPE context="HTML"}}<style>
.cl{display:grid;grid-template-columns:minmax(0,3fr) minmax(0,1fr) minmax(0,1.3fr) minmax(0,1fr) auto;gap:8px;align-items:start;padding:8px 0;border-bottom:1px solid var(--line)}
.cl input{width:100%}.cl .inf{font-size:12px;color:var(--muted);margin-top:3px}.cl .civa{font-size:12px;color:var(--infoc);margin-top:3px}
.cl .sub{padding-top:9px;text-align:right;margin:0}.cab{font-size:13px;color:var(--muted);padding-bottom:0;border:0}
.ctot{display:flex;justify-content:space-between;align-items:center;gap:12px;margin-top:12px;flex-wrap:wrap}.ctot b{font-size:22px}
#conf ul{margin:6px 0 10px 18px;padding:0}#fcompra .grid input,#fcompra .grid select{width:100%}
@media (max-width:700px){.cl{grid-template-columns:1fr 1fr;}.cl .cprod{grid-column:1/-1}.cab{display:none}.cl .sub{text-align:left}}
</style>
<div class="head"><div><h1>Nueva compra</h1><p class="sub">Cargá el proveedor una vez y agregá todos los productos que te llegaron en este pedido.</p></div></div>
{{#SinProds}}{{>SINPRODS}}{{/SinProds}}
{{>DLS}}
<div class="warn" id="encurso" hidden>Compra en curso: sigue como la dejaste. <button type="button" class="lnk" id="decero">Empezar de cero</button></div>
{{#Conf}}<div class="card warn" id="conf" role="alert"><b>Ojo: estos costos cambian mucho. ¿Está bien lo que escribiste?</b>
<ul>{{#Frase}}<li>{{T}}</li>{{/Frase}}</ul>
<p>Todavía no se registró nada. Si fue un error de tipeo (por ejemplo 45 en vez de 4.500), tocá «Volver a corregir» y arreglalo.</p>
<div class="quick"><button type="button" class="btn" id="confok">Está bien, registrar</button> <button type="button" class="btn sec" id="confno">Volver a corregir</button></div></div>{{/Conf}}
<form method="post" action="/compra/guardar" id="fcompra" class="card" data-hoy="{{Hoy}}" data-crearprov="{{CanCrearProv}}" autocomplete="off">
<input type="hidden" name="confirmo" value="">
<input type="hidden" name="crear_proveedor" value="">
<input type="hidden" name="proveedor_wa" value="">
<input type="hidden" name="tok" value="">
<input type="hidden" name="items" value="">
<div class="grid">
{{#ConFecha}}<div class="fgrp"><label for="c-fecha">Fecha</label><input type="date" id="c-fecha" name="fecha" value="{{Hoy}}" max="{{Hoy}}"></div>
<div class="fgrp" id="c-motivo-g" hidden><label for="c-motivo">Por qué va con otra fecha</label><input id="c-motivo" name="motivo_fecha" value=""></div>{{/ConFecha}}
{{#SinFecha}}<div class="fgrp"><label>Fecha</label><div style="padding-top:9px">Hoy</div><input type="hidden" name="fecha" value="{{Hoy}}"></div>{{/SinFecha}}
<div class="fgrp"><label for="c-prov">Proveedor</label><input id="c-prov" name="proveedor" data-combo="prov"{{#CanCrear}} data-nueva="Proveedor nuevo"{{/CanCrear}} value=""></div>
<div class="fgrp"><label for="c-medio">Medio de pago</label><select id="c-medio" name="medio">{{#Medios}}<option value="{{M}}">{{M}}</option>{{/Medios}}</select></div>
<div class="fgrp"><label for="c-nota">Nota</label><input id="c-nota" name="nota" value=""></div>
</div>
{{#RI}}<label class="chk"><input type="checkbox" name="sin_iva" value="1" id="c-siniva"> Escribo costos sin IVA</label>{{/RI}}
<div class="fgrp" style="margin-top:12px"><label for="c-scan">Escanear o escribir el código</label><input id="c-scan" placeholder="Código de barras y Enter" enterkeyhint="enter"></div>
<div class="cl cab"><span>Producto</span><span>Cantidad</span><span>Costo unitario</span><span class="r">Subtotal</span><span></span></div>
<div id="lineas"></div>
<button type="button" class="btn sec" id="otra">+ Otro producto</button>
<div class="ctot"><span>Total <b id="ctotal">$ 0</b></span><button type="submit" class="btn bigbtn" id="registrar">Registrar compra</button></div>
</form>
<script type="application/json" id="compra-prods">{{Prods:x-json}}</script>
<script type="application/json" id="compra-pre">{{Pre:x-json}}</script>
<script>
(function(){
var D=document,W=window,F=D.getElementById('fcompra');if(!F)return;
function j(id){try{return JSON.parse(D.getElementById(id).textContent);}catch(e){return null;}}
var P=j('compra-prods')||[],PRE=j('compra-pre'),U=D.body.getAttribute('data-u')||'',K='tvr-borrador-compra:'+U;
var HOY=F.getAttribute('data-hoy'),PUEDE=F.getAttribute('data-crearprov')==='1';
var L=D.getElementById('lineas'),prov=F.elements.proveedor,fecha=F.elements.fecha,motivo=F.elements.motivo_fecha,siv=D.getElementById('c-siniva');
function low(t){return String(t==null?'':t).trim().toLowerCase();}
function porNombre(n){n=low(n);if(!n)return null;for(var i=0;i<P.length;i++)if(low(P[i].n)===n)return P[i];return null;}
function porCodigo(c){c=low(c);if(!c)return null;for(var i=0;i<P.length;i++)if(P[i].c&&low(P[i].c)===c)return P[i];return null;}
function tokNuevo(){var t=Date.now().toString(36);for(var i=0;i<10;i++)t+=Math.floor(Math.random()*36).toString(36);return t.toLowerCase();}
F.elements.tok.value=tokNuevo();
function conIVA(){return !!(siv&&siv.checked);}
function cant(p,t){return p&&p.k?leerKg(t):leerNum(t);}
function costoUsado(p,t){var c=leerNum(t);if(isNaN(c))return NaN;if(conIVA()&&p&&p.i)c=redondeo(c*(1+p.i/100),2);return c;}
function linea(v){v=v||{};var d=D.createElement('div');d.className='cl';
  d.innerHTML='<div class="cprod"><input data-combo="prod" class="ln" aria-label="Producto" placeholder="Producto"><div class="inf"></div></div>'+
    '<div><input class="lq" inputmode="decimal" aria-label="Cantidad" placeholder="Cantidad"></div>'+
    '<div><input class="lc" inputmode="decimal" aria-label="Costo unitario" placeholder="Costo unitario"><div class="civa"></div></div>'+
    '<p class="sub ls">$ 0</p><button type="button" class="bt btbad lx" title="Quitar" aria-label="Quitar">✕</button>';
  d.querySelector('.ln').value=v.n||'';d.querySelector('.lq').value=v.q==null?'1':v.q;d.querySelector('.lc').value=v.c||'';
  d.querySelector('.lx').onclick=function(){d.remove();if(!L.children.length)linea();calc();guardar();};
  L.appendChild(d);return d;}
function lineas(){return Array.prototype.slice.call(L.children);}
function leerLinea(d){return {n:d.querySelector('.ln').value.trim(),q:d.querySelector('.lq').value.trim(),c:d.querySelector('.lc').value.trim()};}
function calc(){var tot=0;lineas().forEach(function(d){var v=leerLinea(d),p=porNombre(v.n),q=cant(p,v.q),c=costoUsado(p,v.c);
  var inf=d.querySelector('.inf'),civa=d.querySelector('.civa');
  inf.textContent=p?(p.co?'Último costo: '+pesos(p.co)+' · ':'')+'Stock: '+numAR(p.s)+(p.k?' kg':''):'';
  civa.textContent=conIVA()&&p&&p.i&&!isNaN(c)&&v.c?'Con IVA: '+pesos(c):'';
  var s=!isNaN(q)&&!isNaN(c)?q*c:0;tot+=s;d.querySelector('.ls').textContent=pesos(Math.round(s));});
  D.getElementById('ctotal').textContent=pesos(Math.round(tot));}
function estado(){return {tok:F.elements.tok.value,motivo:motivo?motivo.value:'',fecha:fecha.value,proveedor:prov.value,
  medio:F.elements.medio.value,nota:F.elements.nota.value,rows:lineas().map(leerLinea)};}
function guardar(){try{localStorage.setItem(K,JSON.stringify(estado()));}catch(e){}}
function verMotivo(){var g=D.getElementById('c-motivo-g');if(g)g.hidden=!(fecha.value&&fecha.value<HOY);}
function vacio(b){if(!b||typeof b!=='object')return true;if(String(b.proveedor||'').trim())return false;
  var r=Array.isArray(b.rows)?b.rows:[];return !r.some(function(x){return x&&(String(x.n||'').trim()||String(x.c||'').trim());});}
function llenar(b){if(b.tok&&/^[a-z0-9]{8,40}$/.test(b.tok))F.elements.tok.value=b.tok;
  if(fecha.type!=='hidden'&&b.fecha)fecha.value=b.fecha;if(motivo&&b.motivo)motivo.value=b.motivo;
  prov.value=b.proveedor||'';if(b.medio!=null&&b.medio!==''){var m=F.elements.medio;for(var i=0;i<m.options.length;i++)if(m.options[i].value===b.medio)m.value=b.medio;}
  F.elements.nota.value=b.nota||'';if(b.crearProv){F.elements.crear_proveedor.value='1';F.elements.proveedor_wa.value=b.provWA||'';}
  L.innerHTML='';(Array.isArray(b.rows)?b.rows:[]).forEach(function(r){if(r&&typeof r==='object')linea({n:String(r.n||''),q:String(r.q==null?'':r.q),c:String(r.c||'')});});
  if(!L.children.length)linea();}
if(siv){try{siv.checked=localStorage.getItem('tvr-siniva')==='1';}catch(e){}
  siv.addEventListener('change',function(){try{localStorage.setItem('tvr-siniva',siv.checked?'1':'0');}catch(e){}calc();});}
var borr=null;try{borr=JSON.parse(localStorage.getItem(K)||'null');}catch(e){borr=null;}
if(PRE&&!vacio(PRE)){llenar(PRE);guardar();}
else if(!vacio(borr)){llenar(borr);D.getElementById('encurso').hidden=false;}
else linea();
verMotivo();calc();
D.getElementById('decero').onclick=function(){try{localStorage.removeItem(K);}catch(e){}location.href='/compra';};
D.getElementById('otra').onclick=function(){linea().querySelector('.ln').focus();};
F.addEventListener('input',function(e){var t=e.target;
  if(t===prov){F.elements.crear_proveedor.value='';F.elements.proveedor_wa.value='';}
  if(t.classList&&t.classList.contains('ln')){var p=porCodigo(t.value);if(p&&!porNombre(t.value))t.value=p.n;}
  if(t===fecha)verMotivo();calc();guardar();});
F.addEventListener('change',function(){calc();guardar();});
var scan=D.getElementById('c-scan');
scan.addEventListener('keydown',function(e){if(e.key!=='Enter')return;e.preventDefault();var t=scan.value.trim();if(!t)return;
  var p=porCodigo(t)||porNombre(t);if(!p){avisar('No hay ningún producto con el código o el nombre «'+t+'».');return;}
  var d=null;lineas().some(function(x){if(low(leerLinea(x).n)===low(p.n)){d=x;return true;}return false;});
  if(d){var q=cant(p,leerLinea(d).q);d.querySelector('.lq').value=numAR((isNaN(q)?0:q)+1);}
  else{lineas().some(function(x){if(!leerLinea(x).n){d=x;return true;}return false;});
    if(!d)d=linea();d.querySelector('.ln').value=p.n;d.querySelector('.lq').value='1';}
  scan.value='';calc();guardar();var c=d.querySelector('.lc');if(!c.value.trim())c.focus();});
var conf=D.getElementById('conf');
if(conf){D.getElementById('confok').onclick=function(){F.elements.confirmo.value='1';enviar();};
  D.getElementById('confno').onclick=function(){F.elements.confirmo.value='';conf.hidden=true;var c=L.querySelector('.lc');if(c){c.focus();c.select();}};}
var enviando=false;
function postear(){var items=lineas().map(leerLinea).filter(function(v){return v.n&&v.q&&v.c;});
  if(!items.length){avisar('Agregá al menos un producto con cantidad y costo.');return;}
  F.elements.items.value=JSON.stringify(items);enviando=true;var b=D.getElementById('registrar');b.textContent='Registrando…';b.disabled=true;guardar();F.submit();}
function enviar(){if(enviando)return;var items=lineas().map(leerLinea).filter(function(v){return v.n&&v.q&&v.c;});
  if(!items.length){avisar('Agregá al menos un producto con cantidad y costo.');return;}
  var n=prov.value.trim(),dl=D.getElementById('dl-prov'),hay=false;
  if(n&&dl){for(var i=0;i<dl.options.length;i++)if(dl.options[i].value===n){hay=true;break;}}
  if(n&&!hay&&F.elements.crear_proveedor.value!=='1'){var par=parecidoEn('dl-prov',n);
    if(par){vent('Ya tenés un proveedor «'+par+'». ¿Es ese?','Sí, es ese','Cancelar',false,function(v){if(v===true){prov.value=par;postear();}});return;}
    if(!PUEDE){avisar('No tenés un proveedor «'+n+'» y tu usuario no puede crear proveedores. Elegí uno de la lista o pedile a un administrador que lo cargue: la compra sigue cargada.');return;}
    nuevoProv(n);return;}
  postear();}
function nuevoProv(n){var w=D.createElement('div');w.className='dialogw';w.innerHTML='<div class="dialog" role="dialog" aria-modal="true"><div class="db"></div>'+
  '<div style="padding:0 18px 14px"><label for="np-wa">WhatsApp (si querés)</label><input id="np-wa" inputmode="tel" style="width:100%"></div>'+
  '<div class="df"><button type="button" class="btn sec np-no">Cancelar</button><button type="button" class="btn np-si">Sí, crearlo y registrar</button></div></div>';
  w.querySelector('.db').textContent='No tenés un proveedor «'+n+'». ¿Lo creo?';D.body.appendChild(w);w.querySelector('#np-wa').focus();
  function fin(){w.remove();}
  w.querySelector('.np-no').onclick=fin;w.addEventListener('keydown',function(e){if(e.key==='Escape')fin();});
  w.querySelector('.np-si').onclick=function(){F.elements.crear_proveedor.value='1';F.elements.proveedor_wa.value=w.querySelector('#np-wa').value.trim();fin();postear();};}
F.addEventListener('submit',function(e){e.preventDefault();enviar();});
})();
</script>
