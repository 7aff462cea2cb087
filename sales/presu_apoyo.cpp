#include "sales/presu_apoyo.h"

namespace tarvelo {

std::vector<const Row*> presuRows(const Data&, std::string_view) { return {}; }

std::optional<PresuCarga> presuCarga(const Data&, std::string_view, std::string_view) {
  return std::nullopt;
}

void escribirCarga(JsonWriter& w, const PresuCarga& c) {
  w.beginObject();
  w.member("nro", c.Nro);
  w.member("modo", c.Modo);
  w.member("vence", c.Vence);
  w.memberBool("fijo", c.Fijo);
  w.member("cliente", c.Cliente);
  w.member("desc", c.Desc);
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
  w.endObject();
}

}  // namespace tarvelo
