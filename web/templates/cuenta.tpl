{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Mi cuenta</h1></div></div>
<div class="card" id="quien"><b>{{Nombre}}</b> (usuario {{Usuario}}) · {{Rol:x-rolnom}}</div>
<form method="post" action="/perfil" class="card" id="f-clave">
<h2>Cambiar mi clave</h2>
<div class="fgrp"><label for="actual">Clave actual</label><input id="actual" name="actual" type="password" required autocomplete="current-password"></div>
<div class="fgrp"><label for="nueva">Clave nueva (mín. {{Min}}) <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Cuando la cambiás, se cierra la sesión que tengas abierta en otra computadora o en el celular.">?</span></label><input id="nueva" name="nueva" type="password" required minlength="{{Min}}" autocomplete="new-password"></div>
<div class="fgrp"><label for="nueva2">Repetí la clave nueva <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Así te asegurás de que no se coló una letra de más. Con &quot;Mostrar lo que escribo&quot; ves lo que vas escribiendo.">?</span></label><input id="nueva2" name="nueva2" type="password" required minlength="{{Min}}" autocomplete="new-password"></div>
{{>VERCLAVE}}
<div><button class="btn" type="submit">Cambiar clave</button></div>
</form>
