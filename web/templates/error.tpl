{{%AUTOESCAPE context="HTML"}}<div class="card errcard">
  <h1 class="center">{{Titulo}}</h1>
  <p class="muted center">{{Texto}}</p>
  <p class="center"><a class="btn" href="/">Volver al inicio</a></p>
</div>
