{{%AUTOESCAPE context="HTML"}}<details class="card ivames" id="ivames" open><summary><b>IVA del mes</b> {{TipIVA:x-tip}}</summary>
<div class="tiles"><div class="tile"><div class="lbl">Ventas sin IVA</div><div class="tgrande"><b>{{VentasNeto:x-money}}</b></div></div>
<div class="tile"><div class="lbl">IVA de ventas</div><div class="tgrande"><b>{{VentasIVA:x-money}}</b></div></div>
<div class="tile"><div class="lbl">Compras sin IVA</div><div class="tgrande"><b>{{ComprasNeto:x-money}}</b></div></div>
<div class="tile"><div class="lbl">IVA de compras</div><div class="tgrande"><b>{{ComprasIVA:x-money}}</b></div></div>
<div class="tile {{ClaseDif}}" id="iva-diferencia"><div class="lbl">{{TitDif}}</div><div class="tgrande"><b>{{Dif:x-money}}</b></div><small class="muted">Estimada: la confirma tu contador</small></div>
<div class="tile"><div class="lbl">Ganancia sin IVA</div><div class="tgrande"><b>{{GananciaNeta:x-money}}</b></div></div></div>
{{#ConFilas}}<div class="tw"><table class="lt" id="iva-alicuotas"><thead><tr><th>Alícuota</th><th class="r">Ventas sin IVA</th><th class="r">IVA de ventas</th><th class="r">Compras sin IVA</th><th class="r">IVA de compras</th></tr></thead>
<tbody>{{#Fila}}<tr><td data-l="Alícuota">{{Alic}}</td><td class="r" data-l="Ventas sin IVA">{{VNeto:x-money}}</td><td class="r" data-l="IVA de ventas">{{VIVA:x-money}}</td><td class="r" data-l="Compras sin IVA">{{CNeto:x-money}}</td><td class="r" data-l="IVA de compras">{{CIVA:x-money}}</td></tr>{{/Fila}}</tbody></table></div>{{/ConFilas}}
</details>
