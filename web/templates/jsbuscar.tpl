{{%AUTOESCAPE context="HTML"}}<script>
function normT(t){return String(t==null?'':t).toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g,'');}
function palabras(q){var t=normT(q).trim();return t===''?[]:t.split(/\s+/);}
function coincide(texto,ps){for(var i=0;i<ps.length;i++){if(texto.indexOf(ps[i])<0)return false;}return true;}
</script>
