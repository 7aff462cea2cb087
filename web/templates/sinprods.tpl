{{%AUTOESCAPE context="HTML"}}<div class="card center" id="sinprods"><h2>Todavía no cargaste productos.</h2>
{{#CanProd}}<p class="sub">Cargalos de a uno o subí tu planilla de Excel, y después volvé acá.</p>
<div class="quick" style="justify-content:center"><a class="btn" href="/t/productos">📦 Ir a Productos</a> <a class="btn sec" href="/t/productos/importar">⬆ Importar desde Excel</a></div>{{/CanProd}}
{{#SinCanProd}}<p class="sub">Pedile a un administrador que los cargue.</p>{{/SinCanProd}}
</div>
