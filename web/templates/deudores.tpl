{{%AUTOESCAPE context="HTML"}}<style>#deud a.wa.abierto{background:var(--muted);border-color:var(--muted);color:#fff}#deud td.msj{max-width:420px}</style>
<div class="head"><div><h1>Estado de cuenta a todos <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Mandá los mensajes uno atrás del otro: cada uno se abre en otra pestaña; volvé a esta para el siguiente.">?</span></h1>
<p class="sub" id="deud-sub">{{#Atrasados}}Clientes que te deben desde hace más de {{DeudaDias}} días.{{/Atrasados}}{{#Todos}}Todos los clientes que te deben en cuenta corriente.{{/Todos}}</p></div>
<div class="acts"><a class="btn sec" id="deud-volver" href="{{Volver}}">← Clientes</a></div></div>
<div class="tiles"><div class="tile"><div class="lbl">Clientes</div><div class="tgrande"><b id="deud-n">{{N}}</b></div></div>
<div class="tile bad"><div class="lbl">Te deben en total</div><div class="tgrande"><b id="deud-total">{{Total:x-money}}</b></div></div></div>
<p class="muted" id="deud-nota">El mensaje es el mismo que el del estado de cuenta de cada cliente. Si querés mandar también el PDF, bajalo con el botón PDF y adjuntalo en el chat. Los que no tienen WhatsApp cargado abren WhatsApp para que elijas el contacto.</p>
{{#Vacio}}<p class="card" id="deud-vacio">Nadie te debe plata en cuenta corriente. 🎉</p>{{/Vacio}}
{{#ConFilas}}<div class="card tw"><table class="lt" id="deud"><thead><tr><th>Cliente</th><th class="r">Debe</th><th>Desde <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="La venta sin pagar más vieja.">?</span></th><th>Mensaje</th><th></th></tr></thead>
<tbody>{{#Fila}}<tr><td data-l="Cliente"><b class="nom">{{Nombre}}</b>{{#SinWA}}<br><span class="muted sinwa">Sin WhatsApp cargado</span>{{/SinWA}}</td><td class="r" data-l="Debe">{{Saldo:x-money}}</td><td data-l="Desde">{{Desde}}</td><td class="msj" data-l="Mensaje">{{Texto}}</td>
<td class="acc" data-l=""><a class="btn sec" href="{{Cuenta}}">Cuenta</a> <a class="btn sec" href="{{PDF}}" target="_blank" rel="noopener">PDF</a> <a class="btn wa" href="{{WA}}" target="_blank" rel="noopener">Enviar por WhatsApp</a></td></tr>{{/Fila}}</tbody></table></div>{{/ConFilas}}
<script>
document.querySelectorAll('#deud a.wa').forEach(function(a){a.addEventListener('click',function(){a.textContent='✓ Abierto';a.classList.add('abierto');});});
</script>
