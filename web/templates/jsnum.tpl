{{%AUTOESCAPE context="HTML"}}<script>
function leerNum(v){
  var s=String(v==null?'':v).replace(/[\s\u00a0$%]/g,'').replace(/\u2212/g,'-');
  var neg=false;if(s.charAt(0)==='-'){neg=true;s=s.slice(1);}
  if(s==='')return NaN;
  var n;
  if(s.indexOf(',')>=0){
    var p=s.split(',');if(p.length!==2||!/^\d+$/.test(p[1]))return NaN;
    var e=p[0];
    if(e===''){e='0';}else if(/^\d+$/.test(e)){}else if(/^\d{1,3}(\.\d{3})+$/.test(e)){e=e.replace(/\./g,'');}else return NaN;
    n=parseFloat(e+'.'+p[1]);
  }else{
    var pts=s.split('.');
    if(pts.length===1){if(!/^\d+$/.test(s))return NaN;n=parseFloat(s);}
    else if(pts.length===2){
      var a=pts[0],b=pts[1];if(!/^\d+$/.test(b)||!/^\d*$/.test(a))return NaN;
      if(b.length===3&&a.length>=1&&a.length<=3&&a.charAt(0)!=='0')n=parseFloat(a+b);
      else n=parseFloat((a===''?'0':a)+'.'+b);
    }else{if(!/^\d{1,3}(\.\d{3})+$/.test(s))return NaN;n=parseFloat(s.replace(/\./g,''));}
  }
  if(!isFinite(n))return NaN;
  return neg?-n:n;
}
function leerKg(v){var t=String(v==null?'':v).trim();if(t.indexOf(',')<0&&t.split('.').length===2)return leerNum(t.replace('.',','));return leerNum(v);}
// Half away from zero on the number's shortest decimal text, as the server rounds (1.005 -> 1.01).
function redondeo(x,d){var a=Math.abs(x),t=String(a),r;
  if(t.indexOf('e')<0){r=Number(Math.round(Number(t+'e'+d))+'e-'+d);}else{r=NaN;}
  if(!isFinite(r)){var f=Math.pow(10,d);r=Math.round(a*f)/f;if(!isFinite(r))r=a;}
  return x<0?-r:r;}
function numAR(x){if(x==null||x===''||isNaN(x))return '';return String(redondeo(Number(x),9)).replace('.',',');}
function agrupar(ent){return ent.replace(/\B(?=(\d{3})+(?!\d))/g,'.');}
function plataAR(x){if(x==null||x===''||isNaN(x))return '';var r=redondeo(Number(x),2);var neg=r<0;r=Math.abs(r);
  var ent=Math.floor(r),dec=Math.round((r-ent)*100);var s=agrupar(String(ent));
  if(dec>0){var d=(dec<10?'0':'')+dec;d=d.replace(/0$/,'');s+=','+d;}return (neg?'-':'')+s;}
function pesos(x){x=Number(x);if(!isFinite(x))x=0;var neg=x<0;var a=redondeo(Math.abs(x),2);var ent=Math.floor(a),cent=Math.round((a-ent)*100);
  if(cent===100){ent+=1;cent=0;}var s=agrupar(String(ent));
  if(cent!==0)s+=','+(cent<10?'0':'')+cent;return (neg?'-$ ':'$ ')+s;}
</script>
