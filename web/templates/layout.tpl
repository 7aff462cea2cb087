{{%AUTOESCAPE context="HTML"}}<!DOCTYPE html>
<html lang="es">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{{Title}} · {{Negocio}}</title>
<link rel="icon" href="/favicon.ico">
<script>
(function(){try{var t=localStorage.getItem('tema');
if(t==='dark'||(t===null&&window.matchMedia&&matchMedia('(prefers-color-scheme: dark)').matches))document.documentElement.setAttribute('data-tema','dark');}catch(e){}})();
</script>
<style>
:root{--foco:#1f4fb8;--marino:#13275a;--pri:#1f4fb8;--pri2:#183f96;--btn:#1f4fb8;--btn2:#183f96;--badbtn:#dc2626;--badbtn2:#b91c1c;--acento:#19b0d0;--soft:#ecf2fd;--bg:#f3f5fa;--card:#fff;--text:#17213a;--muted:#5f6b84;--line:#e1e6f0;--input:#fff;--th:#f1f4fa;--sidetx:#b9c6e4;--okc:#15803d;--okbg:#dcfce7;--warnc:#b45309;--warnbg:#fef3c7;--bad:#dc2626;--bad2:#b91c1c;--badbg:#fee2e2;--wa:#15803d;--wa2:#166534;--infobg:#dbeafe;--infoc:#1e40af}
[data-tema=dark]{--foco:#8ab4f8;--marino:#060d1f;--pri:#5f97f3;--pri2:#8ab4f8;--btn:#2c63d2;--btn2:#2454b5;--badbtn:#cf2626;--badbtn2:#b91c1c;--acento:#2cc4e2;--soft:#16244a;--bg:#0a1226;--card:#111b34;--text:#e6ebf7;--muted:#95a2bf;--line:#243154;--input:#0c1530;--th:#16213f;--sidetx:#95a2bf;--okc:#4ade80;--okbg:#0f2e1d;--warnc:#fbbf24;--warnbg:#33270a;--bad:#f87171;--bad2:#fca5a5;--badbg:#3a1414;--infobg:#172a55;--infoc:#93c5fd;color-scheme:dark}
*{box-sizing:border-box}[hidden]{display:none!important}
body{margin:0;background:var(--bg);color:var(--text);font:14px/1.45 "Segoe UI",system-ui,-apple-system,Roboto,Arial,sans-serif}
a{color:var(--pri)}h1{font-size:22px;margin:0 0 8px}h2{font-size:15px;margin:0 0 8px}
.nav{position:sticky;top:0;z-index:50;background:var(--marino);color:var(--sidetx)}
.nav1{position:relative;display:flex;align-items:center;gap:14px;padding:6px 16px;min-height:52px}
.brand{display:flex;align-items:center;gap:8px;color:#fff;text-decoration:none}
.brand .lmarca{background:#fff;border-radius:6px;padding:2px 4px;height:32px;display:flex;align-items:center}
.brand img{height:28px;max-width:110px;object-fit:contain}
.secs{display:flex;gap:2px;flex:1;overflow-x:auto}
.secs a{color:var(--sidetx);text-decoration:none;padding:14px 10px;border-bottom:3px solid transparent;white-space:nowrap}
.secs a:hover{color:#fff}.secs a.lit{color:#fff;border-bottom-color:var(--acento)}
.nav1 .der{display:flex;gap:8px;align-items:center;margin-left:auto}
.nav1 button.tema,.umenu>summary{background:transparent;border:1px solid rgba(255,255,255,.25);color:#fff;border-radius:8px;padding:6px 10px;cursor:pointer;list-style:none;font:inherit}
.umenu{position:relative}.umenu>summary::-webkit-details-marker{display:none}
.umenu .ddm{position:absolute;right:0;top:110%;background:var(--card);color:var(--text);border:1px solid var(--line);border-radius:12px;box-shadow:0 8px 24px rgba(0,0,0,.18);min-width:170px;padding:6px;display:flex;flex-direction:column}
.umenu .ddm a,.umenu .ddm button{display:block;text-align:left;padding:8px 10px;color:var(--text);text-decoration:none;background:none;border:0;font:inherit;cursor:pointer;border-radius:8px;width:100%}
.umenu .ddm a:hover,.umenu .ddm button:hover{background:var(--soft)}
#nav2{display:flex;gap:4px;overflow-x:auto;background:var(--card);border-bottom:1px solid var(--line);padding:0 12px;position:relative;scrollbar-width:none}
#nav2 a{padding:10px 12px;text-decoration:none;color:var(--muted);white-space:nowrap;border-bottom:2px solid transparent}
#nav2 a.lit{color:var(--pri);border-bottom-color:var(--pri);font-weight:600}
.nav2w{position:relative}.nmas{position:absolute;right:0;top:0;bottom:0;width:28px;display:none;align-items:center;justify-content:center;background:linear-gradient(90deg,transparent,var(--card) 60%);color:var(--muted);pointer-events:none}
.nav2w.conmas .nmas{display:flex}
.mcel{display:none}
main{max-width:1400px;margin:0 auto;padding:16px 20px 32px}
body.anon main{max-width:440px}
.anonbrand{text-align:center;padding:32px 0 8px}.anonbrand .lmarca{display:inline-block;background:#fff;border-radius:14px;padding:8px 12px}
.anonbrand img.logo{max-height:96px;max-width:260px}.anonbrand img.marca{max-height:88px}
.crumb{color:var(--muted);margin:0 0 10px;font-size:13px}.crumb a{color:var(--muted)}
.ok,.err,.warn,.bannerv{border-radius:10px;padding:10px 14px;margin:0 0 10px;border:1px solid transparent}
.ok{background:var(--okbg);color:var(--okc)}.err{background:var(--badbg);color:var(--bad)}.warn,.bannerv{background:var(--warnbg);color:var(--warnc)}
.card{background:var(--card);border:1px solid var(--line);border-radius:16px;box-shadow:0 1px 3px rgba(16,24,40,.06);padding:18px;margin:0 0 14px}
.errcard{max-width:520px;margin:6vh auto 0}
.center{text-align:center}.muted{color:var(--muted)}.sub{color:var(--muted);margin:0 0 12px}.lbl{color:var(--muted);font-size:13px}
.head{display:flex;flex-wrap:wrap;align-items:flex-start;justify-content:space-between;gap:12px;margin-bottom:12px}.head>*{min-width:0}.head .acts{display:flex;gap:8px;flex-wrap:wrap}
.two{display:grid;grid-template-columns:1fr 1fr;gap:14px}.grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(220px,1fr));gap:12px}.grid .wide{grid-column:1/-1}
.btn,button.btn{display:inline-block;background:var(--btn);color:#fff;border:0;border-radius:8px;padding:9px 16px;font:inherit;font-weight:600;text-decoration:none;cursor:pointer}
.btn:hover{background:var(--btn2)}.btn.sec{background:var(--soft);color:var(--pri)}.btn.danger{background:var(--badbtn)}.btn.danger:hover{background:var(--badbtn2)}
.btn.wab{background:var(--wa)}.btn.wab:hover{background:var(--wa2)}.bigbtn{font-size:16px;padding:12px 20px}
.lnk{background:none;border:0;color:var(--pri);cursor:pointer;font:inherit;padding:0;text-decoration:underline}
.bt{display:inline-block;white-space:nowrap;border:1px solid var(--line);background:var(--card);color:var(--text);border-radius:8px;padding:4px 8px;cursor:pointer;font:inherit}.btbad{color:var(--bad)}.btpri{color:var(--pri)}
input,select,textarea{font:inherit;color:var(--text);background:var(--input);border:1px solid var(--line);border-radius:8px;padding:8px 10px;max-width:100%}
input:focus,select:focus,textarea:focus{outline:2px solid var(--foco);outline-offset:0}
:focus-visible{outline:2px solid var(--foco);outline-offset:2px}
.nav1>.brand:focus-visible,.nav1 .der>button:focus-visible,.umenu>summary:focus-visible,.mcel>summary:focus-visible{outline-color:#fff}
.secs a:focus-visible{outline:2px solid #fff;outline-offset:-4px}#nav2 a:focus-visible{outline-offset:-4px}
label{display:block;margin:0 0 4px;font-weight:600}.chk{font-weight:400;display:flex;gap:6px;align-items:center}
.fgrp{margin:0 0 12px}.otro{margin-top:6px}.pesos{position:relative}
table{border-collapse:collapse;width:100%}th,td{padding:7px 10px;border-bottom:1px solid var(--line);text-align:left;vertical-align:top}th{background:var(--th);font-weight:600}
td.r,th.r,.r{text-align:right;font-variant-numeric:tabular-nums}td.r{white-space:nowrap}.tw{overflow-x:auto}
td.acc{position:sticky;right:0;background:var(--card)}tr.anul td:not(:last-child){text-decoration:line-through;color:var(--muted)}tr.perdida td{color:var(--bad)}
.pill{display:inline-block;border-radius:999px;padding:2px 9px;font-size:12px;font-weight:600}
.pill.ok,.pill.aldia{background:var(--okbg);color:var(--okc);border:0;margin:0}.pill.reponer,.pill.debe{background:var(--warnbg);color:var(--warnc)}
.pill.sinstock,.pill.debo{background:var(--badbg);color:var(--bad)}.pill.afavor,.pill.servicio,.pill.dividido{background:var(--infobg);color:var(--infoc)}
.tbad{color:var(--bad)}.twarn{color:var(--warnc)}.tok{color:var(--okc)}
.tiles{display:grid;grid-template-columns:repeat(auto-fill,minmax(200px,1fr));gap:12px;margin:0 0 16px}
.tile{background:var(--card);border:1px solid var(--line);border-radius:16px;padding:14px}.tgrande{font-size:22px}.tile.good .tgrande{color:var(--okc)}.tile.bad .tgrande{color:var(--bad)}
.hubs{display:grid;grid-template-columns:repeat(auto-fill,minmax(260px,1fr));gap:12px}
.hub{display:flex;flex-direction:column;gap:4px;background:var(--card);border:1px solid var(--line);border-radius:16px;padding:16px;text-decoration:none;color:var(--text)}
.hub:hover{background:var(--soft)}.hub .ic{font-size:24px}.hub small{color:var(--muted)}
.tabs{display:flex;gap:4px;border-bottom:1px solid var(--line);margin-bottom:12px;flex-wrap:wrap}.tabs button{background:none;border:0;border-bottom:2px solid transparent;padding:8px 12px;cursor:pointer;color:var(--muted);font:inherit}
.tabs button.lit{color:var(--pri);border-bottom-color:var(--pri);font-weight:600}.tabp{display:none}.tabp.lit{display:block}
details.pl>summary{cursor:pointer;font-weight:600}
.mas{position:relative;display:inline-block}.mas>summary{list-style:none;cursor:pointer;padding:2px 8px;border-radius:8px}.mas>summary::-webkit-details-marker{display:none}
.masm{position:fixed;z-index:60;background:var(--card);border:1px solid var(--line);border-radius:12px;box-shadow:0 8px 24px rgba(0,0,0,.18);padding:6px;min-width:160px}
.masm a,.masm button{display:block;width:100%;text-align:left;padding:7px 10px;border:0;background:none;color:var(--text);text-decoration:none;font:inherit;cursor:pointer;border-radius:8px}.masm a:hover,.masm button:hover{background:var(--soft)}
.tip{display:inline-flex;align-items:center;justify-content:center;width:17px;height:17px;border-radius:50%;background:var(--soft);color:var(--pri);font-size:11px;font-weight:700;cursor:help;vertical-align:middle}
#tipbox{position:fixed;z-index:90;max-width:280px;background:var(--marino);color:#fff;border-radius:8px;padding:8px 10px;font-size:13px;pointer-events:none;display:none;white-space:pre-line}
.combo{position:fixed;z-index:95;background:var(--card);border:1px solid var(--line);border-radius:10px;box-shadow:0 8px 24px rgba(0,0,0,.2);overflow-y:auto;min-height:0}
.combo .co{padding:7px 10px;cursor:pointer}.combo .co.lit,.combo .co:hover{background:var(--soft)}.combo .nueva{color:var(--pri);font-weight:600}.combo .vacio{padding:8px 10px;color:var(--muted)}
.cuitnota{color:var(--bad);font-size:12px;display:block}.archsel{font-size:12px;color:var(--muted);display:block;margin-top:4px}
.dialogw{position:fixed;inset:0;background:rgba(8,14,30,.55);z-index:100;display:flex;align-items:center;justify-content:center;padding:16px}
.dialog{background:var(--card);color:var(--text);border-radius:16px;max-width:460px;width:100%;box-shadow:0 18px 48px rgba(0,0,0,.35);border:1px solid var(--line)}
.dialog .dh{padding:16px 18px 0;font-weight:700}.dialog .db{padding:14px 18px;white-space:pre-line}.dialog .df{display:flex;justify-content:flex-end;gap:8px;padding:0 18px 16px}
.toast{position:fixed;left:50%;bottom:20px;transform:translateX(-50%);background:var(--okc);color:#fff;border-radius:12px;padding:10px 16px;z-index:110}.toast.terr{background:var(--bad)}
.pie{max-width:1400px;margin:0 auto;padding:10px 20px 24px;color:var(--muted);font-size:12px;display:flex;align-items:center;gap:6px}.pie img{height:18px}
.quick{display:flex;gap:8px;flex-wrap:wrap}.chartw{overflow-x:auto}.search{min-width:220px}.filtros{display:flex;gap:8px;flex-wrap:wrap;align-items:flex-end;margin-bottom:10px}.inline{display:inline}
body.rol-consulta a[href^="/caja/"],body.rol-consulta a[href^="/precios/"],body.rol-consulta a[href^="/comprobante/"],body.rol-consulta a[href^="/ticket/"],
body.rol-consulta a[href*="/pdf"],body.rol-consulta a[href*="pdf=1"],body.rol-consulta a[href*="/xlsx?"],body.rol-consulta a[href*="/csv?"],body.rol-consulta a[href*="/pdf?"],
body.rol-consulta a[href$="/xlsx"],body.rol-consulta a[href$="/csv"],body.rol-consulta .expo{display:none!important}
@media (min-width:701px){td.acc{white-space:nowrap}}
@media (max-width:900px){main{padding:12px 10px 28px}.brand .negnom{display:none}.two{grid-template-columns:1fr}.solopc{display:none!important}}
@media (hover:none){.solopc{display:none!important}}
@media (min-width:901px){.solocel{display:none!important}}
@media (max-width:700px){.secs{display:none}.mcel{display:block}
.mcel>summary{list-style:none;color:#fff;border:1px solid rgba(255,255,255,.25);border-radius:8px;padding:8px 12px;cursor:pointer}.mcel>summary::-webkit-details-marker{display:none}
.mcel .mgrid{position:absolute;z-index:70;left:8px;right:8px;top:calc(100% + 4px);max-height:calc(100vh - 72px);overflow-y:auto;background:var(--card);border-radius:16px;padding:10px;display:grid;grid-template-columns:repeat(3,1fr);gap:8px;box-shadow:0 10px 30px rgba(0,0,0,.3)}
.mcel .mgrid a{display:flex;flex-direction:column;align-items:center;gap:4px;padding:12px 6px;border-radius:12px;background:var(--soft);color:var(--text);text-decoration:none;min-height:44px}
.mcel .mgrid a.lit{outline:2px solid var(--pri)}
table.lt thead,table.tcel thead{display:none}table.lt tr,table.tcel tr{display:block;border:1px solid var(--line);border-radius:12px;margin:0 0 10px;background:var(--card)}
table.lt td,table.tcel td{display:flex;justify-content:space-between;gap:10px;border:0;padding:6px 12px}table.lt td::before,table.tcel td::before{content:attr(data-l);color:var(--muted)}
table.lt td.acc{flex-wrap:wrap;justify-content:flex-end}
.head .acts{flex:1 1 100%}.acts form.inline{display:flex;gap:6px;flex:1 1 100%}.acts .search{flex:1;min-width:0}
button,.btn,input,select{min-height:44px}}
</style>
{{>JSNUM}}
</head>
<body class="{{#Anon}}anon{{/Anon}}{{#Usuario}}rol-{{Rol}}{{/Usuario}}"{{#Usuario}} data-u="{{Usuario}}"{{/Usuario}}>
{{#Usuario}}<header class="nav">
<div class="nav1">
<a class="brand" href="/">{{#LogoNeg}}<span class="lmarca"><img src="/logo-negocio" alt="{{Negocio}}"></span>{{/LogoNeg}}{{#Marca}}<span class="lmarca"><img src="/marca.png" alt="Tarvelo"></span>{{/Marca}}<b class="negnom">{{Negocio}}</b></a>
<nav class="secs" aria-label="Secciones">{{#Secs}}<a href="{{URL}}" class="{{#Lit}}lit{{/Lit}}">{{Icon}} {{Label}}</a>{{/Secs}}</nav>
<details class="mcel"><summary aria-label="Menú de secciones">☰ {{Menu}}</summary><div class="mgrid">{{#Secs}}<a href="{{URL}}" class="{{#Lit}}lit{{/Lit}}"><span>{{Icon}}</span>{{Label}}</a>{{/Secs}}</div></details>
<div class="der">
<button type="button" class="tema" title="Modo claro u oscuro" onclick="tema()">🌓</button>
<details class="umenu dd"><summary>{{Nombre}} ▾</summary><div class="ddm"><a href="/perfil">Mi cuenta</a><a href="/ayuda">Ayuda</a><form method="post" action="/logout" class="inline"><button type="submit">Salir</button></form></div></details>
</div>
</div>
{{#Sub}}<div class="nav2w"><nav id="nav2">{{#Items}}<a href="{{URL}}" class="{{#Lit}}lit{{/Lit}}">{{Icon}} {{Label}}</a>{{/Items}}</nav><span class="nmas">›</span></div>{{/Sub}}
</header>{{/Usuario}}
{{#Anon}}<div class="anonbrand">{{#LogoNeg}}<span class="lmarca"><img class="logo" src="/logo-negocio" alt="{{Negocio}}"></span>{{/LogoNeg}}{{#Marca}}<img class="marca" src="/marca.png" alt="Tarvelo">{{/Marca}}</div>{{/Anon}}
<main>
{{#Usuario}}{{#Crumb}}<div class="crumb"><a href="/">Inicio</a> › {{#ConPagina}}<a href="{{SecURL}}">{{SecLabel}}</a> › {{PagTitle}}{{/ConPagina}}{{#SinPagina}}{{SecLabel}}{{/SinPagina}}</div>{{/Crumb}}{{/Usuario}}
{{#Banner}}<div class="bannerv" role="status">{{Banner}}</div>{{/Banner}}
{{#Msg}}<div class="ok" role="status">{{Msg}}</div>{{/Msg}}
{{#Err}}<div class="err" role="alert">{{Err}}</div>{{/Err}}
{{#Warn}}<div class="warn" role="status">{{W}}</div>{{/Warn}}
{{Body:none}}
</main>
<footer class="pie"><img src="/marca.png" alt=""> Tarvelo {{Version}}{{#ConContacto}} · <a href="mailto:{{Contacto}}">{{Contacto}}</a>{{/ConContacto}}</footer>
<div id="tipbox" role="tooltip"></div>
{{>JSLAYOUT}}
</body>
</html>
