{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Actualizar</h1></div>
{{#Activas}}<form method="post" action="/actualizar/buscar" id="f-buscar"><button type="submit" class="btn sec" id="buscar">🔄 Buscar ahora</button></form>{{/Activas}}</div>
<div class="card" id="act-instalada"><p>Versión instalada: <b id="act-version">{{VersionActual}}</b> (publicada el {{Publicada}})</p>
{{#SinActivas}}<p class="muted" id="act-apagadas">Esta instalación no busca actualizaciones.</p>{{/SinActivas}}
{{#ConChecado}}<p class="muted" id="act-checado">Última consulta a {{Sitio}}: {{Checado}}</p>{{/ConChecado}}
{{#ConError}}<div class="warn" id="act-error">{{ErrorConsulta}} No sabemos si hay una versión nueva hasta que se pueda consultar.</div>{{/ConError}}
</div>
{{#Disponible}}<div class="card" id="act-nueva"><h2>Versión {{NuevaVersion}} disponible <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Se publicó el día que figura abajo. Antes de instalarla se guarda una copia completa de tus datos.">?</span></h2>
<p>Publicada el {{NuevaFecha}}.</p>
<form method="post" action="/actualizar" id="f-actualizar" data-pregunta="¿Instalar la versión {{NuevaVersion}}? Se guarda una copia antes de empezar y el sistema se reinicia solo."><button type="submit" class="btn" id="actualizar">⬆ Actualizar ahora</button></form></div>{{/Disponible}}
{{#AlDia}}<p class="muted" id="act-aldia">Ya tenés la última versión disponible para tu sistema.</p>{{/AlDia}}
{{#NuncaConsultado}}<p class="muted" id="act-nunca">Todavía no se consultó si hay versiones nuevas: tocá "Buscar ahora".</p>{{/NuncaConsultado}}
{{#ConAnteriores}}<div class="card" id="act-anteriores"><h2>Volver a la versión anterior <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Por si una actualización salió mal. Se guarda una copia de tus datos antes de volver, y vuelve el programa de la última copia guardada (se conservan las últimas 3).">?</span></h2>
<p class="muted" id="act-copias">Copias guardadas: {{#Anteriores}}{{Nombre}} {{/Anteriores}}</p>
<form method="post" action="/actualizar/volver" id="f-volver"><button type="submit" class="btn danger" id="volver">↩ Volver a la versión anterior</button></form></div>{{/ConAnteriores}}
<script>
(function(){
var D=document,a=D.getElementById('f-actualizar'),v=D.getElementById('f-volver');
if(a)a.addEventListener('submit',function(ev){confirmar(a,a.getAttribute('data-pregunta'),ev,'Sí, actualizar');});
if(v)v.addEventListener('submit',function(ev){confirmar(v,'¿Volver a la versión anterior? El sistema se reinicia solo.',ev,'Sí, volver',true);});
})();
</script>
