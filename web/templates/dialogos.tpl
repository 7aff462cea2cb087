{{%AUTOESCAPE context="HTML"}}<style>
.dialogw[hidden]{display:none}
.dialog.dlg{max-width:780px;max-height:92vh;overflow-y:auto}
.dialog.dlgch{max-width:480px}
.dlgh{display:flex;justify-content:space-between;align-items:center;gap:8px;padding:16px 18px 0}
.dlgh b{font-size:17px}.dlgx{background:none;border:0;font-size:18px;cursor:pointer;color:var(--muted)}
.dlgb{padding:12px 18px}
.dlgf{display:flex;align-items:center;gap:8px;flex-wrap:wrap;padding:8px 18px 16px;position:sticky;bottom:0;background:var(--card);border-top:1px solid var(--line)}
.dlgf .sp{flex:1}
.dlgacc{display:flex;gap:8px;margin-left:auto}
@media (max-width:700px){.dlgf>small{order:-1;flex-basis:100%}}
.grp{margin:0 0 12px}.grp h3,details.grp>summary{font-size:14px;margin:4px 0 8px;font-weight:700}
details.grp>summary{cursor:pointer}
.grp .grid{grid-template-columns:repeat(auto-fill,minmax(210px,1fr))}
.pesos{display:flex;align-items:center;gap:4px}.pesos .signo{color:var(--muted)}
.fgrp small{display:block;margin-top:3px}
.pvivo{background:var(--soft);border-radius:10px;padding:8px 12px;margin:4px 0 0}
.nota{font-size:12px;color:var(--muted);margin-top:3px}
#foto-prev,#foto-local{max-width:120px;max-height:120px;border-radius:8px;display:block;margin:0 0 6px}
#foto-prev[hidden],#foto-local[hidden]{display:none}
#tipbox{z-index:130}
</style>
<div id="dlg-datos" hidden data-tabla="{{Tabla}}" data-single="{{Single}}" data-saldos="{{Saldos}}" data-stocks="{{Stocks}}" data-subcats="{{SubCats}}" data-tipomerma="{{TipoMerma}}" data-ccmedio="{{CCMedio}}" data-hoy="{{Hoy}}" data-margen="{{MargenGral}}" data-redondeo="{{Redondeo}}"></div>
{{#Form}}<div class="dialogw" id="dlg-form" hidden{{#Abrir}} data-abrir="1"{{/Abrir}}>
<div class="dialog dlg" role="dialog" aria-modal="true" aria-labelledby="dlg-form-tit">
<form id="f-form" method="post" action="{{Action}}"{{#EsProducto}} enctype="multipart/form-data"{{/EsProducto}}>
<div class="dlgh"><b id="dlg-form-tit">{{Title}}</b><button type="button" class="dlgx" aria-label="Cerrar" onclick="cerrarForm()">✕</button></div>
<div class="dlgb">
<input type="hidden" name="id" value="{{ID}}"><input type="hidden" name="_rev" value="{{Rev}}">{{#ConVolver}}<input type="hidden" name="volver" value="{{Volver}}">{{/ConVolver}}
{{#ConErr}}<div class="err" role="alert" id="dlg-err"><b>No se guardó:</b> {{Err}}</div>{{/ConErr}}
{{#ConConf}}<div class="warn" id="conf-caja"><input type="hidden" name="confirmo" value="1" id="confirmo">
<b>{{Tit}}</b><ul>{{#Linea}}<li>{{L}}</li>{{/Linea}}</ul>
<p>Todavía no se guardó. Si es un error de tipeo (por ejemplo 45 en vez de 4.500), tocá "Volver a corregir".</p>
<button type="submit" class="btn">Está bien, guardar</button> <button type="button" class="btn sec" onclick="corregirConf()">Volver a corregir</button></div>{{/ConConf}}
{{#Grupo}}{{#Plegado}}<details class="grp"{{#ConClave}} id="grupo-{{Clave}}"{{/ConClave}}{{#Abierto}} open{{/Abierto}}><summary>{{Titulo}}</summary>{{/Plegado}}{{#Plano}}<section class="grp"{{#ConClave}} id="grupo-{{Clave}}"{{/ConClave}}>{{#ConTitulo}}<h3>{{Titulo}}</h3>{{/ConTitulo}}{{/Plano}}
{{#SinIvaSwitch}}<label class="chk"><input type="checkbox" id="sinIva" onclick="sinIvaTog(true)"> Escribo costos sin IVA</label>{{/SinIvaSwitch}}
<div class="grid">
{{#Campo}}<div class="fgrp{{#WLargo}} wide{{/WLargo}}" id="fg-{{Key}}" data-kind="{{Kind}}"><label id="campo-{{Key}}" for="f-{{Key}}"><span class="lt" data-l="{{Label}}">{{Label}}</span>{{#Obl}} *{{/Obl}} {{Help:x-tip}}</label>
{{#WFijo}}<input id="f-{{Key}}" value="{{Value}}" disabled><small class="muted">{{Nota}}</small>{{/WFijo}}
{{#WBloq}}<input id="f-{{Key}}" value="{{Value}}" disabled><input type="hidden" name="{{Key}}" value="{{Value}}"><small class="muted">{{Nota}} <a href="{{URL}}">{{Link}}</a>.</small>{{/WBloq}}
{{#WLargo}}<textarea id="f-{{Key}}" name="{{Key}}" rows="2"{{#Req}} required{{/Req}}>{{Value}}</textarea>{{/WLargo}}
{{#WFecha}}<input type="date" id="f-{{Key}}" name="{{Key}}" value="{{Value}}"{{#Req}} required{{/Req}}>{{/WFecha}}
{{#WPlazo}}<select id="f-{{Key}}-sel" data-otro data-cero aria-label="{{Label}}">{{#Op}}<option value="{{V}}">{{T}}</option>{{/Op}}</select><input class="otro" id="f-{{Key}}" name="{{Key}}" value="{{Value}}" inputmode="numeric" placeholder="¿Cuántos días?">{{/WPlazo}}
{{#WSel}}<select id="f-{{Key}}" name="{{Key}}"{{#Req}} required{{/Req}}{{#Tog}} onchange="tipoTog()"{{/Tog}}>{{#Elegi}}<option value="" disabled selected>Elegí una opción…</option>{{/Elegi}}{{#Op}}<option value="{{V}}"{{#Sel}} selected{{/Sel}}>{{T}}</option>{{/Op}}</select>{{/WSel}}
{{#WPicker}}<input type="text" id="f-{{Key}}" name="{{Key}}" value="{{Value}}" data-combo="{{Kind}}"{{#Nueva}} data-nueva="{{N}}"{{/Nueva}} placeholder="Tocá para elegir" autocomplete="off"{{#Req}} required{{/Req}}>{{/WPicker}}
{{#WPlata}}<div class="pesos"><span class="signo">$</span><input id="f-{{Key}}" name="{{Key}}" value="{{Value}}" inputmode="decimal" placeholder="{{Ph}}" autocomplete="off"{{#Req}} required{{/Req}}></div>{{/WPlata}}
{{#WNum}}<input id="f-{{Key}}" name="{{Key}}" value="{{Value}}" inputmode="decimal" placeholder="{{Ph}}" autocomplete="off"{{#Req}} required{{/Req}}>{{/WNum}}
{{#WCuit}}<input id="f-{{Key}}" name="{{Key}}" value="{{Value}}" inputmode="numeric" maxlength="13" data-cuit placeholder="{{Ej}}">{{/WCuit}}
{{#WTel}}<input type="tel" id="f-{{Key}}" name="{{Key}}" value="{{Value}}">{{/WTel}}
{{#WTexto}}<input type="text" id="f-{{Key}}" name="{{Key}}" value="{{Value}}"{{#Req}} required{{/Req}}>{{/WTexto}}
{{#SinIva}}<div class="pesos" id="sinIvaCaja" hidden><span class="signo">$</span><input id="f-costo_sin_iva" inputmode="decimal" autocomplete="off" aria-label="Costo sin IVA"></div><small id="conIvaNota" class="muted" hidden></small>{{/SinIva}}
</div>{{/Campo}}
</div>
{{#PrecioVivo}}<div class="pvivo" id="pvivo" role="status"></div>{{/PrecioVivo}}
{{#StockActual}}<p id="stock-actual">Stock actual: <b>{{S}}</b> · <a href="{{URL}}">Corregir con un ajuste</a></p>{{/StockActual}}
{{#Plegado}}</details>{{/Plegado}}{{#Plano}}</section>{{/Plano}}
{{/Grupo}}
{{#FotoGrupo}}<section class="grp" id="grupo-foto"><h3>Foto</h3>
{{#ConFoto}}<img id="foto-prev" src="{{Foto}}" alt="Foto del producto" onerror="this.hidden=true;this.dataset.roto=1">{{/ConFoto}}<img id="foto-local" hidden alt="Foto elegida">
{{#ConFotoNueva}}<input type="hidden" name="foto_id" value="{{FotoNueva}}">{{/ConFotoNueva}}
<input type="file" name="foto" id="f-foto" accept="image/*" onchange="fotoLocal(this)">
{{#ConFoto}}<label class="chk"><input type="checkbox" name="quitar_foto" value="1" id="f-quitar_foto"{{#Quitar}} checked{{/Quitar}}> Quitar la foto</label>{{/ConFoto}}
</section>{{/FotoGrupo}}
{{#Variantes}}<section class="grp" id="grupo-variantes"><h3>Talles, colores y fotos</h3>
<p>{{#Tiene}}Este producto tiene {{N}} {{Pal}}.{{/Tiene}}{{#NoTiene}}Este producto no tiene variantes.{{/NoTiene}} <a href="{{URL}}">{{Link}}</a></p></section>{{/Variantes}}
</div>
<div class="dlgf">{{#Borrar}}<button type="submit" form="f-borrar" class="btn danger" id="dlg-borrar">🗑 Borrar</button>{{/Borrar}}{{#Pista}}<small class="muted">* obligatorio · tocá el {{Muestra:x-tip}} para ver qué es cada campo</small>{{/Pista}}
<span class="dlgacc"><button type="button" class="btn sec" onclick="cerrarForm()">Cancelar</button><button type="submit" class="btn" id="dlg-guardar">Guardar</button></span></div>
</form>
{{#Borrar}}<form id="f-borrar" method="post" action="{{URL}}" data-pregunta="{{Pregunta}}" data-viejo="{{Viejo}}" onsubmit="return borrarForm(this,event)"><input type="hidden" name="id" value="{{ID}}"><input type="hidden" name="_rev" value="{{Rev}}">{{#ConVolver}}<input type="hidden" name="volver" value="{{Volver}}">{{/ConVolver}}</form>{{/Borrar}}
</div></div>{{/Form}}
{{#CanAnul}}<div class="dialogw" id="dlg-anular" hidden><div class="dialog dlgch" role="dialog" aria-modal="true">
<form method="post" action="/ventas/anular"><div class="dlgh"><b>Anular venta</b><button type="button" class="dlgx" aria-label="Cerrar" onclick="cerrarDlg(this)">✕</button></div>
<div class="dlgb"><input type="hidden" name="id" id="an-id"><input type="hidden" name="volver" value="/t/ventas">
<p>Vas a anular el comprobante <b id="an-nro"></b>: vuelve el stock y la plata sale de la caja. Queda a la vista como anulado.</p>
<p class="warn" id="an-viejo" hidden>Esta venta es del <b id="an-fecha"></b>: la anulación se anota hoy.</p>
<label for="an-motivo">Motivo *</label><textarea name="motivo" id="an-motivo" rows="2" required></textarea></div>
<div class="dlgf"><span class="sp"></span><button type="button" class="btn sec" onclick="cerrarDlg(this)">Cancelar</button><button type="submit" class="btn danger">Anular</button></div></form></div></div>{{/CanAnul}}
{{#CanDevolver}}<div class="dialogw" id="dlg-devolver" hidden><div class="dialog dlgch" role="dialog" aria-modal="true">
<form method="post" action="/ventas/devolver"><div class="dlgh"><b>Devolver mercadería</b><button type="button" class="dlgx" aria-label="Cerrar" onclick="cerrarDlg(this)">✕</button></div>
<div class="dlgb"><input type="hidden" name="id" id="dv-id">
<p><b id="dv-prod"></b></p><p>Disponible para devolver: <b id="dv-disp"></b></p>
<p id="dv-split" hidden>Esta venta se pagó dividida entre: <span id="dv-legs"></span></p>
<label for="dv-cant">Cantidad *</label><input name="cantidad" id="dv-cant" inputmode="decimal" required autocomplete="off">
<p class="nota" id="dv-plata" role="status"></p>
<label for="dv-motivo">Motivo</label><input name="motivo" id="dv-motivo"></div>
<div class="dlgf"><span class="sp"></span><button type="button" class="btn sec" onclick="cerrarDlg(this)">Cancelar</button><button type="submit" class="btn">Devolver</button></div></form></div></div>{{/CanDevolver}}
{{#BorrarViejo}}<div class="dialogw" id="dlg-borraviejo" hidden><div class="dialog dlgch" role="dialog" aria-modal="true">
<form method="post" action="/t/gastos/del"><div class="dlgh"><b>Borrar un gasto de otro día</b><button type="button" class="dlgx" aria-label="Cerrar" onclick="cerrarDlg(this)">✕</button></div>
<div class="dlgb"><input type="hidden" name="id"><input type="hidden" name="_rev"><input type="hidden" name="volver">
<p>Este gasto es de un día anterior: queda anotado en el registro de cambios quién lo borró y por qué.</p>
<label for="bv-motivo">Por qué lo borrás *</label><textarea name="motivo" id="bv-motivo" rows="2" required></textarea></div>
<div class="dlgf"><span class="sp"></span><button type="button" class="btn sec" onclick="cerrarDlg(this)">Cancelar</button><button type="submit" class="btn danger">Sí, borrar</button></div></form></div></div>{{/BorrarViejo}}
{{#CanAnulOtro}}<div class="dialogw" id="dlg-anular2" hidden><div class="dialog dlgch" role="dialog" aria-modal="true">
<form method="post" action="/anular"><div class="dlgh"><b>{{Tit}}</b><button type="button" class="dlgx" aria-label="Cerrar" onclick="cerrarDlg(this)">✕</button></div>
<div class="dlgb"><input type="hidden" name="id" id="a2-id"><input type="hidden" name="tabla" value="{{Tabla}}"><input type="hidden" name="volver" value="{{Volver}}">
<p>Vas a anular <b id="a2-nro"></b>{{#EsCompra}} <span id="a2-prod"></span>{{/EsCompra}}. Queda a la vista como anulado.</p>
<label for="a2-motivo">Motivo *</label><textarea name="motivo" id="a2-motivo" rows="2" required></textarea></div>
<div class="dlgf"><span class="sp"></span><button type="button" class="btn sec" onclick="cerrarDlg(this)">Cancelar</button><button type="submit" class="btn danger">Anular</button></div></form></div></div>{{/CanAnulOtro}}
{{>DIALOGOSJS}}
