{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Importar {{Title}} {{Ayuda:x-tip}}</h1></div>
<div class="acts"><a class="btn sec" href="/t/{{Key}}">← Volver</a></div></div>
<div class="card" id="imp-info">
<p>Podés cargar muchos registros de una vez desde un archivo de Excel (.xlsx) o CSV. Lo más fácil es bajar la plantilla, completarla y subirla.</p>
<p><a class="btn sec" href="/t/{{Key}}/plantilla" id="imp-plantilla">⬇ Plantilla de Excel</a> {{TipPlantilla:x-tip}}</p>
<p id="imp-columnas">Columnas que reconoce (la primera fila tiene que ser el encabezado): {{#Col}}{{#Sep}}, {{/Sep}}<b>{{Label}}</b>{{#Req}}*{{/Req}}{{/Col}}</p>
<form method="post" action="/t/{{Key}}/importar" enctype="multipart/form-data" id="imp-form">
<p><input type="file" name="archivo" accept=".xlsx,.csv,.txt" required aria-label="Archivo"></p>
{{#Actualizar}}<p><label><input type="checkbox" name="actualizar" value="1"> Si ya existe uno con el mismo nombre{{#Variantes}} (el mismo producto con los mismos valores){{/Variantes}}, actualizarlo (si no, se saltea)</label> {{TipActualizar:x-tip}}</p>{{/Actualizar}}
<p><button type="submit" class="btn">Importar</button></p>
</form></div>
{{#Confirmar}}<div class="card warn" id="imp-grandes">
<h2>Antes de importar, revisá estos cambios grandes</h2>
<p>En estos productos el costo o el precio de venta baja a menos de la mitad o sube a más del doble. Todavía no se cargó nada.</p>
<ul>{{#Grande}}<li>{{Linea}}</li>{{/Grande}}</ul>
<form method="post" action="/t/{{Key}}/importar" enctype="multipart/form-data" class="inline">
<input type="hidden" name="pend" value="{{Pend}}"><input type="hidden" name="actualizar" value="1">
<button type="submit" class="btn">Sí, están bien: importar</button></form>
<a class="btn sec" href="/t/{{Key}}/importar">No, corrijo la planilla</a>
</div>{{/Confirmar}}
{{#Resultado}}<div class="card" id="imp-resultado">
<h2>Resultado</h2>
<p id="imp-cuentas">{{Cuentas}}</p>
{{#ConErrores}}<p>Las filas con error no se cargaron. Corregilas y volvé a importar solo esas:</p>
<ul id="imp-errores">{{#Error}}<li>{{Linea}}</li>{{/Error}}</ul>{{/ConErrores}}
<p class="muted">Antes de importar se guardó una copia de seguridad automática.</p>
</div>{{/Resultado}}
