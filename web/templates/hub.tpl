{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>{{Icon}} {{Label}}</h1><p class="sub">{{Sub}}</p></div></div>
{{#ConDatos}}<div class="tiles">{{#Datos}}<div class="tile"><div class="lbl">{{Label}} {{Tip:x-tip}}</div><div class="tgrande"><b>{{Valor}}</b></div></div>{{/Datos}}</div>{{/ConDatos}}
<div class="hubs">{{#Items}}<a class="hub" href="{{URL}}"><span class="ic">{{Icon}}</span><b>{{Label}}</b><small>{{Desc}}</small></a>{{/Items}}</div>
