// The settings page's routes over a shop saved in a temporary folder, with an
// administrator signed in, and the general form as the page sends it.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "setup/config.h"
#include "store/formats.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {

using Form = std::vector<std::pair<std::string, std::string>>;

struct Ajustes : MarcoEnCarpeta {
  std::string ana;
  Ajustes() : MarcoEnCarpeta("tarvelo-ajustes-") {
    registrarRutasConfig(*a, *r);
    usuario("ana", "admin");
    ana = sesion("ana");
  }
  std::string rev() const { return std::to_string(s.D.Config.rev); }

  // The general form as the page renders it for the stored settings.
  Form general() const {
    const Config& c = s.D.Config;
    Form f = {{"_rev", rev()},
              {"negocio", c.negocio},
              {"margen", qty(c.margen)},
              {"redondeo", qty(c.redondeo)},
              {"stock_min", qty(c.stock_min)},
              {"deuda_dias", std::to_string(c.deuda_dias)},
              {"vence_dias", std::to_string(c.vence_dias)},
              {"presu_dias", "15"},
              {"cambio_dias", "30"}};
    for (size_t i = 0; i < c.medios.size(); ++i) {
      f.emplace_back("medio", c.medios[i]);
      f.emplace_back("medio_orig", c.medios[i]);
      f.emplace_back("medio_k", std::to_string(i));
      if (c.medios[i] == c.cuenta_corriente) f.emplace_back("cc_k", std::to_string(i));
    }
    auto lineas = [](const std::vector<std::string>& l) {
      std::string t;
      for (const auto& x : l) t += x + "\n";
      return t;
    };
    f.emplace_back("cgasto", lineas(c.cat_gasto));
    f.emplace_back("cprod", lineas(c.cat_prod));
    f.emplace_back("subcat", "");
    f.emplace_back("conceptos", lineas(c.conceptos));
    f.emplace_back("desc_gerente", "");
    f.emplace_back("desc_vendedor", "10");
    f.emplace_back("desc_cajero", "10");
    f.emplace_back("ticket_ancho", c.ticket_ancho);
    f.emplace_back("ticket_atendio", "1");
    f.emplace_back("billetes", "1.000  2.000  10.000  20.000");
    return f;
  }
  // The form with the field k set to v (every value of k replaced), or
  // removed when v is null.
  static Form con(Form f, const std::string& k, const char* v) {
    Form out;
    bool puesto = false;
    for (auto& [kk, vv] : f) {
      if (kk != k) {
        out.emplace_back(kk, vv);
      } else if (v && !puesto) {
        out.emplace_back(k, v);
        puesto = true;
      }
    }
    if (v && !puesto) out.emplace_back(k, v);
    return out;
  }
  void romperGuardado() { std::filesystem::create_directory(dir / "datos.json.tmp"); }
  void arreglarGuardado() { std::filesystem::remove(dir / "datos.json.tmp"); }
};

}  // namespace tarvelo::prueba
