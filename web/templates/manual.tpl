{{%AUTOESCAPE context="HTML"}}{{!The help page manual: a section starts at each sección marker and runs to the next.}}
{{!sección menu | Cómo moverse por el sistema}}
<p>Arriba tenés <b>dos barras</b>: la primera con las secciones (<i>Inicio, Vender, Comprar, Stock, Dinero, Sistema</i>) y la segunda con las pantallas de la sección en la que estás. Si tocás el nombre de una sección vas a su <b>página de sección</b>, con algunos números del día y botones grandes a cada pantalla.</p>
<p>Debajo del menú aparece el <b>camino</b> (por ejemplo <i>Vender › Ventas</i>): tocá el nombre de la sección para volver a ella.</p>
<ul>
<li>Las tarjetas que tienen un título con flecha se <b>pliegan</b> tocando el título, y quedan plegadas la próxima vez que entres.</li>
<li>En el celular las secciones están en el botón <b>☰ Menú</b>, y la segunda barra se desliza de costado con el dedo.</li>
</ul>
<p><b>Listas:</b> tocá una fila para editarla; los botones de cada fila están siempre a la vista. Para borrar, entrá a editar o usá el botón de los tres puntos <code>⋯</code>; siempre te pide confirmación. Las columnas que no tienen ningún dato se esconden solas, y en el celular cada fila se muestra como una tarjeta.</p>
<p><b>Buscar:</b> no importan los acentos ni las mayúsculas, y podés escribir varias palabras en cualquier orden: <code>coca 2 l</code> encuentra “Coca Cola 2 L”.</p>
<p>Cada usuario ve solo lo que su rol le permite: si te falta una pantalla, pedíselo al administrador.</p>
{{!sección inicio | Primeros pasos}}
<p>La primera vez, el <b>asistente de primer uso</b> te guía en tres pasos:</p>
<ol>
<li><b>Datos del negocio:</b> nombre, logo, el margen de ganancia que usás y el tipo de negocio. Según el tipo, el sistema ya te carga las categorías de productos más comunes.</li>
<li><b>Productos:</b> escribilos en una grilla o subí una planilla de Excel. Las filas con errores quedan a la vista para que las corrijas; las demás se guardan.</li>
<li><b>Copia de seguridad extra:</b> elegí una carpeta (un pendrive, otro disco o una carpeta sincronizada) donde guardar todos los días una copia de tus datos.</li>
</ol>
<p>Podés volver a abrirlo cuando quieras desde <i>Sistema → Asistente de primer uso</i>. Si el sistema arrancó con datos de ejemplo, borralos desde <i>Sistema → Configuración</i> antes de empezar en serio.</p>
<p>Los tres primeros pasos de todos los días: revisá la <b>Configuración</b>, cargá tus <b>productos con su costo</b> y hacé tu <b>primera venta rápida</b>.</p>
<p>La página de <b>Inicio</b> te avisa de lo importante: productos para reponer, productos que se venden a pérdida, clientes que deben hace más de 30 días, compras a proveedores vencidas y productos que vencen en los próximos 7 días.</p>
{{!sección productos | Productos y stock}}
<p>La ficha del producto está dividida en bloques. Mientras escribís el <b>costo</b> y el <b>margen</b> ves cómo queda el <b>precio de venta</b>. Las categorías y subcategorías se crean en el momento, escribiendo una nueva.</p>
<p><b>Stock</b> = stock inicial + compras − ventas + devoluciones ± ajustes. Para corregirlo no se edita el número: se carga un <b>ajuste</b> (<i>Stock → Ajustes</i>), así queda registrado quién y por qué.</p>
<ul>
<li>Los números se escriben como siempre: <code>1.250,50</code>; los kilos con coma: <code>0,750</code>.</li>
<li>No puede haber dos productos con el mismo nombre, aunque cambien los acentos o las mayúsculas.</li>
<li>Si el producto se vende por unidad o por kilo, eso queda fijo en cuanto tiene stock.</li>
<li>Si hay un error, el formulario queda como lo dejaste para que lo corrijas.</li>
<li>Si un costo o un precio baja a menos de la mitad o sube a más del doble, te pide confirmarlo: casi siempre es un cero de más o de menos.</li>
<li>Podés poner un <b>precio manual</b> que no sigue al costo, marcar el estado de reposición y ver los productos que se venden <b>a pérdida</b>.</li>
</ul>
<p>Con <i>Stock → Aumentar precios</i> (administradores y encargados) subís costos o precios de muchos productos de una vez, con vista previa. Los productos pueden tener <b>fecha de vencimiento</b>, los <b>servicios</b> no llevan stock, y se pueden importar desde una planilla (administradores, encargados y el contador).</p>
{{!sección venta | Venta rápida y ventas}}
<p>En <i>Vender → Venta rápida</i> armás la venta tocando productos: arriba están los más vendidos de los últimos 30 días, y podés buscar o elegir por categoría. Si cambió algo mientras vendías (un precio, el stock), aparece un aviso.</p>
<ul>
<li>El precio y el costo quedan <b>congelados</b> en la venta: si después cambia el precio, la venta no cambia.</li>
<li>Solo un administrador puede cargar una venta con <b>otra fecha</b>, y tiene que escribir el motivo.</li>
<li>Si se corta la luz o se cierra el navegador, el carrito se <b>recupera</b> al volver.</li>
<li>Al cobrar podés crear un <b>cliente nuevo</b> sin salir de la pantalla.</li>
<li>Teclas: <code>F2</code> busca, <code>F9</code> cobra y <code>Esc</code> vacía el carrito.</li>
<li>Los productos por kilo aceptan cantidades como <code>0,350</code>.</li>
<li>En efectivo, los botones de billetes suman lo que te pagan y te muestran el vuelto. Podés dividir el pago en varios medios.</li>
</ul>
<p>En <i>Vender → Ventas</i> está la lista de ventas. Las ventas no se editan ni se borran: se <b>anulan</b> (según el rol) o se <b>devuelven</b>, también en parte, aunque se hayan pagado con varios medios. Un <b>cambio</b> de talle o color mueve solo la diferencia de precio; se puede anular, y por defecto se acepta hasta 30 días después de la venta.</p>
<p>Cada venta tiene su <b>comprobante en PDF</b> (no fiscal) y un <b>ticket</b> angosto de 58 u 80 mm, con la línea de quién atendió si la querés, que se puede imprimir solo.</p>
<p><b>Presupuestos:</b> cuando el cliente primero quiere saber el precio, armá un presupuesto en <i>Vender → Presupuestos</i>. Con <b>Pasar a venta</b> se abre esta misma pantalla ya cargada, y la venta muestra de qué presupuesto vino.</p>
{{!sección presupuestos | Presupuestos}}
<p>Un presupuesto es un precio que le pasás al cliente <b>antes</b> de vender: no toca el stock ni la caja. Se arma en la misma pantalla de venta rápida, con una fecha de <b>válido hasta</b>, y se guarda en el navegador aparte de la venta que tengas en curso.</p>
<ul>
<li>Tiene su propia numeración y vale 15 días si no cambiás la fecha.</li>
<li>Estados: <b>Pendiente</b>, <b>Aceptado</b>, <b>Rechazado</b> y <b>Vencido</b> (este último lo calcula el sistema por la fecha).</li>
<li>En la lista podés filtrar, editarlos y copiarlos; mandarlos en <b>PDF</b> o por <b>WhatsApp</b>.</li>
<li>Se pasan a venta <b>una sola vez</b>; si esa venta se anula, el presupuesto vuelve a pendiente.</li>
<li>Mientras está vigente se respeta su precio; vencido, se usan los precios del día.</li>
</ul>
<p>Los arman los roles que venden (con sus topes de descuento); el contador y el rol de consulta solo los miran. Nunca muestran costos. Al cerrar un año se archivan los presupuestos de ese año que ya no están pendientes.</p>
{{!sección precios | Lista de precios}}
<p>En <i>Stock → Lista de precios</i> elegís qué categorías o subcategorías incluir, si van solo los productos <b>con stock</b>, si se muestran los <b>códigos</b> y una nota al pie.</p>
<p>Después copiás el mensaje, lo mandás por <b>WhatsApp</b> o por mail, o bajás la lista en <b>PDF</b> o <b>Excel</b>. Los productos sin categoría van al final, en <i>Otros</i>.</p>
{{!sección marca | Datos de la empresa, logo y catálogo de pedidos}}
<p>En <i>Sistema → Configuración</i> cargás los datos de la empresa: <b>logo</b>, CUIT, dirección, teléfono, WhatsApp, e-mail y los datos para que te paguen (alias, CBU). Salen en el encabezado de todos los PDF.</p>
<p>El <b>catálogo de pedidos</b> es un archivo que le mandás a tus clientes: lo abren en el celular, eligen cantidades y te mandan el pedido por WhatsApp.</p>
<ul>
<li>Los precios y el stock son los del día en que lo armaste: si cambian, armá uno nuevo.</li>
<li>Lo que no tiene stock no se puede pedir.</li>
<li>Con más de 30 productos aparecen botones para saltar a cada categoría.</li>
</ul>
{{!sección codigos | Códigos de productos y lector de código de barras}}
<p>En casi todas las pantallas hay un signo <span class="tip">?</span>: pasá el mouse o tocalo para ver qué es cada cosa.</p>
<p>Cada producto puede tener un <b>código</b>: lo escribís vos o el sistema lo numera solo (<code>P-0001</code>, <code>P-0002</code>...). Los códigos nunca se repiten.</p>
<p>Con un <b>lector de código de barras</b> que manda <i>Enter</i> al final, escaneá en la búsqueda de la venta rápida y el producto entra directo al carrito.</p>
{{!sección caja | Caja y arqueo}}
<p><i>Dinero → Caja</i> te muestra cuánto <b>tendría que haber en el cajón</b>: lo que había al abrir, más lo que entró en efectivo, menos lo que salió. Cargás lo que contaste y ves el <b>faltante o sobrante</b>.</p>
<ul>
<li>Ves lo que entró y salió por cada medio de pago (efectivo, tarjeta, transferencia...).</li>
<li>Podés mirar otro día o la caja de un solo usuario.</li>
<li>La plata con fecha de otro día solo la carga un administrador, con el motivo; queda marcada y registrada.</li>
<li>Los demás roles no pueden cargar ni cambiar movimientos de días anteriores.</li>
</ul>
{{!sección clientes | Clientes y cuenta corriente}}
<p>Si vendés <b>en cuenta corriente</b> (fiado), la venta queda como deuda del cliente y los <b>cobros</b> la van bajando. Cada cliente tiene su <b>estado de cuenta</b>, que podés mandar en PDF o por WhatsApp; desde la lista de deudores se mandan a todos, uno por uno.</p>
<ul>
<li>Si alguien debe hace más de 30 días (o lo que pongas en la configuración), aparece un aviso.</li>
<li>Los pagos cubren primero las ventas más viejas.</li>
<li>El <b>saldo inicial</b> queda trabado en cuanto el cliente tiene movimientos (con los proveedores pasa igual).</li>
<li>Podés darle a un cliente un <b>descuento fijo</b> y cargar sus datos de facturación; el sistema revisa el dígito verificador del CUIT.</li>
<li>Los botones <b>Cobrar</b> y <b>Pagar</b> de cada fila abren el formulario ya cargado, con lo que debe y un botón que completa ese importe.</li>
</ul>
{{!sección compras | Compras y proveedores}}
<p>En <i>Comprar → Nueva compra</i> cargás una compra con varios productos bajo un mismo número. Suma stock y actualiza el costo, pero nunca pisa un costo más nuevo.</p>
<ul>
<li>Lo que te regalaron va con costo 0.</li>
<li>Si un costo baja a menos de la mitad o sube a más del doble te pide confirmar, y te avisa si un precio de venta baja.</li>
<li>No se cargan compras con fecha futura.</li>
<li>La compra en curso queda guardada en el navegador; podés crear un proveedor nuevo en el momento.</li>
<li>Debajo de cada línea ves el último costo y el stock; también podés escanear.</li>
<li>Las compras en cuenta corriente quedan como deuda con el proveedor, que baja con los <b>pagos</b>; con plazo de pago, te avisa cuando se vence.</li>
</ul>
<p>Compras, cobros y pagos se <b>anulan</b>, no se borran. Al anular una compra vuelve el costo anterior, salvo que el costo haya cambiado después.</p>
{{!sección ajustes | Ajustes de stock y merma}}
<p>Un <b>ajuste</b> corrige el stock. Tipos: <b>stock extra</b> suma; <b>devolución al proveedor</b>, <b>rotura</b> y <b>faltante</b> restan. La merma se carga como <b>lo que quedó</b>: el sistema calcula cuánto se perdió.</p>
<ul>
<li>Una vez guardado, solo algunos de sus campos se pueden editar.</li>
<li>Si el stock quedaría negativo, o se perdería más de la mitad, te pide confirmar.</li>
<li>El concepto se elige de una lista obligatoria.</li>
</ul>
<p>La <b>auditoría de merma</b> (<i>Stock → Auditoría de merma</i>, administradores y encargados) muestra cuánto se pierde, por qué y quién lo cargó, con filtros, totales y exportación. La pérdida del mes también aparece en el panel.</p>
{{!sección suelto | Venta por kilo y abrir bolsa}}
<p>Un producto <b>suelto</b> se vende por kilo. Una <b>bolsa cerrada</b> dice cuántos kilos trae y qué producto suelto alimenta.</p>
<p>Al <b>abrir una bolsa</b> (<i>Stock → Aperturas</i>), sus kilos pasan al suelto y el costo del suelto queda como promedio ponderado.</p>
<p>El suelto se vende por kilos (<code>1,5</code>), por gramos (<code>350 g</code>) o por plata (<code>$ 2.000</code>). Cuando el suelto se queda sin stock, el sistema te ofrece abrir una bolsa.</p>
{{!sección variantes | Variantes (talles, colores) y fotos}}
<p>Las <b>variantes</b> son combinaciones de uno o dos atributos (por ejemplo talle y color), cada una con su <b>stock</b>, su <b>código de barras</b> y su <b>foto</b>. Escribí los valores separados por coma (<code>S, M, L</code> y <code>Negro, Blanco</code>) y se crean todas las combinaciones.</p>
<ul>
<li>El stock del producto es la suma de sus variantes; el stock que tenía antes se puede pasar a las variantes.</li>
<li>Al vender elegís o escaneás la variante; en compras y ajustes aparece como <i>producto · variante</i>.</li>
<li>Hay una foto general del producto y fotos propias de cada variante. Se ven en la venta, el catálogo y la lista, y se guardan en la carpeta <code>fotos</code> junto a los datos.</li>
<li>Las variantes también se exportan e importan.</li>
</ul>
{{!sección panel | Panel}}
<p><i>Dinero → Panel</i> te dice cómo te fue en el mes. Arriba, tres números: lo que <b>vendiste</b>, lo que <b>ganaste</b> y lo que te <b>queda después de los gastos</b>.</p>
<p>Debajo, las tarjetas de deudas y de productos para reponer, el gráfico de los últimos 12 meses y el resumen del mes: cantidad de ventas y ticket promedio, los más vendidos, deudas, merma y ventas por categoría y subcategoría, comparado con el mismo mes del año anterior.</p>
{{!sección contador | Informe para el contador}}
<p>En <i>Dinero → Informe para el contador</i> (administradores y el rol contador) está el resumen del mes: ventas por medio de pago descontadas las devoluciones, compras, cobros, pagos a proveedores, gastos por categoría, ganancia y resultado. Se baja en <b>Excel</b> o <b>PDF</b>.</p>
<p>Las ventas en cuenta corriente aparecen aparte. Si sos responsable inscripto, también está el IVA del mes.</p>
{{!sección iva | IVA (responsable inscripto)}}
<p>En la configuración elegís tu condición frente al IVA. Si sos <b>responsable inscripto</b>, cada producto tiene su alícuota (21 %, 10,5 %, 27 % o exento) y hay una alícuota por defecto para los nuevos.</p>
<ul>
<li>Los precios siguen siendo <b>finales</b>, con IVA incluido.</li>
<li>Cada venta y cada compra guarda la alícuota del momento.</li>
<li>Podés escribir los costos sin IVA y el sistema lo suma.</li>
<li>El IVA del mes se ve en el panel y en el informe para el contador, como <b>estimación</b>.</li>
<li>El comprobante muestra la línea del IVA contenido.</li>
</ul>
<p>El sistema <b>no hace factura electrónica</b>: para facturar seguí usando el sistema que usás hoy.</p>
{{!sección usuarios | Usuarios y roles}}
<p>Cada persona tiene <b>su propio usuario</b>: así queda registrado quién hizo cada cosa. Hay siete roles: <b>administrador</b> (todo), <b>encargado</b>, <b>vendedor</b>, <b>cajero</b>, <b>depósito</b>, <b>contador</b> y <b>consulta</b> (solo mira). Siempre tiene que quedar al menos un administrador, y los cambios de rol se confirman.</p>
<ul>
<li>Desactivar o borrar un usuario le cierra la sesión en el momento.</li>
<li>Después de <b>5 claves mal</b>, el usuario queda bloqueado <b>5 minutos</b>; el administrador lo puede desbloquear desde <i>Sistema → Usuarios</i>, y siempre puede entrar desde la computadora donde está instalado el sistema.</li>
<li><b>¿Te olvidaste la clave?</b> Si sos empleado, el administrador te pone una nueva desde Usuarios. Si sos el administrador, tocá “Me olvidé la clave” en la pantalla de ingreso y pedí un <b>código de desbloqueo</b>.</li>
<li>Vendedor, cajero y depósito nunca ven costos, márgenes ni ganancias.</li>
<li>El <b>registro de cambios</b> lo ven solo los administradores.</li>
<li>Cada usuario tiene una sola sesión: si entra desde otro lado, el sistema le pregunta si quiere cerrar la otra.</li>
<li>La lista de usuarios muestra quién está conectado y permite cerrarle la sesión; esa persona se entera en su próximo paso.</li>
</ul>
<p><b>Presupuestos:</b> los roles que venden (también vendedor y cajero) arman presupuestos y los pasan a venta; el contador y consulta solo los miran.</p>
{{!sección red | Usar desde otras computadoras o el celular}}
<p>Instalá el sistema en <b>una sola computadora</b> que quede prendida mientras el negocio trabaja. Las otras computadoras, tablets y celulares del local lo abren en el navegador con la <b>dirección local</b> que muestra la página de Inicio (la dirección de la computadora en la red y el puerto 8080, por ejemplo <code>http://192.168.0.10:8080</code>).</p>
<p>Si no abre, revisá que:</p>
<ul>
<li>la computadora del sistema esté prendida y el sistema funcionando;</li>
<li>el otro aparato esté conectado a la <b>misma red</b> (el mismo Wi-Fi);</li>
<li>el firewall de la computadora deje pasar el puerto 8080.</li>
</ul>
<p><b>Nunca</b> lo abras a internet (por ejemplo redirigiendo el puerto en el módem): está pensado para usarse solo dentro del local.</p>
{{!sección exportar | Exportar e importar (Excel, PDF, CSV)}}
<p>Cada sección se puede <b>exportar</b> a Excel (con flechitas de filtro en los títulos), PDF o CSV. La exportación de productos trae además el precio de venta y el stock actual; si la volvés a importar, esas columnas se ignoran.</p>
<p>Para <b>importar</b> productos, clientes, proveedores y otras tablas, bajá la planilla modelo o usá un CSV:</p>
<ul>
<li>las filas con errores se informan y se saltean; las demás se cargan;</li>
<li>los movimientos con fecha pasada solo los importa un administrador;</li>
<li>antes de importar se hace una copia de seguridad automática.</li>
</ul>
<p>También sirve para <b>actualizar muchos datos de una vez</b>: las celdas vacías dejan el valor que había, los cambios quedan registrados y los cambios grandes de costo o precio se confirman.</p>
{{!sección backup | Copias de seguridad}}
<p>El sistema hace una <b>copia automática</b> por día y guarda las últimas 20. Además copia tus datos todos los días a la <b>carpeta extra</b> que elegiste (un pendrive u otro disco); si esa carpeta falta, falla o la copia tiene más de 2 días, la página de Inicio te avisa, y el sistema vuelve a intentar solo.</p>
<p>Desde <i>Sistema → Configuración</i> podés <b>bajar una copia</b> en el momento. Los archivos de los años cerrados se copian a la carpeta extra, pero no vienen en la copia que bajás.</p>
<p><b>Restaurar una copia</b> reemplaza <b>todo</b> lo que hay por lo de la copia: subí el archivo y escribí <code>RESTAURAR</code> para confirmar. Antes de restaurar, el sistema guarda una copia de cómo estaba.</p>
{{!sección cierres | Años cerrados (cierre de ejercicio)}}
<p>Cerrar un año terminado lo <b>archiva</b> para que el sistema siga rápido. Lo hace un administrador desde <i>Sistema → Años cerrados</i>: ve antes cuántos registros se archivan, escribe <code>CERRAR</code> y el sistema hace primero una copia de seguridad. Si quedaron años anteriores abiertos, se cierran también.</p>
<ul>
<li>El stock y los saldos pasan a los campos iniciales, que quedan trabados.</li>
<li>No se pueden cargar movimientos con fecha de un año cerrado.</li>
<li>Los informes de los meses cerrados siguen disponibles.</li>
<li>Lo archivado se consulta cuando quieras, solo para mirar: con búsqueda, filtros, exportación y comprobantes, con los nombres como estaban.</li>
</ul>
<p>Un año cerrado <b>no se reabre</b>: la única vuelta atrás es restaurar la copia cuyo nombre empieza con <code>pre-cierre-</code>.</p>
{{!sección actualizar | Actualizar el sistema}}
<p>Cuando hay una versión nueva, la pantalla <i>Sistema → Actualizar</i> te lo avisa. El botón de actualizar hace una copia de seguridad de los datos, baja e instala la versión nueva y reinicia el sistema en unos segundos: <b>avisales antes a los demás usuarios</b>, porque se les corta un momento.</p>
<p>Si algo no anda bien, podés <b>volver a la versión anterior</b> (se guardan las últimas 3).</p>
<p>Sin internet, actualizá con el instalador nuevo, igual que la primera vez: tus datos no se tocan.</p>
