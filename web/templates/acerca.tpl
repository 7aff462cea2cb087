{{%AUTOESCAPE context="HTML"}}<div class="head"><div><h1>Acerca de Tarvelo</h1><p class="sub" id="acerca-version">Versión {{Version}}</p></div></div>
<div class="two" id="acerca">
  <div>
    <div class="card"><h2>Tarvelo</h2>
      <p>Tarvelo es un sistema de gestión para negocios y comercios chicos: <b>stock, ventas, clientes, proveedores, caja y panel</b> en una sola herramienta. Funciona en tu computadora y en la red del local, sin depender de internet.</p></div>
    <div class="card"><h2>De dónde viene el nombre</h2>
      <p>“Tarvelo” junta la idea de tarea y la de velar por algo: cuidar todos los días las cuentas del negocio. Lo elegimos corto y fácil de decir, para que suene a una herramienta de todos los días y no a un programa complicado.</p></div>
    <div class="card"><h2>Qué buscamos</h2>
      <ul>
        <li>Que se entienda <b>sin capacitación</b>: abrís y vendés.</li>
        <li><b>Sin abonos mensuales eternos</b>: lo instalás y es tuyo.</li>
        <li>Solo lo que de verdad se usa, sin pantallas de más.</li>
        <li>Es la primera de una familia de herramientas simples para pequeños negocios argentinos.</li>
      </ul></div>
    <div class="card"><h2>¿Necesitás algo que el sistema no hace?</h2>
      <p>Hacemos <b>funciones a medida</b>, la <b>puesta en marcha</b>, la <b>migración de tus datos</b> desde planillas u otros sistemas y la <b>capacitación</b> de tu equipo.</p>
      <div class="tiles">
        <div class="tile"><b>📧 Correo y herramientas</b><p class="muted">Correo con el dominio de tu empresa y herramientas de trabajo en equipo.</p></div>
        <div class="tile"><b>🧩 Aplicaciones internas</b><p class="muted">Sistemas a medida que reemplazan las planillas de siempre.</p></div>
        <div class="tile"><b>🌐 Sitios web</b><p class="muted">La página de tu empresa, clara y rápida.</p></div>
        <div class="tile"><b>🗄️ Servidores y copias</b><p class="muted">Servidores con nube y copias de seguridad probadas, con un plan mensual.</p></div>
      </div></div>
  </div>
  <div>
    <div class="card" id="acerca-escribinos" style="border-color:var(--pri);background:var(--soft)"><h2>Escribinos</h2>
      {{#ConContacto}}<p><a class="btn" id="acerca-mail" href="mailto:{{Contacto}}">✉️ {{Contacto}}</a></p>{{/ConContacto}}
      {{#SinContacto}}<p class="muted" id="acerca-sinmail">Pedile los datos de contacto a quien te instaló el sistema.</p>{{/SinContacto}}
      <p>Contanos qué necesitás y te respondemos con una propuesta.</p></div>
    <div class="card"><h2>Tu instalación</h2>
      <table id="acerca-datos">
        <tr><th>Versión</th><td>{{Version}}</td></tr>
        <tr><th>Negocio</th><td>{{Negocio}}</td></tr>
        {{#ConMach}}<tr id="acerca-mach"><th>Código de equipo</th><td style="font-family:ui-monospace,Menlo,Consolas,monospace;white-space:nowrap">{{Mach}}</td></tr>{{/ConMach}}
      </table>
      <p class="muted">Si pedís soporte, pasanos estos datos.</p></div>
    <div class="card"><h2>¿Primera vez?</h2>
      <p>Mirá <a href="/ayuda">Ayuda y manuales</a>: hay una guía corta de cada parte del sistema. Y en casi todas las pantallas, tocá el signo <span class="tip">?</span> para ver qué es cada cosa.</p></div>
  </div>
</div>
