{{%AUTOESCAPE context="HTML"}}<script>
(function(){
var D=document,W=window;
function $$(s,r){return Array.prototype.slice.call((r||D).querySelectorAll(s));}
function qp(n){try{return new URLSearchParams(location.search).get(n);}catch(e){return null;}}

/* Theme */
W.tema=function(){var osc=D.documentElement.getAttribute('data-tema')==='dark';
  if(osc)D.documentElement.removeAttribute('data-tema');else D.documentElement.setAttribute('data-tema','dark');
  try{localStorage.setItem('tema',osc?'':'dark');}catch(e){}};

/* Dialogs */
W.vent=function(msg,okTxt,cancelTxt,peligro,cb){
  var prev=D.activeElement,hecho=false;
  var w=D.createElement('div');w.className='dialogw';
  var d=D.createElement('div');d.className='dialog';d.setAttribute('role','dialog');d.setAttribute('aria-modal','true');
  var b=D.createElement('div');b.className='db';b.textContent=String(msg==null?'':msg);
  var f=D.createElement('div');f.className='df';
  function fin(v){if(hecho)return;hecho=true;D.removeEventListener('keydown',tecla,true);w.remove();if(prev&&prev.focus)try{prev.focus();}catch(e){}if(cb)cb(v);}
  if(cancelTxt!==false){var c=D.createElement('button');c.type='button';c.className='btn sec';c.textContent=cancelTxt||'Cancelar';c.onclick=function(){fin(false);};f.appendChild(c);}
  var o=D.createElement('button');o.type='button';o.className='btn'+(peligro?' danger':'');o.textContent=okTxt||'Aceptar';o.onclick=function(){fin(true);};f.appendChild(o);
  function tecla(e){if(e.key==='Escape'){e.preventDefault();e.stopPropagation();fin(undefined);}}
  D.addEventListener('keydown',tecla,true);
  d.appendChild(b);d.appendChild(f);w.appendChild(d);D.body.appendChild(w);
  // A dangerous question starts on the choice that changes nothing, so Enter keeps the record.
  (peligro&&c?c:o).focus();
};
W.avisar=function(msg,cb){vent(msg,'Entendido',false,false,function(){if(cb)cb();});};
W.preguntar=function(msg,okTxt,cb,peligro,cancelCb){vent(msg,okTxt||'Sí, seguir','Cancelar',peligro,function(v){if(v===true){if(cb)cb();}else if(cancelCb)cancelCb();});};
W.confirmar=function(form,msg,ev,okTxt,peligro){
  if(form.dataset.confirmado==='1'){form.dataset.confirmado='';return true;}
  if(ev)ev.preventDefault();var boton=ev&&ev.submitter;
  preguntar(msg,okTxt,function(){form.dataset.confirmado='1';if(form.requestSubmit){form.requestSubmit(boton||undefined);}else{form.submit();}},peligro);
  return false;
};

/* Text helpers */
W.sinTil=function(t){return String(t==null?'':t).toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g,'').replace(/\s+/g,' ').trim();};
W.parecidoEn=function(id,v){var dl=D.getElementById(id);if(!dl)return '';var x=sinTil(v);
  for(var i=0;i<dl.options.length;i++){if(sinTil(dl.options[i].value)===x)return dl.options[i].value;}return '';};
W.cuitOKjs=function(d){d=String(d||'');if(!/^\d{11}$/.test(d))return false;var p=[5,4,3,2,7,6,5,4,3,2],s=0;
  for(var i=0;i<10;i++)s+=p[i]*(+d.charAt(i));var v=11-(s%11);if(v===11)v=0;if(v===10)return false;return v===+d.charAt(10);};

/* Tabs */
W.tabs=function(btn,i){var g=btn.closest('.tabs');var bs=$$('button',g);bs.forEach(function(b,k){b.classList.toggle('lit',k===i);});
  var cont=g.parentNode;var ps=$$(':scope > .tabp',cont);ps.forEach(function(p,k){p.classList.toggle('lit',k===i);});};

/* Second bar: keep the lit screen in view; the fading mark while more is hidden on the right */
var n2=D.getElementById('nav2');
if(n2){var lit=n2.querySelector('a.lit');
  if(lit&&lit.offsetLeft+lit.offsetWidth>n2.clientWidth)n2.scrollLeft=Math.max(0,lit.offsetLeft-16);
  var mas=function(){n2.parentNode.classList.toggle('conmas',n2.scrollWidth-n2.clientWidth-n2.scrollLeft>4);};
  n2.addEventListener('scroll',mas);W.addEventListener('resize',mas);mas();}

/* Draft clean-up after a saved sale or purchase */
var usr=D.body.getAttribute('data-u'),limp=qp('limpiar');
if(usr&&limp){var k='tvr-borrador-'+limp+':'+usr;try{var raw=localStorage.getItem(k);if(raw!==null){var tk=qp('tok'),dr=null;
  try{dr=JSON.parse(raw);}catch(e){dr=null;}
  if(!dr||typeof dr!=='object'||!(tk&&dr.tok&&dr.tok!==tk))localStorage.removeItem(k);}}catch(e){}}

/* Row menus */
function cerrarMenus(ex){$$('details.mas[open]').forEach(function(m){if(m!==ex)m.removeAttribute('open');});}
$$('details.mas').forEach(function(m){m.addEventListener('toggle',function(){if(!m.open)return;cerrarMenus(m);
  var s=m.querySelector('summary'),mm=m.querySelector('.masm');if(!s||!mm)return;var r=s.getBoundingClientRect();
  var w=mm.offsetWidth,h=mm.offsetHeight,l=Math.max(8,Math.min(r.right-w,W.innerWidth-w-8)),t=r.bottom+4;
  if(t+h>W.innerHeight-8)t=Math.max(8,r.top-4-h);mm.style.left=l+'px';mm.style.top=t+'px';});});
D.addEventListener('click',function(e){if(!e.target.closest('details.mas'))cerrarMenus(null);
  var um=e.target.closest('details.dd');$$('details.dd[open]').forEach(function(x){if(x!==um)x.removeAttribute('open');});});
W.addEventListener('scroll',function(){cerrarMenus(null);},true);W.addEventListener('resize',function(){cerrarMenus(null);});

/* Tooltips */
var tb=D.getElementById('tipbox'),tipDe=null,tipEn=0;
function verTip(el){if(!tb)return;tb.textContent=el.getAttribute('data-tip')||'';tb.style.display='block';
  var r=el.getBoundingClientRect(),w=tb.offsetWidth,h=tb.offsetHeight;
  var l=Math.max(8,Math.min(r.left+r.width/2-w/2,W.innerWidth-w-8)),t=r.bottom+8;
  if(t+h>W.innerHeight-8)t=Math.max(8,r.top-8-h);tb.style.left=l+'px';tb.style.top=t+'px';tipDe=el;tipEn=Date.now();}
function ocultarTip(){if(tb)tb.style.display='none';tipDe=null;}
D.addEventListener('mouseover',function(e){var t=e.target.closest&&e.target.closest('.tip');if(t&&t!==tipDe)verTip(t);});
D.addEventListener('mouseout',function(e){var t=e.target.closest&&e.target.closest('.tip');if(t&&!t.contains(e.relatedTarget))ocultarTip();});
D.addEventListener('focusin',function(e){var t=e.target.closest&&e.target.closest('.tip');if(t&&t!==tipDe)verTip(t);});
D.addEventListener('focusout',function(e){if(e.target.closest&&e.target.closest('.tip'))ocultarTip();});
D.addEventListener('click',function(e){var t=e.target.closest&&e.target.closest('.tip');
  if(t){e.preventDefault();if(t===tipDe&&Date.now()-tipEn>500)ocultarTip();else if(t!==tipDe)verTip(t);}else if(tipDe)ocultarTip();});
W.addEventListener('scroll',ocultarTip,true);W.addEventListener('resize',ocultarTip);

/* Tabs from the address */
W.addEventListener('load',function(){var n=qp('tab');if(n!==null&&/^\d+$/.test(n)){var bs=$$('.tabs button');var b=bs[+n];
  if(b){var g=b.closest('.tabs');tabs(b,$$('button',g).indexOf(b));}}});

/* Remembered folding */
$$('details.pl[id]').forEach(function(d){var k='pl:'+location.pathname+':'+d.id;
  try{var v=localStorage.getItem(k);if(v==='1')d.open=true;else if(v==='0')d.open=false;}catch(e){}
  d.addEventListener('toggle',function(){try{localStorage.setItem(k,d.open?'1':'0');}catch(e){}});});

/* Searchable drop-down lists */
var cb=null;
W.comboCerrar=function(){if(cb){cb.box.remove();cb=null;}};
function opcionesDe(inp){var dl=D.getElementById('dl-'+inp.getAttribute('data-combo'));
  return dl?Array.prototype.map.call(dl.options,function(o){return o.value;}):[];}
function normC(t){return String(t==null?'':t).toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g,'').trim();}
function comboAbrir(inp){comboCerrar();var box=D.createElement('div');box.className='combo';box.setAttribute('role','listbox');
  box.addEventListener('mousedown',function(e){e.preventDefault();});
  (inp.closest('.dialog')||D.body).appendChild(box);cb={inp:inp,box:box,hl:-1,items:[]};comboLlenar();}
