// A small shop in a temporary folder for the year-close tests: a few years
// of sales, purchases, payments, returns, adjustments and a bag opening over
// products with and without variants, customers and suppliers, and the
// quotes rule installed the way the counter installs it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "exchange/cierre_servicios.h"
#include "platform/clock.h"
#include "store/data.h"
#include "store/json_writer.h"
#include "store/store.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo::prueba {

inline Row fila(std::initializer_list<std::pair<std::string_view, std::string>> c) {
  Row r(c);
  // Rows start at revision 1 unless one is given, so a test can tell a row the close rewrote (2)
  // from one it left alone (1).
  if (!r.has("_rev")) r.set("_rev", "1");
  return r;
}

inline Row venta(std::string id, std::string fecha, std::string producto, std::string cant,
                 std::string total, std::string medio = "Efectivo", std::string cliente = "") {
  // Without the last two arguments it is a cash sale to nobody, which moves stock but no debt.
  // Pass "Cuenta corriente" and a customer to create one.
  return fila({{"id", id},
               {"fecha", fecha},
               {"producto", producto},
               {"cantidad", cant},
               {"total", total},
               {"medio", medio},
               {"cliente", cliente},
               {"nro", "V" + id}});
}
inline Row compra(std::string id, std::string fecha, std::string producto, std::string cant,
                  std::string costo, std::string proveedor = "", std::string medio = "Efectivo") {
  // The cost is per unit, so the debt with the supplier is quantity times cost: 20 at 30 makes
  // 600.
  return fila({{"id", id},
               {"fecha", fecha},
               {"producto", producto},
               {"cantidad", cant},
               {"costo_unit", costo},
               {"proveedor", proveedor},
               {"medio", medio}});
}

inline User adminPrueba() {
  return User{.ID = 1, .Usuario = "ana", .Nombre = "Ana Pérez", .Rol = "admin", .Activo = true};
}

// The quotes rule of the counter, by state (what the tests need of it).
inline void instalarPresuPrueba() {
  // Sets the rule on the services object shared by the whole program, so it stays for later tests;
  // installing it again just replaces it with the same one. The result is keyed by quote number,
  // not by row id, and that is why all the lines of a number leave together.
  serviciosCierre().presuArchivables = [](const Store& s, std::string_view hasta) {
    std::map<std::string, bool> out;
    for (const Row& r : s.D.rows("presupuestos")) {
      const std::string& f = r.get("fecha");
      // ISO dates sort as text, so a plain comparison is enough. A line that is undated or past
      // the limit does not mark its number, but another line can: number 1 is marked by its line
      // of April 2024 although the other is of January 2025.
      if (f.empty() || std::string_view(f) > hasta) continue;
      if (r.get("estado") == "Rechazado") out[r.get("nro")] = true;
    }
    return out;
  };
}

