// The dialogs' template against the model: every table and role expands
// without a missing value, and the markup carries what the save handler and
// the scripts rely on (names posted, fixed fields not posted, choices,
// delete only when allowed, data for the scripts escaped).
#include <gtest/gtest.h>

#include <regex>

#include "platform/clock.h"
#include "store/data.h"
#include "store/registry.h"
#include "tables/dialogo.h"
#include "tables/form.h"
#include "tests/status_asserts.h"
#include "web/plantillas.h"

namespace tarvelo {
namespace {

// Each test builds a model with formFor over a Data of its own, lets agrupar split it into
// sections and searches the expanded HTML as text. Nothing touches the disk.
class DialogoTest : public ::testing::Test {
 protected:
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 7, 12, 0, 0)};
  Data d;

  // A null f means a page with no record open. EXPECT_OK doesn't stop the test, so after a failed
  // expansion the later searches run on whatever reached out.
  std::string html(const DialogosLista& l, const FormData* f) {
    Vista v;
    vistaDialogos(l, f, v);
    std::string out;
    EXPECT_OK(expandir("dialogos", v, out));
    return out;
  }
  // An empty id means a new record, which also picks the title: t.Alta() or "Editar " plus the
  // singular. The table key must be registered, because the result of findTable is dereferenced
  // unchecked. agrupar comes last, on the finished model.
  std::string dialogo(std::string_view tabla, const Row& rec, std::string_view id,
                      std::string_view rol, bool canDel = true) {
    const Table& t = *findTable(tabla);
    FormData f = formFor(d, t, rec, id, rol);
    f.Title = id.empty() ? t.Alta() : "Editar " + t.Single;
    f.agrupar(tabla);
    DialogosLista l;
    l.T = &t;
    l.CanDel = canDel;
    return html(l, &f);
  }
  // The opening tag of the element with that id.
  static std::string etiqueta(const std::string& h, const std::string& id) {
    // The closing quote is part of the search, so asking for "f-plazo" can't stop at
    // "f-plazo-sel".
    auto p = h.find("id=\"" + id + "\"");
    // A missing element gives an empty string: a check that an attribute is there then fails,
    // while a check that it is absent passes.
    if (p == std::string::npos) return "";
    // Going back to the '<' takes in the attributes written before the id too. The tag ends at the
    // first '>' after the id, so this relies on attribute values having theirs escaped as &gt;.
    auto ini = h.rfind('<', p);
    return h.substr(ini, h.find('>', p) - ini + 1);
  }
};

TEST_F(DialogoTest, EveryTableAndRoleExpands) {
  // Only productos gets a stored row. For the other tables the existing record, id 1, is not in
  // the document, and the dialog must expand all the same.
  d.rowsMut("productos").push_back(Row{{"id", "1"}, {"nombre", "Yerba"}, {"_rev", "2"}});
  for (const Table& t : tablas()) {
    for (const char* rol : {"admin", "gerente", "cajero", "vendedor", "deposito", "contador"}) {
      for (bool nuevo : {true, false}) {
        Row rec = nuevo ? Row{} : Row{{"id", "1"}, {"_rev", "2"}, {"fecha", "2025-03-01"}};
        std::string h = dialogo(t.Key, rec, nuevo ? "" : "1", rol);
        EXPECT_NE(h.find("id=\"f-form\""), std::string::npos) << t.Key << " " << rol;
      }
    }
  }
}

TEST_F(DialogoTest, NoFormStillCarriesTheActionDialogsAndData) {
  const Table& t = *findTable("compras");
  DialogosLista l;
  l.T = &t;
  // This right covers the other tables' void dialog only; the check on dlg-anular below shows that
  // it doesn't bring in the one for sales.
  l.CanAnulOtro = true;
  std::string h = html(l, nullptr);
  EXPECT_EQ(h.find("id=\"f-form\""), std::string::npos);
  EXPECT_NE(h.find("Anular un renglón de compra"), std::string::npos);
  EXPECT_NE(h.find("name=\"tabla\" value=\"compras\""), std::string::npos);
  // Nothing set these two numbers, so the page falls back to margin 0 and rounding 1, and the
  // scripts still find both attributes.
  EXPECT_NE(h.find("data-margen=\"0\""), std::string::npos);
  EXPECT_NE(h.find("data-redondeo=\"1\""), std::string::npos);
  EXPECT_EQ(h.find("id=\"dlg-anular\""), std::string::npos) << "no sale void without its right";

  const Table& c = *findTable("cobros");
  // Only the table changes; CanAnulOtro is still set from above, so the same dialog now takes its
  // title from cobros.
  l.T = &c;
  EXPECT_NE(html(l, nullptr).find("<b>Anular cobro</b>"), std::string::npos);
}

