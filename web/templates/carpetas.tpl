{{%AUTOESCAPE context="HTML"}}<style>.carpetas label.carp{display:flex;gap:8px;align-items:flex-start;padding:6px 0;font-weight:normal}.carpetas small{word-break:break-all}.carpetas input[name=backup_otra]{width:100%;max-width:480px}</style><div class="carpetas" id="carpetas">
{{#Lista}}<label class="carp"><input type="radio" name="backup_extra" value="{{Ruta}}"{{#Sel}} checked{{/Sel}}> <span><b>{{Nombre}}</b><br><small class="muted">{{Ruta}}</small></span></label>
{{/Lista}}{{#Apagar}}<label class="carp"><input type="radio" name="backup_extra" value=""{{#SinCarpeta}} checked{{/SinCarpeta}}> <span><b>No hacer copia extra</b><br><small class="muted">Solo quedan las copias de esta computadora.</small></span></label>
{{/Apagar}}{{#Vacia}}<p class="warn" id="sin-carpetas">No encontramos ningún pendrive ni disco conectado. Conectá uno y tocá "Buscar de nuevo".</p>
{{/Vacia}}<p><a class="lnk" href="{{Buscar}}" id="buscar-carpetas">🔄 Buscar de nuevo</a></p>
<details class="otra"><summary>Otra carpeta (escribir la dirección)</summary><input name="backup_otra" id="backup_otra" placeholder="Ej: {{Ejemplo}}" aria-label="Otra carpeta"></details>
</div>
