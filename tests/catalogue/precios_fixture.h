// A shop for the price list tests: the web frame over a store in a temporary
// folder with the catalogue's routes bound, users of three roles, a fixed day
// (25/12/2026) and a catalogue that covers the list's cases: a kilo product,
// subcategories under Almacén, a product without stock, a service, blank and
// "otros" categories, a product with variants of which one has no stock, and
// photos (one shared by a product and its variants, one whose file is gone).
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "catalogue/rutas.h"
#include "platform/clock.h"
#include "store/fotos.h"
#include "store/rows.h"
#include "tests/usuarios_prueba.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {

inline constexpr const char* kFotoRemera = "aaaaaaaaaaaaaaaaaaaa";
inline constexpr const char* kFotoRoja = "bbbbbbbbbbbbbbbbbbbb";
inline constexpr const char* kFotoPerdida = "cccccccccccccccccccc";

struct TiendaPrecios : MarcoEnCarpeta {
  platform::ScopedClock reloj{platform::fromLocal(2026, 12, 25, 10, 0, 0)};
  std::string admin, vendedor, consulta;

  TiendaPrecios() : MarcoEnCarpeta("tarvelo-precios-") {
    registrarRutasCatalogo(*a, *r);
    for (auto [login, rol] : {std::pair{"admin", "admin"}, std::pair{"vero", "vendedor"},
                              std::pair{"mira", "consulta"}})
      agregarUsuario(s.D, login, rol);
    admin = sesion("admin");
    vendedor = sesion("vero");
    consulta = sesion("mira");
    Config& c = s.D.Config;
    c.negocio = "Almacén Ñandú";
    c.cat_prod = {"Almacén", "Ropa"};
    c.sub_cat = {{"Almacén", {"Yerbas", "Fideos"}}};
    c.empresa.Pie = "Efectivo o transferencia";
    producto("Queso", "P-0001", "Almacén", "", "8500", "3", {{"unidad", "Kilo"}});
    producto("Yerba Playadito", "P-0002", "Almacén", "Yerbas", "2500", "10");
    producto("Fideos", "P-0003", "Almacén", "Fideos", "1234.5", "5", {{"_foto", kFotoPerdida}});
    producto("Agua", "P-0004", "bebidas", "", "900", "0");
    producto("Envío", "", "", "", "1500", "0", {{"tipo", "Servicio"}});
    producto("Clavos", "P-0006", "", "", "50", "2");
    producto("Bolsa", "", "otros", "", "100", "1");
    producto("Remera", "P-0008", "Ropa", "", "10000", "0",
             {{"atr1", "Talle"}, {"atr2", "Color"}, {"_foto", kFotoRemera}});
    variante("Remera", "S", "Rojo", "0", kFotoRoja).set("_orden1", "1");
    variante("Remera", "M", "Rojo", "2", "").set("_orden1", "2");
    std::filesystem::create_directories(fotosDir(s));
    for (const char* id : {kFotoRemera, kFotoRoja}) {
      std::ofstream(fotoArchivo(s, id, true)) << "mini-" << id;
      std::ofstream(fotoArchivo(s, id, false)) << "grande";
    }
  }

  Row& producto(std::string nombre, std::string codigo, std::string cat, std::string sub,
                std::string precio, std::string stock,
                std::initializer_list<std::pair<std::string_view, std::string>> mas = {}) {
    Row p{{"nombre", std::move(nombre)},
          {"codigo", std::move(codigo)},
          {"categoria", std::move(cat)},
          {"subcategoria", std::move(sub)},
          {"precio_manual", std::move(precio)},
          {"stock_inicial", std::move(stock)},
          {"unidad", "Unidad"},
          {"tipo", "Producto"}};
    for (const auto& [k, v] : mas) p.set(k, v);
    return addRow(s.D, "productos", std::move(p));
  }
  Row& variante(std::string prod, std::string v1, std::string v2, std::string stock,
                std::string foto) {
    return addRow(s.D, "variantes",
                  Row{{"producto", std::move(prod)},
                      {"valor1", std::move(v1)},
                      {"valor2", std::move(v2)},
                      {"stock_inicial", std::move(stock)},
                      {"_foto", std::move(foto)}});
  }
};

}  // namespace tarvelo::prueba