function comboLlenar(){if(!cb)return;var inp=cb.inp,box=cb.box,ops=opcionesDe(inp),q=normC(inp.value),nueva=inp.getAttribute('data-nueva');
  box.innerHTML='';cb.items=[];cb.hl=-1;var n=0,igual=false;
  for(var i=0;i<ops.length&&n<150;i++){var o=normC(ops[i]);if(o===q&&q!=='')igual=true;if(q===''||o.indexOf(q)>=0){agregarItem(ops[i],ops[i],'co');n++;}}
  if(!igual&&q!==''){for(var j=0;j<ops.length;j++)if(normC(ops[j])===q){igual=true;break;}}
  if(nueva&&q!==''&&!igual)agregarItem(inp.value.trim(),'+ '+nueva+': «'+inp.value.trim()+'»','co nueva');
  if(cb.items.length===0){var v=D.createElement('div');v.className='vacio';
    v.textContent=(ops.length?'No hay ninguno con ese nombre.':'Todavía no hay nada cargado.')+(nueva?' Escribí el nombre para agregar uno nuevo.':'');box.appendChild(v);}
  comboPoner();}
function agregarItem(valor,texto,cls){var d=D.createElement('div');d.className=cls;d.textContent=texto;d.setAttribute('role','option');
  d.addEventListener('click',function(){comboTomar(valor);});cb.box.appendChild(d);cb.items.push({el:d,v:valor});}
