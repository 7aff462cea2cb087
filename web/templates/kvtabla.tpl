{{%AUTOESCAPE context="HTML"}}<table class="kv">
{{#L}}<tr><td>{{K}}</td><td class="r">{{V:x-money}}</td></tr>
{{/L}}{{#Vacio}}<tr><td class="muted" colspan="2">{{Vacio}}</td></tr>
{{/Vacio}}{{#Total}}<tr><td><b>TOTAL</b></td><td class="r"><b>{{Tot:x-money}}</b></td></tr>
{{/Total}}</table>
