{{%AUTOESCAPE context="HTML"}}<div class="card" id="prueba">
  <h1>Página de prueba {{Ayuda:x-tip}}</h1>
  <p id="texto">{{Texto}}</p>
  <p><a id="descarga" href="/caja/xlsx">Bajar la caja</a> <span class="expo" id="expo">Exportar</span></p>
</div>
<script type="application/json" id="prueba-datos">{{Datos:x-json}}</script>
<script type="application/json" id="prueba-crudo">{{Texto:x-json}}</script>
{{>JSBUSCAR}}