function comboPoner(){if(!cb)return;var r=cb.inp.getBoundingClientRect(),box=cb.box;var w=Math.max(r.width,220);
  var l=Math.max(4,Math.min(r.left,W.innerWidth-w-4));var fondo=W.innerHeight;
  $$('.bigbtn').some(function(b){var br=b.getBoundingClientRect();if(br.top>r.bottom){fondo=Math.min(fondo,br.top);return true;}return false;});
  box.style.left=l+'px';box.style.width=w+'px';box.style.maxHeight='260px';
  var alto=Math.min(box.scrollHeight,260),abajo=fondo-r.bottom-4,arriba=r.top-4;
  if(abajo<Math.min(alto,160)&&arriba>abajo){var h=Math.max(80,Math.min(260,arriba-4));box.style.maxHeight=h+'px';box.style.top=(r.top-4-Math.min(alto,h))+'px';}
  else{var h2=Math.max(80,Math.min(260,abajo-4));box.style.maxHeight=h2+'px';box.style.top=(r.bottom+4)+'px';}}
function comboTomar(v){if(!cb)return;var inp=cb.inp;inp.value=v;comboCerrar();
  inp.dispatchEvent(new Event('input',{bubbles:true}));inp.dispatchEvent(new Event('change',{bubbles:true}));}
function comboMarcar(i){if(!cb||!cb.items.length)return;cb.hl=Math.max(0,Math.min(cb.items.length-1,i));
  cb.items.forEach(function(it,k){it.el.classList.toggle('lit',k===cb.hl);});cb.items[cb.hl].el.scrollIntoView({block:'nearest'});}
D.addEventListener('focusin',function(e){var i=e.target;if(i.matches&&i.matches('input[data-combo]')&&(!cb||cb.inp!==i))comboAbrir(i);});
D.addEventListener('click',function(e){var i=e.target;if(i.matches&&i.matches('input[data-combo]')&&!cb)comboAbrir(i);});
D.addEventListener('input',function(e){if(!e.isTrusted)return;if(cb&&e.target===cb.inp)comboLlenar();
  else if(!cb&&e.target.matches&&e.target.matches('input[data-combo]'))comboAbrir(e.target);});
D.addEventListener('keydown',function(e){if(!cb||e.target!==cb.inp)return;
  if(e.key==='ArrowDown'){e.preventDefault();comboMarcar(cb.hl+1);}else if(e.key==='ArrowUp'){e.preventDefault();comboMarcar(cb.hl-1);}
  else if(e.key==='Enter'){if(cb.hl>=0){e.preventDefault();comboTomar(cb.items[cb.hl].v);}}
  else if(e.key==='Escape'){e.preventDefault();comboCerrar();}else if(e.key==='Tab'){comboCerrar();}});
