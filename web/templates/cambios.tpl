{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Registro de cambios {{Ayuda:x-tip}}</h1></div></div>
<form method="get" action="{{Accion}}" class="filtros" id="cambios-buscar">
  <input type="search" name="q" value="{{Q}}" placeholder="🔍 Buscar..." class="search" autocomplete="off">
  <button type="submit" class="btn">Buscar</button>
</form>
<div class="card tw"><table class="lt" id="cambios">
  <thead><tr><th>Cuándo</th><th>Usuario</th><th>Dónde</th><th>Qué</th><th>Campo</th><th>Antes</th><th>Después</th></tr></thead>
  <tbody>{{#Rows}}<tr><td data-l="Cuándo">{{Cuando}}</td><td data-l="Usuario">{{Usuario}}</td><td data-l="Dónde">{{Tabla}}</td><td data-l="Qué">{{Registro}}</td><td data-l="Campo">{{Campo}}</td><td data-l="Antes">{{Antes}}</td><td data-l="Después">{{Despues}}</td></tr>{{/Rows}}
  {{#SinCoincidencias}}<tr class="vacio"><td colspan="7" class="muted center">No hay cambios que coincidan con la búsqueda.</td></tr>{{/SinCoincidencias}}
  {{#Vacio}}<tr class="vacio"><td colspan="7" class="muted center">Todavía no hay cambios registrados.</td></tr>{{/Vacio}}</tbody>
</table></div>