// Every kind of movement, over 2023 to 2025; the clock's year is 2026.
inline Data datosTienda() {
  Data d;
  d.Version = Data::kVersion;
  d.Config.medios = {"Efectivo", "Cuenta corriente", "Tarjeta"};
  d.Users = {adminPrueba()};
  // Remera keeps its stock in its variants, Arreglo is a service and has none, and Sin uso is
  // named by no movement, so a close must leave its row as it is.
  d.Tables["productos"] = {
      fila({{"id", "1"}, {"nombre", "Yerba"}, {"stock_inicial", "10"}}),
      fila({{"id", "2"}, {"nombre", "Remera"}, {"stock_inicial", "0"}}),
      fila({{"id", "3"}, {"nombre", "Arreglo"}, {"tipo", "Servicio"}}),
      fila({{"id", "4"}, {"nombre", "Maní bolsa"}, {"stock_inicial", "5"}}),
      fila({{"id", "5"}, {"nombre", "Maní suelto"}, {"unidad", "Kilo"}}),
      fila({{"id", "6"}, {"nombre", "Sin uso"}, {"stock_inicial", "3"}}),
  };
  d.Tables["variantes"] = {
      fila({{"id", "20"}, {"producto", "Remera"}, {"valor1", "Roja"}, {"stock_inicial", "4"}}),
      fila({{"id", "21"}, {"producto", "Remera"}, {"valor1", "Azul"}, {"stock_inicial", "2"}}),
  };
  // Nadie has an opening balance but no movements, the counterpart of Sin uso among the customers.
  d.Tables["clientes"] = {
      fila({{"id", "30"}, {"nombre", "Beto"}, {"saldo_inicial", "50"}}),
      fila({{"id", "31"}, {"nombre", "Carla"}}),
      fila({{"id", "32"}, {"nombre", "Dora"}}),
      fila({{"id", "33"}, {"nombre", " Eva "}}),  // typed with outer blanks
      fila({{"id", "34"}, {"nombre", "Fede"}}),
      fila({{"id", "35"}, {"nombre", "Nadie"}, {"saldo_inicial", "7"}}),
  };
  d.Tables["proveedores"] = {
      fila({{"id", "40"}, {"nombre", "Molinos"}}),
      fila({{"id", "41"}, {"nombre", "Textil"}}),
  };
  // A sale paid in two parts: of its 300, 100 are cash and 200 go on account, so Carla owes 200
  // and not the whole total.
  Row dividida = venta("56", "2024-08-01", "Yerba", "1", "300", "Dividido", "Carla");
  dividida.set("grupo", "g1");
  dividida.set(
      "_split",
      R"([{"medio":"Efectivo","monto":100,"paga_con":0},{"medio":"Cuenta corriente","monto":200,"paga_con":0}])");
  Row anulada = venta("57", "2024-09-09", "Yerba", "3", "90");
  // The sale keeps its quantity of 3, but once voided it must not count in the stock of Yerba. It
  // is still archived with the others.
  anulada.set("anulada", "2024-09-09 10:00:00 ana");
  Row varVenta = venta("58", "2024-10-01", "Remera", "1", "20");
  varVenta.set("variante", "Roja");
  Row eva = venta("59", "2024-10-02", "Yerba", "1", "40", "Cuenta corriente", " Eva ");
  // The rows are not in date order: 51 is of December 2024 and comes before 54, of May. Tests rely
  // on this to see that the archive keeps the stored order. Sale 53 has no date and so never falls
  // into a closed year.
  d.Tables["ventas"] = {
      venta("50", "2023-03-01", "Yerba", "2", "100", "Cuenta corriente", "Beto"),
      venta("51", "2024-12-31", "Yerba", "1", "60", "Cuenta corriente", "Beto"),
      venta("52", "2025-01-01", "Yerba", "1", "70", "Cuenta corriente", "Beto"),
      venta("53", "", "Yerba", "1", "10"),
      venta("54", "2024-05-05", "Arreglo", "1", "500", "Cuenta corriente", "Dora"),
      venta("55", "2024-06-06", "Yerba", "1", "0.003", "Cuenta corriente", "Fede"),
      dividida,
      anulada,
      varVenta,
      eva,
  };
  Row varCompra = compra("61", "2024-02-01", "Remera", "5", "8", "Textil", "Cuenta corriente");
  // Azul goes from 2 to 7 with these 5 units, and the 5 at 8 leave a debt of 40 with Textil.
  varCompra.set("variante", "Azul");
  d.Tables["compras"] = {
      compra("60", "2024-01-15", "Yerba", "20", "30", "Molinos", "Cuenta corriente"),
      varCompra,
      compra("62", "2025-02-01", "Yerba", "5", "30", "Molinos", "Cuenta corriente"),
  };
  // Dora pays 600 against a sale of 500, so her balance is 100 in her favour, carried as -100 with
  // no pending movements behind it.
  d.Tables["cobros"] = {
      fila({{"id", "70"}, {"fecha", "2024-03-01"}, {"cliente", "Beto"}, {"monto", "80"}}),
      fila({{"id", "71"}, {"fecha", "2024-11-11"}, {"cliente", "Dora"}, {"monto", "600"}}),
  };
  d.Tables["pagos"] = {
      fila({{"id", "75"}, {"fecha", "2024-04-01"}, {"proveedor", "Molinos"}, {"monto", "100"}}),
  };
  d.Tables["gastos"] = {
      fila({{"id", "78"}, {"fecha", "2024-07-07"}, {"concepto", "Luz"}, {"monto", "30"}}),
  };
  // The kind of adjustment decides the sign: the quantity is written as 2, and breakage takes it
  // off the stock.
  d.Tables["ajustes"] = {
      fila({{"id", "80"},
            {"fecha", "2024-05-01"},
            {"producto", "Yerba"},
            {"cantidad", "2"},
            {"tipo", "Rotura o vencimiento"}}),
  };
  // Returned on account, so it does two things at once: one unit of Yerba comes back and the debt
  // of Beto falls by 60.
  d.Tables["devoluciones"] = {
      fila({{"id", "85"},
            {"fecha", "2024-12-30"},
            {"producto", "Yerba"},
            {"cantidad", "1"},
            {"cliente", "Beto"},
            {"medio", "Cuenta corriente"},
            {"monto", "60"}}),
  };
  // Opening a bag moves stock between two products: one unit less of Maní bolsa, from 5 to 4, and
  // 25 kilos more of Maní suelto, from 0 to 25.
  d.Tables["aperturas"] = {
      fila({{"id", "88"},
            {"fecha", "2024-09-01"},
            {"bolsa", "Maní bolsa"},
            {"cantidad", "1"},
            {"suelto", "Maní suelto"},
            {"kg", "25"}}),
  };
  d.Tables["presupuestos"] = {
      fila({{"id", "90"}, {"nro", "1"}, {"fecha", "2024-04-01"}, {"estado", "Rechazado"}}),
      fila({{"id", "91"}, {"nro", "1"}, {"fecha", "2025-01-02"}, {"estado", "Rechazado"}}),
      fila({{"id", "92"}, {"nro", "2"}, {"fecha", "2024-12-01"}, {"estado", "Pendiente"}}),
  };
  // The first two entries sit one second apart on either side of the end of 2024, to pin down the
  // limit of the log.
  d.Cambios = {
      {.ID = "95", .Cuando = "2024-12-31 23:59:59", .Tabla = "Ventas"},
      {.ID = "96", .Cuando = "2025-01-01 00:00:00", .Tabla = "Ventas"},
      {.ID = "97", .Cuando = "2024", .Tabla = "Ventas"},
  };
  // Above every id used here, the highest being 97, so ids given out later do not repeat one of
  // these.
  d.Seq = 100;
  return d;
}

