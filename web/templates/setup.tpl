{{%AUTOESCAPE context="HTML"}}<div class="card" id="primeruso">
  <h1 class="center">Te damos la bienvenida a Tarvelo</h1>
  <p class="muted center">Es la primera vez que se usa el sistema en esta computadora. Creá tu negocio y tu usuario: vas a ser quien administra el sistema, y después podés agregar más usuarios.</p>
  {{#Err}}<div class="err" role="alert">{{Err}}</div>{{/Err}}
  <form method="post" action="/setup">
    <div class="fgrp"><label for="negocio">Nombre del negocio</label>
      <input id="negocio" name="negocio" value="{{Negocio}}" required style="width:100%"></div>
    <div class="fgrp"><label for="nombre">Tu nombre</label>
      <input id="nombre" name="nombre" value="{{Nombre}}" autocomplete="name" style="width:100%">
      <div class="lbl">Es el nombre que se muestra en el sistema y en los tickets.</div></div>
    <div class="fgrp"><label for="usuario">Usuario</label>
      <input id="usuario" name="usuario" value="{{Usuario}}" autocomplete="username" autocapitalize="none" spellcheck="false" required style="width:100%">
      <div class="lbl">Es el nombre con el que vas a entrar: mejor corto y sin espacios.</div></div>
    <div class="fgrp"><label for="clave">Clave (mínimo 6 letras o números)</label>
      <input id="clave" name="clave" type="password" autocomplete="new-password" minlength="6" required style="width:100%"></div>
    <div class="fgrp"><label for="clave2">Repetí la clave</label>
      <input id="clave2" name="clave2" type="password" autocomplete="new-password" minlength="6" required style="width:100%"></div>
    <div class="fgrp">{{>VERCLAVE}}</div>
    <div class="fgrp"><label class="chk"><input type="checkbox" name="ejemplo" value="1"{{#Ejemplo}} checked{{/Ejemplo}}> Cargar datos de ejemplo, para probar el sistema antes de usarlo</label>
      <div class="lbl">Son productos, clientes y ventas inventados. Después los borrás todos juntos desde Configuración.</div></div>
    <button class="btn bigbtn" type="submit" style="width:100%">Empezar</button>
  </form>
</div>
