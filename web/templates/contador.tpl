{{%AUTOESCAPE context="HTML"}}<style>.kvcols{display:grid;grid-template-columns:repeat(auto-fit,minmax(300px,1fr));gap:12px}#contador-medios tr.tot td{font-weight:700}</style>
<div class="head"><div><h1>Informe para el contador {{TipInforme:x-tip}}</h1><p class="sub" id="contador-mes">{{MesLabel}}</p></div>
<div class="acts"><form method="get" action="/contador" id="contador-filtro"><label for="contador-sel" class="muted">Mes</label> <select id="contador-sel" name="mes" onchange="this.form.submit()">{{#Meses}}<option value="{{Val}}"{{#Sel}} selected{{/Sel}}>{{Label}}</option>{{/Meses}}</select></form>
<a class="btn sec" id="contador-xlsx" href="{{LinkXlsx}}">⬇ Excel</a> <a class="btn sec" id="contador-pdf" href="{{LinkPdf}}" target="_blank" rel="noopener">⬇ PDF</a></div></div>
<div class="tiles" id="contador-tiles">{{#Tile}}<div class="tile{{Clase}}" id="{{Id}}"><div class="lbl">{{Label}} {{Tip:x-tip}}</div><div class="tgrande"><b>{{V:x-money}}</b></div></div>{{/Tile}}</div>
<div class="card tw"><h2>Ventas por medio de pago</h2><table class="lt" id="contador-medios"><thead><tr><th>Medio</th><th class="r">Vendido</th><th class="r">Devoluciones</th><th class="r">Neto</th></tr></thead>
<tbody>{{#Medio}}<tr class="{{Clase}}"><td data-l="Medio">{{Medio}}</td><td class="r" data-l="Vendido">{{Ventas:x-money}}</td><td class="r" data-l="Devoluciones">{{DevTxt}}</td><td class="r" data-l="Neto">{{Neto:x-money}}</td></tr>{{/Medio}}{{#SinVentas}}<tr><td class="muted" colspan="4">Sin ventas en el mes.</td></tr>{{/SinVentas}}</tbody></table></div>
<div class="kvcols">{{#Bloque}}<div class="card" id="{{Id}}"><h2>{{Titulo}}</h2>{{>KV}}</div>{{/Bloque}}</div>
{{#ConIVA}}{{>IVAMES}}{{/ConIVA}}