D.addEventListener('focusout',function(e){if(cb&&e.target===cb.inp){var i=cb.inp;setTimeout(function(){if(cb&&cb.inp===i&&D.activeElement!==i)comboCerrar();},150);}});
W.addEventListener('scroll',function(e){if(cb&&!cb.box.contains(e.target))comboPoner();},true);W.addEventListener('resize',function(){comboCerrar();});

/* CUIT inputs */
function cuitIn(inp){var d=inp.value.replace(/\D/g,'').slice(0,11);var v=d;
  if(d.length>2)v=d.slice(0,2)+'-'+d.slice(2);if(d.length>10)v=d.slice(0,2)+'-'+d.slice(2,10)+'-'+d.slice(10);
  if(inp.value!==v)inp.value=v;var nota=inp.nextElementSibling;
  if(!nota||!nota.classList.contains('cuitnota')){nota=D.createElement('small');nota.className='cuitnota';inp.insertAdjacentElement('afterend',nota);}
  nota.textContent=d.length===11&&!cuitOKjs(d)?'Este CUIT no es válido: revisá los números (el último es un dígito de control).':'';}
D.addEventListener('input',function(e){if(e.target.matches&&e.target.matches('input[data-cuit]'))cuitIn(e.target);});

/* Lists with an "other" entry */
W.otroIni=function(){$$('select[data-otro]').forEach(function(s){if(s.dataset.otroListo)return;s.dataset.otroListo='1';
  var inp=s.parentNode.querySelector('input.otro');if(!inp)return;var v=inp.value.trim();if(s.hasAttribute('data-cero')&&v==='0')v='';
  var hallado=null;Array.prototype.forEach.call(s.options,function(o){if(o.disabled||o.value==='otro'||hallado)return;var ov=o.value!==''?o.value:o.text;if(ov===v)hallado=o;});
  if(v===''){s.selectedIndex=0;}else if(hallado){hallado.selected=true;}else{s.value='otro';}
  function ver(){var otro=s.value==='otro';inp.style.display=otro?'':'none';inp.required=otro&&s.required;}
  if(s.value!=='otro'&&v===''){var o0=s.options[s.selectedIndex];if(o0)inp.value=o0.value!==''?o0.value:o0.text;}
  ver();s.addEventListener('change',function(){if(s.value==='otro'){inp.value='';ver();inp.focus();}else{var o=s.options[s.selectedIndex];inp.value=o.value!==''?o.value:o.text;ver();}});});};
otroIni();

/* File inputs: say what was chosen */
D.addEventListener('change',function(e){var i=e.target;if(!(i.matches&&i.matches('input[type=file]')))return;
  var n=i.nextElementSibling;if(!n||!n.classList.contains('archsel')){n=D.createElement('small');n.className='archsel';i.insertAdjacentElement('afterend',n);}
  n.textContent=i.files&&i.files.length?'Elegiste: '+Array.prototype.map.call(i.files,function(f){return f.name;}).join(', '):'';});

/* Remembered forms: what was typed comes back when the server answered with an error */
$$('form[data-recordar]').forEach(function(f){var k='tvr-form:'+f.getAttribute('data-recordar'),guardado=null;
  try{guardado=sessionStorage.getItem(k);sessionStorage.removeItem(k);}catch(e){}
  if(guardado&&qp('err')!==null){var vals={};try{vals=JSON.parse(guardado)||{};}catch(e){vals={};}var usados={};
    $$('input,select,textarea',f).forEach(function(el){var n=el.name;if(!n||el.type==='file'||el.type==='hidden'||!vals[n])return;var i=usados[n]||0;if(i>=vals[n].length)return;usados[n]=i+1;
      var v=vals[n][i];if(el.type==='checkbox'||el.type==='radio')el.checked=!!v;else el.value=v;el.dispatchEvent(new Event('input',{bubbles:true}));});}
  f.addEventListener('submit',function(){var vals={};$$('input,select,textarea',f).forEach(function(el){var n=el.name;if(!n||el.type==='file'||el.type==='hidden')return;
    (vals[n]=vals[n]||[]).push(el.type==='checkbox'||el.type==='radio'?el.checked:el.value);});
    try{sessionStorage.setItem(k,JSON.stringify(vals));}catch(e){}});});
})();
</script>
