{{%AUTOESCAPE context="HTML"}}{{BarHtml:none}}
{{>CAMBIOS}}
