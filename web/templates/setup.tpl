{{%AUTOESCAPE context="HTML"}}<div class="card">
  <h1>Bienvenido a Tarvelo</h1>
  <p class="muted">Todavía no hay ningún usuario. El primer paso es crear el usuario administrador.</p>
</div>
