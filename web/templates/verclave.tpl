{{%AUTOESCAPE context="HTML"}}<label class="chk"><input type="checkbox" class="verclave"> Mostrar lo que escribo</label>
<script>
(function(){
  var s=document.currentScript, f=s.closest('form')||document;
  function claves(){return Array.prototype.filter.call(f.querySelectorAll('input'),function(i){var n=i.name||'';return n.indexOf('clave')===0||n==='actual'||n.indexOf('nueva')===0;});}
  var chk=s.previousElementSibling.querySelector('input');
  chk.addEventListener('change',function(){claves().forEach(function(i){i.type=chk.checked?'text':'password';});});
  function par(a,b){var x=f.querySelector('[name="'+a+'"]'),y=f.querySelector('[name="'+b+'"]');if(!x||!y)return;
    function mirar(){y.setCustomValidity(y.value!==''&&x.value!==y.value?'Las dos claves no son iguales.':'');}
    x.addEventListener('input',mirar);y.addEventListener('input',mirar);}
  par('clave','clave2');par('nueva','nueva2');
})();
</script>