TEST_F(DialogoTest, FieldKindsBecomeTheirInputs) {
  Row r{{"id", "4"},
        {"_rev", "1"},
        {"nombre", "Ana"},
        {"cuit", "20-12345678-6"},
        {"notas", "paga los viernes"}};
  std::string h = dialogo("clientes", r, "4", "admin");
  EXPECT_NE(etiqueta(h, "f-cuit").find("data-cuit"), std::string::npos);
  // Thirteen characters fit the number with its dashes: 2 + 1 + 8 + 1 + 1, as in 20-12345678-6.
  EXPECT_NE(etiqueta(h, "f-cuit").find("maxlength=\"13\""), std::string::npos);
  EXPECT_NE(etiqueta(h, "f-telefono").find("type=\"tel\""), std::string::npos);
  EXPECT_NE(etiqueta(h, "f-notas").find("<textarea"), std::string::npos);
  EXPECT_NE(etiqueta(h, "f-nombre").find("required"), std::string::npos);
  EXPECT_NE(etiqueta(h, "f-saldo_inicial").find("inputmode=\"decimal\""), std::string::npos);
  // The empty choice of an existing customer says what it counts as.
  EXPECT_NE(h.find("<option value=\"\" selected>— (cuenta como Persona humana)</option>"),
            std::string::npos);
  EXPECT_NE(h.find("id=\"grupo-facturar\""), std::string::npos);
  EXPECT_NE(h.find("id=\"campo-nombre\""), std::string::npos);
  EXPECT_NE(h.find("Cliente</span> *"), std::string::npos);

  std::string p = dialogo("productos", Row{}, "", "admin");
  EXPECT_NE(etiqueta(p, "f-categoria").find("data-combo=\"pcat\""), std::string::npos);
  EXPECT_NE(etiqueta(p, "f-categoria").find("data-nueva=\"Nueva categoría\""), std::string::npos);
  EXPECT_NE(etiqueta(p, "f-subcategoria").find("data-nueva=\"Nueva subcategoría\""),
            std::string::npos);
  EXPECT_NE(etiqueta(p, "f-alimenta").find("data-combo=\"prodkg\""), std::string::npos);
  // Unlike the two category fields, this one has a list to pick from but no label for adding a new
  // entry.
  EXPECT_EQ(etiqueta(p, "f-alimenta").find("data-nueva"), std::string::npos);
  EXPECT_NE(etiqueta(p, "f-vence").find("type=\"date\""), std::string::npos);
  // A date input is not required as such: vence may stay empty, while fecha in gastos below must
  // be filled.
  EXPECT_EQ(etiqueta(p, "f-vence").find("required"), std::string::npos);
  EXPECT_NE(etiqueta(p, "f-tipo").find("onchange=\"tipoTog()\""), std::string::npos);
  // Browsers send a file's contents only with this encoding, so the photo input depends on it. The
  // expense form below has no file and goes without.
  EXPECT_NE(etiqueta(p, "f-form").find("multipart/form-data"), std::string::npos);
  EXPECT_NE(p.find("name=\"foto\""), std::string::npos);
  EXPECT_NE(p.find("id=\"pvivo\""), std::string::npos);
  EXPECT_EQ(p.find("Talles, colores y fotos"), std::string::npos) << "new product: no variants";

  std::string g = dialogo("gastos", Row{}, "", "admin");
  EXPECT_EQ(etiqueta(g, "f-form").find("multipart"), std::string::npos);
  EXPECT_NE(etiqueta(g, "f-fecha").find("required"), std::string::npos);
  EXPECT_NE(g.find("* obligatorio · tocá el"), std::string::npos) << "a new record shows the hint";
}

TEST_F(DialogoTest, SupplierTermIsAChoiceTiedToANumber) {
  std::string h = dialogo("proveedores", Row{{"plazo", "45"}}, "", "admin");
  EXPECT_NE(etiqueta(h, "f-plazo-sel").find("data-otro"), std::string::npos);
  EXPECT_NE(h.find(">Otro…</option>"), std::string::npos);
  // The posted name and the stored 45 are on the number input, so that is the element the save
  // handler reads.
  std::string in = etiqueta(h, "f-plazo");
  EXPECT_NE(in.find("class=\"otro\""), std::string::npos);
  EXPECT_NE(in.find("name=\"plazo\""), std::string::npos);
  EXPECT_NE(in.find("value=\"45\""), std::string::npos);
}

