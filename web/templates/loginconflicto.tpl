{{%AUTOESCAPE context="HTML"}}<div class="card center" id="conflicto">
  <div style="font-size:40px" aria-hidden="true">⚠️</div>
  <h1>Sesión abierta</h1>
  <p>Hay una sesión abierta con este usuario en <b>{{Donde}}</b>{{#ConHace}}, {{Hace}}{{/ConHace}}.</p>
  <p class="muted">¿La cerrás y seguís acá?</p>
  <form method="post" action="/login">
    <input type="hidden" name="pendiente" value="{{Tok}}">
    <a class="btn sec" href="/login">Cancelar</a>
    <button class="btn danger" type="submit" name="forzar" value="1">Cerrar esa sesión y entrar</button>
  </form>
</div>
