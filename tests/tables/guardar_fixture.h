// A small shop on disk for the save and delete tests: a Store whose data
// folder is a fresh temporary directory (so saves really write), today pinned
// to 2025-06-15, and one user per role.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "store/data.h"
#include "store/row.h"
#include "store/store.h"
#include "tests/carpeta_temporal.h"
#include "tests/dia_prueba.h"
#include "web/http.h"

namespace tarvelo::prueba {

// This must stay the day before the date pinned in the constructor; expense 51 uses it as its
// date.
inline constexpr const char* kAyerG = "2025-06-14";

// The login equals the role except for admin, who is "ana". The rows below rely on it:
// usuarioDe("cajero") is the author of expenses 50 and 51, but not of 52.
inline User usuarioDe(const std::string& rol) {
  User u;
  u.Usuario = rol == "admin" ? "ana" : rol;
  u.Nombre = u.Usuario;
  u.Rol = rol;
  u.Activo = true;
  return u;
}

// Pairs are added in the order given, and a repeated key is passed on twice rather than merged
// here.
inline Campos campos(std::vector<std::pair<std::string, std::string>> kv) {
  Campos c;
  for (auto& [k, v] : kv) c.add(k, v);
  return c;
}

class TiendaEnDisco : public ::testing::Test {
 protected:
  TiendaEnDisco() : reloj_(platform::fromLocal(2025, 6, 15, 12, 0, 0)) {}

  void SetUp() override { reabrir(); }

