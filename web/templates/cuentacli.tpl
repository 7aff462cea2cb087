{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Estado de cuenta</h1><p class="sub" id="cta-nombre">{{Nombre}}</p></div>
<div class="acts"><a class="btn sec" href="/t/clientes">← Clientes</a>{{#Cobrar}} <a class="btn" id="cta-cobrar" href="{{Link}}">💵 Cobrar</a>{{/Cobrar}} <a class="btn sec" id="cta-pdf" href="{{PDF}}" target="_blank" rel="noopener">⬇ PDF</a> <a class="btn sec" id="cta-wa" href="{{WA}}" target="_blank" rel="noopener">Enviar por WhatsApp</a></div></div>
{{#SinWA}}<p class="warn" id="cta-sinwa">Este cliente no tiene WhatsApp cargado: se abre WhatsApp para que elijas el contacto.</p>{{/SinWA}}
<div class="tiles"><div class="tile{{#Mal}} bad{{/Mal}}" id="cta-saldo"><div class="lbl">{{SaldoLbl}}</div><div class="tgrande"><b>{{Saldo:x-money}}</b></div></div></div>
{{#SinMovs}}<p class="muted" id="cta-vacio">Sin movimientos de cuenta corriente.</p>{{/SinMovs}}
{{#ConMovs}}<div class="card tw"><table class="lt" id="cta-movs"><thead><tr><th>Fecha</th><th>Detalle</th><th class="r">Debe</th><th class="r">Haber</th><th class="r">Saldo</th></tr></thead>
<tbody>{{#Mov}}<tr><td data-l="Fecha">{{Fecha:x-dmy}}</td><td data-l="Detalle">{{Det}}</td><td class="r" data-l="Debe">{{#Debe}}{{V:x-money}}{{/Debe}}</td><td class="r" data-l="Haber">{{#Haber}}{{V:x-money}}{{/Haber}}</td><td class="r" data-l="Saldo">{{S:x-money}}</td></tr>{{/Mov}}</tbody></table></div>{{/ConMovs}}
<p class="card" id="cta-msj">Mensaje que se envía: {{Texto}}</p>
