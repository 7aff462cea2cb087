// The exchange window of a sale line on the sales list: sellers may exchange
// sales of the last cambio_dias days (30 when unset); any setting read from
// the data file, however large, must give an answer without overflowing.
#include "sales/derechos_venta.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/clock.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo::prueba {
namespace {

User usuarioDe(const std::string& rol) {
  User u;
  u.ID = 1;
  u.Usuario = rol + "1";
  u.Rol = rol;
  u.Activo = true;
  return u;
}

TEST(PuedeCambiar, WindowOfDaysForSellers) {
  platform::ScopedClock reloj(platform::fromLocal(2025, 6, 15, 12, 0, 0));
  const User vendedor = usuarioDe("vendedor");
  struct Caso {
    int64_t dias;
    const char* fecha;
    bool puede;
  };
  const Caso casos[] = {
      {0, "2025-05-16", true},  // unset: 30 days
      {0, "2025-05-15", false},
      {3, "2025-06-12", true},
      {3, "2025-06-11", false},
      // Windows beyond the calendar reach every sale.
      {2147483649LL, "0001-01-01", true},
      {4294967295LL, "1999-12-31", true},
      {std::numeric_limits<int64_t>::max(), "2000-01-01", true},
  };
  for (const Caso& c : casos) {
    Config cfg;
    cfg.cambio_dias = c.dias;
    Row venta({{"fecha", c.fecha}});
    EXPECT_EQ(puedeCambiar(vendedor, venta, cfg), c.puede) << c.dias << " " << c.fecha;
  }
}

}  // namespace
}  // namespace tarvelo::prueba