  // Starts over as a fresh test would: a new empty folder and the shop as
  // listed here (what a table of cases does before each case).
  void reabrir() {
    // emplace destroys the previous folder object before making the next, so paths kept from
    // before a second call no longer belong to this shop.
    carpeta.emplace("tarvelo-guardar-");
    dir = carpeta->dir;
    s.dir = dir.string();
    s.path = (dir / "datos.json").string();
    // The whole document is replaced, so row pointers from fila must not be used after reabrir.
    s.D = Data{};
    Data& d = s.D;
    d.Version = Data::kVersion;
    d.Config.redondeo = 1;
    // The next receipt number follows the highest sale stored below, 000041.
    d.Config.comp_sig = 42;
    d.Config.compra_sig = 7;
    d.Config.sub_cat = {{"Bebidas", {"Gaseosas"}}};
    d.Config.cat_prod = {"Bebidas", "Librería"};
    auto& p = d.rowsMut("productos");
    p.push_back(Row({{"id", "1"},
                     {"_rev", "1"},
                     {"nombre", "Lapicera"},
                     {"unidad", "Unidad"},
                     {"costo", "100"},
                     {"stock_inicial", "10"}}));
    // The only row whose _rev is not 1, so a save of this product has to send 3 to match.
    p.push_back(Row({{"id", "2"},
                     {"_rev", "3"},
                     {"nombre", "Maní"},
                     {"unidad", "Kilo"},
                     {"costo", "10"},
                     {"stock_inicial", "5"}}));
    // Its stock belongs to variants 60 and 61, which point to it by name, as does quote 70.
    p.push_back(Row({{"id", "3"},
                     {"_rev", "1"},
                     {"nombre", "Remera"},
                     {"atr1", "Talle"},
                     {"costo", "1000"},
                     {"precio_manual", "2000"}}));
    // No other row names this product, and it is the only one with a photo.
    p.push_back(Row({{"id", "4"},
                     {"_rev", "1"},
                     {"nombre", "Libre"},
                     {"unidad", "Unidad"},
                     {"costo", "50"},
                     {"_foto", "aaaaaaaaaaaaaaaaaaaa"}}));
    p.push_back(Row({{"id", "5"},
                     {"_rev", "1"},
                     {"nombre", "Envío"},
                     {"tipo", "Servicio"},
                     {"precio_manual", "500"}}));
    // Linked to Maní by name: one bag holds 10 of the kilos in which Maní is sold.
    p.push_back(Row({{"id", "6"},
                     {"_rev", "1"},
                     {"nombre", "Bolsa maní 10kg"},
                     {"alimenta", "Maní"},
                     {"contenido_kg", "10"},
                     {"costo", "80"}}));
    auto& c = d.rowsMut("clientes");
    c.push_back(Row({{"id", "20"}, {"_rev", "1"}, {"nombre", "Ana Díaz"}}));
    // 0.003 rounds to nothing in cents while Carla's 0.01 is a whole cent, so the two balances sit
    // on either side of zero debt.
    c.push_back(Row({{"id", "21"}, {"_rev", "1"}, {"nombre", "Beto"}, {"saldo_inicial", "0.003"}}));
    c.push_back(Row({{"id", "22"}, {"_rev", "1"}, {"nombre", "Carla"}, {"saldo_inicial", "0.01"}}));
    c.push_back(Row({{"id", "23"}, {"_rev", "1"}, {"nombre", "Dora"}}));
    d.rowsMut("proveedores").push_back(Row({{"id", "30"}, {"_rev", "1"}, {"nombre", "Prov SA"}}));
    auto& v = d.rowsMut("ventas");
    // Ana owes 600 on account.
    v.push_back(Row({{"id", "40"},
                     {"_rev", "1"},
                     {"fecha", kHoy},
                     {"nro", "000041"},
                     {"producto", "Lapicera"},
                     {"cantidad", "2"},
                     {"precio_unit", "300"},
                     {"total", "600"},
                     {"medio", "Cuenta corriente"},
                     {"cliente", "Ana Díaz"},
                     {"usuario", "vendedor"}}));
    // A voided sale with the product in lower case. It names no customer, so it has no part in
    // what Ana owes.
    v.push_back(Row({{"id", "41"},
                     {"_rev", "1"},
                     {"fecha", kHoy},
                     {"nro", "000040"},
                     {"producto", "lapicera"},
                     {"cantidad", "1"},
                     {"precio_unit", "300"},
                     {"total", "300"},
                     {"medio", "Efectivo"},
                     {"anulada", "1"}}));
    auto& g = d.rowsMut("gastos");
    // The three expenses differ in one respect at a time: this one is from today by cajero, the
    // next from yesterday, and the last from today by another user.
    g.push_back(Row({{"id", "50"},
                     {"_rev", "1"},
                     {"fecha", kHoy},
                     {"categoria", "Limpieza"},
                     {"descripcion", "Lavandina"},
                     {"medio", "Efectivo"},
                     {"monto", "1500"},
                     {"usuario", "cajero"}}));
    g.push_back(Row({{"id", "51"},
                     {"_rev", "1"},
                     {"fecha", kAyerG},
                     {"categoria", "Limpieza"},
                     {"descripcion", "Trapos"},
                     {"medio", "Efectivo"},
                     {"monto", "800"},
                     {"usuario", "cajero"}}));
    g.push_back(Row({{"id", "52"},
                     {"_rev", "1"},
                     {"fecha", kHoy},
                     {"categoria", "Limpieza"},
                     {"descripcion", "Escoba"},
                     {"medio", "Efectivo"},
                     {"monto", "2000"},
                     {"usuario", "otro"}}));
    auto& va = d.rowsMut("variantes");
    va.push_back(Row({{"id", "60"},
                      {"_rev", "1"},
                      {"producto", "Remera"},
                      {"valor1", "M"},
                      {"stock_inicial", "2"}}));
    // This variant has no opening stock, but quote 70 refers to it by product and label.
    va.push_back(Row({{"id", "61"}, {"_rev", "1"}, {"producto", "Remera"}, {"valor1", "L"}}));
    // The quote is the only row that names Dora, who has no sales and no balance.
    d.rowsMut("presupuestos")
        .push_back(Row({{"id", "70"},
                        {"_rev", "1"},
                        {"producto", "Remera"},
                        {"variante", "L"},
                        {"cliente", "Dora"},
                        {"nro", "1"}}));
    // Seq stays above every id listed here, the highest being 70; keep it so when adding rows.
    d.Seq = 100;
  }

  // Makes the next save fail: the temporary file's name is taken by a folder.
  void romperGuardado() { std::filesystem::create_directory(dir / "datos.json.tmp"); }

  // Returns null when no row has that id. The pointer leads into the live document, so take it
  // again after a save or delete that may move rows.
  const Row* fila(const std::string& tabla, const std::string& id) {
    for (const Row& r : s.D.rows(tabla))
      if (r.get("id") == id) return &r;
    return nullptr;
  }

  // Declared first, so the clock is pinned before the other members are built and released after
  // they are gone.
  platform::ScopedClock reloj_;
  // Optional so that reabrir can replace it. It comes before s, so the Store is destroyed before
  // the folder object.
  std::optional<CarpetaTemporal> carpeta;
  std::filesystem::path dir;
  Store s;
};

}  // namespace tarvelo::prueba