// A browser doesn't submit a disabled input, and this one has no name either, so the handler can't
// count on receiving a fixed field.
TEST_F(DialogoTest, FixedFieldsAreShownButNotPosted) {
  std::string h = dialogo("gastos", Row{}, "", "cajero");
  std::string f = etiqueta(h, "f-fecha");
  EXPECT_NE(f.find("disabled"), std::string::npos);
  // The fixed date is plain text for reading, hence day first; an editable date input needs the
  // 2025-03-07 form.
  EXPECT_NE(f.find("value=\"07/03/2025\""), std::string::npos);
  EXPECT_EQ(f.find("name="), std::string::npos);
  EXPECT_NE(h.find("Con fecha de otro día lo carga solo la administradora."), std::string::npos);
  EXPECT_EQ(h.find("fg-motivo_fecha\""), std::string::npos);

  Row merma{{"id", "8"},
            {"_rev", "1"},
            {"tipo", "Merma (cargo lo que quedó)"},
            {"producto", "Maní"},
            {"real", "2"}};
  std::string m = dialogo("ajustes", merma, "8", "admin");
  EXPECT_EQ(etiqueta(m, "f-producto").find("name="), std::string::npos);
  // The model leaves FijoTxt empty for a counted loss, as FormTest checks, so this sentence comes
  // from the rendering side.
  EXPECT_NE(m.find("No se cambia: es parte de una merma ya cargada."), std::string::npos);
}

// The _cierre mark locks the opening balance. The disabled input posts nothing, so a hidden one
// with the same name sends the stored 1500.5, written 1.500,5 as a user would type it.
TEST_F(DialogoTest, LockedOpeningValueStillPostsTheStoredOne) {
  d.rowsMut("clientes")
      .push_back(
          Row{{"id", "4"}, {"nombre", "Ana"}, {"saldo_inicial", "1500.5"}, {"_cierre", "2024"}});
  std::string h = dialogo("clientes", d.rows("clientes")[0], "4", "admin");
  EXPECT_NE(etiqueta(h, "f-saldo_inicial").find("disabled"), std::string::npos);
  EXPECT_NE(h.find("<input type=\"hidden\" name=\"saldo_inicial\" value=\"1.500,5\">"),
            std::string::npos);
  EXPECT_NE(h.find("Para corregir la deuda cargá un <a href=\"/t/cobros\">cobro</a>"),
            std::string::npos);
}

// Without an option of its own the stored unit could not be selected, the browser would show
// another one, and saving the form untouched would change the record.
TEST_F(DialogoTest, StoredChoiceOutsideTheOptionsIsKept) {
  Row r{{"id", "3"}, {"_rev", "1"}, {"nombre", "Yerba"}, {"unidad", "Docena"}};
  std::string h = dialogo("productos", r, "3", "admin");
  EXPECT_NE(h.find("<option value=\"Docena\" selected>Docena</option>"), std::string::npos);
}

TEST_F(DialogoTest, RequiredChoiceWithoutValueAsksToChoose) {
  // gastos.medio is required; an existing expense without one.
  Row r{{"id", "3"}, {"_rev", "1"}, {"fecha", "2025-03-07"}};
  std::string h = dialogo("gastos", r, "3", "admin");
  const Field* f = findTable("gastos")->field("medio");
  ASSERT_TRUE(f);
  // The placeholder is expected only while the registry marks medio as required. Being disabled,
  // it shows as the current choice but can't be picked.
  if (f->Req) {
    EXPECT_NE(h.find("disabled selected>Elegí una opción…"), std::string::npos);
  }
}

TEST_F(DialogoTest, DeleteOnlyForAnExistingRecordWithTheRight) {
  Row r{{"id", "3"}, {"_rev", "5"}, {"nombre", "Yerba <b>"}};
  std::string h = dialogo("productos", r, "3", "admin", true);
  EXPECT_NE(h.find("id=\"dlg-borrar\""), std::string::npos);
  std::string f = etiqueta(h, "f-borrar");
  EXPECT_NE(f.find("action=\"/t/productos/del\""), std::string::npos);
  // The record's name lands inside an attribute, so its <b> must arrive as &lt;b&gt;. A raw '>'
  // would also end the tag early for etiqueta.
  EXPECT_NE(f.find("data-pregunta=\"¿Borrar «Yerba &lt;b&gt;»? No se puede deshacer.\""),
            std::string::npos)
      << f;
  EXPECT_EQ(h.find("* obligatorio"), std::string::npos);
  // These two calls each take away one condition, first the right and then the id, and either is
  // enough to drop the dialog.
  EXPECT_EQ(dialogo("productos", r, "3", "admin", false).find("dlg-borrar"), std::string::npos);
  EXPECT_EQ(dialogo("productos", Row{}, "", "admin", true).find("dlg-borrar"), std::string::npos);
}

