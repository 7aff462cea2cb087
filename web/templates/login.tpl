{{%AUTOESCAPE context="HTML"}}<div class="card" id="ingresar">
  <h1 class="center">Ingresar</h1>
  <p class="muted center">Escribí tu usuario y clave.</p>
  <form method="post" action="/login">
    <div class="fgrp"><label for="usuario">Usuario</label>
      <input id="usuario" name="usuario" autocomplete="username" autocapitalize="none" spellcheck="false" autofocus required style="width:100%"></div>
    <div class="fgrp"><label for="clave">Clave</label>
      <input id="clave" name="clave" type="password" autocomplete="current-password" required style="width:100%"></div>
    <button class="btn bigbtn" type="submit" style="width:100%">Entrar</button>
  </form>
  <p class="center"><a id="olvide" href="/olvide">¿Te olvidaste la clave?</a></p>
</div>
<script>
(function(){
  var a=document.getElementById('olvide'),u=document.getElementById('usuario');
  a.addEventListener('click',function(){var t=u.value.trim();a.href=t?'/olvide?usuario='+encodeURIComponent(t):'/olvide';});
})();
</script>
