// The end of a write at the big shop and what a sale costs the pages after
// it, beside a raw durable write of the same file, at 0.5x, 1x, 2x and 4x the
// shop. In process, without HTTP (bench_carga_http gives the figures over the
// network); each figure is the best of several runs in milliseconds.
//
// Per size: the raw durable write of the document's bytes; a customer's phone
// saved (target 1.3x the raw write); a 10-line checkout (target 1.5x); home,
// the grouped sales list and the sale screen, first after a checkout and the
// ones after (targets: home 3x its warm figure, the list 1.5x, the sale
// screen 20 ms); the receipt PDF and the ticket of the sale just made (5 ms).
// TARVELO_ESCALAS=x runs one size; TARVELO_SOLO=lista times only the sales
// list after a checkout (for a profile of it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/bigshop.h"
#include "bench/carrito.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "platform/files.h"
#include "sales/checkout.h"
#include "sales/comprobante.h"
#include "sales/firma_precio.h"
#include "sales/ticket.h"
#include "sales/venta_pantalla.h"
#include "store/candado.h"
#include "store/json_writer.h"
#include "store/store.h"
#include "tables/dialogo.h"
#include "tables/guardar.h"
#include "tables/ventas_agrupadas.h"
#include "web/app.h"
#include "web/http.h"

namespace fs = std::filesystem;
using namespace tarvelo;
using bench::cronometrar;
using bench::mejorDe;

namespace {

bench::TamanoTienda aEscala(double x) {
  bench::TamanoTienda t;
  auto por = [x](size_t n) { return static_cast<size_t>(static_cast<double>(n) * x); };
  t.productos = por(t.productos);
  t.clientes = por(t.clientes);
  t.proveedores = por(t.proveedores);
  t.ventas = por(t.ventas);
  t.otrosMovimientos = por(t.otrosMovimientos);
  t.presupuestos = por(t.presupuestos);
  t.cambios = por(t.cambios);
  return t;
}

const char* marca(bool ok) { return ok ? "met" : "NOT met"; }

// A 10-line checkout paid in cash, saved; gives the sale's address.
std::string cobrarDiez(Store& s, const User& cajero, int& tok) {
  Campos f;
  {
    LecturaGuard g(s.mu);
    f.add("items", bench::itemsDeLaTienda(s.D, 10, 1));
  }
  f.add("pagos", R"([{"medio":"Efectivo","monto":0}])");
  f.add("tok", "bench" + std::to_string(++tok) + "xxxxxxxx");
  Result<PedidoVenta> p = leerPedidoVenta(f);
  CobroHecho c = cobrar(s, *p, cajero);
  if (!c.err.empty()) std::fprintf(stderr, "cobro: %s\n", c.err.c_str());
  return c.url;
}

}  // namespace

