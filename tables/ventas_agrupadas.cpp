#include "tables/ventas_agrupadas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "store/agg.h"
#include "store/bolsas.h"
#include "store/busca.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/variantes.h"
#include "tables/guardar_apoyo.h"
#include "web/plantillas.h"

namespace tarvelo {
namespace {

// Half away from zero to 6 decimals / to the cent.
double redondear(double x, double escala) {
  double v = std::round(std::fabs(x) * escala) / escala;
  return x < 0 ? -v : v;
}

std::string fechaDMY(const std::string& f) {
  if (f.size() == 10 && f[4] == '-' && f[7] == '-')
    return f.substr(8, 2) + "/" + f.substr(5, 2) + "/" + f.substr(0, 4);
  return f;
}

// Numeric order of ids: shorter first, then by text.
bool idAntes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<Head> cabezasVentas(const std::string& ord, const std::string& dir) {
  std::vector<Head> h = {
      {"Nro.", "nro", "", "", "", ""},
      {"Fecha y hora", "fecha", "", "", "", "k"},
      {"Cliente", "cliente", "", "", "nom", "k"},
      {"Productos", "_cant", "", "", "r", ""},
      {"Medio", "medio", "", "", "", "k"},
      {"Total", "total", "", "", "r", "k1"},
      {"Usuario", "usuario", "", "", "", ""},
      {"Estado", "_estado", "", "", "", "k"},
  };
  for (Head& x : h)
    if (x.Key == ord) x.Dir = dir;
  return h;
}

std::string textoCuenta(double q, bool kg, const char* kgTxt, const char* uno, const char* varios) {
  if (kg) return qty(q) + kgTxt;
  if (std::fabs(q - 1) < 1e-9) return uno;
  return qty(q) + varios;
}

// Reads the fields of a sale line in one walk over its cells.
enum Campo {
  cId,
  cFecha,
  cNro,
  cGrupo,
  cCliente,
  cUsuario,
  cMedio,
  cSplit,
  cCargado,
  cMotivoFecha,
  cPresupuesto,
  cCambioDe,
  cCambioId,
  cAnulada,
  cMotivoAnula,
  cUnidad,
  cProducto,
  cVariante,
  cCantidad,
  cPrecio,
  cDescuento,
  cTotal,
  cNCampos
};
constexpr std::string_view kNombres[cNCampos] = {
    "id",        "fecha",       "nro",          "grupo",        "cliente",     "usuario",
    "medio",     "_split",      "cargado_en",   "motivo_fecha", "presupuesto", "cambio_de",
    "cambio_id", "anulada",     "motivo_anula", "unidad",       "producto",    "variante",
    "cantidad",  "precio_unit", "descuento",    "total"};

class Lector {
 public:
  Lector() {
    for (int i = 0; i < cNCampos; ++i) keys_[i] = internKey(kNombres[i]);
  }
  void leer(const Row& r) {
    vals_.fill(&vacio_);
    for (const Row::Cell& c : r)
      for (int i = 0; i < cNCampos; ++i)
        if (c.key == keys_[i]) {
          vals_[i] = &c.value;
          break;
        }
  }
  const std::string& operator[](Campo c) const { return *vals_[c]; }

 private:
  std::string vacio_;
  std::array<const std::string*, cNCampos> keys_{};
  std::array<const std::string*, cNCampos> vals_{};
};

// ventaClave from already-read fields.
void claveDe(const Lector& l, std::string& out) {
  std::string_view g = recorta(l[cGrupo]);
  out.clear();
  if (!g.empty()) {
    out.append("n:").append(g);
    return;
  }
  std::string_view n = recorta(l[cNro]);
  if (!n.empty()) {
    out.append("n:").append(n);
    return;
  }
  out.append("id:").append(l[cId]);
}

struct Grupo {
  uint64_t mascara = 0;  // words found so far (up to 64 words)
  std::string texto;     // the whole text, only beyond 64 words
  bool enRango = false;  // has a line within the dates
  int fila = -1;         // index in the result, once built
};

}  // namespace

VentasAgrupadas agruparVentas(const User& u, const FiltroVentas& f,
                              const std::vector<const Row*>& rows,
                              const std::vector<std::string>& palabras,
                              const std::map<std::string, double>& devueltas) {
  VentasAgrupadas out;
  out.Heads = cabezasVentas(f.Ord, f.Dir);
  const std::string hoy = today();
  auto enRango = [&](const std::string& fecha) {
    return (f.Desde.empty() || fecha >= f.Desde) && (f.Hasta.empty() || fecha <= f.Hasta);
  };
  const bool muchas = palabras.size() > 64;
  const uint64_t todas =
      palabras.empty()
          ? 0
          : (muchas ? ~0ull : (palabras.size() == 64 ? ~0ull : (1ull << palabras.size()) - 1));

  // First pass: every sale key, and which sales match.
  std::unordered_map<std::string, Grupo> grupos;
  grupos.reserve(rows.size());
  std::vector<Grupo*> deFila(rows.size());
  Lector l;
  std::string clave, texto;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = *rows[i];
    l.leer(r);
    claveDe(l, clave);
    Grupo& g = grupos[clave];
    deFila[i] = &g;
    if (!enRango(l[cFecha])) continue;
    g.enRango = true;
    if (palabras.empty()) continue;
    texto.clear();
    apoyo::textoBuscaEn(texto, r);
    if (muchas) {
      g.texto += texto;
      continue;
    }
    for (size_t w = 0; w < palabras.size(); ++w)
      if (!(g.mascara >> w & 1) && texto.find(palabras[w]) != std::string::npos)
        g.mascara |= 1ull << w;
  }
  out.Total = static_cast<int64_t>(grupos.size());
  auto coincide = [&](const Grupo& g) {
    if (!g.enRango) return false;
    if (palabras.empty()) return true;
    if (muchas) return coincideBusca(g.texto, palabras);
    return g.mascara == todas;
  };

