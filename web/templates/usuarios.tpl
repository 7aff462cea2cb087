{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Usuarios <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Creá un usuario para cada persona, nunca uno compartido: así se sabe quién cargó cada cosa. El rol decide qué puede ver y hacer esa persona.">?</span></h1></div></div>
<details class="pl card" id="roles"><summary>¿Qué puede hacer cada rol?</summary>
<table class="tw"><tbody>{{#Roles}}<tr><td><b>{{Name}}</b></td><td class="muted">{{Desc}}</td></tr>{{/Roles}}</tbody></table></details>
<details class="pl card" id="alta"><summary>Agregar usuario</summary>
<form method="post" action="/usuarios/add" class="grid" id="f-alta">
<div><label for="a-usuario">Usuario *</label><input id="a-usuario" name="usuario" required autocomplete="off" autocapitalize="none"></div>
<div><label for="a-nombre">Nombre</label><input id="a-nombre" name="nombre" autocomplete="off"></div>
<div><label for="a-rol">Rol *</label><select id="a-rol" name="rol" required>{{#Principales}}<option value="{{Key}}"{{#Sel}} selected{{/Sel}}>{{Name}}</option>{{/Principales}}<optgroup label="Más opciones">{{#Otros}}<option value="{{Key}}">{{Name}}</option>{{/Otros}}</optgroup></select></div>
<div><label for="a-clave">Clave * <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Al menos 4 letras o números; al menos 6 para un administrador, que puede hacer todo.">?</span></label><input id="a-clave" name="clave" type="password" required minlength="4" autocomplete="new-password"></div>
<div><button class="btn" type="submit">Crear</button></div>
</form></details>
<div class="card tw"><table class="lt" id="t-usuarios"><thead><tr><th>Usuario</th><th>Nombre</th><th>Rol</th><th>Estado</th><th>Conectado <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Muestra quién tiene el sistema abierto ahora y hace cuánto lo usó por última vez. Podés cerrarle la sesión a alguien.">?</span></th><th>Acciones</th></tr></thead>
<tbody>{{#Users}}<tr data-usuario="{{Usuario}}">
<td data-l="Usuario">{{Usuario}}</td>
<td data-l="Nombre">{{Nombre}}</td>
<td data-l="Rol"><form method="post" action="/usuarios/upd" class="inline frol"><input type="hidden" name="usuario" value="{{Usuario}}"><input type="hidden" name="op" value="rol"><select name="rol" aria-label="Rol de {{Disp}}" data-nombre="{{Disp}}">{{#Opc}}<option value="{{Key}}"{{#Sel}} selected{{/Sel}}>{{Name}}</option>{{/Opc}}</select></form></td>
<td data-l="Estado">{{#Activo}}Activo{{/Activo}}{{#Inactivo}}Desactivado{{/Inactivo}}{{#Bloqueado}} <span class="pill sinstock">BLOQUEADO</span> <span class="tip" tabindex="0" role="button" aria-label="Ayuda" data-tip="Se equivocó la clave varias veces seguidas. Puede volver a probar en {{Min}} min, o lo podés desbloquear ahora.">?</span>{{/Bloqueado}}</td>
<td data-l="Conectado">{{#Conectado}}<span class="pill ok">Conectado</span> <small class="muted">{{Hace}}</small>{{/Conectado}}{{#Desconectado}}—{{/Desconectado}}</td>
<td class="acc" data-l="Acciones">
{{#CerrarSesion}}<form method="post" action="/usuarios/desconectar" class="inline fdesc" data-nombre="{{Disp}}"><input type="hidden" name="usuario" value="{{Usuario}}"><button type="submit" class="bt">Cerrar sesión</button></form> {{/CerrarSesion}}
{{#Desbloquear}}<form method="post" action="/usuarios/desbloquear" class="inline"><input type="hidden" name="usuario" value="{{Usuario}}"><button type="submit" class="bt btpri">Desbloquear</button></form> {{/Desbloquear}}
<form method="post" action="/usuarios/upd" class="inline fclave"><input type="hidden" name="usuario" value="{{Usuario}}"><input type="hidden" name="op" value="clave"><input type="password" name="clave" placeholder="Nueva clave" aria-label="Nueva clave de {{Disp}}" required minlength="4" autocomplete="new-password"> <label class="chk"><input type="checkbox" class="vercl"> Mostrar</label> <button type="submit" class="bt">Cambiar clave</button></form>
{{#Otro}} <form method="post" action="/usuarios/upd" class="inline"><input type="hidden" name="usuario" value="{{Usuario}}"><input type="hidden" name="op" value="toggle"><button type="submit" class="bt">{{Toggle}}</button></form>
<form method="post" action="/usuarios/upd" class="inline fborrar" data-usuario="{{Usuario}}"><input type="hidden" name="usuario" value="{{Usuario}}"><input type="hidden" name="op" value="borrar"><button type="submit" class="bt btbad">Borrar</button></form>{{/Otro}}
</td></tr>{{/Users}}</tbody></table></div>
<script>
(function(){
  var D=document;
  Array.prototype.forEach.call(D.querySelectorAll('form.frol select'),function(s){
    var antes=s.value;
    s.addEventListener('change',function(){
      var f=s.form,nom=s.getAttribute('data-nombre'),rol=s.options[s.selectedIndex].text;
      preguntar('¿Cambiar el rol de '+nom+' a '+rol+'? Desde que vuelva a abrir una pantalla, va a ver y poder hacer lo de ese rol.','Sí, cambiar',
        function(){f.submit();},false,function(){s.value=antes;});
    });
  });
  Array.prototype.forEach.call(D.querySelectorAll('form.fdesc'),function(f){
    f.addEventListener('submit',function(ev){
      confirmar(f,'¿Cerrarle la sesión a '+f.getAttribute('data-nombre')+'? Lo que esté cargando y no haya guardado se pierde.',ev,'Sí, cerrar su sesión');
    });
  });
  Array.prototype.forEach.call(D.querySelectorAll('form.fborrar'),function(f){
    f.addEventListener('submit',function(ev){
      confirmar(f,'¿Borrar el usuario '+f.getAttribute('data-usuario')+'? Ya no va a poder entrar y, si está conectado, se le cierra la sesión. Lo que cargó queda registrado con su nombre. Si solo querés que no entre por un tiempo, usá Desactivar.',ev,'Sí, borrar',true);
    });
  });
  Array.prototype.forEach.call(D.querySelectorAll('form.fclave input.vercl'),function(c){
    c.addEventListener('change',function(){c.form.querySelector('input[name=clave]').type=c.checked?'text':'password';});
  });
})();
</script>
