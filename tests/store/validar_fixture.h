// A small shop for the validation tests: the products, customers, suppliers
// and stored movements that the cases of each table's rules refer to.
// Today is pinned to 2025-06-15 by the cases' runner.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "store/agg.h"
#include "store/data.h"
#include "store/registry.h"
#include "store/row.h"
#include "store/store.h"
#include "store/validar.h"
#include "tests/dia_prueba.h"

namespace tarvelo::prueba {

// The days on either side of the pinned date, written like the stored dates so that they compare
// correctly as text.
inline constexpr const char* kAyer = "2025-06-14";
inline constexpr const char* kManana = "2025-06-16";

// Noon is far from both midnights, so the local date is not in doubt.
inline platform::TimePoint mediodiaHoy() { return platform::fromLocal(2025, 6, 15, 12, 0, 0); }

inline Cierre cierre(int64_t anio, std::string hasta) {
  Cierre c;
  c.Anio = anio;
  c.Hasta = std::move(hasta);
  return c;
}

inline Row fila(std::initializer_list<std::pair<std::string_view, std::string>> cells) {
  return Row(cells);
}

// The shop. Stocks: Lapicera 100, Cuaderno 2, Carpeta 0 (3 less the stored
// sale 70), Goma 3 - 1 (stored adjustment 80) = 2, Lápiz 10 - 2 (81) - 1 (82) = 7,
// Maní 5 kg, Almendras 0 kg (fed by a bag), Nueces 0 kg (no bag), Remera M 2
// (3 less the stored sale 71), Remera L 3.
inline Data tienda() {
  // Each table reference below is finished with before the next rowsMut call. Keep that order when
  // adding rows, so that no reference is used after a call that might add a table.
  Data d;
  d.Config.redondeo = 1;
  d.Config.sub_cat = {{"Bebidas", {"Gaseosas", "Aguas"}}};
  auto& p = d.rowsMut("productos");
  p.push_back(fila({{"id", "1"},
                    {"nombre", "Lapicera"},
                    {"tipo", "Producto"},
                    {"unidad", "Unidad"},
                    {"costo", "6"},
                    {"precio_manual", "10"},
                    {"stock_inicial", "100"}}));
  // tipo and unidad are left out here and in several rows below, so the rules also meet products
  // without them.
  p.push_back(fila({{"id", "2"}, {"nombre", "Cuaderno"}, {"costo", "50"}, {"stock_inicial", "2"}}));
  p.push_back(fila({{"id", "3"}, {"nombre", "Carpeta"}, {"costo", "20"}, {"stock_inicial", "3"}}));
  p.push_back(fila({{"id", "4"}, {"nombre", "Goma"}, {"costo", "9"}, {"stock_inicial", "3"}}));
  p.push_back(fila({{"id", "5"}, {"nombre", "Lápiz"}, {"costo", "4"}, {"stock_inicial", "10"}}));
  p.push_back(fila({{"id", "6"},
                    {"nombre", "Maní"},
                    {"unidad", "Kilo"},
                    {"costo", "10"},
                    {"stock_inicial", "5"}}));
  p.push_back(fila({{"id", "7"}, {"nombre", "Almendras"}, {"unidad", "Kilo"}, {"costo", "48"}}));
  // alimenta links by name, so it must repeat the nombre of product 7 exactly. A bag of 10 kg at
  // 600 comes to 60 per kilo, against the 48 stored for Almendras.
  p.push_back(fila({{"id", "8"},
                    {"nombre", "Bolsa almendras 10kg"},
                    {"unidad", "Unidad"},
                    {"alimenta", "Almendras"},
                    {"contenido_kg", "10"},
                    {"costo", "600"}}));
  p.push_back(fila({{"id", "9"}, {"nombre", "Nueces"}, {"unidad", "Kilo"}, {"costo", "30"}}));
  p.push_back(
      fila({{"id", "10"}, {"nombre", "Envío"}, {"tipo", "Servicio"}, {"precio_manual", "500"}}));
  // This product has no stock of its own: atr1 names the attribute, and the rows in variantes
  // carry the stock for each value.
  p.push_back(fila({{"id", "11"},
                    {"nombre", "Remera"},
                    {"atr1", "Talle"},
                    {"costo", "1000"},
                    {"precio_manual", "2000"}}));
  // The manual price of 80 lies below the cost of 100, for cases about selling at a loss.
  p.push_back(fila({{"id", "12"},
                    {"nombre", "Azúcar"},
                    {"costo", "100"},
                    {"precio_manual", "80"},
                    {"stock_inicial", "50"},
                    {"codigo", "AZ-1"}}));
  // No product is called Pistachos, so this bag feeds nothing.
  p.push_back(fila({{"id", "13"},
                    {"nombre", "Bolsa huérfana"},
                    {"alimenta", "Pistachos"},
                    {"contenido_kg", "5"},
                    {"costo", "100"},
                    {"stock_inicial", "4"}}));
  // With neither a price nor an initial stock, this row has only its cost to go by.
  p.push_back(fila({{"id", "14"}, {"nombre", "Buzo"}, {"costo", "1500"}}));
  p.push_back(fila({{"id", "15"}, {"nombre", "Vaso"}, {"costo", "5"}, {"codigo", "P0007"}}));
  auto& v = d.rowsMut("variantes");
  v.push_back(fila({{"id", "20"},
                    {"producto", "Remera"},
                    {"valor1", "M"},
                    {"codigo", "REM-M"},
                    {"stock_inicial", "3"}}));
  // Size L has no codigo, unlike M, so both situations are available.
  v.push_back(
      fila({{"id", "21"}, {"producto", "Remera"}, {"valor1", "L"}, {"stock_inicial", "3"}}));
  auto& c = d.rowsMut("clientes");
  // Juan has a discount and Ana has none, so a case can choose either by name.
  c.push_back(fila({{"id", "30"}, {"nombre", "Juan"}, {"descuento", "10"}}));
  c.push_back(fila({{"id", "31"}, {"nombre", "Ana"}}));
  auto& pr = d.rowsMut("proveedores");
  pr.push_back(fila({{"id", "40"}, {"nombre", "Distri"}}));
  auto& ve = d.rowsMut("ventas");
  ve.push_back(fila({{"id", "70"},
                     {"fecha", kHoy},
                     {"producto", "Carpeta"},
                     {"cantidad", "3"},
                     {"medio", "Efectivo"},
                     {"total", "84"}}));
  ve.push_back(fila({{"id", "71"},
                     {"fecha", kHoy},
                     {"producto", "Remera"},
                     {"variante", "M"},
                     {"cantidad", "1"},
                     {"medio", "Efectivo"},
                     {"total", "2000"}}));
  auto& aj = d.rowsMut("ajustes");
  aj.push_back(fila({{"id", "80"},
                     {"fecha", kHoy},
                     {"producto", "Goma"},
                     {"tipo", "Ajuste: falta"},
                     {"cantidad", "1"},
                     {"costo_unit", "7"},
                     {"concepto", "Error de pesaje"}}));
  aj.push_back(fila({{"id", "81"},
                     {"fecha", kHoy},
                     {"producto", "Lápiz"},
                     {"tipo", "Ajuste: falta"},
                     {"cantidad", "2"},
                     {"costo_unit", "4"},
                     {"concepto", "Error de pesaje"}}));
  // The figures agree with each other: 10 less the 2 of adjustment 81 leaves 8 in stock_sistema, 7
  // were counted, and cantidad is the difference of 1.
  aj.push_back(fila({{"id", "82"},
                     {"fecha", kHoy},
                     {"producto", "Lápiz"},
                     {"tipo", "Merma (cargo lo que quedó)"},
                     {"cantidad", "1"},
                     {"real", "7"},
                     {"stock_sistema", "8"},
                     {"costo_unit", "4"},
                     {"concepto", "Error de pesaje"}}));
  // Seq must stay above every id used in the shop, where the highest is 82. A row added by a test
  // then gets 101 and cannot clash.
  d.Seq = 100;
  return d;
}

// One case of a table's rules: the row as typed, the flags, the role and a
// change to the shop, and what validation must answer and leave in the row.
struct Caso {
  const char* nombre;
  std::string tabla;
  Row fila;
  // Compared in full with the status message, so a case must give the exact wording.
  std::string msg = "";  // "" = accepted
  std::vector<std::string> avisos = {};
  std::vector<std::pair<std::string, std::string>> queda = {};  // key, value ("∅" = absent)
  std::string id = "";
  bool keep = false;
  bool sinBloqueo = false;
  std::string rol = "admin";
  // Runs before the reference copy is taken, so its edits are not mistaken for changes made by
  // validation.
  std::function<void(Data&)> prep = nullptr;
  // Receives the document as the first run left it, with cod_sig as validation moved it.
  std::function<void(const Data&)> despues = nullptr;  // extra checks on the document
};

// get returns empty text for a missing field too, so an expected "" cannot prove absence; this
// mark makes the runner ask has instead.
inline constexpr const char* kAusente = "∅";

// Validates the case's row against the shop and checks the answer, the row
// and that the document did not change (an accepted product may move
// cod_sig). Runs it a second time with an aggregate computed beforehand,
// which must give the same answer and row.
inline void correr(const Caso& c) {
  SCOPED_TRACE(c.nombre);
  platform::ScopedClock reloj(mediodiaHoy());
  const Table* t = findTable(c.tabla);
  // A failed ASSERT returns from this function only, so the remaining cases of a list still run.
  ASSERT_NE(t, nullptr) << c.tabla;
  Store s;
  s.D = tienda();
  if (c.prep) c.prep(s.D);
  const Data antes = s.D;

  // Validation writes into the row it is given, so each run works on its own copy and the case
  // stays as typed.
  Row r = c.fila;
  Validacion v = validarFila(s.D, *t, r,
                             {.id = c.id,
                              .rol = c.rol,
                              .keepPrecios = c.keep,
                              .sinBloqueo = c.sinBloqueo,
                              .fechas = false});
  EXPECT_EQ(v.estado.message(), c.msg);
  EXPECT_EQ(v.ok(), c.msg.empty()) << "a refusal must say why";
  EXPECT_EQ(v.avisos, c.avisos);
  for (const auto& [k, valor] : c.queda) {
    if (valor == kAusente)
      EXPECT_FALSE(r.has(k)) << k << " = " << r.get(k);
    else
      EXPECT_EQ(r.get(k), valor) << k;
  }
  // The comparison uses a copy, so that levelling cod_sig does not hide its new value from
  // despues. After a refusal nothing is levelled, and even that counter must be unchanged.
  Data ahora = s.D;
  if (v.ok()) ahora.Config.cod_sig = antes.Config.cod_sig;
  EXPECT_TRUE(ahora == antes) << "validation changed the document";
  if (c.despues) c.despues(s.D);

  // The second run starts from the reference copy, not from s, so a cod_sig moved by the first run
  // cannot affect it.
  Store s2;
  s2.D = antes;
  // Built from the same document that is then validated. Only its address is handed over, so it
  // must outlive the call.
  Agg a = agg(s2.D);
  Row r2 = c.fila;
  Validacion v2 = validarFila(s2.D, *t, r2,
                              {.id = c.id,
                               .rol = c.rol,
                               .keepPrecios = c.keep,
                               .sinBloqueo = c.sinBloqueo,
                               .agg = &a,
                               .fechas = false});
  // Compared with the first run and not with the case, so any difference comes from the aggregate.
  EXPECT_EQ(v2.estado, v.estado);
  EXPECT_EQ(v2.avisos, v.avisos);
  EXPECT_TRUE(r2 == r) << "a shared aggregate changed the outcome";
}

inline void correr(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) correr(c);
}

}  // namespace tarvelo::prueba