// The document as datos.json holds it.
inline std::string json(const Data& d) { return *encodeData(d); }

// 10 March 2026, noon, local time.
inline platform::TimePoint marzo2026() { return platform::fromLocal(2026, 3, 10, 12, 0, 0); }

// The ids of a table's rows, in order.
inline std::vector<std::string> ids(const std::vector<Row>& rows) {
  std::vector<std::string> out;
  for (const Row& r : rows) out.push_back(r.get("id"));
  return out;
}

// The shop saved as datos.json in a folder of its own, with a store over it
// (not opened through openStoreAt: the tests that crash use that).
struct TiendaCierre {
  // Declared before the store, so the folder is still there while the store is destroyed.
  CarpetaTemporal dir{"tarvelo-cierre-"};
  Store s;
  explicit TiendaCierre(Data d = datosTienda()) {
    instalarPresuPrueba();
    s.dir = dir.str();
    s.path = s.dir + "/datos.json";
    // The data is moved into the store first, and the file is then encoded from the store, since d
    // no longer holds it. Memory and disk start equal, which the tests on refused closes and on
    // the backup take for granted.
    s.D = std::move(d);
    dir.escribir("datos.json", json(s.D));
  }
  std::string archivoDe(int anio) const {
    // Gives the raw text of the archive of that year, ready for decodificarArchivo. Call it once
    // the close has succeeded.
    return contenido(dir / ("cierre-" + std::to_string(anio) + ".json"));
  }
};

}  // namespace tarvelo::prueba
