#include "sales/presu_apoyo.h"

namespace tarvelo {

std::optional<PresuCarga> presuCarga(const Data&, const std::vector<const Row*>&,
                                     std::string_view) {
  return std::nullopt;
}

void escribirCarga(JsonWriter& w, const PresuCarga& c) {
  w.beginObject();
  w.member("nro", c.Nro);
  w.member("modo", c.Modo);
  w.key("it");
  w.beginArray();
  for (const auto& i : c.Items) {
    w.beginObject();
    w.member("n", i.N);
    w.member("vl", i.VL);
    w.memberNum("q", i.Q);
    w.memberNum("p", i.P);
    w.endObject();
  }
  w.endArray();
  w.member("cli", c.Cli);
  w.member("desc", c.Desc);
  w.member("valido", c.Valido);
  w.member("vence", c.Vence);
  w.memberBool("fijo", c.Fijo);
  w.endObject();
}

}  // namespace tarvelo
