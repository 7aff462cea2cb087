{{%AUTOESCAPE context="HTML"}}<style>.cifras{display:grid;grid-template-columns:repeat(auto-fill,minmax(200px,1fr));gap:12px;margin:0 0 16px}</style>
<div class="head"><div><h1>Inicio</h1><p class="sub">Resumen rápido de tu negocio. Tocá una tarjeta para ver el detalle.</p></div></div>
<p id="saludo">¡Hola, {{Saludo}}!</p>
<div class="cifras" id="cifras">{{#Tiles}}{{#ConLink}}<a class="{{Clase}}" href="{{Link}}" style="text-decoration:none;color:inherit">{{/ConLink}}{{#SinLink}}<div class="{{Clase}}">{{/SinLink}}<div class="lbl">{{Label}}{{#ConTip}} {{Tip:x-tip}}{{/ConTip}}</div><div class="tgrande"><b>{{Valor}}</b></div>{{#ConLink}}</a>{{/ConLink}}{{#SinLink}}</div>{{/SinLink}}{{/Tiles}}</div>
{{#Reponer}}<div class="card" id="cartareponer"><b>{{#TitLink}}<a href="{{Link}}">{{Tit}}</a>{{/TitLink}}{{#TitSolo}}{{Tit}}{{/TitSolo}}</b><div>{{Nombres}}{{#VerLos}} · <a href="{{Link}}">ver los {{N}}</a>{{/VerLos}}</div></div>{{/Reponer}}
{{#Perdida}}<div class="card" id="cartaperdida"><a href="/t/productos?perdida=1">Tenés {{N}} productos que se venden a pérdida</a></div>{{/Perdida}}
{{#BackupWarn}}<div class="card warn" id="cartacopia"><b>Copia de seguridad extra:</b> {{Msg}}{{#Admin}}<div><a href="/config#codigos">Revisar en Configuración</a> · <a href="/backup">⬇ Descargar copia ahora</a></div>{{/Admin}}</div>{{/BackupWarn}}
<div class="hubs" id="secciones">{{#Secciones}}<a class="hub" href="{{URL}}"><span class="ic">{{Icon}}</span><b>{{Label}}</b><small>{{Sub}}</small></a>{{/Secciones}}</div>
{{#ConAtajos}}<h2 style="margin-top:16px">Acciones rápidas</h2><div class="quick" id="atajos">{{#Atajos}}<a class="btn sec" href="{{URL}}">{{Icon}} {{Label}}</a>{{/Atajos}}</div>{{/ConAtajos}}
{{#Guia}}<div class="card" id="guia" style="margin-top:16px"><h2>Primeros pasos</h2><ol style="list-style:none;padding:0;margin:0">
<li>{{#Paso1}}{{#Hecho}}✅{{/Hecho}}{{#Falta}}{{N}}.{{/Falta}}{{/Paso1}} Poné el nombre del negocio y el margen de ganancia en <a href="/config">Configuración</a>.</li>
<li>{{#Paso2}}{{#Hecho}}✅{{/Hecho}}{{#Falta}}{{N}}.{{/Falta}}{{/Paso2}} Cargá tus <a href="/t/productos">productos</a> con su costo, o subí tu planilla de Excel desde <a href="/t/productos/importar">importar</a>.</li>
<li>{{#Paso3}}{{#Hecho}}✅{{/Hecho}}{{#Falta}}{{N}}.{{/Falta}}{{/Paso3}} Hacé tu <a href="/venta">primera venta</a>.</li>
</ol><p class="muted">¿Dudas? Mirá la <a href="/ayuda">ayuda</a>.</p></div>{{/Guia}}
{{#Lan}}<h2 style="margin-top:16px">Usar desde otra computadora o el celular</h2><div class="card" id="lan">{{#Urls}}<div><b>{{U}}</b></div>{{/Urls}}<p class="muted">El otro aparato tiene que estar en la misma red, con esta computadora prendida y el programa abierto.</p></div>{{/Lan}}