TEST_F(DialogoTest, RefusalAndConfirmationBoxes) {
  const Table& t = *findTable("productos");
  FormData f = formFor(d, t, Row{}, "", "admin");
  // The refusal and the confirmation are set by hand on the model and are independent: both boxes
  // show at once.
  f.Err = "Falta el nombre";
  f.Conf = {"Yerba: costo $ 100 → $ 1.000."};
  f.agrupar("productos");
  DialogosLista l;
  l.T = &t;
  l.Open = true;
  std::string h = html(l, &f);
  EXPECT_NE(h.find("<b>No se guardó:</b> Falta el nombre"), std::string::npos);
  EXPECT_NE(h.find("name=\"confirmo\" value=\"1\""), std::string::npos);
  EXPECT_NE(h.find("Ojo: este cambio es muy grande. ¿Está bien lo que escribiste?"),
            std::string::npos);
  EXPECT_NE(h.find("<li>Yerba: costo $ 100 → $ 1.000.</li>"), std::string::npos);
  EXPECT_NE(h.find("data-abrir=\"1\""), std::string::npos);
  // With ConfTit empty the page used its own heading about a very large change; a text here
  // replaces it.
  f.ConfTit = "¿Seguro?";
  EXPECT_NE(html(l, &f).find("<b>¿Seguro?</b>"), std::string::npos);
}

TEST_F(DialogoTest, PhotoAndVariantsOfAnExistingProduct) {
  d.rowsMut("productos")
      .push_back(
          Row{{"id", "1"}, {"_rev", "1"}, {"nombre", "Remera"}, {"_foto", "0123456789abcdef0123"}});
  // Variants belong to a product by its name, not its id, so this text must match the row above.
  d.rowsMut("variantes").push_back(Row{{"producto", "Remera"}, {"valor1", "M"}});
  const Table& t = *findTable("productos");
  FormData f = formFor(d, t, d.rows("productos")[0], "1", "admin");
  // The new photo's id travels in the posted foto_id, while the picture shown is still the stored
  // one from _foto.
  f.FotoNueva = "aaaaaaaaaaaaaaaaaaaa";
  f.QuitarFoto = true;
  f.agrupar("productos");
  DialogosLista l;
  l.T = &t;
  std::string h = html(l, &f);
  EXPECT_NE(h.find("src=\"/foto/0123456789abcdef0123?m=1\""), std::string::npos);
  EXPECT_NE(h.find("name=\"foto_id\" value=\"aaaaaaaaaaaaaaaaaaaa\""), std::string::npos);
  EXPECT_NE(etiqueta(h, "f-quitar_foto").find("checked"), std::string::npos);
  EXPECT_NE(h.find("Este producto tiene 1 variante."), std::string::npos);
  EXPECT_NE(h.find("href=\"/variantes/producto?id=1\">Ver y cambiar variantes"), std::string::npos);
  EXPECT_NE(h.find("Stock actual: <b>0</b>"), std::string::npos);
}

TEST_F(DialogoTest, ScriptDataTravelsEscapedInAttributes) {
  const Table& t = *findTable("cobros");
  DialogosLista l;
  l.T = &t;
  l.Saldos = {{"Ana \"la\" <script>", 1500.5}};
  l.CCMedio = "Cuenta corriente";
  std::string h = html(l, nullptr);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(h, m, std::regex("data-saldos=\"([^\"]*)\"")));
  // Two escapes apply in order. JSON turns each inner quote into \", then HTML turns that into
  // \&quot;, so the browser hands the script valid JSON again.
  EXPECT_EQ(m[1].str(), "{&quot;Ana \\&quot;la\\&quot; &lt;script&gt;&quot;:1500.5}");
  // This text would appear if only the quotes were escaped and the angle brackets were left as
  // they are.
  EXPECT_EQ(h.find("<script>&quot;"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo
