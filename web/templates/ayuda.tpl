{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Ayuda y manuales</h1><p class="sub">Guías cortas para usar cada parte del sistema.</p></div></div>
<div class="ayuda" style="display:grid;grid-template-columns:minmax(200px,260px) 1fr;gap:14px;align-items:start">
  <nav class="card" id="ayuda-indice" style="position:sticky;top:12px"><b>Índice</b>
    <ul style="padding-left:18px;margin:8px 0 0">{{#Indice}}<li><a href="#{{Key}}">{{Title}}</a></li>{{/Indice}}</ul>
  </nav>
  <div id="ayuda-secs">{{#Secs}}<details class="card" id="{{Key}}"{{#Abierta}} open{{/Abierta}}><summary style="cursor:pointer;font-weight:700;font-size:17px">{{Title}}</summary><div class="ayuda-cuerpo">{{Body:none}}</div></details>
  {{/Secs}}</div>
</div>
<style>@media (max-width:900px){.ayuda{grid-template-columns:1fr!important}#ayuda-indice{position:static!important}}</style>
<script>
(function(){
  // A jump to a folded section unfolds it.
  function abrir(){var id=decodeURIComponent(location.hash.slice(1));if(!id)return;var d=document.getElementById(id);
    if(d&&d.tagName==='DETAILS'){d.open=true;d.scrollIntoView();}}
  window.addEventListener('hashchange',abrir);abrir();
})();
</script>
