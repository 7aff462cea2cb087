{{%AUTOESCAPE context="HTML"}}<script type="application/json" id="venta-datos">{{Datos:x-json}}</script>{{#Catalogo}}<script src="{{URL}}"></script>{{/Catalogo}}{{#Stock}}<script src="{{URL}}"></script>{{/Stock}}
{{#Mensajes}}<div id="vmsg" class="vmsg"{{#Fijo}} data-fijo="1"{{/Fijo}}><button type="button" class="vmsgx" aria-label="Cerrar" data-cerrar-msg>×</button>
{{#Err}}<div class="err" role="alert">{{Err}}</div>{{/Err}}{{#Ok}}<div class="ok" role="status">✓ {{Msg}}{{#ConVuelto}} <span class="vvuelto">Vuelto <b>{{Vuelto:x-money}}</b></span>{{/ConVuelto}}</div>{{/Ok}}{{#Aviso}}<div class="warn">{{Aviso}}</div>{{/Aviso}}{{#Comp}}<p class="acts"><a class="bt" id="vcomp" href="/comprobante/{{Comp:u}}" target="_blank" rel="noopener">🖨 Imprimir comprobante</a>{{#Ticket}} <a class="bt" id="vticket" href="/ticket/{{Comp:u}}" target="_blank" rel="noopener">Ticket ({{Ancho}} mm)</a>{{/Ticket}}</p>{{/Comp}}
</div>{{/Mensajes}}{{#TicketAuto}}<iframe id="vticketauto" src="/ticket/{{Comp:u}}" title="Ticket" hidden></iframe>{{/TicketAuto}}
{{#SinProds}}{{>SINPRODS}}{{/SinProds}}
{{#Venta}}<div class="head"><div><h1>Venta rápida</h1><p class="sub">Tocá los productos para agregarlos y cobrá. El stock se descuenta solo.</p></div></div>{{/Venta}}
{{#Presu}}<div class="head"><div><h1>{{Titulo}}</h1><p class="sub">Armalo igual que una venta y guardalo. No toca el stock ni la caja.</p></div><div class="acts"><a class="bt" href="/t/presupuestos">← Presupuestos</a></div></div>{{/Presu}}
<div class="vpantalla">
<section class="vcatalogo" aria-label="Productos">
<input type="search" id="vbuscar" class="search" placeholder="Buscar por nombre o código (o escaneá)" autocomplete="off" aria-label="Buscar producto">
<p class="warn vnoesta" id="vnoesta" role="alert" hidden></p>
<p class="muted vteclas">F2 buscar · F9 {{#Venta}}cobrar{{/Venta}}{{#Presu}}guardar{{/Presu}}</p>
<div class="vcats" id="vcats">{{#Cat}}<button type="button" class="bt vcat" data-cat="{{Cat}}">{{Cat}}</button>{{/Cat}}</div>
<p class="muted" id="vtitulo"></p>
<div class="vtiles" id="vtiles"></div>
<p class="muted" id="vnota"></p>
</section>
<dialog id="vpicker" class="dialog" aria-labelledby="vpickertit"><h2 id="vpickertit"></h2><div id="vpickerlista" class="vtiles"></div><p class="acts"><button type="button" class="bt" data-cerrar-picker>Cerrar</button></p></dialog>
<section class="card vcarrito" id="vcarrito" aria-label="Carrito">
<div class="vlista" id="vlista"><div id="vbanner"></div>
<div id="vlineas" class="vlineas"></div></div>
<p class="vtot">Total <b id="vtotal">$ 0</b></p>
<p class="vvueltol" id="vvuelto" hidden></p>
<form method="post" id="fventa" novalidate action="{{#Venta}}/venta/cobrar{{/Venta}}{{#Presu}}/presupuesto/guardar{{/Presu}}" autocomplete="off">
<input type="hidden" name="items" value=""><input type="hidden" name="pagos" value=""><input type="hidden" name="crear_cliente" value=""><input type="hidden" name="cliente_wa" value=""><input type="hidden" name="tok" value="">
{{#FormVenta}}<input type="hidden" name="presu" value="">
<div id="vpagos" class="vpagos"></div>
<p><button type="button" class="bt" id="vdividir">Dividir el pago</button></p>
{{/FormVenta}}{{#FormPresu}}<input type="hidden" name="editar" value="">
<label class="lbl" for="vvalido">Válido hasta</label><input type="date" id="vvalido" name="valido_hasta" value="{{Valido}}">
{{/FormPresu}}
<div class="vclidesc"><div><label class="lbl" for="vcliente">Cliente</label><input type="text" id="vcliente" name="cliente" data-combo="cli" placeholder="Opcional (obligatorio en cuenta corriente)"></div>
<div><label class="lbl" for="vdesc">Descuento %</label><input type="text" id="vdesc" name="descuento" inputmode="decimal" placeholder="0"></div></div>
<p class="muted" id="vclinota"></p>
<p class="muted" id="vdescnota"></p>
{{#FormVenta}}{{#Fecha}}<details class="votrafecha"><summary>Otra fecha</summary><label class="lbl" for="vfecha">Fecha</label><input type="date" id="vfecha" name="fecha" value="{{Hoy}}"><label class="lbl" for="vmotivo">Motivo de la fecha anterior</label><input type="text" id="vmotivo" name="motivo_fecha"></details>{{/Fecha}}{{/FormVenta}}
<div class="vcobrarw"><button type="submit" class="btn bigbtn" id="vcobrar">{{#Venta}}Cobrar{{/Venta}}{{#Presu}}Guardar presupuesto{{/Presu}}</button>
<p class="muted vteclas">F2 buscar · F9 {{#Venta}}cobrar{{/Venta}}{{#Presu}}guardar{{/Presu}}</p></div>
</form>
</section>
</div>
<div class="vbarra" id="vbarra" hidden><span id="vbcant"></span><b id="vbtotal"></b><button type="button" class="btn" id="vbcobrar">{{#Venta}}Cobrar{{/Venta}}{{#Presu}}Guardar{{/Presu}}</button></div>
<style>
.vmsg{position:relative}.vmsgx{position:absolute;right:4px;top:2px;background:none;border:0;font-size:18px;cursor:pointer;color:inherit}
.vpantalla{display:grid;grid-template-columns:minmax(0,1fr) minmax(360px,30%);gap:14px;align-items:start}
.vcats{display:flex;flex-wrap:wrap;gap:6px;margin:8px 0}.vcat[aria-pressed=true]{background:var(--pri);color:#fff}
.vtiles{display:grid;grid-template-columns:repeat(auto-fill,minmax(150px,1fr));gap:10px}
.vtot{font-size:20px;display:flex;justify-content:space-between}
#vbuscar{width:100%;box-sizing:border-box}
.vcarrito{display:flex;flex-direction:column;margin:0}.vlista{min-height:0}
.vcarrito p:empty{display:none}.vteclas{font-size:12px;margin:4px 0 0}.vnoesta{margin:6px 0 0}
.vcobrarw{background:var(--card);padding-top:8px}
.vclidesc{display:grid;grid-template-columns:minmax(0,1fr) 120px;gap:8px;margin-top:6px}.vclidesc input{width:100%}
.vpagacon .bt.sm{padding:3px 7px}.vcobrarw .vteclas{text-align:center}
.vbarra{display:none}
/* A desktop sees the whole counter at once: each column scrolls on its own and
   the cart's lines give way to the total, the payment and Cobrar. */
@media (min-width:821px) and (max-height:860px){main .head .sub{display:none}}
@media (min-width:821px){.vpantalla.vfija{align-items:stretch;overflow:hidden}
  .vfija>.vcatalogo{overflow:auto;min-height:0;padding-right:4px}
  .vfija>.vcarrito{overflow:auto;min-height:0}
  .vfija .vlista{flex:1 1 auto;overflow:auto;min-height:96px}
  .vfija .vcobrarw{position:sticky;bottom:-18px;padding-bottom:18px}}
/* A phone: one column, and a bar at the bottom with the count, the total and Cobrar. */
@media (max-width:820px){.vpantalla{grid-template-columns:minmax(0,1fr);padding-bottom:72px}.vteclas{display:none}
  .vbarra{position:fixed;left:0;right:0;bottom:0;z-index:40;display:flex;align-items:center;gap:12px;padding:10px 14px;background:var(--card);border-top:1px solid var(--line);box-shadow:0 -2px 10px rgba(16,24,40,.12)}
  .vbarra #vbtotal{font-size:18px;margin-left:auto}}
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
{{>JSBUSCAR}}
<style>
.vtile{display:flex;flex-direction:column;align-items:flex-start;gap:4px;text-align:left;padding:10px;border:1px solid var(--line);border-radius:12px;background:var(--card);color:var(--text);cursor:pointer;font:inherit;min-width:0}
.vtile:hover{border-color:var(--pri)}.vtile img{width:100%;height:88px;object-fit:cover;border-radius:8px}
.vtn{font-weight:700;overflow-wrap:anywhere}.vtp{font-size:15px}.vts{font-size:12px;color:var(--muted)}
.vtile.sinstock{opacity:.65}.vtile.sinstock .vts{color:var(--bad)}
.vlinea{border-bottom:1px solid var(--line);padding:8px 0}.vlcab{display:flex;justify-content:space-between;gap:8px;align-items:center}
.vln{font-weight:600;overflow-wrap:anywhere;min-width:0}.vlctl{display:flex;flex-wrap:wrap;gap:6px;align-items:center;margin-top:6px}
.vlctl input{width:96px}.vlctl input.vcant{width:64px;text-align:center}.vpr{color:var(--muted)}
.vlextra{display:flex;flex-wrap:wrap;gap:6px;margin-top:4px}.vlt{font-weight:700;margin-left:auto}.vpresup,.vstock{flex-basis:100%;margin:4px 0 0}
.vstock .acts{display:flex;flex-wrap:wrap;gap:6px;margin-top:6px}.vstock .bt,.vstock select{white-space:normal;text-align:left;max-width:100%}
.vsub{margin:4px 0 0;text-align:right}.vpago{display:flex;flex-wrap:wrap;gap:6px;align-items:center;padding:8px 0;border-top:1px dashed var(--line)}
.vpago input.vmonto{width:110px}.vpagacon{display:flex;flex-wrap:wrap;gap:4px;align-items:center;flex-basis:100%}.vpagacon input{width:110px}
#vvuelto,.vvueltoleg{font-weight:700;font-size:18px;margin:4px 0;flex-basis:100%}
.vresto,.vbolsamsg,.vbanner{border-radius:10px;padding:8px 12px;margin:0 0 8px;background:var(--infobg);color:var(--infoc)}
.vdescaviso{margin:4px 0 0}#vcobrar{width:100%}
</style>
<script>
(function(){
var D=document,W=window;
var datosEl=D.getElementById('venta-datos'),form=D.getElementById('fventa');
if(!datosEl||!form)return;
var V;try{V=JSON.parse(datosEl.textContent);}catch(e){return;}
// The catalogue and the stock come in scripts of their own: without either
// there is nothing to sell, and the cart this browser keeps stays as it is for
// the next load.
if(!Array.isArray(V.Prods)||V.ConStock!==true){var sinCat=D.getElementById('vnoesta'),cob=D.getElementById('vcobrar');
  if(sinCat){sinCat.textContent='No se pudo cargar la lista de productos. Recargá la página.';sinCat.hidden=false;}
  if(cob)cob.disabled=true;return;}
var P=V.Prods||[],PRESU=!!V.Presu,MED=V.Medios||[],EF=MED[0]||'',CC=V.CC||'';
var CLAVE=(PRESU?'tvr-borrador-presu:':'tvr-borrador-venta:')+(V.Usuario||'');
var EPS=0.000000001;
// Cash handed over beyond the leg's amount plus 100 of the largest banknote is
// no real payment (the checkout refuses it alike).
var TOPEVUELTO=100*Math.max.apply(null,(V.Billetes&&V.Billetes.length?V.Billetes:[1000,2000,10000,20000]));
function $(id){return D.getElementById(id);}
function el(tag,cls,txt){var e=D.createElement(tag);if(cls)e.className=cls;if(txt!=null)e.textContent=String(txt);return e;}
function boton(txt,cls,fn){var b=el('button',cls||'bt',txt);b.type='button';if(fn)b.addEventListener('click',fn);return b;}
function num0(t){var n=leerNum(t);return isFinite(n)?n:0;}
function kg0(t){var n=leerKg(t);return isFinite(n)?n:0;}
function cant3(x){return numAR(redondeo(x,3));}
function entero(x){return '$ '+agrupar(String(Math.round(Math.abs(x))));}
function montoTxt(x){return (x<0?'-':'')+entero(x);}
function hoyLocal(){var d=new Date(),m=d.getMonth()+1,dd=d.getDate();return d.getFullYear()+'-'+(m<10?'0':'')+m+'-'+(dd<10?'0':'')+dd;}
function dmy(f){return f&&f.length===10?f.slice(8,10)+'/'+f.slice(5,7)+'/'+f.slice(0,4):f;}
function nuevoTok(){return (Date.now().toString(36)+Math.random().toString(36).slice(2,12)).toLowerCase();}
function nombreDe(e){return e.vl?e.n+' · '+e.vl:e.n;}
function igualCasi(a,b){return Math.abs(a-b)<0.005;}

/* The page's elements; the few the page skeleton leaves out are made here. */
var tiles=$('vtiles'),buscar=$('vbuscar'),titulo=$('vtitulo'),nota=$('vnota'),lineasEl=$('vlineas'),
  totalEl=$('vtotal'),vueltoEl=$('vvuelto'),pagosEl=$('vpagos'),cliEl=$('vcliente'),descEl=$('vdesc'),
  cliNota=$('vclinota'),descNota=$('vdescnota'),btn=$('vcobrar'),fechaEl=$('vfecha'),motivoEl=$('vmotivo'),
  validoEl=$('vvalido'),banner=$('vbanner'),picker=$('vpicker'),noEsta=$('vnoesta'),barra=$('vbarra');
var restoEl=el('div','vresto');restoEl.id='vresto';restoEl.hidden=true;
var bolsaMsg=el('div','vbolsamsg');bolsaMsg.id='vbolsamsg';bolsaMsg.hidden=true;
lineasEl.parentNode.insertBefore(restoEl,lineasEl);lineasEl.parentNode.insertBefore(bolsaMsg,lineasEl);
var subEl=el('p','muted vsub');subEl.id='vsub';subEl.hidden=true;totalEl.parentNode.parentNode.insertBefore(subEl,totalEl.parentNode);
var asignEl=el('p','muted vasign');asignEl.id='vasign';asignEl.hidden=true;
if(pagosEl)pagosEl.parentNode.insertBefore(asignEl,pagosEl.nextSibling);
var descAviso=el('p','warn vdescaviso');descAviso.id='vdescaviso';descAviso.hidden=true;
descNota.parentNode.insertBefore(descAviso,descNota.nextSibling);
var cliLbl=D.querySelector('label[for=vcliente]'),motivoLbl=D.querySelector('label[for=vmotivo]');
if(V.DescMax<100)descEl.placeholder='(máx. '+numAR(V.DescMax)+')';
// A quote has no current account to ask a customer for.
if(PRESU)cliEl.placeholder='Opcional';

/* The cart */
var L=[],orden=0,tok='',pagos=[],descAuto=false,orig=null,crearOK=false,bajoCostoOK=false,
  enviando=false,fechaAMano=false,fechaPreguntada=false,preguntandoReemplazo=false,pedidos={};
function unoEnEfectivo(){return [{medio:EF,monto:0,pagaCon:0}];}
function lineaDe(i){for(var k=0;k<L.length;k++)if(L[k].i===i)return L[k];return null;}
function ordenar(){L.sort(function(a,b){return a.o-b.o;});}
function qDe(l){var e=P[l.i];if(!e.k)return l.q;var t=l.raw||'';
  if(l.mo==='g')return num0(t)/1000;if(l.mo==='$')return l.p>0?num0(t)/l.p:0;return kg0(t);}

/* The saved cart */
function guardar(){try{
  if(!L.length&&!orig){localStorage.removeItem(CLAVE);return;}
  var it=L.map(function(l){var e=P[l.i];return {n:e.n,vl:e.vl||'',q:l.q,p:l.p,p0:l.p0,f0:l.f0,e:l.e,mo:l.mo||'',raw:l.raw||'',fx:!!l.fx};});
  localStorage.setItem(CLAVE,JSON.stringify({tok:tok,it:it,pagos:pagos,cli:cliEl.value,desc:descEl.value,descAuto:descAuto,orig:orig,valido:validoEl?validoEl.value:''}));
}catch(e){}}
function entradaDe(n,vl){for(var i=0;i<P.length;i++){var e=P[i];if(e.nv)continue;if(e.n===n&&(e.vl||'')===(vl||''))return i;}return -1;}
function vigente(o){return !!(o&&o.fijo&&o.vence!==undefined&&(o.vence===''||o.vence>=hoyLocal()));}
function restaurar(){
  var g=null;try{var raw=localStorage.getItem(CLAVE);if(raw)g=JSON.parse(raw);}catch(e){g=null;}
  if(!g||typeof g!=='object')return false;
  if(V.Hecho&&g.tok===V.Hecho){try{localStorage.removeItem(CLAVE);}catch(e){}return false;}
  if(typeof g.tok==='string'&&g.tok)tok=g.tok;
  orig=g.orig&&typeof g.orig==='object'?g.orig:null;
  var algo=false;
  (Array.isArray(g.it)?g.it:[]).forEach(function(s){var i=entradaDe(s.n,s.vl);if(i<0||lineaDe(i))return;var e=P[i];
    var l={i:i,q:+s.q||0,p:e.p,p0:e.p,f0:e.fi,v:e.v,o:++orden,e:'',mo:'',raw:''};
    if(s.fx&&vigente(orig)){l.p=+s.p;l.p0=+s.p0;l.f0='';l.fx=true;}
    else if(Math.abs(+s.p-(+s.p0))>0.004){l.p=+s.p;l.p0=+s.p0;l.f0=s.f0||'';}
    else if(Math.abs(+s.p0-e.p)>0.004){l.p=+s.p0;l.p0=+s.p0;l.f0=s.f0||'';if(s.e==='a')l.e='a';else l.nuevo=e.p;}
    if(e.k){l.mo=s.mo==='g'||s.mo==='$'?s.mo:'kg';l.raw=typeof s.raw==='string'?s.raw:'';}
    L.push(l);algo=true;});
  if(Array.isArray(g.pagos)&&g.pagos.some(function(x){return x&&MED.indexOf(x.medio)>=0;}))
    pagos=g.pagos.filter(function(x){return x&&MED.indexOf(x.medio)>=0;}).map(function(x){return {medio:x.medio,monto:+x.monto||0,pagaCon:+x.pagaCon||0};});
  if(typeof g.cli==='string')cliEl.value=g.cli;
  if(typeof g.desc==='string')descEl.value=g.desc;
  descAuto=!!g.descAuto;
  if(validoEl&&typeof g.valido==='string'&&g.valido)validoEl.value=g.valido;
  return algo;
}

/* A quote loaded into the cart */
function quitarQuery(){try{var u=new URL(location.href);['presu','editar','copiar'].forEach(function(k){u.searchParams.delete(k);});history.replaceState(null,'',u.pathname+u.search+u.hash);}catch(e){}}
function cargar(c){
  L=[];orden=0;var faltan=[],fijo=c.modo==='venta'&&c.fijo&&(c.vence===''||c.vence>=hoyLocal());
  (c.it||[]).forEach(function(q){var i=entradaDe(q.n,q.vl);if(i<0){faltan.push(q.vl?q.n+' · '+q.vl:q.n);return;}
    var e=P[i],l=lineaDe(i);if(l){l.q+=+q.q||0;if(e.k)l.raw=numAR(l.q);return;}
    l={i:i,q:+q.q||0,p:e.p,p0:e.p,f0:e.fi,v:e.v,o:++orden,e:'',mo:'',raw:''};
    if(fijo){l.p=l.p0=+q.p;l.f0='';l.fx=true;}
    else if(c.modo!=='copiar'&&Math.abs(+q.p-e.p)>0.004){l.p=l.p0=+q.p;l.f0='';l.nuevo=e.p;}
    if(e.k){l.mo='kg';l.raw=numAR(l.q);}
    L.push(l);});
  tok=nuevoTok();pagos=unoEnEfectivo();cliEl.value=c.cli||'';descEl.value=c.desc||'';descAuto=false;crearOK=false;
  if(validoEl)validoEl.value=c.valido||V.Valido||'';
  orig={nro:c.nro,modo:c.modo,vence:c.vence||'',fijo:!!c.fijo,desc:c.desc||''};
  if(c.modo==='venta')orig.it=(c.it||[]).map(function(q){return {n:q.n,vl:q.vl||'',q:+q.q||0,p:+q.p||0};});
  if(faltan.length)avisar('Estos productos ya no están cargados y no se agregaron: '+faltan.join(', ')+'.');
}
function cargarPresu(){
  var c=V.Carga;if(!c)return;
  if(orig&&orig.nro===c.nro&&orig.modo===c.modo){quitarQuery();return;}
  if(!L.length){cargar(c);quitarQuery();return;}
  var que=c.modo==='editar'?'el presupuesto '+c.nro+' para editarlo':c.modo==='copiar'?'una copia del presupuesto '+c.nro:'el presupuesto '+c.nro;
  preguntandoReemplazo=true;
  preguntar((PRESU?'Tenés un presupuesto a medio armar. ¿Lo reemplazo por ':'Tenés una venta a medio armar. ¿La reemplazo por ')+que+'?','Sí, reemplazar',
    function(){cargar(c);quitarQuery();preguntandoReemplazo=false;todo();preguntarPrecios();},false,
    function(){quitarQuery();preguntandoReemplazo=false;preguntarPrecios();});
}
function dibujarBanner(){
  banner.textContent='';if(!orig||orig.modo==='copiar')return;
  var p=el('p','info vbanner'),a=el('a',null,'presupuesto '+orig.nro);a.href='/presupuestos/'+encodeURIComponent(orig.nro);
  if(PRESU){p.appendChild(D.createTextNode('Estás editando el '));p.appendChild(a);p.appendChild(D.createTextNode(': al guardar, se reemplaza.'));}
  else{p.appendChild(D.createTextNode('Esta venta sale del '));p.appendChild(a);
    p.appendChild(D.createTextNode(vigente(orig)||(orig.vence===''||orig.vence>=hoyLocal())?', vigente hasta '+(orig.vence?dmy(orig.vence):'sin fecha')+': se cobran sus precios.':', vencido el '+dmy(orig.vence)+': si cambió un precio, te lo pregunto.'));}
  banner.appendChild(p);
}

/* Tiles and search */
var catSel='';
function textoBusca(e,i){var t=normT(e.n+' '+(e.c||''));if(e.nv){for(var k=0;k<P.length;k++){var x=P[k];if(x.vp===i+1)t+=' '+normT((x.c||'')+' '+(x.vl||''));}}return t;}
var busca=P.map(function(e,i){return e.vp?'':textoBusca(e,i);});
function tile(i){
  var e=P[i],b=el('button','vtile');b.type='button';b.setAttribute('data-i',String(i));
  if(!e.sv&&e.s<=0&&!e.nv)b.classList.add('sinstock');
  if(e.f){var im=el('img');im.src=e.f;im.alt='';im.loading='lazy';b.appendChild(im);}
  b.appendChild(el('span','vtn',e.n+(e.sv?' (Servicio)':'')));
  b.appendChild(el('span','vtp',entero(e.p)+(e.k?' el kg':'')));
  if(e.nv)b.appendChild(el('span','vts',e.nv+' variantes · tocá para elegir'));
  else b.appendChild(el('span','vts',e.sv?'Servicio':'Stock: '+cant3(e.s)+(e.k?' kg':'')));
  b.addEventListener('click',function(){tocar(i);});
  return b;
}
function dibujarTiles(){
  var ps=palabras(buscar.value),ver=[],total=0;tiles.textContent='';titulo.textContent='';nota.textContent='';
  if(!ps.length&&!catSel){
    var top={},usados={};(V.Top||[]).forEach(function(n){top[n]=true;});
    (V.Top||[]).forEach(function(n){for(var i=0;i<P.length;i++){if(!P[i].vp&&P[i].n===n&&!usados[i]){usados[i]=true;ver.push(i);break;}}});
    if(ver.length)titulo.textContent='Primero, los más vendidos de los últimos 30 días';
    for(var i=0;i<P.length;i++){if(P[i].vp)continue;total++;if(!usados[i])ver.push(i);}
    if(ver.length>120){ver=ver.slice(0,120);nota.textContent='Buscá o elegí una categoría para ver el resto.';}
  }else{
    for(var j=0;j<P.length;j++){var e=P[j];if(e.vp)continue;if(catSel&&e.ca!==catSel)continue;if(!coincide(busca[j],ps))continue;ver.push(j);}
    total=ver.length;if(!ps.length)titulo.textContent=catSel;
    if(!total)nota.textContent='No hay productos con ese nombre o código.';
    else if(total>120){ver=ver.slice(0,120);nota.textContent='Se ven 120 de '+total+'. Escribí algo más en el buscador para encontrar el resto.';}
  }
  var f=D.createDocumentFragment();ver.forEach(function(i){f.appendChild(tile(i));});tiles.appendChild(f);
}
Array.prototype.forEach.call(D.querySelectorAll('.vcat'),function(b){b.setAttribute('aria-pressed','false');
  b.addEventListener('click',function(){catSel=catSel===b.getAttribute('data-cat')?'':b.getAttribute('data-cat');
    Array.prototype.forEach.call(D.querySelectorAll('.vcat'),function(x){x.setAttribute('aria-pressed',String(x.getAttribute('data-cat')===catSel));});dibujarTiles();});});
buscar.addEventListener('input',function(){noEsta.hidden=true;dibujarTiles();});
// A scanner types the code and Enter. An Enter with nothing typed (a scanner's
// second line end, a key pressed twice) adds nothing; a text that finds nothing
// says so and stays selected, so the next scan replaces it.
buscar.addEventListener('keydown',function(ev){if(ev.key!=='Enter')return;ev.preventDefault();
  var escrito=buscar.value.trim(),t=escrito.toLowerCase(),hallado=-1;
  if(!t)return;
  for(var i=0;i<P.length;i++){if((P[i].c||'').trim().toLowerCase()===t){hallado=i;break;}}
  if(hallado<0){var pr=tiles.querySelector('.vtile');if(pr)hallado=+pr.getAttribute('data-i');}
  if(hallado<0){noEsta.hidden=false;noEsta.textContent='No encontré «'+escrito+'».';buscar.select();return;}
  buscar.value='';dibujarTiles();tocar(hallado);});

/* Adding products */
function abrirPicker(i){
  var e=P[i],lista=$('vpickerlista');$('vpickertit').textContent=e.n;lista.textContent='';
  P.forEach(function(x,k){if(x.vp!==i+1)return;var b=el('button','vtile');b.type='button';
    if(x.f){var im=el('img');im.src=x.f;im.alt='';b.appendChild(im);}
    b.appendChild(el('span','vtn',x.vl||x.n));b.appendChild(el('span','vts','Stock: '+cant3(x.s)));
    if(x.s<=0)b.classList.add('sinstock');
    b.addEventListener('click',function(){if(picker.close)picker.close();else picker.removeAttribute('open');agregar(k);});lista.appendChild(b);});
  if(picker.showModal)picker.showModal();else picker.setAttribute('open','');
}
var cerrarPick=D.querySelector('[data-cerrar-picker]');if(cerrarPick)cerrarPick.addEventListener('click',function(){if(picker.close)picker.close();});
function tocar(i){
  if(W.cerrarMensajeVenta)W.cerrarMensajeVenta(true);
  noEsta.hidden=true;
  if(P[i].nv){abrirPicker(i);return;}
  agregar(i);
}
function precioInicial(i,l){
  var e=P[i];if(PRESU||!orig||orig.modo!=='venta'||!vigente(orig)||!orig.it)return;
  for(var k=0;k<orig.it.length;k++){var q=orig.it[k];if(q.n===e.n&&(q.vl||'')===(e.vl||'')){l.p=l.p0=q.p;l.f0='';l.fx=true;return;}}
}
function agregar(i){
  var e=P[i],l=lineaDe(i);
  if(e.k){if(!l){l={i:i,q:0,p:e.p,p0:e.p,f0:e.fi,v:e.v,o:++orden,e:'',mo:'kg',raw:''};precioInicial(i,l);L.push(l);}
    todo();var box=lineasEl.querySelector('[data-peso="'+i+'"]');if(box)box.focus();return;}
  if(l)l.q+=1;else{l={i:i,q:1,p:e.p,p0:e.p,f0:e.fi,v:e.v,o:++orden,e:'',mo:'',raw:''};precioInicial(i,l);L.push(l);}
  todo();alBuscador();
}
function quitar(l){L=L.filter(function(x){return x!==l;});todo();}

/* Lines from a quote: the quoted part and the rest */
function itemPresu(e){if(PRESU||!orig||orig.modo!=='venta'||!orig.it)return null;
  for(var k=0;k<orig.it.length;k++){var q=orig.it[k];if(q.n===e.n&&(q.vl||'')===(e.vl||''))return q;}return null;}
function partes(l){
  var e=P[l.i],q=qDe(l),it=itemPresu(e);if(!it)return [{q:q,p:l.p,presu:false}];
  var cubre=Math.min(q,it.q),resto=q-cubre,editable=V.PrecioEditable||e.sv,out=[];
  if(editable&&Math.abs(l.p-it.p)>0.005){if(cubre>EPS)out.push({q:cubre,p:l.p,presu:true});if(resto>EPS)out.push({q:resto,p:l.p,presu:false});return out;}
  var pq=(vigente(orig)||(l.e==='a'&&igualCasi(l.p0,it.p))||editable)?it.p:e.p;
  if(cubre>EPS)out.push({q:cubre,p:pq,presu:true});if(resto>EPS)out.push({q:resto,p:e.p,presu:false});return out;
}

/* Totals */
function descCli(){var c=cliEl.value.trim().toLowerCase();return (V.CliDesc||{})[c]||0;}
function descuentos(){
  var campo=descEl.value.trim(),d=campo===''?descCli():num0(campo),dx=d;
  if(!PRESU&&orig&&orig.modo==='venta'&&campo!==''&&d>0&&Math.abs(d-num0(orig.desc))<EPS)dx=Math.min(d,Math.max(V.DescMax,descCli()));
  return {d:d,dx:dx};
}
function cuentas(){
  var ds=descuentos(),total=0,bruto=0;
  L.forEach(function(l){partes(l).forEach(function(pt){var x=pt.q*pt.p;bruto+=x;
    // Each part rounded to the cent, as the checkout stores and adds up the rows.
    total+=redondeo(x*(1-(pt.presu?ds.d:ds.dx)/100),2);});});
  return {total:redondeo(total,2),bruto:bruto};
}

/* Painting the cart */
function qtyTxt(l){var e=P[l.i];return cant3(qDe(l))+(e.k?' kg':'');}
function notaKg(l){var q=qDe(l),g=Math.round(q*1000);
  if(l.mo==='g')return q>0?'= '+cant3(q)+' kg':'';if(l.mo==='$')return q>0?'Serví '+cant3(q)+' kg ('+agrupar(String(g))+' g)':'';return q>0?'= '+agrupar(String(g))+' g':'';}
function avisoStock(l,box){
  var e=P[l.i];if(PRESU||!e.k)return;var q=qDe(l);if(q<=e.s+EPS)return;
  var fig=' Hay '+cant3(e.s)+' kg y querés vender '+cant3(q)+' kg.',d=el('div','warn vstock');
  if(!e.b||!e.b.length){d.textContent='No alcanza el stock: hay '+cant3(e.s)+' kg y querés vender '+cant3(q)+' kg.'+(V.Bloquear?' No se puede cobrar así.':'');box.appendChild(d);return;}
  d.appendChild(D.createTextNode('Para completar esta venta tenés que abrir una bolsa.'+fig+(V.CanAbrir?'':' Pedile a quien pueda abrir bolsas que lo haga.')));
  if(V.CanAbrir){var acts=el('div','acts');
    if(e.b.length===1){var b0=e.b[0];acts.appendChild(boton('Abrir una bolsa de '+b0.n+' ('+cant3(b0.kg)+' kg · quedan '+cant3(b0.s)+')','bt vabrir',function(ev){abrirBolsa(l,b0.n,ev.currentTarget);}));}
    else{var s=el('select','vbolsasel');e.b.forEach(function(b){var o=el('option',null,b.n+' ('+cant3(b.kg)+' kg · quedan '+cant3(b.s)+')');o.value=b.n;s.appendChild(o);});
      acts.appendChild(s);acts.appendChild(boton('Abrir bolsa','bt vabrir',function(ev){abrirBolsa(l,s.value,ev.currentTarget);}));}
    d.appendChild(acts);}
  box.appendChild(d);
}
function dibujarLinea(l){
  var e=P[l.i],fila=el('div','vlinea');fila.setAttribute('data-linea',String(l.i));
  var cab=el('div','vlcab');cab.appendChild(el('span','vln',nombreDe(e)));
  cab.appendChild(boton('Quitar','bt sm vquitar',function(){quitar(l);}));fila.appendChild(cab);
  var ctl=el('div','vlctl');
  if(e.k){
    var pe=el('input','vpeso');pe.type='text';pe.inputMode='decimal';pe.value=l.raw||'';pe.setAttribute('data-peso',String(l.i));pe.setAttribute('aria-label','Cuánto de '+nombreDe(e));
    var un=el('select','vunidad');[['kg','kg'],['g','g'],['$','$']].forEach(function(x){var o=el('option',null,x[1]);o.value=x[0];un.appendChild(o);});un.value=l.mo||'kg';un.setAttribute('aria-label','Unidad');
    var nk=el('span','muted vkgnota',notaKg(l));
    pe.addEventListener('input',function(){l.raw=pe.value;l.q=qDe(l);nk.textContent=notaKg(l);refrescar(fila,l);});
    un.addEventListener('change',function(){l.mo=un.value;l.raw='';pe.value='';l.q=0;nk.textContent='';refrescar(fila,l);pe.focus();});
    ctl.appendChild(pe);ctl.appendChild(un);ctl.appendChild(nk);
  }else{
    var menos=boton('−','bt sm vmenos',function(){l.q-=1;if(l.q<=EPS)quitar(l);else todo();});
    var qi=el('input','vcant');qi.type='text';qi.inputMode='decimal';qi.value=numAR(l.q);qi.setAttribute('aria-label','Cantidad de '+nombreDe(e));
    qi.addEventListener('change',function(){var v=num0(qi.value);
      if(v<=0){quitar(l);return;}
      if(!e.sv&&Math.abs(v-Math.round(v))>EPS){avisar('"'+e.n+'" se vende por unidad: escribí un número entero.');qi.value=numAR(l.q);return;}
      l.q=v;todo();});
    var mas=boton('+','bt sm vmas',function(){l.q+=1;todo();});
    ctl.appendChild(menos);ctl.appendChild(qi);ctl.appendChild(mas);
  }
  if(V.PrecioEditable||e.sv){var pi=el('input','vprecio');pi.type='text';pi.inputMode='decimal';pi.value=plataAR(l.p);pi.setAttribute('aria-label','Precio de '+nombreDe(e));
    pi.addEventListener('change',function(){l.p=num0(pi.value);refrescar(fila,l);});ctl.appendChild(pi);}
  else ctl.appendChild(el('span','vpr',pesos(l.p)+(e.k?' el kg':' c/u')));
  fila.appendChild(ctl);
  var extra=el('div','vlextra');fila.appendChild(extra);
  refrescar(fila,l,true);
  return fila;
}
// The parts of a line that change as it is typed into, without redrawing the line.
function refrescar(fila,l,sinTotales){
  var e=P[l.i],extra=fila.querySelector('.vlextra');extra.textContent='';
  var pts=partes(l),ds=descuentos(),t=0;pts.forEach(function(pt){t+=redondeo(pt.q*pt.p*(1-(pt.presu?ds.d:ds.dx)/100),2);});
  extra.appendChild(el('span','vlt',pesos(t)));
  var it=itemPresu(e);
  if(it&&pts.length===2)extra.appendChild(el('p','muted vpresup','Presupuestado: '+cant3(it.q)+(e.k?' kg':'')+'. Lo de más ('+cant3(pts[1].q)+(e.k?' kg':'')+') va al precio de hoy, '+pesos(pts[1].p)+(e.k?' el kg':' c/u')+'.'));
  avisoStock(l,extra);
  if(!sinTotales){totales();guardar();}
}
function dibujarLineas(){ordenar();lineasEl.textContent='';var f=D.createDocumentFragment();L.forEach(function(l){f.appendChild(dibujarLinea(l));});lineasEl.appendChild(f);}
function totales(){
  var c=cuentas();totalEl.textContent=entero(c.total);
  if(c.bruto-c.total>0.004){subEl.hidden=false;subEl.textContent='Subtotal '+entero(c.bruto)+' · descuento −'+entero(c.bruto-c.total);}else subEl.hidden=true;
  if(!PRESU)pintarPagos(c.total);
  barraCelular(c.total);
  return c;
}
// The phone's bottom bar: how many products, the total, and Cobrar.
function barraCelular(total){
  var n=0;L.forEach(function(l){n+=P[l.i].k?1:Math.max(0,Math.round(l.q));});
  barra.hidden=!L.length;$('vbcant').textContent=n===1?'1 producto':agrupar(String(n))+' productos';$('vbtotal').textContent=entero(total);
}
function todo(){dibujarLineas();totales();descNotas();guardar();}

/* Payments and change */
function pintarPagos(total){
  if(!pagosEl)return;var foco=D.activeElement&&pagosEl.contains(D.activeElement)?D.activeElement.getAttribute('data-foco'):null;
  pagosEl.textContent='';var varios=pagos.length>1,hayCC=false;vueltoEl.hidden=true;vueltoEl.textContent='';
  pagos.forEach(function(pg,k){
    if(CC&&pg.medio.toLowerCase()===CC.toLowerCase())hayCC=true;
    var fila=el('div','vpago');var s=el('select','vmedio');s.setAttribute('aria-label','Medio de pago');
    MED.forEach(function(m){var o=el('option',null,m);o.value=m;s.appendChild(o);});s.value=pg.medio;
    s.addEventListener('change',function(){pg.medio=s.value;if(pg.medio!==EF)pg.pagaCon=0;totales();guardar();});fila.appendChild(s);
    if(varios){var mi=el('input','vmonto');mi.type='text';mi.inputMode='decimal';mi.value=pg.monto?plataAR(pg.monto):'';mi.placeholder='Monto';mi.setAttribute('data-foco','m'+k);mi.setAttribute('aria-label','Monto');
      mi.addEventListener('input',function(){pg.monto=num0(mi.value);verAsignado(total);verVuelto(pg,vl,pg.monto);guardar();});
      fila.appendChild(mi);
      fila.appendChild(boton('Quitar','bt sm vquitarpago',function(){pagos.splice(k,1);totales();guardar();}));}
    var monto=varios?pg.monto:total;
    if(pg.medio===EF){var caja=el('div','vpagacon');caja.appendChild(el('span',null,'Paga con'));
      var pc=el('input','vpc');pc.type='text';pc.inputMode='decimal';pc.value=pg.pagaCon?plataAR(pg.pagaCon):'';pc.setAttribute('aria-label','Paga con');pc.setAttribute('data-foco','p'+k);
      pc.addEventListener('input',function(){pg.pagaCon=num0(pc.value);verVuelto(pg,vl,varios?pg.monto:total);guardar();});
      caja.appendChild(pc);
      caja.appendChild(boton('Justo','bt sm vjusto',function(){pg.pagaCon=varios?pg.monto:cuentas().total;totales();guardar();}));
      (V.Billetes||[]).forEach(function(b){caja.appendChild(boton(entero(b),'bt sm vbillete',function(){pg.pagaCon=(pg.pagaCon||0)+b;totales();guardar();}));});
      caja.appendChild(boton('Borrar','bt sm vborrar',function(){pg.pagaCon=0;totales();guardar();}));
      fila.appendChild(caja);}
    var vl=varios?el('p','vvueltoleg'):vueltoEl;if(varios)fila.appendChild(vl);
    verVuelto(pg,vl,monto);
    pagosEl.appendChild(fila);});
  verAsignado(total);
  // One leg: "Dividir el pago" stands beside its method, which saves a row.
  if(dividir){var f0=pagosEl.querySelector('.vpago');if(!varios&&f0)f0.insertBefore(dividir,f0.children[1]||null);else if(dvP)dvP.appendChild(dividir);}
  if(cliLbl)cliLbl.textContent=hayCC?'Cliente (obligatorio en cuenta corriente)':'Cliente (opcional)';
  cliEl.required=hayCC;cliEl.placeholder=hayCC?'Elegí a quién se le anota':'Opcional (obligatorio en cuenta corriente)';
  if(foco){var x=pagosEl.querySelector('[data-foco="'+foco+'"]');if(x)x.focus();}
}
// The change of a cash leg, under the total or on the leg's own line.
function verVuelto(pg,donde,monto){if(!donde)return;
  if(pg.medio!==EF||!(pg.pagaCon>0)){donde.hidden=true;donde.textContent='';return;}
  var d=redondeo(pg.pagaCon-monto,2);donde.hidden=false;donde.textContent=d>=0?'Vuelto '+pesos(d):'Falta '+pesos(-d);}
function verAsignado(total){
  if(pagos.length<2){asignEl.hidden=true;return;}
  var asig=0;pagos.forEach(function(pg){asig+=pg.monto;});var f=redondeo(total-asig,2);asignEl.hidden=false;
  asignEl.textContent=Math.abs(f)<0.01?'Asignaste '+pesos(asig)+' de '+pesos(total)+'. Listo.':f>0?'Falta cubrir '+pesos(f)+' (asignaste '+pesos(asig)+' de '+pesos(total)+').':'Asignaste '+pesos(-f)+' de más (el total es '+pesos(total)+').';}
var dividir=$('vdividir'),dvP=dividir?dividir.parentNode:null;
if(dividir){dividir.textContent='➕ Dividir el pago';dividir.addEventListener('click',function(){
  var libre=MED.filter(function(m){return !pagos.some(function(p){return p.medio===m;});})[0]||EF;pagos.push({medio:libre,monto:0,pagaCon:0});totales();guardar();});}

/* Discount and customer */
function descNotas(){
  var dc=descCli(),campo=descEl.value.trim(),v=num0(campo);descNota.textContent='';
  if(dc>0){if(campo==='')descNota.textContent='Este cliente tiene '+numAR(dc)+' % de descuento: se aplica aunque el campo esté vacío (poné 0 para no hacerlo).';
    else if(Math.abs(v-dc)<EPS)descNota.textContent='Ya tiene aplicado el '+numAR(dc)+' % de descuento del cliente.';
    else descNota.textContent='El cliente tiene '+numAR(dc)+' %, pero se usa el '+numAR(v)+' % que escribiste.';}
  var lim=Math.max(V.DescMax,dc),deQuote=!PRESU&&orig&&orig.modo==='venta'&&campo!==''&&Math.abs(v-num0(orig.desc))<EPS;
  if(campo!==''&&v>lim+EPS&&!deQuote){descAviso.hidden=false;descAviso.textContent='Tu usuario puede hacer hasta '+numAR(lim)+'% de descuento. Para uno mayor, pedíselo a un administrador o gerente.';}
  else descAviso.hidden=true;
}
function cliCambio(){var dc=descCli();
  if(dc>0&&(descEl.value.trim()===''||descAuto)){descEl.value=numAR(dc);descAuto=true;}
  else if(dc<=0&&descAuto){descEl.value='';descAuto=false;}
  todo();}
cliEl.addEventListener('input',function(){crearOK=false;form.elements.crear_cliente.value='';cliCambio();});
cliEl.addEventListener('change',cliCambio);
descEl.addEventListener('input',function(){descAuto=false;totales();descNotas();dibujarLineas();guardar();});
if(validoEl)validoEl.addEventListener('change',guardar);

/* Changed prices */
function preguntarPrecios(despues){
  var ls=L.filter(function(l){return l.nuevo!==undefined;});if(!ls.length)return false;
  var cab=orig&&orig.modo==='venta'&&!PRESU?'Desde que se armó el presupuesto '+orig.nro+' cambió el precio de:':'Mientras armabas '+(PRESU?'este presupuesto':'esta venta')+' cambió el precio de:';
  var msg='Cambió un precio\n\n'+cab+ls.map(function(l){var e=P[l.i],k=e.k?' el kg':'';return '\n• '+nombreDe(e)+': antes '+pesos(l.p0)+k+', ahora '+pesos(l.nuevo)+k;}).join('');
  vent(msg,PRESU?'Usar el nuevo':'Cobrar con el nuevo','Mantener el de antes',false,function(v){
    if(v===undefined)return;
    ls.forEach(function(l){var e=P[l.i];if(v===true){l.p=l.p0=e.p;l.f0=e.fi;l.e='';}else l.e='a';delete l.nuevo;});
    todo();if(despues)despues();});
  return true;
}

/* Opening a bag */
function abrirBolsa(l,bolsa,b){
  if(pedidos[bolsa])return;pedidos[bolsa]=true;if(b)b.disabled=true;
  var cuerpo='bolsa='+encodeURIComponent(bolsa);
  fetch('/bolsa/abrir',{method:'POST',headers:{'Content-Type':'application/x-www-form-urlencoded'},body:cuerpo,credentials:'same-origin'})
    .then(function(r){return r.json();}).then(function(r){
      delete pedidos[bolsa];
      if(!r||!r.ok){if(b)b.disabled=false;avisar((r&&r.err)||'No se pudo abrir la bolsa.');return;}
      var e=P[l.i];e.s=r.s;e.p=r.p;e.fi=r.fi;e.v=r.v;
      P.forEach(function(x){if(x.n===r.bolsa)x.s=r.bs;(x.b||[]).forEach(function(bb){if(bb.n===r.bolsa)bb.s=r.bs;});});
      l.v=r.v;delete l.nuevo;var msg=r.msg||'';
      if(Math.abs(r.p-l.p0)>0.004&&igualCasi(l.p,l.p0)){l.e='a';msg+=' En esta venta el kilo sigue a '+pesos(l.p0)+'; el precio nuevo ('+pesos(r.p)+') vale desde la próxima.';}
      bolsaMsg.hidden=false;bolsaMsg.textContent=msg.trim();dibujarTiles();todo();})
    .catch(function(){delete pedidos[bolsa];if(b)b.disabled=false;avisar('No se pudo conectar con el sistema para abrir la bolsa.');});
}

/* The other date (administrators) */
function seguirElDia(){if(!fechaEl||fechaAMano)return;var h=hoyLocal();fechaEl.value=h;fechaEl.max=h;verMotivo();}
function verMotivo(){if(!motivoEl)return;var atras=fechaAMano&&fechaEl.value&&fechaEl.value<hoyLocal();motivoEl.hidden=!atras;if(motivoLbl){motivoLbl.hidden=!atras;motivoLbl.textContent='Por qué va con otra fecha *';}}
if(fechaEl){fechaEl.addEventListener('input',function(){fechaAMano=true;fechaPreguntada=false;verMotivo();});
  W.addEventListener('focus',seguirElDia);D.addEventListener('visibilitychange',function(){if(!D.hidden)seguirElDia();});
  var sum=fechaEl.closest('details');if(sum&&sum.querySelector('summary'))sum.querySelector('summary').textContent='📅 Otra fecha';}

/* Posting */
function enviar(){
  if(enviando)return;
  // A current-account sale needs its customer: said in the page's own dialog.
  if(!PRESU&&cliEl.required&&!cliEl.value.trim()){avisar('Para vender en cuenta corriente tenés que elegir el cliente.',function(){cliEl.focus();});return;}
  if(preguntarPrecios(enviar))return;
  var items=[],bajo=[];
  for(var k=0;k<L.length;k++){var l=L[k],e=P[l.i],q=qDe(l);
    if(e.k&&!(q>0)){avisar('Escribí cuánto lleva de "'+e.n+'": en kg, en gramos o el importe en $.',function(){var x=lineasEl.querySelector('[data-peso="'+l.i+'"]');if(x)x.focus();});return;}
    if(!PRESU&&V.Bloquear&&e.k&&q>e.s+EPS){avisar('No alcanza el stock de "'+e.n+'". Para completar esta venta tenés que abrir una bolsa.');return;}
    items.push({n:e.n,q:q,p:l.p,p0:l.p0||0,f0:l.f0||'',e:l.e||'',v:l.v||'',vl:e.vl||''});
    if(e.co>0&&l.p<e.co)bajo.push(nombreDe(e));}
  if(!items.length){avisar('Agregá al menos un producto.');return;}
  var c=cliEl.value.trim();
  if(c){var opciones=Array.prototype.map.call((($('dl-cli')||{}).options)||[],function(o){return o.value;});
    var esta=opciones.some(function(o){return o.trim().toLowerCase()===c.toLowerCase();});
    if(!esta){var par=parecidoEn('dl-cli',c);
      if(par){preguntar('Ya tenés un cliente «'+par+'». ¿Es ese?','Sí, es ese',function(){cliEl.value=par;cliCambio();enviar();});return;}
      if(!crearOK){clienteNuevo(c);return;}}}
  if(bajo.length&&!bajoCostoOK){preguntar(PRESU?'Ojo: vas a presupuestar por debajo del costo: '+bajo.join(', ')+'. ¿Guardar igual?':'Ojo: vas a vender por debajo del costo: '+bajo.join(', ')+'. ¿Cobrar igual?',
    PRESU?'Sí, guardar igual':'Sí, cobrar igual',function(){bajoCostoOK=true;enviar();});return;}
  if(PRESU){if(validoEl&&validoEl.value&&validoEl.value<hoyLocal()){avisar('"Válido hasta" no puede ser anterior a hoy.');return;}
    form.elements.items.value=JSON.stringify(items);form.elements.tok.value=tok;if(form.elements.editar)form.elements.editar.value=orig&&orig.modo==='editar'?orig.nro:'';
    despachar('Guardando…');return;}
  var total=cuentas().total,varios=pagos.length>1;
  if(varios){var asig=0;pagos.forEach(function(p){asig+=p.monto;});if(Math.abs(asig-total)>0.01){avisar('La suma de los pagos no coincide con el total de la venta.');return;}}
  for(var j=0;j<pagos.length;j++){var pg=pagos[j],m=varios?pg.monto:total;
    if(pg.medio===EF&&pg.pagaCon>m+TOPEVUELTO){avisar('Pagó con '+pesos(pg.pagaCon)+' para cobrar '+pesos(m)+': son más de '+pesos(TOPEVUELTO)+' de vuelto, y nadie paga así. Revisá «Paga con» (puede que se haya escaneado un código ahí).',function(){var x=pagosEl.querySelector('[data-foco="p'+j+'"]');if(x){x.focus();x.select();}});return;}
    if(pg.medio===EF&&pg.pagaCon>0&&pg.pagaCon<m-0.01){avisar('En la parte de '+pg.medio+' pagó con menos de lo que corresponde.');return;}}
  if(fechaEl){var f=fechaEl.value,h=hoyLocal();
    if(fechaAMano&&f&&f<h&&!(motivoEl&&motivoEl.value.trim())){avisar('La venta va con fecha de un día anterior: escribí por qué.',function(){if(motivoEl)motivoEl.focus();});return;}
    if(!fechaAMano||!f){fechaEl.disabled=true;if(motivoEl)motivoEl.disabled=true;}
    else if(f!==h&&!fechaPreguntada){preguntar('La venta va a quedar con fecha '+dmy(f)+', no con la de hoy. ¿Registrarla así?','Sí, con esa fecha',function(){fechaPreguntada=true;enviar();});return;}}
  form.elements.items.value=JSON.stringify(items);form.elements.tok.value=tok;
  if(form.elements.presu)form.elements.presu.value=orig&&orig.modo==='venta'?orig.nro:'';
  form.elements.pagos.value=JSON.stringify(pagos.map(function(p){return {medio:p.medio,monto:varios?p.monto:total,paga_con:p.medio===EF?(p.pagaCon||0):0};}));
  despachar('Cobrando…');
}
function despachar(txt){enviando=true;btn.disabled=true;btn.textContent=txt;guardar();HTMLFormElement.prototype.submit.call(form);}
form.addEventListener('submit',function(ev){ev.preventDefault();enviar();});
function clienteNuevo(nombre){
  var w=el('div','dialogw'),d=el('div','dialog'),b=el('div','db'),f=el('div','df');d.setAttribute('role','dialog');d.setAttribute('aria-modal','true');
  d.appendChild(el('div','dh','Cliente nuevo'));
  function cerrar(){w.remove();D.removeEventListener('keydown',esc,true);}
  function esc(ev){if(ev.key==='Escape'){ev.preventDefault();ev.stopPropagation();cerrar();}}
  if(V.CanCrearCli){b.appendChild(el('p',null,'No tenés un cliente «'+nombre+'». ¿Lo creo?'));
    var lb=el('label','lbl','WhatsApp (opcional)'),wa=el('input');wa.type='tel';wa.id='vclinuevowa';lb.htmlFor='vclinuevowa';b.appendChild(lb);b.appendChild(wa);
    f.appendChild(boton('Cancelar','btn sec',cerrar));
    f.appendChild(boton('Sí, crearlo y '+(PRESU?'guardar':'cobrar'),'btn',function(){crearOK=true;form.elements.crear_cliente.value='1';form.elements.cliente_wa.value=wa.value.trim();cerrar();enviar();}));}
  else{b.appendChild(el('p',null,'No tenés un cliente «'+nombre+'» y tu usuario no puede crear clientes. Elegí uno de la lista o pedile a un administrador que lo cargue: la venta sigue armada.'));
    f.appendChild(boton('Volver','btn',cerrar));}
  d.appendChild(b);d.appendChild(f);w.appendChild(d);D.body.appendChild(w);D.addEventListener('keydown',esc,true);
  var primero=d.querySelector('input,button:last-child');if(primero)primero.focus();
}

/* Emptying */
function vaciar(){L=[];orden=0;tok=nuevoTok();orig=null;pagos=unoEnEfectivo();cliEl.value='';descEl.value='';descAuto=false;crearOK=false;
  form.elements.crear_cliente.value='';form.elements.cliente_wa.value='';if(validoEl)validoEl.value=V.Valido||'';
  restoEl.hidden=true;bolsaMsg.hidden=true;dibujarBanner();todo();}
function dialogoAbierto(){return !!D.querySelector('.dialogw')||(picker&&picker.open);}
D.addEventListener('keydown',function(ev){
  if(ev.key==='F2'){ev.preventDefault();buscar.focus();buscar.select();}
  else if(ev.key==='F9'){ev.preventDefault();if(!dialogoAbierto())enviar();}
  else if(ev.key==='Escape'&&!dialogoAbierto()&&L.length){ev.preventDefault();
    preguntar(PRESU?'¿Vaciar este presupuesto?':'¿Vaciar el carrito de esta venta?','Sí, vaciar',vaciar,true);}});
W.addEventListener('pageshow',function(ev){if(ev.persisted){enviando=false;btn.disabled=false;btn.textContent=PRESU?'Guardar presupuesto':'Cobrar';if(fechaEl)fechaEl.disabled=false;if(motivoEl)motivoEl.disabled=false;}});

/* Start-up, once the layout's dialogs exist (its script comes after the page) */
function arrancar(){
pagos=unoEnEfectivo();tok=nuevoTok();
var restaurado=restaurar();
if(!tok)tok=nuevoTok();
cargarPresu();
if(fechaEl){seguirElDia();}
L.forEach(function(l){l.q=qDe(l);});
dibujarTiles();descNotas();todo();dibujarBanner();
if(restaurado){restoEl.hidden=false;restoEl.textContent='';restoEl.appendChild(el('span',null,PRESU?'Presupuesto en curso: sigue como lo dejaste.':'Venta en curso: sigue como la dejaste.'));
  restoEl.appendChild(D.createTextNode(' '));restoEl.appendChild(boton('Vaciar','bt sm vvaciar',vaciar));}
if(!preguntandoReemplazo)preguntarPrecios();
ajustarAlto();alBuscador();
}

/* Where the cursor waits: the search box, so a scanner's first code counts */
// On a touch screen the box would call up the keyboard over the tiles; there the
// keys of a scanner reach the box through the key handler below.
var TACTIL=!!(W.matchMedia&&matchMedia('(hover: none) and (pointer: coarse)').matches);
function alBuscador(){if(TACTIL||dialogoAbierto()||enviando)return;try{buscar.focus({preventScroll:true});}catch(e){buscar.focus();}}
// After a dialog closes, unless it sent the cursor to a box of its own.
function despuesDialogo(){var a=D.activeElement;if(a&&(a.hasAttribute('data-peso')||a===motivoEl||a===cliEl||(pagosEl&&pagosEl.contains(a)&&a.tagName==='INPUT')))return;alBuscador();}
if(W.MutationObserver)new MutationObserver(function(ms){
  var fue=ms.some(function(m){return Array.prototype.some.call(m.removedNodes,function(n){return n.classList&&n.classList.contains('dialogw');});});
  if(fue)setTimeout(despuesDialogo,0);}).observe(D.body,{childList:true});
if(picker)picker.addEventListener('close',function(){setTimeout(despuesDialogo,0);});
// A key typed while no box has the cursor (a button or the page has it) goes to the search box.
D.addEventListener('keydown',function(ev){
  if(ev.ctrlKey||ev.metaKey||ev.altKey||!ev.key||ev.key.length!==1||ev.key===' '||dialogoAbierto())return;
  var a=D.activeElement;if(a&&(a.isContentEditable||/^(INPUT|SELECT|TEXTAREA)$/.test(a.tagName)))return;
  buscar.focus();},true);

/* The phone's bar opens the cart at the payments */
$('vbcobrar').addEventListener('click',function(){var dest=pagosEl||form,nav=D.querySelector('.nav');
  var y=dest.getBoundingClientRect().top+W.scrollY-(nav?nav.getBoundingClientRect().height:0)-12;W.scrollTo(0,Math.max(0,y));});

/* A desktop window holds the whole counter: the columns take the height left under the title */
var pantalla=D.querySelector('.vpantalla');
function ajustarAlto(){
  var ancho=W.matchMedia&&matchMedia('(min-width: 821px)').matches;pantalla.classList.toggle('vfija',!!ancho);
  if(!ancho){pantalla.style.height='';return;}
  var top=pantalla.getBoundingClientRect().top+W.scrollY,h=Math.floor(W.innerHeight-top-12);pantalla.style.height=Math.max(440,h)+'px';
}
W.addEventListener('resize',ajustarAlto);
// What stands above the columns changes height when the message area closes.
if(W.ResizeObserver){var ro=new ResizeObserver(function(){ajustarAlto();});Array.prototype.forEach.call(D.querySelectorAll('#vmsg,main .head'),function(x){ro.observe(x);});}
if(D.readyState==='loading')D.addEventListener('DOMContentLoaded',arrancar);else arrancar();
})();
</script>
