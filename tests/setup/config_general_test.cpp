/*
 * Drives the general settings form, the settings page, the backup download and the revision check
 * over a shop in a temporary folder. The posting tests take general(), which repeats the stored
 * settings, change a few fields with con() or renombrado(), and post the result; they then check
 * the message, the settings, the rows or the log. Refusals and failed saves must leave Data equal
 * to a copy taken before. configData is called with a read lock on the store held.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "store/agg.h"
#include "tests/setup/config_fixture.h"

namespace tarvelo {
namespace {

using prueba::Ajustes;
using prueba::Form;

// Rows whose method a rename reaches: a sale paid by transfer, a sale on the
// customer's account, the customer's payment and a supplier's, a split sale.
void conMovimientos(Data& d) {
  // Ana owes 500 from sale 2 plus 200 from the account part of sale 3. The split part is written
  // transferencia in lower case, so the rename has to match method names without regard to case.
  d.rowsMut("ventas") = {
      Row{{"id", "1"},
          {"nro", "000001"},
          {"grupo", "000001"},
          {"fecha", "2025-03-05"},
          {"producto", "Yerba"},
          {"cantidad", "1"},
          {"total", "100"},
          {"medio", "Transferencia"}},
      Row{{"id", "2"},
          {"nro", "000002"},
          {"grupo", "000002"},
          {"fecha", "2025-03-05"},
          {"producto", "Yerba"},
          {"cantidad", "5"},
          {"total", "500"},
          {"cliente", "Ana"},
          {"medio", "Cuenta corriente"}},
      Row{{"id", "3"},
          {"nro", "000003"},
          {"grupo", "000003"},
          {"fecha", "2025-03-05"},
          {"producto", "Yerba"},
          {"cantidad", "3"},
          {"total", "300"},
          {"cliente", "Ana"},
          {"medio", "Dividido"},
          {"_split",
           R"([{"medio":"transferencia","monto":100},{"medio":"Cuenta corriente","monto":200}])"}}};
  d.rowsMut("cobros") = {Row{{"id", "4"},
                             {"fecha", "2025-03-06"},
                             {"cliente", "Ana"},
                             {"monto", "150"},
                             {"medio", "Transferencia"}}};
  d.rowsMut("compras") = {Row{{"id", "5"},
                              {"fecha", "2025-03-01"},
                              {"proveedor", "Molino"},
                              {"producto", "Yerba"},
                              {"cantidad", "10"},
                              {"costo_unit", "50"},
                              {"medio", "Cuenta corriente"}}};
  d.rowsMut("pagos") = {Row{{"id", "6"},
                            {"fecha", "2025-03-07"},
                            {"proveedor", "Molino"},
                            {"monto", "120"},
                            {"medio", "Transferencia"}}};
  // This close has no entry in Medios; the rename test looks for the one that a rename adds.
  Cierre c;
  c.Anio = 2024;
  c.Archivo = "cierre-2024.json";
  d.Cierres = {c};
  d.Seq = 6;
}

// The form with the methods renamed by position.
Form renombrado(const Ajustes& m, std::map<size_t, std::string> nuevos) {
  // Only the medio values change. medio_orig and medio_k stay as rendered, so the stored name
  // still travels beside the new one. The counter advances on each medio row, renamed or not,
  // which keeps it in step with c.medios.
  Form f = m.general(), out;
  size_t i = 0;
  for (auto& [k, v] : f) {
    if (k == "medio") {
      auto it = nuevos.find(i++);
      out.emplace_back(k, it != nuevos.end() ? it->second : v);
    } else {
      out.emplace_back(k, v);
    }
  }
  return out;
}

// A name that isn't in the list gives medios.size(), a position that renombrado never reaches, so
// nothing would be renamed.
size_t posicion(const Config& c, const std::string& medio) {
  return std::find(c.medios.begin(), c.medios.end(), medio) - c.medios.begin();
}

TEST(ConfigPost, ARenameRewritesTheMovementsAndKeepsEveryBalance) {
  Ajustes m;
  conMovimientos(m.s.D);
  const Agg antes = agg(m.s.D);
  const Config& c = m.s.D.Config;
  // A change of letter case alone is a rename too.
  Form f = renombrado(m, {{posicion(c, "Transferencia"), "Transferencia  bancaria"},
                          {posicion(c, "Cuenta corriente"), "Cuenta Corriente"}});
  auto w = m.post(m.ana, "/config", f);
  ASSERT_EQ(w->status(), 303);
  EXPECT_EQ(prueba::err(*w), "");
  // All six rows count: three sales, one cobro, one compra and one pago. The split sale counts
  // once although both of its parts are renamed.
  EXPECT_EQ(prueba::ok(*w),
            "Configuración guardada. El nuevo nombre del medio de pago quedó en 6 movimientos; "
            "los saldos no cambiaron.");
  EXPECT_EQ(c.cuenta_corriente, "Cuenta Corriente");
  EXPECT_EQ(m.s.D.rows("ventas")[0].get("medio"), "Transferencia bancaria");
  EXPECT_EQ(m.s.D.rows("ventas")[1].get("medio"), "Cuenta Corriente");
  EXPECT_EQ(m.s.D.rows("cobros")[0].get("medio"), "Transferencia bancaria");
  EXPECT_EQ(m.s.D.rows("pagos")[0].get("medio"), "Transferencia bancaria");
  EXPECT_NE(m.s.D.rows("ventas")[2].get("_split").find("Transferencia bancaria"),
            std::string::npos);
  // The close keeps the new name under the old one in lower case.
  EXPECT_EQ(m.s.D.Cierres[0].Medios.at("transferencia"), "Transferencia bancaria");
  const Agg despues = agg(m.s.D);
  EXPECT_DOUBLE_EQ(despues.CliDeuda.de("Ana"), antes.CliDeuda.de("Ana"));
  // 500 + 200 = 700: the 150 that Ana paid is kept apart in CliCob and not taken off here.
  // Likewise Molino stays at 10 x 50 = 500 beside the 120 paid.
  EXPECT_DOUBLE_EQ(despues.CliDeuda.de("Ana"), 700);
  EXPECT_DOUBLE_EQ(despues.CliCob.de("Ana"), antes.CliCob.de("Ana"));
  EXPECT_DOUBLE_EQ(despues.ProvDeuda.de("Molino"), 500);
  EXPECT_DOUBLE_EQ(despues.ProvPag.de("Molino"), antes.ProvPag.de("Molino"));
  // And it reached the file.
  std::string bytes;
  ASSERT_TRUE(platform::leerArchivo(m.s.path, bytes).ok());
  EXPECT_NE(bytes.find("Transferencia bancaria"), std::string::npos);
}

TEST(ConfigPost, AFailedSavePutsBackSettingsMovementsAndCloses) {
  Ajustes m;
  conMovimientos(m.s.D);
  // Taken once the movements are in: a rename touches the settings, rows in several tables and the
  // close, so undoing it means restoring all of them.
  const Data antes = m.s.D;
  m.romperGuardado();
  auto w = m.post(m.ana, "/config",
                  renombrado(m, {{posicion(m.s.D.Config, "Transferencia"), "Transf"}}));
  EXPECT_EQ(prueba::ok(*w), "");
  EXPECT_TRUE(prueba::err(*w).starts_with("No se pudo guardar: ")) << prueba::err(*w);
  EXPECT_TRUE(m.s.D == antes);
  m.arreglarGuardado();
}

TEST(ConfigPost, RefusalsGiveTheirMessageAndChangeNothing) {
  struct Caso {
    const char* campo;
    const char* valor;  // nullptr: the field is left out
    std::string err;
  };
  const std::string nada = " No se guardó nada.";
  // _rev is compared as text: 03 and a leading space are refused although both read as 3. Amounts
  // may be decimal but not negative; days must lie between 1 and 3650, so 0,4 and 3651 fall just
  // outside; discounts stop at 100. A list with nothing but blanks or line ends counts as empty.
  const Caso casos[] = {
      {"_rev", "0", std::string(kConfigCambio)},  // the shop is at revision 3
      {"_rev", "03", std::string(kConfigCambio)},
      {"_rev", " 3", std::string(kConfigCambio)},
      {"negocio", "  ",
       "Escribí el nombre del negocio: sale en los PDF, en la lista de precios y arriba en el "
       "sistema." +
           nada},
      {"margen", "mucho",
       "Margen por defecto: \"mucho\" no es un número válido (por ejemplo 40 o 12,5)." + nada},
      {"margen", "-1", "Margen por defecto: no puede ser negativo." + nada},
      {"stock_min", "-0,5", "Stock mínimo por defecto: no puede ser negativo." + nada},
      {"deuda_dias", "0,4",
       "Aviso de clientes que deben (días): escribí una cantidad de días entre 1 y 3650."},
      {"vence_dias", "3651",
       "Aviso de productos por vencer (días): escribí una cantidad de días entre 1 y 3650."},
      {"presu_dias", "",
       "Días que vale un presupuesto: escribí una cantidad de días entre 1 y 3650."},
      {"cgasto", " \n ", "Dejá al menos una en las categorías de gastos." + nada},
      {"cprod", "", "Dejá al menos una en las categorías de productos." + nada},
      {"conceptos", "\r\n",
       "Dejá al menos un concepto de ajuste de stock: todos los ajustes se justifican con uno."},
      {"desc_cajero", "101", "Descuento máximo de Cajero: escribí un porcentaje entre 0 y 100."},
      {"desc_gerente", "x", "Descuento máximo de Gerente: escribí un porcentaje entre 0 y 100."},
      {"cc_k", nullptr, "Marcá cuál de los medios de pago es la cuenta corriente (el fiado)."},
  };
  for (const Caso& c : casos) {
    Ajustes m;
    // Set before general() is called, so the rendered form carries revision 3 and only the _rev
    // rows are stale.
    m.s.D.Config.rev = 3;
    const Data antes = m.s.D;
    auto w = m.post(m.ana, "/config", Ajustes::con(m.general(), c.campo, c.valor));
    EXPECT_EQ(w->get("Location").substr(0, 12), "/config?err=") << c.campo;
    EXPECT_EQ(prueba::err(*w), c.err) << c.campo << " = " << (c.valor ? c.valor : "(none)");
    EXPECT_TRUE(m.s.D == antes) << c.campo;
  }
}

TEST(ConfigPost, PaymentMethodRowsAreRefusedInTheirOwnWords) {
  struct Caso {
    std::vector<std::string> medios;
    std::string err;
  };
  // DIVIDIDO is refused although split sales carry Dividido, so case is ignored. Duplicates are
  // found after trimming and ignoring case, and the message quotes the trimmed later spelling. A
  // blank row is dropped, which leaves one method where two are needed.
  const Caso casos[] = {
      {{"Efectivo", "DIVIDIDO"},
       "\"DIVIDIDO\" es un nombre que usa el sistema para los pagos divididos: elegí otro para "
       "ese medio."},
      {{"Efectivo", "Tarjeta", " tarjeta "},
       "El medio de pago \"tarjeta\" está dos veces en la lista."},
      {{"Efectivo", "   "}, "Dejá al menos dos medios de pago: el efectivo y la cuenta corriente."},
  };
  for (const Caso& c : casos) {
    Ajustes m;
    const Data antes = m.s.D;
    Form f;
    // The rendered method rows are taken out and new ones put in. An empty medio_orig with keys
    // n0, n1 and so on stands for methods with no stored name behind them.
    for (auto& [k, v] : m.general())
      if (k != "medio" && k != "medio_orig" && k != "medio_k" && k != "cc_k") f.emplace_back(k, v);
    for (size_t i = 0; i < c.medios.size(); ++i) {
      f.emplace_back("medio", c.medios[i]);
      f.emplace_back("medio_orig", "");
      f.emplace_back("medio_k", "n" + std::to_string(i));
    }
    f.emplace_back("cc_k", "n0");
    auto w = m.post(m.ana, "/config", f);
    EXPECT_EQ(prueba::err(*w), c.err);
    EXPECT_TRUE(m.s.D == antes);
  }
}

TEST(ConfigPost, StoresTheFormsOfWhatWasTyped) {
  Ajustes m;
  // 58 is stored first so that the 100 posted below can be seen to leave it alone.
  m.s.D.Config.ticket_ancho = "58";
  Form f = m.general();
  f = Ajustes::con(f, "margen", "12,5");
  f = Ajustes::con(f, "redondeo", "");
  f = Ajustes::con(f, "stock_min", "");
  f = Ajustes::con(f, "deuda_dias", "7,5");
  f = Ajustes::con(f, "vence_dias", "3650");
  // The three spellings of Almacén count as one, the accented capital included, and the first
  // typed wins; blank lines are dropped and Bebidas is trimmed.
  f = Ajustes::con(f, "cprod", "Almacén\nalmacén\n  Bebidas \n\nALMACÉN");
  f = Ajustes::con(f, "desc_vendedor", "");
  f = Ajustes::con(f, "desc_cajero", "12,5");
  f = Ajustes::con(f, "ticket_ancho", "100");
  f = Ajustes::con(f, "ticket_atendio", nullptr);
  f = Ajustes::con(f, "sinstock", "1");
  // The same four notes as the defaults, in another order and with mixed separators; 10.000 is
  // read as ten thousand. A list equal to the defaults is stored empty.
  f = Ajustes::con(f, "billetes", "20000 10.000, 2000 / 1000");
  auto w = m.post(m.ana, "/config", f);
  ASSERT_EQ(prueba::ok(*w), "Configuración guardada.") << prueba::err(*w);
  const Config& c = m.s.D.Config;
  EXPECT_EQ(c.rev, 1);
  EXPECT_DOUBLE_EQ(c.margen, 12.5);
  EXPECT_DOUBLE_EQ(c.redondeo, 1);
  EXPECT_DOUBLE_EQ(c.stock_min, 0);
  // 7,5 days are rounded to 8.
  EXPECT_EQ(c.deuda_dias, 8);
  EXPECT_EQ(c.vence_dias, 3650);
  EXPECT_EQ(c.cat_prod, (std::vector<std::string>{"Almacén", "Bebidas"}));
  // A blank cap is stored as 100, that is, no limit; the manager's field was blank in general()
  // too.
  EXPECT_EQ(c.desc_max,
            (std::map<std::string, double>{{"gerente", 100}, {"vendedor", 100}, {"cajero", 12.5}}));
  EXPECT_EQ(c.ticket_ancho, "58");
  // An unticked box is not sent, so its absence sets this negative flag.
  EXPECT_TRUE(c.ticket_sin_atendio);
  EXPECT_TRUE(c.bloquear_sin_stock);
  EXPECT_TRUE(c.billetes.empty());
  // The page shows the defaults again, and the capless role empty.
  LecturaGuard g(m.s.mu);
  ConfigData d = configData(m.s);
  EXPECT_EQ(d.Billetes, "1000  2000  10000  20000");
  // Uncapped shows as 100, not as an empty field.
  EXPECT_EQ(d.Desc[1].Max, "100");
  EXPECT_EQ(d.Desc[2].Max, "12,5");
}

TEST(ConfigPost, TheChangeLogFollowsTheFormsOrderAndSkipsTheCategories) {
  Ajustes m;
  Form f = m.general();
  f = Ajustes::con(f, "negocio", "Almacén Don Pepe");
  f = Ajustes::con(f, "margen", "35");
  f = Ajustes::con(f, "presu_dias", "20");
  // Both category lists change here, yet neither appears in the expected log; subcat does.
  f = Ajustes::con(f, "cgasto", "Luz\nGas");
  f = Ajustes::con(f, "cprod", "Almacén\nBebidas");
  f = Ajustes::con(f, "subcat", "Bebidas > Gaseosas, Aguas");
  f = Ajustes::con(f, "desc_cajero", "5");
  f = Ajustes::con(f, "ticket_auto", "1");
  f = Ajustes::con(f, "ticket_atendio", nullptr);
  f = Ajustes::con(f, "billetes", "500 1000");
  auto w = m.post(m.ana, "/config", f);
  ASSERT_EQ(prueba::ok(*w), "Configuración guardada.") << prueba::err(*w);
  std::vector<std::vector<std::string>> log;
  for (const Cambio& c : m.s.D.Cambios) log.push_back(prueba::campos(c));
  // The entries read as on the page: notes with two spaces between them, and who served in the
  // sense of the tick box, true to false, while the stored flag ticket_sin_atendio goes the other
  // way.
  const std::vector<std::vector<std::string>> esperado = {
      {"ana", "Configuración", "", "Nombre del negocio", "Mi Negocio", "Almacén Don Pepe"},
      {"ana", "Configuración", "", "Margen por defecto", "40", "35"},
      {"ana", "Configuración", "", "Días que vale un presupuesto", "15", "20"},
      {"ana", "Configuración", "", "Subcategorías de producto", "", "Bebidas > Gaseosas, Aguas"},
      {"ana", "Configuración", "", "Descuento máximo de Cajero (%)", "10", "5"},
      {"ana", "Configuración", "", "Billetes para el vuelto", "1000  2000  10000  20000",
       "500  1000"},
      {"ana", "Configuración", "", "Mostrar quién atendió en el ticket", "true", "false"},
      {"ana", "Configuración", "", "Imprimir el ticket automático al cobrar", "false", "true"},
  };
  EXPECT_EQ(log, esperado);
}

TEST(ConfigData, EffectiveValuesAndDefaults) {
  Ajustes m;
  Config& c = m.s.D.Config;
  {
    LecturaGuard g(m.s.mu);
    ConfigData d = configData(m.s);
    EXPECT_EQ(d.PresuDias, 15);
    EXPECT_EQ(d.CambioDias, 30);
    EXPECT_EQ(d.IVADef, "21 %");
    EXPECT_EQ(d.IVAOpts,
              (std::vector<std::string>{"Monotributista", "Responsable inscripto", "Exento"}));
    ASSERT_EQ(d.Desc.size(), 3u);
    EXPECT_EQ(d.Desc[0].Rol, "gerente");
    EXPECT_EQ(d.Desc[0].Nombre, "Gerente");
    EXPECT_EQ(d.Desc[0].Max, "100");  // not in the built-in map
    EXPECT_EQ(d.Desc[1].Max, "10");
    EXPECT_FALSE(d.TieneDemo);
    EXPECT_EQ(d.LogoURI, "");
    EXPECT_EQ(d.DataDir, m.dir.string());
    EXPECT_EQ(d.Carpetas.Buscar, "/config?tab=2");
    EXPECT_TRUE(d.Carpetas.Apagar);
    EXPECT_TRUE(d.Carpetas.Ejemplo.starts_with("/media/"));
    EXPECT_TRUE(d.Carpetas.Ejemplo.ends_with("/PENDRIVE/Copias Tarvelo"));
  }
  // Stored values out of range are shown as usable ones: -2 days gives the default 30, a cap of
  // 150 is shown as 100. A VAT condition outside the three offered is added as the last option,
  // and the logo text goes into the data URI as stored.
  c.presu_dias = 9;
  c.cambio_dias = -2;
  c.iva_def = "10.5";
  c.empresa.IVA = "Consumidor final";
  c.empresa.Logo = "QUJD";
  c.desc_max = {{"gerente", 150}, {"vendedor", -1}, {"cajero", 7.5}};
  m.s.D.rowsMut("clientes") = {Row{{"id", "1"}, {"nombre", "X"}, {"_demo", "0"}}};
  {
    LecturaGuard g(m.s.mu);
    ConfigData d = configData(m.s);
    EXPECT_EQ(d.PresuDias, 9);
    EXPECT_EQ(d.CambioDias, 30);
    EXPECT_EQ(d.IVADef, "10,5 %");
    EXPECT_EQ(d.IVAOpts.back(), "Consumidor final");
    EXPECT_EQ(d.LogoURI, "data:image/jpeg;base64,QUJD");
    EXPECT_EQ(d.Desc[0].Max, "100");
    EXPECT_EQ(d.Desc[1].Max,
              "100");  // negative: no cap; and no built-in fallback once a map exists
    EXPECT_EQ(d.Desc[2].Max, "7,5");
    EXPECT_FALSE(d.TieneDemo);  // "0" is no mark
  }
  m.s.D.rowsMut("gastos") = {Row{{"id", "2"}, {"_demo", "1"}}};
  LecturaGuard g(m.s.mu);
  EXPECT_TRUE(configData(m.s).TieneDemo);
}

TEST(ConfigGet, ThePageShowsEachTabAndTheDemoFormOnlyWithDemoRows) {
  Ajustes m;
  auto w = m.get(m.ana, "/config");
  ASSERT_EQ(w->status(), 200);
  const std::string body = w->escrito();
  // All the fragments must be in one response, so every tab is rendered at once.
  for (const char* t :
       {"General", "Datos de la empresa", "Códigos y copias", "Sistema", "⬇ Descargar copia ahora",
        "Cerrar el programa", "action=\"/restaurar\"", "Guardar configuración",
        "Guardar datos de la empresa", "🔄 Buscar de nuevo", "Otra carpeta (escribir la dirección)",
        "No hacer copia extra", "data-recordar=\"config\""})
    EXPECT_NE(body.find(t), std::string::npos) << t;
  EXPECT_EQ(body.find("/config/borrar-demo"), std::string::npos);
  m.s.D.rowsMut("productos") = {Row{{"id", "1"}, {"nombre", "Yerba"}, {"_demo", "1"}}};
  EXPECT_NE(m.get(m.ana, "/config")->escrito().find("/config/borrar-demo"), std::string::npos);
}

TEST(Backup, SendsTheDataFileByteForByteOrThePageOfItsError) {
  Ajustes m;
  // The spacing, the raw ñ bytes and the final line end would hardly survive parsing and writing
  // again, so equality shows the file is sent as it is.
  const std::string bytes = "{\"version\": 4, \"raro\":\"\xc3\xb1\"}\n";
  ASSERT_TRUE(platform::escribirDurable(m.s.path, bytes).ok());
  auto w = m.get(m.ana, "/backup");
  ASSERT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Content-Type"), "application/json");
  EXPECT_EQ(w->get("Content-Disposition"), "attachment; filename=copia-" + today() + ".json");
  EXPECT_EQ(w->escrito(), bytes);
  std::filesystem::remove(m.s.path);
  // The shop is still in memory, but without its file the download gives an error page instead of
  // rebuilding the data.
  auto mal = m.get(m.ana, "/backup");
  EXPECT_EQ(mal->status(), 500);
  EXPECT_NE(mal->escrito().find("No se pudo hacer la copia"), std::string::npos);
  EXPECT_NE(mal->escrito().find("No se puede leer el archivo de datos: "), std::string::npos);
}

TEST(ConfRevOK, OnlyTheExactDecimalText) {
  Config c;
  c.rev = 12;
  // 012 and +12 have the value 12 but are refused: only the plain decimal text of the revision
  // passes.
  for (auto [texto, ok] : std::vector<std::pair<std::string, bool>>{{"12", true},
                                                                    {"012", false},
                                                                    {"12 ", false},
                                                                    {"+12", false},
                                                                    {"", false},
                                                                    {"11", false}}) {
    Pedido p = Pedido::desde("POST", "/config");
    // Escaped because a bare + in a form body decodes to a space, and +12 would reach the check as
    // another text.
    p.fijarCuerpo("_rev=" + escaparQuery(texto));
    EXPECT_EQ(confRevOK(p, c), ok) << "[" << texto << "]";
  }
}

}  // namespace
}  // namespace tarvelo