  // Second pass: build the sales and their lines.
  const VentasExtra* ex = f.extra;
  std::vector<VentaFila>& vs = out.Ventas;
  for (size_t i = 0; i < rows.size(); ++i) {
    Grupo& g = *deFila[i];
    if (!coincide(g)) continue;
    const Row& r = *rows[i];
    l.leer(r);
    if (!enRango(l[cFecha])) continue;
    if (g.fila < 0) {
      g.fila = static_cast<int>(vs.size());
      VentaFila& v = vs.emplace_back();
      v.Fecha = fechaDMY(l[cFecha]);
      v.OtraFecha = l[cMotivoFecha];
      v.Cliente = l[cCliente];
      v.Usuario = l[cUsuario];
      v.Medio = apoyo::medioTxt(r);
      v.MedioRaw = l[cMedio];
      v.Pago = apoyo::pagoResumen(r);
      v.OtroDia = l[cFecha] != hoy;
      v.orden = l[cFecha] + " " + l[cCargado];
      v.nroNum = num(l[cNro]);
      v.Presu = l[cPresupuesto];
      if (!l[cCambioDe].empty() || !l[cCambioId].empty()) {
        v.Pago += " (en un cambio solo se mueve la diferencia)";
        v.CambioDe = l[cCambioDe].empty() ? "sin número" : l[cCambioDe];
        if (ex) {
          auto it = ex->trajo.find(l[cNro]);
          if (it != ex->trajo.end() && !it->second.empty()) {
            std::string t;
            double suma = 0;
            for (const Row* d : it->second) {
              if (!t.empty()) t += ", ";
              t += qtyU(num(d->get("cantidad")), d->get("unidad") == "kg") + " x " + prodTxt(*d);
              suma += num(d->get("monto"));
            }
            v.Trajo = t + " (" + money(suma) + ")";
          }
        }
      }
      const std::string& c = l[cCargado];
      const std::string& fe = l[cFecha];
      if (c.size() >= 16 && fe.size() == 10 && c.starts_with(fe)) v.Hora = c.substr(11, 5);
    }
    VentaFila& v = vs[static_cast<size_t>(g.fila)];

    ListRow lr;
    lr.ID = l[cId];
    lr.Nro = l[cNro];
    lr.Anulada = !recorta(l[cAnulada]).empty();
    lr.Motivo = l[cMotivoAnula];
    lr.Kg = l[cUnidad] == "kg";
    lr.Prod = recorta(l[cVariante]).empty() ? l[cProducto] : l[cProducto] + " · " + l[cVariante];
    const double cant = num(l[cCantidad]), precio = num(l[cPrecio]), desc = num(l[cDescuento]),
                 total = num(l[cTotal]);
    lr.Precio = precio * (1 - desc / 100);
    lr.PuedeDevolver = apoyo::puedeDevolver(u.Rol, r);
    if (apoyo::puedeAnular(u, "ventas", r)) v.PuedeAnular = true;
    double devuelto = 0, cambiado = 0;
    if (auto it = devueltas.find(lr.ID); it != devueltas.end()) devuelto = it->second;
    if (ex)
      if (auto it = ex->cam.find(lr.ID); it != ex->cam.end()) cambiado = it->second;
    lr.Disponible = redondear(cant - devuelto, 1e6);
    if (l[cMedio] == "Dividido") lr.Split = l[cSplit];
    const double puras = devuelto - cambiado;
    if (puras > 1e-9) {
      lr.DevTxt = textoCuenta(puras, lr.Kg, " kg devuelto", "1 devuelta", " devueltas");
      v.Dev = true;
    }
    if (cambiado > 1e-9) {
      lr.CamTxt = textoCuenta(cambiado, lr.Kg, " kg cambiado", "1 cambiada", " cambiadas");
      v.Cambiada = true;
    }
    if (ex && ex->cambiar && !lr.Anulada && lr.Disponible > 1e-9 &&
        apoyo::puedeCambiar(u, r, ex->cfg)) {
      lr.Cambiar = true;
      v.Cambiar = true;
    }
    lr.Cells = {{qty(cant) + (lr.Kg ? " kg" : ""), "r", "", "", ""},
                {money(precio), "r", "", "", ""},
                {desc > 0 ? numAR(desc) + " %" : "", "r", "", "", ""},
                {money(total), "r", "", "", ""}};
    v.todas += total;
    if (lr.Anulada) {
      if (v.Motivo.empty()) v.Motivo = lr.Motivo;
    } else {
      v.Anulada = false;
      v.vivas += total;
    }
    v.Items.push_back(std::move(lr));
  }

