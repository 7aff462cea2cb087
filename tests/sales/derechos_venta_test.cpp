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

// The refusal tells a voided line (no one may) from a line beyond the window
// (a right the administrator has), and an open line within it passes.
TEST(CambioNoSe, VoidedIsInvalidBeyondTheWindowIsDenied) {
  platform::ScopedClock reloj(platform::fromLocal(2025, 6, 15, 12, 0, 0));
  Config cfg;
  cfg.cambio_dias = 3;
  const Row reciente({{"fecha", "2025-06-14"}});
  const Row vieja({{"fecha", "2025-06-01"}});
  const Row anulada({{"fecha", "2025-06-14"}, {"anulada", "1"}});
  const User vendedor = usuarioDe("vendedor"), admin = usuarioDe("admin");

  EXPECT_TRUE(cambioNoSe(cfg, vendedor, reciente).ok());
  EXPECT_TRUE(cambioNoSe(cfg, admin, vieja).ok());

  Status fuera = cambioNoSe(cfg, vendedor, vieja);
  EXPECT_EQ(fuera.code(), Status::Code::kDenied);
  EXPECT_EQ(fuera.message(),
            "Solo podés hacer cambios de ventas de los últimos 3 días. Para una venta anterior, "
            "pedíselo a un administrador o gerente.");

  for (const User& u : {vendedor, admin}) {
    Status no = cambioNoSe(cfg, u, anulada);
    EXPECT_EQ(no.code(), Status::Code::kInvalid) << u.Rol;
    EXPECT_EQ(no.message(), "Esa venta está anulada: no se puede cambiar.") << u.Rol;
  }
}

}  // namespace
}  // namespace tarvelo::prueba
