{{%AUTOESCAPE context="HTML"}}<div class="card" id="olvide" style="max-width:620px;margin:3vh auto 0">
  <h1>¿Te olvidaste la clave?</h1>
  <p><b>Si sos empleado:</b> pedile al administrador que te ponga una clave nueva, o que te desbloquee si te equivocaste muchas veces, desde <b>Sistema → Usuarios</b>.</p>
  {{#SinLlave}}<p class="warn" id="olv-sinllave">Esta instalación no tiene activada la recuperación con código de desbloqueo. Si sos el administrador y no hay otro administrador que te cambie la clave, comunicate con quien te instaló el sistema{{#ConContacto}} escribiendo a <a href="mailto:{{Contacto}}">{{Contacto}}</a>{{/ConContacto}}.</p>{{/SinLlave}}
  {{#ConLlave}}
  <p><b>Si sos el administrador:</b> pedinos un código de desbloqueo por mail. El botón abre tu programa de correo con el pedido ya escrito, con el código de esta computadora, <b id="olv-mach" style="font-family:ui-monospace,Menlo,Consolas,monospace;white-space:nowrap">{{Mach}}</b>. Completá tu nombre y un teléfono y mandalo. Te llamamos para confirmar que sos vos y te respondemos con el código, que sirve <b>una sola vez</b>, <b>solo hoy</b> y <b>solo en esta computadora</b>. Copialo del mail y pegalo abajo junto con tu clave nueva.</p>
  <p><a class="btn bigbtn" id="olv-mail" href="{{MailHTML:none}}">✉️ Pedir el código por mail</a></p>
  <details class="pl" id="olv-copiar"><summary>¿No se abre tu correo?</summary>
    <p class="muted">Copiá el pedido y mandalo desde cualquier correo (Gmail, Outlook, el que uses) a <b>{{Contacto}}</b>.</p>
    <textarea id="olv-texto" readonly rows="9" style="width:100%">{{TextoVer:pre_escape}}</textarea>
    <p><button type="button" class="btn sec" id="olv-copiarbtn">Copiar el pedido</button></p>
  </details>
  <form method="post" action="/olvide" id="olv-form" style="margin-top:14px">
    <div class="fgrp"><label for="olv-usuario">Tu usuario</label><input id="olv-usuario" name="usuario" value="{{Usuario}}" required autocapitalize="off" autocomplete="username" spellcheck="false"></div>
    <div class="fgrp"><label for="olv-codigo">Código de desbloqueo</label><textarea id="olv-codigo" name="codigo" rows="3" required placeholder="Pegá acá el código que empieza con DES-" autocapitalize="off" spellcheck="false" style="width:100%"></textarea></div>
    <div class="fgrp"><label for="olv-clave">Clave nueva (6 o más letras o números)</label><input id="olv-clave" type="password" name="clave" required minlength="6" autocomplete="new-password"></div>
    <div class="fgrp"><label for="olv-clave2">Repetí la clave nueva</label><input id="olv-clave2" type="password" name="clave2" required minlength="6" autocomplete="new-password"></div>
    {{>VERCLAVE}}
    <p><button type="submit" class="btn bigbtn">Cambiar la clave</button></p>
  </form>
  <div id="olv-datos" hidden data-asunto="{{Asunto}}" data-contacto="{{Contacto}}"><textarea id="olv-base" tabindex="-1" aria-hidden="true">{{Texto:pre_escape}}</textarea></div>
  <script>
(function(){
  var d=document.getElementById('olv-datos').dataset,u=document.getElementById('olv-usuario'),
      t=document.getElementById('olv-texto'),m=document.getElementById('olv-mail'),b=document.getElementById('olv-copiarbtn');
  function armar(){var n=u.value.trim(),x=document.getElementById('olv-base').value.replace('{USUARIO}',n===''?'(completalo)':n);t.value=x;
    m.href='mailto:'+d.contacto+'?subject='+encodeURIComponent(d.asunto)+'&body='+encodeURIComponent(x);}
  u.addEventListener('input',armar);
  b.addEventListener('click',function(){t.focus();t.select();var listo=function(){b.textContent='¡Copiado!';},ok=false;
    try{ok=document.execCommand('copy');}catch(e){}
    if(ok)listo();
    if(navigator.clipboard&&navigator.clipboard.writeText)navigator.clipboard.writeText(t.value).then(listo,function(){});});
})();
  </script>
  {{/ConLlave}}
  <p><a href="/login">← Volver a Ingresar</a></p>
</div>
