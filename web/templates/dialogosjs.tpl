{{%AUTOESCAPE context="HTML"}}<script>
(function(){
var D=document,W=window;
var datos=D.getElementById('dlg-datos');
function at(n){return datos?datos.getAttribute('data-'+n)||'':'';}
function jd(n){try{var v=JSON.parse(at(n));return v&&typeof v==='object'?v:{};}catch(e){return {};}}
var TABLA=at('tabla'),SALDOS=jd('saldos'),STOCKS=jd('stocks'),SUBCATS=jd('subcats');
var TIPOMERMA=at('tipomerma'),CCMEDIO=at('ccmedio'),HOY=at('hoy');
var MARGEN=Number(at('margen'))||0,REDONDEO=Number(at('redondeo'))||1;
function el(k){return D.getElementById('f-'+k);}
function val(k){var e=el(k);return e?e.value:'';}
function low(t){return String(t==null?'':t).trim().toLowerCase();}
function porClave(obj,k){var x=low(k);if(x==='')return undefined;for(var n in obj){if(Object.prototype.hasOwnProperty.call(obj,n)&&low(n)===x)return obj[n];}return undefined;}
function avisa(e){if(!e)return;e.dispatchEvent(new Event('input',{bubbles:true}));e.dispatchEvent(new Event('change',{bubbles:true}));}

/* Opening and closing */
function abrir(w){if(!w)return;w.hidden=false;var f=w.querySelector('input:not([type=hidden]):not([disabled]),select:not([disabled]),textarea');if(f)try{f.focus();}catch(e){}}
W.abrirForm=function(){abrir(D.getElementById('dlg-form'));refrescar();};
W.cerrarForm=function(){var w=D.getElementById('dlg-form');if(w)w.hidden=true;};
W.cerrarDlg=function(b){var w=b.closest('.dialogw');if(w)w.hidden=true;};
D.addEventListener('keydown',function(e){if(e.key!=='Escape'||D.querySelector('.combo'))return;
  var abiertos=Array.prototype.filter.call(D.querySelectorAll('.dialogw[id^="dlg-"]'),function(w){return !w.hidden;});
  if(abiertos.length)abiertos[abiertos.length-1].hidden=true;});

/* Confirmation box */
W.corregirConf=function(){var c=D.getElementById('confirmo');if(c)c.value='';var k=D.getElementById('conf-caja');if(k)k.hidden=true;
  var f=el('costo')||el('monto');if(f){f.focus();if(f.select)f.select();}};

/* Delete from the dialog */
W.borrarForm=function(form,ev){if(form.getAttribute('data-viejo')==='1'){return borrarViejo(form,ev);}
  return confirmar(form,form.getAttribute('data-pregunta'),ev,'Sí, borrar',true);};
W.borrarViejo=function(form,ev){if(ev&&ev.preventDefault)ev.preventDefault();var w=D.getElementById('dlg-borraviejo');if(!w)return false;
  var f=w.querySelector('form');['id','_rev','volver'].forEach(function(n){var o=form.querySelector('[name="'+n+'"]');f.querySelector('[name="'+n+'"]').value=o?o.value:'';});
  var m=f.querySelector('[name=motivo]');m.value='';abrir(w);m.focus();return false;};

/* Voids and returns */
W.anular=function(id,nro,fecha){var w=D.getElementById('dlg-anular');if(!w)return;
  D.getElementById('an-id').value=id;D.getElementById('an-nro').textContent=nro?nro:'#'+id;
  var v=D.getElementById('an-viejo');v.hidden=!fecha;D.getElementById('an-fecha').textContent=fecha||'';
  D.getElementById('an-motivo').value='';abrir(w);D.getElementById('an-motivo').focus();};
W.anular2=function(id,nro,btn){var w=D.getElementById('dlg-anular2');if(!w)return;
  D.getElementById('a2-id').value=id;D.getElementById('a2-nro').textContent=nro?nro:'#'+id;
  var p=D.getElementById('a2-prod');if(p)p.textContent=btn&&btn.getAttribute('data-prod')?'('+btn.getAttribute('data-prod')+')':'';
  D.getElementById('a2-motivo').value='';abrir(w);D.getElementById('a2-motivo').focus();};
var dev=null;
W.devolver=function(id,disp,btn){var w=D.getElementById('dlg-devolver');if(!w)return;btn=btn||{getAttribute:function(){return null;},hasAttribute:function(){return false;}};
  var kg=btn.hasAttribute('data-kg'),legs=null;try{legs=JSON.parse(btn.getAttribute('data-split')||'null');}catch(e){legs=null;}
  if(!Array.isArray(legs)||!legs.length)legs=null;
  dev={kg:kg,precio:Number(btn.getAttribute('data-precio'))||0,medio:btn.getAttribute('data-medio')||'',cli:btn.getAttribute('data-cli')||'',legs:legs};
  D.getElementById('dv-id').value=id;D.getElementById('dv-prod').textContent=btn.getAttribute('data-prod')||'';
  var n=Number(disp)||0;D.getElementById('dv-disp').textContent=numAR(n)+(kg?' kg':n===1?' unidad':' unidades');
  var sp=D.getElementById('dv-split');sp.hidden=!legs;
  D.getElementById('dv-legs').textContent=legs?legs.map(function(l){return l.medio+' '+pesos(montoLeg(l));}).join(', '):'';
  var c=D.getElementById('dv-cant');c.value=numAR(n);D.getElementById('dv-motivo').value='';abrir(w);c.focus();c.select();devPlata();};
function montoLeg(l){var m=l&&l.monto;if(typeof m==='number')return m;var x=leerNum(m);if(isNaN(x))x=Number(m);return isFinite(x)?x:0;}
function devPlata(){var out=D.getElementById('dv-plata');if(!out||!dev)return;var c=D.getElementById('dv-cant').value;
  var q=dev.kg?leerKg(c):leerNum(c);if(isNaN(q)||q<=0){out.textContent='';return;}
  var total=q*dev.precio,legs=dev.legs||[{medio:dev.medio,monto:1}],suma=0;legs.forEach(function(l){suma+=montoLeg(l);});
  var cash=[],cuenta=0;legs.forEach(function(l){var parte=suma>0?total*montoLeg(l)/suma:total/legs.length;
    if(low(l.medio)===low(CCMEDIO)&&CCMEDIO!=='')cuenta+=parte;else cash.push({m:parte,medio:String(l.medio||'')});});
  var quien=dev.cli||'el cliente',t='';
  if(cash.length){t='Le devolvés '+cash.map(function(x){return pesos(Math.round(x.m))+' en '+x.medio.toLowerCase();}).join(' y ');
    t+=cuenta>0?' y '+pesos(Math.round(cuenta))+' se descuentan de la cuenta de '+quien+'.':'.';}
  else if(cuenta>0){t='No le das plata: '+pesos(Math.round(cuenta))+' se descuentan de la cuenta de '+quien+'.';}
  out.textContent=t;}
var dvc=D.getElementById('dv-cant');if(dvc)dvc.addEventListener('input',devPlata);

/* The add/edit dialog */
var F=D.getElementById('f-form');
function mostrar(id,ver){var g=D.getElementById(id);if(g)g.hidden=!ver;}
function campoVer(k,ver){var g=D.getElementById('fg-'+k);if(!g)return;g.hidden=!ver;var e=el(k);
  if(e&&!e.disabled){if(e.dataset.req===undefined)e.dataset.req=e.required?'1':'';e.required=ver&&e.dataset.req==='1';}}

function motivoTog(){if(['cobros','pagos','gastos'].indexOf(TABLA)<0)return;var f=el('fecha'),m=el('motivo_fecha');if(!m)return;
  var ver=!!f&&!f.disabled&&f.value!==''&&f.value<HOY;mostrar('fg-motivo_fecha',ver);m.required=ver;}

W.tipoTog=function(){
  if(TABLA==='productos'){var serv=val('tipo')==='Servicio';mostrar('grupo-stock',!serv);mostrar('grupo-bolsa',!(serv||val('unidad')==='Kilo'));pvivo();}
  else if(TABLA==='ajustes'){var merma=val('tipo')===TIPOMERMA;campoVer('real',merma);campoVer('cantidad',!merma);ajNotas();}};

function pvivo(){var box=D.getElementById('pvivo');if(!box)return;
  var c=leerNum(costoConIva()),m=leerNum(val('margen')),pm=leerNum(val('precio_manual')),t;
  if(pm>0){t='Precio de venta '+pesos(pm)+' (precio manual)';
    if(c>0&&c>pm)t+='. Ojo: el precio manual es más bajo que el costo ('+pesos(c)+'): vendés a pérdida.';}
  else if(!(c>0)){t='Escribí el costo y acá ves a cuánto sale.';}
  else{if(isNaN(m))m=MARGEN;m=Math.round(m*100)/100;var raw=c*(1+m/100),p=Math.ceil(raw/REDONDEO-0.000000001)*REDONDEO;
    t='Precio de venta '+pesos(p)+' (costo '+pesos(c)+' + '+numAR(m)+'% = '+pesos(raw)+(Math.abs(p-raw)>0.004?', redondeado':'')+')';}
  box.textContent=t;}
function costoConIva(){return val('costo');}

/* Costs typed without VAT */
function tasa(){var s=el('iva');if(!s)return 21;var o=s.options?s.options[s.selectedIndex]:null;var t=o?o.text:s.value;
  if(/exent/i.test(t))return 0;var m=String(t).match(/(\d+(?:[.,]\d+)?)/);return m?parseFloat(m[1].replace(',','.')):21;}
function r2(x){return Math.round(x*100)/100;}
var sinIvaEscrito=false;
W.sinIvaTog=function(clic){var sw=D.getElementById('sinIva'),caja=D.getElementById('sinIvaCaja'),ex=el('costo_sin_iva'),c=el('costo');if(!sw||!caja||!ex||!c)return;
  if(clic){try{localStorage.setItem('tvr-siniva',sw.checked?'1':'0');}catch(e){}}
  var lt=D.querySelector('#campo-costo .lt'),nota=D.getElementById('conIvaNota');
  if(sw.checked){c.hidden=true;c.parentNode.querySelector('.signo').hidden=true;caja.hidden=false;var v=leerNum(c.value);
    ex.value=isNaN(v)?'':plataAR(r2(v/(1+tasa()/100)));sinIvaEscrito=false;ex.removeAttribute('name');if(lt)lt.textContent='Costo sin IVA ($) ';}
  else{c.hidden=false;c.parentNode.querySelector('.signo').hidden=false;caja.hidden=true;ex.removeAttribute('name');sinIvaEscrito=false;if(nota)nota.hidden=true;if(lt)lt.textContent=lt.getAttribute('data-l');}};
function conIva(){var ex=el('costo_sin_iva'),sw=D.getElementById('sinIva'),c=el('costo'),nota=D.getElementById('conIvaNota');
  if(!ex||!sw||!sw.checked||!sinIvaEscrito)return;ex.name='costo_sin_iva';var v=leerNum(ex.value);
  if(isNaN(v)){if(nota)nota.hidden=true;return;}var t=tasa(),con=r2(v*(1+t/100));c.value=plataAR(con);
  if(nota){nota.hidden=false;nota.textContent='Con IVA '+pesos(con)+' ('+(t===0?'exento':numAR(t)+' %')+')';}pvivo();}

/* Subcategories of the typed category */
var dlSub=D.getElementById('dl-psub'),subTodas=dlSub?Array.prototype.map.call(dlSub.options,function(o){return o.value;}):[];
function subDL(){if(!dlSub)return;var cat=val('categoria'),l=low(cat)===''?subTodas:(porClave(SUBCATS,cat)||[]);
  dlSub.innerHTML='';l.forEach(function(s){var o=D.createElement('option');o.value=s;dlSub.appendChild(o);});}

/* Balances under the customer or supplier of a collection or payment */
function notaBajo(inp,id){var n=D.getElementById(id);if(!n){n=D.createElement('div');n.className='nota';n.id=id;inp.insertAdjacentElement('afterend',n);}return n;}
function saldoNota(){var k=TABLA==='cobros'?'cliente':TABLA==='pagos'?'proveedor':'';var inp=k?el(k):null;if(!inp)return;
  var n=notaBajo(inp,'saldo-nota'),s=porClave(SALDOS,inp.value);n.textContent='';if(s===undefined)return;var cli=TABLA==='cobros';
  if(s>0.004){n.appendChild(D.createTextNode((cli?'Debe ':'Le debés ')+pesos(s)+' '));var b=D.createElement('button');b.type='button';b.className='bt';b.textContent='Todo';
    b.onclick=function(){var m=el('monto');if(!m)return;m.value=plataAR(s);avisa(m);m.focus();};n.appendChild(b);}
  else if(s<-0.004){n.textContent=(cli?'Tiene ':'Tenés ')+pesos(-s)+' a favor.';}
  else n.textContent=cli?'No debe nada.':'No le debés nada.';}

/* Stock hints of an adjustment */
function fmtStock(x){return numAR(Math.round(x.s*1000)/1000)+(x.k?' kg':'');}
function ajNotas(){if(TABLA!=='ajustes')return;var p=el('producto');if(!p)return;var prod=p.value.trim(),v=el('variante'),vt=v?v.value.trim():'';
  var x=porClave(STOCKS,vt?prod+' · '+vt:prod);if(x===undefined&&vt)x=porClave(STOCKS,prod);
  var n=notaBajo(p,'stock-nota');n.textContent=x?'Stock actual: '+fmtStock(x):'';
  var r=el('real');if(r){var nr=notaBajo(r,'real-nota');nr.textContent=x?'El sistema dice que hay '+fmtStock(x)+'. Escribí lo que hay de verdad y la diferencia se calcula sola.':'';}
  if(v&&!v.disabled){var conocido=porClave(STOCKS,prod)!==undefined,pref=low(prod)+' · ',tieneVar=false;
    for(var k in STOCKS){if(low(k).indexOf(pref)===0){tieneVar=true;break;}}
    var g=D.getElementById('fg-variante');if(g)g.hidden=conocido&&!tieneVar&&vt==='';}}

/* The chosen file shows in place of the stored photo; no choice, no picture (never a broken one). */
W.fotoLocal=function(inp){var img=D.getElementById('foto-local');if(!img)return;var f=inp.files&&inp.files[0],
  prev=D.getElementById('foto-prev');img.hidden=true;if(f){try{img.src=URL.createObjectURL(f);img.hidden=false;}catch(e){}}
  if(prev&&!prev.dataset.roto)prev.hidden=!img.hidden;};

/* The list page's own buttons: add, and the void of a row */
var alta=D.getElementById('alta');if(alta)alta.addEventListener('click',function(){abrirForm();});
D.addEventListener('click',function(e){var b=e.target.closest&&e.target.closest('button[data-anular]');if(!b)return;
  if(D.getElementById('dlg-anular2'))anular2(b.getAttribute('data-anular'),b.getAttribute('data-nro'),b);
  else if(D.getElementById('dlg-anular'))anular(b.getAttribute('data-anular'),b.getAttribute('data-nro'),b.getAttribute('data-fecha')||'');});

function refrescar(){motivoTog();tipoTog();saldoNota();ajNotas();pvivo();}
if(F){
  F.addEventListener('input',function(e){var id=e.target.id;
    if(id==='f-fecha')motivoTog();
    if(id==='f-costo'||id==='f-margen'||id==='f-precio_manual')pvivo();
    if(id==='f-costo_sin_iva'){sinIvaEscrito=true;conIva();}
    if(id==='f-categoria')subDL();
    if(id==='f-cliente'||id==='f-proveedor')saldoNota();
    if(id==='f-producto'||id==='f-variante')ajNotas();});
  F.addEventListener('change',function(e){var id=e.target.id;
    if(id==='f-fecha')motivoTog();if(id==='f-iva')conIva();if(id==='f-categoria')subDL();
    if(id==='f-cliente'||id==='f-proveedor')saldoNota();if(id==='f-producto'||id==='f-variante')ajNotas();});
  // An empty file input would post an empty photo part, which counts as a
  // photo sent and would hide the pending one (foto_id): leave it out.
  F.addEventListener('submit',function(){var fi=el('foto');if(fi&&!(fi.files&&fi.files.length))fi.disabled=true;});
  W.addEventListener('pageshow',function(){var fi=el('foto');if(fi)fi.disabled=false;});
  var sw=D.getElementById('sinIva');if(sw){var on=false;try{on=localStorage.getItem('tvr-siniva')==='1';}catch(e){on=false;}sw.checked=on;if(on)sinIvaTog(false);}
  refrescar();
  var w=D.getElementById('dlg-form');if(w&&w.getAttribute('data-abrir')==='1'){
    // A refusal about this record (another save came first) goes where the user looks: inside
    // the reopened dialog, not on the page dimmed behind it.
    var pe=D.querySelector('main > .err'),cuerpo=w.querySelector('.dlgb');
    if(pe&&cuerpo&&!D.getElementById('dlg-err')){pe.id='dlg-err';cuerpo.insertBefore(pe,cuerpo.firstChild);}
    abrir(w);}
}
})();
</script>