  for (VentaFila& v : vs) {
    std::stable_sort(v.Items.begin(), v.Items.end(),
                     [](const ListRow& a, const ListRow& b) { return idAntes(a.ID, b.ID); });
    v.ID = v.Items.front().ID;
    v.Nro = v.Items.front().Nro;
    v.Cant = static_cast<int>(v.Items.size());
    v.Total = redondear(v.Anulada ? v.todas : v.vivas, 100);
  }

  if (!f.Ord.empty()) {
    const bool desc = f.Dir == "desc";
    auto estado = [](const VentaFila& v) -> std::string_view {
      return v.Anulada ? "anulada" : v.Dev ? "devolucion" : "";
    };
    auto porClave = [&](auto key) {
      std::stable_sort(vs.begin(), vs.end(), [&](const VentaFila& a, const VentaFila& b) {
        return desc ? key(b) < key(a) : key(a) < key(b);
      });
    };
    const std::string& o = f.Ord;
    if (o == "nro")
      porClave([](const VentaFila& v) { return v.nroNum; });
    else if (o == "total")
      porClave([](const VentaFila& v) { return v.Total; });
    else if (o == "_cant")
      porClave([](const VentaFila& v) { return v.Cant; });
    else if (o == "fecha")
      porClave([](const VentaFila& v) -> const std::string& { return v.orden; });
    else if (o == "medio" || o == "cliente" || o == "usuario") {
      // Lower-cased once per sale, not once per comparison.
      std::vector<std::pair<std::string, size_t>> k(vs.size());
      for (size_t i = 0; i < vs.size(); ++i)
        k[i] = {minusculas(o == "medio"     ? vs[i].Medio
                           : o == "cliente" ? vs[i].Cliente
                                            : vs[i].Usuario),
                i};
      std::stable_sort(k.begin(), k.end(), [&](const auto& a, const auto& b) {
        return desc ? b.first < a.first : a.first < b.first;
      });
      std::vector<VentaFila> ord;
      ord.reserve(vs.size());
      for (auto& [s, i] : k) ord.push_back(std::move(vs[i]));
      vs = std::move(ord);
    } else if (o == "_estado")
      porClave(estado);
  }

  out.Shown = static_cast<int64_t>(vs.size());
  if (vs.size() > static_cast<size_t>(kTopeLista)) vs.resize(kTopeLista);
  return out;
}

