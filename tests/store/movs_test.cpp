/*
 * Pins how account movements are kept as text and how debts are gathered from a document.
 * guardarMovs writes dates and amounts as JSON, movsGuardados reads them back from a row's
 * `_saldo_movs`, and movsDeudaCli and movsDeudaProv put these carried movements after the ones
 * found in sales or purchases. The debt tests start from documentoDeudas, which builds a new
 * document on each call, so one test can change its copy without affecting another.
 */
#include "store/movs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "store/agg.h"
#include "store/folding.h"
#include "store/formats.h"

namespace tarvelo {
namespace {

TEST(GuardarMovs, WritesCompactListsRoundedTo9Decimals) {
  struct Caso {
    const char* nombre;
    std::vector<mov> movs;
    std::string texto;
  };
  // An empty list is stored as an empty text, not as "[]", and dates are not sorted. At 9 decimals
  // 1.00000000051 goes up to 1.000000001, while -2.1234567894 just loses its final 4.
  const Caso casos[] = {
      {.nombre = "empty", .movs = {}, .texto = ""},
      {.nombre = "one",
       .movs = {{"2024-11-03", 1500.5}},
       .texto = R"([{"f":"2024-11-03","m":1500.5}])"},
      {.nombre = "order kept, whole numbers plain",
       .movs = {{"2024-12-01", 200}, {"2024-10-01", 0.1}},
       .texto = R"([{"f":"2024-12-01","m":200},{"f":"2024-10-01","m":0.1}])"},
      {.nombre = "more than 9 decimals, half away from zero",
       .movs = {{"2024-01-02", 1.00000000051}, {"2024-01-03", -2.1234567894}},
       .texto = R"([{"f":"2024-01-02","m":1.000000001},{"f":"2024-01-03","m":-2.123456789}])"},
  };
  for (const Caso& c : casos) EXPECT_EQ(guardarMovs(c.movs), c.texto) << c.nombre;
}

TEST(MovsGuardados, ReadsBackWhatWasWrittenAndNothingFromBadText) {
  struct Caso {
    const char* nombre;
    std::string texto;
    std::vector<mov> movs;
  };
  // Bad text as a whole gives no movements, but inside a valid list an entry is never dropped: a
  // member that is missing or of the wrong type reads as an empty date or 0. So {"f":3,"m":"5"}
  // becomes {"", 0}; the quoted 5 is not converted.
  const Caso casos[] = {
      {.nombre = "rounded amount back",
       .texto = guardarMovs({{"2024-01-02", 10.1234567896}}),
       .movs = {{"2024-01-02", 10.12345679}}},
      {.nombre = "blank", .texto = "  ", .movs = {}},
      {.nombre = "not JSON", .texto = "saldo viejo: 1500", .movs = {}},
      {.nombre = "not a list", .texto = R"({"f":"2024-01-02","m":5})", .movs = {}},
      {.nombre = "wrong member types read as empty",
       .texto = R"([{"f":3,"m":"5"},{"m":7}])",
       .movs = {{"", 0}, {"", 7}}},
  };
  for (const Caso& c : casos) {
    Row r{{"nombre", "Juan"}, {"_saldo_movs", c.texto}};
    EXPECT_EQ(movsGuardados(r), c.movs) << c.nombre;
  }
}

Data documentoDeudas() {
  Data d;
  d.Config.cuenta_corriente = "Cuenta corriente";
  // Rows 1 and 2 are two lines of the sale g1 and both hold its whole split, so the 500 on account
  // must be counted once, not twice. After that only row 3 adds a debt: row 4 is voided, row 5 has
  // no customer and row 6 is paid in cash.
  d.Tables["ventas"] = {
      // half cash, half on account: only the account leg is a debt
      Row{{"id", "1"},
          {"grupo", "g1"},
          {"fecha", "2025-03-01"},
          {"cliente", "Juan"},
          {"medio", "Dividido"},
          {"total", "1000"},
          {"_split",
           R"([{"medio":"Efectivo","monto":500},{"medio":"cuenta CORRIENTE","monto":500}])"}},
      Row{{"id", "2"},
          {"grupo", "g1"},
          {"fecha", "2025-03-01"},
          {"cliente", "Juan"},
          {"medio", "Dividido"},
          {"total", "0"},
          {"_split",
           R"([{"medio":"Efectivo","monto":500},{"medio":"cuenta CORRIENTE","monto":500}])"}},
      Row{{"id", "3"},
          {"fecha", "2025-03-02"},
          {"cliente", "JUAN"},
          {"medio", "Cuenta corriente"},
          {"total", "300"}},
      Row{{"id", "4"},
          {"fecha", "2025-03-03"},
          {"cliente", "Juan"},
          {"medio", "Cuenta corriente"},
          {"total", "999"},
          {"anulada", "2025-03-04"}},
      Row{{"id", "5"},
          {"fecha", "2025-03-03"},
          {"cliente", ""},
          {"medio", "Cuenta corriente"},
          {"total", "50"}},
      Row{{"id", "6"},
          {"fecha", "2025-03-03"},
          {"cliente", "Ana"},
          {"medio", "Efectivo"},
          {"total", "80"}},
  };
  // Juan's carried movements are stored newest first, so a result sorted by date would not match.
  d.Tables["clientes"] = {
      Row{{"nombre", "Juan"},
          {"_saldo_movs", guardarMovs({{"2024-12-20", 700}, {"2024-11-02", 150}})}},
      Row{{"nombre", "Ana"}, {"_saldo_movs", "no es JSON"}},
  };
  // Only the first purchase is a debt, of 3 × 12.5 = 37.5. The second is voided, and "x" is enough
  // for that: anulada need not hold a date. The third is paid in cash.
  d.Tables["compras"] = {
      Row{{"fecha", "2025-02-01"},
          {"proveedor", "Molino"},
          {"medio", "CUENTA CORRIENTE"},
          {"cantidad", "3"},
          {"costo_unit", "12.5"}},
      Row{{"fecha", "2025-02-02"},
          {"proveedor", "Molino"},
          {"medio", "Cuenta corriente"},
          {"cantidad", "10"},
          {"costo_unit", "9"},
          {"anulada", "x"}},
      Row{{"fecha", "2025-02-03"},
          {"proveedor", "Molino"},
          {"medio", "Efectivo"},
          {"cantidad", "1"},
          {"costo_unit", "9"}},
  };
  d.Tables["proveedores"] = {
      Row{{"nombre", "Molino"}, {"_saldo_movs", guardarMovs({{"2024-12-01", 40}})}},
  };
  return d;
}

TEST(MovsDeuda, CustomersGetTheirAccountLegsThenTheCarriedMovements) {
  // The map is keyed by folded name, so the sales of "Juan" and "JUAN" land in the one entry
  // "juan".
  auto m = movsDeudaCli(documentoDeudas());
  EXPECT_EQ(
      m["juan"],
      (std::vector<mov>{
          {"2025-03-01", 500}, {"2025-03-02", 300}, {"2024-12-20", 700}, {"2024-11-02", 150}}));
  EXPECT_FALSE(m.count("ana"));  // a cash sale and unreadable carried text
  EXPECT_FALSE(m.count(""));     // an account sale without customer
}

// The customers' movements are read from the sales in place; they must be
// those of the payment lines (pagoLineas) to the last bit and in order: a
// split sale whose first line has no customer, legs of odd cents, voided and
// grupo-less split lines, an empty configured method.
TEST(MovsDeuda, CustomersMovementsAreThoseOfThePaymentLines) {
  // Builds the expected map the long way, from payment lines already split into legs. It pushes in
  // line order because the lists are compared in order, and it folds names with aggKey so that its
  // keys match those of movsDeudaCli.
  auto deLineas = [](const Data& d) {
    std::map<std::string, std::vector<mov>> out;
    PagoLineas lineas = pagoLineas(vivas(d));
    for (const Row* l : lineas.filas) {
      const std::string& cli = l->get("cliente");
      if (cli.empty() || !igualPlegado(l->get("medio"), d.Config.cuenta_corriente)) continue;
      out[aggKey(cli)].push_back({l->get("fecha"), num(l->get("total"))});
    }
    return out;
  };
  // Two account legs in different spellings, which must stay two movements and not become one of
  // 0.3, and a leg without method, which matches only when the configured method is empty as well.
  const std::string legs =
      R"([{"medio":"Cuenta corriente","monto":0.1},{"medio":"cuenta corriente","monto":0.2},)"
      R"({"medio":"","monto":1e-7},{"medio":"Efectivo","monto":3}])";
  Data d = documentoDeudas();
  d.Tables["clientes"].clear();  // the carried movements are another part
  auto& v = d.Tables["ventas"];
  // The legs of a group belong to its first line that is not voided. Here that line has no
  // customer, so Ana gets nothing from g9 although the second line names her.
  v.push_back(
      Row{{"grupo", "g9"}, {"fecha", "2025-04-01"}, {"medio", "Dividido"}, {"_split", legs}});
  v.push_back(Row{{"grupo", "g9"},
                  {"fecha", "2025-04-01"},
                  {"cliente", "Ana"},
                  {"medio", "Dividido"},
                  {"_split", legs}});
  // This first line of g8 is voided, so the legs pass to the next one and carry its date,
  // 2025-04-03.
  v.push_back(Row{{"grupo", "g8"},
                  {"fecha", "2025-04-02"},
                  {"cliente", "Ana"},
                  {"medio", "Dividido"},
                  {"_split", legs},
                  {"anulada", "x"}});
  v.push_back(Row{{"grupo", "g8"},
                  {"fecha", "2025-04-03"},
                  {"cliente", "ana"},
                  {"medio", "Dividido"},
                  {"_split", legs}});
  // Dividido without a grupo: with "Cuenta corriente" configured, its account legs give Ana no
  // movement.
  v.push_back(
      Row{{"fecha", "2025-04-04"}, {"cliente", "Ana"}, {"medio", "Dividido"}, {"_split", legs}});
  v.push_back(Row{{"fecha", "2025-04-05"}, {"cliente", "Ana"}, {"medio", ""}, {"total", "0.3"}});
  // The second round has no configured method, so rows and legs with an empty method are the ones
  // that match. The check for an empty map keeps the comparison from passing on two results with
  // nothing in them.
  for (const char* cc : {"Cuenta corriente", ""}) {
    d.Config.cuenta_corriente = cc;
    const auto m = movsDeudaCli(d);
    EXPECT_EQ(m, deLineas(d)) << cc;
    EXPECT_FALSE(m.empty()) << cc;
  }
  d.Config.cuenta_corriente = "Cuenta corriente";
  EXPECT_EQ(movsDeudaCli(d).at("ana"),
            (std::vector<mov>{{"2025-04-03", 0.1}, {"2025-04-03", 0.2}}));
}

TEST(MovsDeuda, SuppliersGetTheirAccountPurchasesNotVoidedThenTheCarriedOnes) {
  auto m = movsDeudaProv(documentoDeudas());
  EXPECT_EQ(m["molino"], (std::vector<mov>{{"2025-02-01", 37.5}, {"2024-12-01", 40}}));
  // The lookup m["molino"] would itself create a missing entry, but with an empty list, and the
  // line above would then have failed already.
  EXPECT_EQ(m.size(), 1u);
}

}  // namespace
}  // namespace tarvelo