int main() {
  prepararClaveFirma();
  instalarVentasAgrupadas();
  instalarDialogos();
  const User admin = bench::administrador();
  const int veces = 5;
  std::vector<double> escalas = {0.5, 1.0, 2.0, 4.0};
  if (const char* e = std::getenv("TARVELO_ESCALAS")) escalas = {std::atof(e)};  // one size
  const char* solo = std::getenv("TARVELO_SOLO");
  const bool soloLista = solo && std::string(solo) == "lista";
  if (!soloLista)
    std::printf("%-6s %9s %9s %6s %9s %6s %9s %9s %6s %9s %9s %6s %8s %8s %8s\n", "escala", "crudo",
                "guardar", "x", "cobro", "x", "inicio1", "inicioW", "x", "lista1", "listaW", "x",
                "/venta", "pdf", "ticket");
  std::vector<std::pair<double, double>> serieLista;  // scale, first/warm
  for (double escala : escalas) {
    Store s;
    s.D = bench::bigShop(aEscala(escala));
    const std::string dir = (fs::temp_directory_path() / "tarvelo-bench-escritura").string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    s.dir = dir;
    s.path = dir + "/datos.json";
    auto app = newApp(s, "0");
    {
      EscrituraGuard g(s.mu);
      if (!save(s).ok()) return 1;
    }
    if (soloLista) {
      // the first checkout of the run pays for what a server has kept warm
      const User cajero = bench::usuario("caja", rol::cajero);
      int tok = 0;
      auto cobrarUna = [&] { cobrarDiez(s, cajero, tok); };
      auto lista = [&] {
        (void)bench::pedirPagina(*app, {"ventas", "/t/ventas", "ventas"}, admin);
      };
      cobrarUna();
      lista();
      // each first request beside the one right after it, so that the
      // machine's load weighs on both alike
      std::vector<double> primeras, despues;
      for (int i = 0; i < 21; ++i) {
        cobrarUna();
        primeras.push_back(cronometrar(lista));
        despues.push_back(cronometrar(lista));
      }
      auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
      };
      const double p1 = *std::min_element(primeras.begin(), primeras.end());
      const double pw = *std::min_element(despues.begin(), despues.end());
      std::printf(
          "%-6.1f list first/warm: best %.1f / %.1f ms (%.2fx), median %.1f / %.1f ms "
          "(%.2fx)\n",
          escala, p1, pw, p1 / pw, mediana(primeras), mediana(despues),
          mediana(primeras) / mediana(despues));
      fs::remove_all(dir);
      continue;
    }
    std::string bytesDoc = *encodeData(s.D);
    const std::string crudo = dir + "/crudo.json";
    const double tCrudo = mejorDe(veces, [&] { (void)platform::escribirDurable(crudo, bytesDoc); });
    fs::remove(crudo);
    bytesDoc.clear();
    bytesDoc.shrink_to_fit();

    // A customer's phone, as the dialog posts it.
    const Row cli = s.D.rows("clientes")[17];
    const std::string id = cli.get("id");
    int n = 0;
    auto guardarTel = [&] {
      std::string rev;
      {
        LecturaGuard g(s.mu);
        for (const Row& r : s.D.rows("clientes"))
          if (r.get("id") == id) rev = r.get("_rev");
      }
      Campos f;
      f.add("id", id);
      f.add("_rev", rev);
      f.add("nombre", cli.get("nombre"));
      f.add("telefono", "381 " + std::to_string(4000000 + ++n));
      SalidaGuardar r = guardarRegistro(s, admin, "clientes", f, {});
      if (r.ok != "Guardado.") std::fprintf(stderr, "guardar: %s\n", r.err.c_str());
    };
    guardarTel();
    const double tSave = mejorDe(veces, guardarTel);

    // A 10-line checkout, saved.
    const User cajero = bench::usuario("caja", rol::cajero);
    int tok = 0;
    std::string primera;
    auto cobrarUna = [&] {
      const std::string url = cobrarDiez(s, cajero, tok);
      primera = url.substr(url.find("c=") + 2);
      primera = primera.substr(0, primera.find('&'));
    };
    cobrarUna();
    const double tCobro = mejorDe(veces, cobrarUna);

    auto pedir = [&](const char* destino) {
      const std::string d(destino);
      if (d == "/") return (void)bench::pedirPagina(*app, {"inicio", destino, nullptr}, admin);
      if (d == "/t/ventas")
        return (void)bench::pedirPagina(*app, {"ventas", destino, "ventas"}, admin);
      Pedido p = Pedido::desde("GET", destino);
      Respuesta w;
      if (d == "/venta") {
        pantallaVenta(*app, w, p, admin, false);
      } else {
        p.params["id"] = d.substr(d.rfind('/') + 1);
        if (d.starts_with("/comprobante/"))
          comprobante(*app, w, p, admin);
        else
          ticket(*app, w, p, admin);
      }
      if (w.status() != 200) std::fprintf(stderr, "%s: estado %d\n", destino, w.status());
      bench::sumidero = w.escrito().size();
    };
    // The best of three, each right after its own checkout; with delRecien
    // the address ends in the id of the sale just made.
    auto primeraTras = [&](const std::string& destino, bool delRecien = false) {
      double mejor = 1e300;
      for (int i = 0; i < 3; ++i) {
        cobrarUna();
        const std::string d = delRecien ? destino + primera : destino;
        mejor = std::min(mejor, cronometrar([&] { pedir(d.c_str()); }));
      }
      return mejor;
    };
    const double inicio1 = primeraTras("/");
    const double inicioW = mejorDe(veces, [&] { pedir("/"); });
    pedir("/t/ventas");  // shown before, as a server has: its first after a checkout folds
    const double lista1 = primeraTras("/t/ventas");
    const double listaW = mejorDe(veces, [&] { pedir("/t/ventas"); });
    const double venta1 = primeraTras("/venta");
    // The receipt and the ticket of the sale just made, once a first receipt
    // of the day has been printed (the station has printed before).
    pedir(("/comprobante/" + primera).c_str());
    const double pdf1 = primeraTras("/comprobante/", true);
    const double tick1 = primeraTras("/ticket/", true);
    std::printf(
        "%-6.1f %7.1fms %7.1fms %5.2fx %7.1fms %5.2fx %7.1fms %7.2fms %5.1fx %7.1fms "
        "%7.1fms %5.2fx %6.1fms %6.1fms %6.1fms\n",
        escala, tCrudo, tSave, tSave / tCrudo, tCobro, tCobro / tCrudo, inicio1, inicioW,
        inicio1 / inicioW, lista1, listaW, lista1 / listaW, venta1, pdf1, tick1);
    serieLista.emplace_back(escala, lista1 / listaW);
    if (escala == 1.0) {
      std::printf(
          "  1x: save/raw %.2fx (target <= 1.3x: %s); checkout/raw %.2fx (<= 1.5x: %s); "
          "home first/warm %.1fx (<= 3x: %s); sales list first/warm %.2fx (<= 1.5x: %s); "
          "/venta %.1f ms (<= 20: %s); receipt %.1f ms, ticket %.1f ms (<= 5: %s)\n",
          tSave / tCrudo, marca(tSave / tCrudo <= 1.3), tCobro / tCrudo,
          marca(tCobro / tCrudo <= 1.5), inicio1 / inicioW, marca(inicio1 / inicioW <= 3),
          lista1 / listaW, marca(lista1 / listaW <= 1.5), venta1, marca(venta1 <= 20), pdf1, tick1,
          marca(pdf1 <= 5 && tick1 <= 5));
    }
    fs::remove_all(dir);
  }
  if (!serieLista.empty()) {
    bool todas = true;
    std::printf("  sales list first/warm by scale:");
    for (auto [e, x] : serieLista) {
      std::printf(" %.1fx %.2fx;", e, x);
      todas = todas && x <= 1.5;
    }
    std::printf(" (<= 1.5x at every scale: %s)\n", marca(todas));
  }
  return 0;
}