void vistaVentas(const ListData& ld, const VentasAgrupadas& va, bool buscando, Vista& v) {
  const bool cerrado = ld.Cierre.has_value();
  for (const Head& h : va.Heads) {
    Vista& hv = v.fila("Head");
    hv.set("Label", h.Label).set("HKey", h.Key).set("Cls", h.Cls);
    hv.set("Link", ld.Link(h)).set("Flecha", ld.Flecha(h));
  }
  for (const VentaFila& s : va.Ventas) {
    Vista& f = v.fila("Venta");
    f.set("ID", s.ID).set("Nro", s.Nro).set("Fecha", s.Fecha).set("Hora", s.Hora);
    f.set("Cliente", s.Cliente).set("Medio", s.Medio).set("Usuario", s.Usuario);
    f.setInt("Cant", s.Cant).set("Total", money(s.Total)).set("Pago", s.Pago);
    f.set("Cls", s.Anulada ? "anul" : "");
    f.set("CompURL", (ld.CompURL.empty() ? std::string("/comprobante/") : ld.CompURL) + s.ID);
    if (!s.Hora.empty()) f.fila("ConHora").set("Hora", s.Hora);
    if (!s.OtraFecha.empty()) f.fila("ConOtra").set("Otra", "Va con otra fecha: " + s.OtraFecha);
    if (s.Cliente.empty())
      f.si("SinCliente");
    else
      f.fila("ConCliente").set("Cliente", s.Cliente);
    if (s.Anulada) {
      f.fila("EstAnulada").set("Motivo", s.Motivo);
    } else {
      if (!s.CambioDe.empty()) f.fila("EstCambio").set("CambioDe", s.CambioDe);
      if (s.Dev)
        f.si("EstDev");
      else if (s.Cambiada)
        f.si("EstCambiada");
      else if (s.CambioDe.empty())
        f.si("EstNada");
    }
    if (s.Cambiar) f.fila("Cambiar").set("ID", s.ID);
    if (ld.CanAnul && s.PuedeAnular && !s.Anulada)
      f.fila("Anular").set("ID", s.ID).set("Nro", s.Nro).set("FechaAn", s.OtroDia ? s.Fecha : "");
    if (s.Anulada) f.fila("PieAnulada").set("Motivo", s.Motivo);
    if (!s.Presu.empty()) {
      if (cerrado)
        f.fila("PresuTxt").set("Presu", s.Presu);
      else
        f.fila("PresuLink").set("Presu", s.Presu);
    }
    if (!s.CambioDe.empty()) {
      Vista& c = f.fila("PieCambio");
      c.set("CambioDe", s.CambioDe);
      if (!s.Trajo.empty()) c.fila("Trajo").set("Trajo", s.Trajo);
    }
    for (const ListRow& it : s.Items) {
      Vista& li = f.fila("Linea");
      li.set("Cls", it.Anulada ? "anul" : "").set("Prod", it.Prod).set("ID", it.ID);
      for (const Cell& c : it.Cells) li.fila("Celda").set("T", c.T).set("C", c.C);
      if (!it.DevTxt.empty()) li.fila("DevTxt").set("T", it.DevTxt);
      if (!it.CamTxt.empty()) li.fila("CamTxt").set("T", it.CamTxt);
      if (it.Cambiar) li.fila("CambiarL").set("ID", it.ID).set("VID", s.ID);
      if (ld.CanDevolver && it.PuedeDevolver && !it.Anulada && it.Disponible > 0) {
        Vista& d = li.fila("Devolver");
        d.set("ID", it.ID).set("Disp", fqty(it.Disponible)).set("Split", it.Split);
        d.set("Medio", s.MedioRaw).set("Cli", s.Cliente).set("Prod", it.Prod);
        d.set("Precio", fqty(it.Precio));
        if (it.Kg) d.si("Kg");
      }
    }
  }
  if (va.Ventas.empty()) {
    v.fila("SinVentas")
        .set("Txt", buscando  ? "No hay ventas que coincidan con la búsqueda o el filtro."
                    : cerrado ? "En el año cerrado no quedó ninguna venta."
                              : "Todavía no hay ventas. Tocá \"＋ Nueva venta\" para cargar la "
                                "primera.");
  }
  std::string pie = "Mostrando " + std::to_string(va.Ventas.size()) + " de " +
                    std::to_string(va.Shown) + " ventas (hay " + std::to_string(va.Total) +
                    " en total";
  if (va.Shown > kTopeLista) pie += "; se muestran las primeras 300, usá el buscador";
  pie += "). Tocá una venta para ver sus productos.";
  v.set("Pie", pie);
}

void ventasPorVenta(App&, const User& u, ListData& ld, const std::vector<const Row*>& rows,
                    const std::vector<std::string>& palabras,
                    const std::map<std::string, double>& devueltas) {
  FiltroVentas f{ld.Desde, ld.Hasta, ld.Ord, ld.Dir, ld.ventasExtra ? &*ld.ventasExtra : nullptr};
  VentasAgrupadas va = agruparVentas(u, f, rows, palabras, devueltas);
  ld.PorVenta = true;
  ld.Heads = va.Heads;
  ld.Total = va.Total;
  ld.Shown = va.Shown;
  Vista v;
  vistaVentas(ld, va, !ld.Q.empty() || !ld.Desde.empty() || !ld.Hasta.empty(), v);
  std::string html, err;
  if (!expandir("ventastab", v, html, err)) html = "<p class=\"err\">Error: " + err + "</p>";
  ld.VentasHtml = std::move(html);
}

void instalarVentasAgrupadas() { serviciosLista().ventasPorVenta = ventasPorVenta; }

}  // namespace tarvelo
