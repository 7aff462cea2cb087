{{%AUTOESCAPE context="HTML"}}{{#Lista}}<datalist id="dl-{{Tipo}}">{{#Op}}<option value="{{V}}">{{/Op}}</datalist>
{{/Lista}}
