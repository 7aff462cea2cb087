{{%AUTOESCAPE context="HTML"}}<style>#cajon .tgrande{margin:4px 0 10px}#caja-veredicto.falta{color:var(--bad)}#caja-veredicto.sobra{color:var(--warnc)}#caja-veredicto.justo{color:var(--okc)}#caja-montos{display:flex;gap:12px;flex-wrap:wrap}#caja-montos .fgrp{flex:1 1 200px}#caja tr.tot td{font-weight:700}</style>
<script type="application/json" id="caja-datos">{{Datos:x-json}}</script>
<div class="head"><div><h1>Caja del día</h1><p class="sub">Contá el efectivo del cajón y fijate si cierra. Abajo, lo que entró y salió por cada medio de pago.</p></div>
<div class="acts"><a class="btn sec caja-dl" id="caja-xlsx" href="{{LinkXlsx}}">⬇ Excel</a> <a class="btn sec caja-dl" id="caja-pdf" href="{{LinkPdf}}" target="_blank" rel="noopener">⬇ PDF</a></div></div>
<form method="get" action="/caja" id="caja-filtro">
<div class="filtros"><div><label for="caja-fecha">Día</label><input type="date" id="caja-fecha" name="fecha" value="{{Fecha}}" onchange="this.form.submit()"></div>
<div><label for="caja-usuario">Usuario</label><select id="caja-usuario" name="usuario" onchange="this.form.submit()"><option value="">Todos</option>{{#Usu}}<option value="{{U}}"{{#Sel}} selected{{/Sel}}>{{U}}</option>{{/Usu}}</select></div></div>
<div class="card" id="cajon"><div class="lbl">En el cajón debería haber</div><div class="tgrande"><b id="caja-deberia">{{Deberia:x-money}}</b> <span class="muted">en {{Ef}}</span></div>
<div class="err" role="alert" id="caja-err"{{#SinErr}} hidden{{/SinErr}}>{{ErrArqueo}}</div>
<div id="caja-montos"><div class="fgrp"><label for="caja-apertura">Con cuánto abriste la caja</label><input id="caja-apertura" name="apertura" inputmode="decimal" placeholder="0" autocomplete="off" value="{{Apertura}}"></div>
<div class="fgrp"><label for="caja-contado">Cuánto contaste</label><input id="caja-contado" name="contado" inputmode="decimal" autocomplete="off" value="{{Contado}}"></div></div>
<p class="tgrande{{#Veredicto}} {{Clase}}{{/Veredicto}}" id="caja-veredicto" role="status"{{#SinVeredicto}} hidden{{/SinVeredicto}}>{{#Veredicto}}{{Texto}}{{/Veredicto}}</p>
<p class="muted">Lo que abriste + ventas y cobros en efectivo − gastos, compras, pagos y devoluciones en efectivo.</p></div>
</form>
<div class="tiles" id="caja-tiles"><div class="tile"><div class="lbl">Ventas del día</div><div class="tgrande"><b id="caja-nv">{{Nv}}</b></div></div>
<div class="tile"><div class="lbl">Vendido a cuenta corriente (no cobrado)</div><div class="tgrande"><b id="caja-vcc">{{VCC:x-money}}</b></div></div>
<div class="tile"><div class="lbl">Comprado a cuenta corriente (no pagado)</div><div class="tgrande"><b id="caja-ccc">{{CCC:x-money}}</b></div></div></div>
<div class="card tw"><table class="lt" id="caja"><thead><tr><th>Medio de pago</th><th class="r">Ventas cobradas</th><th class="r">Cobros de cuenta corriente</th><th class="r">Gastos</th><th class="r">Compras contado</th><th class="r">Pagos a proveedores</th><th class="r">Devoluciones</th><th class="r">Neto del día</th></tr></thead>
<tbody>{{#Fila}}<tr class="{{Clase}}"><td data-l="Medio de pago">{{Medio}}</td><td class="r" data-l="Ventas cobradas">{{V:x-money}}</td><td class="r" data-l="Cobros de cuenta corriente">{{Co:x-money}}</td><td class="r" data-l="Gastos">{{G:x-money}}</td><td class="r" data-l="Compras contado">{{Cp:x-money}}</td><td class="r" data-l="Pagos a proveedores">{{Pg:x-money}}</td><td class="r" data-l="Devoluciones">{{Dv:x-money}}</td><td class="r" data-l="Neto del día">{{Sal:x-money}}</td></tr>{{/Fila}}</tbody></table></div>
<script>
(function(){
var d=JSON.parse(document.getElementById('caja-datos').textContent);
var ap=document.getElementById('caja-apertura'),co=document.getElementById('caja-contado');
var deb=document.getElementById('caja-deberia'),err=document.getElementById('caja-err'),ver=document.getElementById('caja-veredicto');
function enlaces(ta,tc){document.querySelectorAll('a.caja-dl').forEach(function(a){
  var u=new URL(a.getAttribute('href'),location.href);u.searchParams.set('apertura',ta);u.searchParams.set('contado',tc);
  a.setAttribute('href',u.pathname+u.search);});}
function calc(){
  var ta=ap.value.trim(),tc=co.value.trim(),msg='',txt='',cls='';
  var a=ta===''?0:leerNum(ta);
  if(isNaN(a)){msg='No entiendo con cuánto abriste: escribí solo el número, por ejemplo 10.000.';a=0;}
  var esp=a+d.flujo;
  if(d.hayCajon)deb.textContent=pesos(esp);
  if(!msg&&tc!==''){var c=leerNum(tc);
    if(isNaN(c)){msg='No entiendo lo que contaste: escribí solo el número, por ejemplo 15.250.';}
    else{var dif=redondeo(c-esp,2);
      if(dif<0){txt='Faltan '+pesos(-dif);cls='falta';}
      else if(dif>0){txt='Sobran '+pesos(dif)+' (puede ser una venta sin cargar)';cls='sobra';}
      else{txt='Cerró justo.';cls='justo';}}}
  err.textContent=msg;err.hidden=!msg;ver.textContent=txt;ver.className='tgrande'+(cls?' '+cls:'');ver.hidden=!txt;
  enlaces(ta,tc);
}
ap.addEventListener('input',calc);co.addEventListener('input',calc);
})();
</script>
