// The functions that say their caller holds the store lock check it, in every
// folder: without the lock (or with the read lock where the write lock is
// needed) a debug build ends the process with the lock's message; with it,
// the call goes through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "catalogue/aumento.h"
#include "exchange/cierre.h"
#include "exchange/tablas_export.h"
#include "platform/clock.h"
#include "reports/contador.h"
#include "reports/panel.h"
#include "sales/presu_export.h"
#include "sales/venta_lineas.h"
#include "setup/config.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/registry.h"
#include "store/renames.h"
#include "store/rows.h"
#include "store/store.h"
#include "store/users.h"
#include "store/variantes.h"
#include "tables/listas.h"

namespace tarvelo {
namespace {

#ifndef NDEBUG
constexpr const char* kLectura = "candado: hace falta el candado de lectura";
constexpr const char* kEscritura = "candado: hace falta el candado de escritura";

struct CasoCandado {
  const char* nombre;
  std::function<void(Store&)> llamar;
  bool escribe = false;  // needs the write lock; else any mode
};

const Table& ventas() { return *findTable("ventas"); }

const CasoCandado kCasos[] = {
    {.nombre = "ordenVigente", .llamar = [](Store& s) { (void)ordenVigente(s, ventas()); }},
    {.nombre = "usosVarianteVigentes",
     .llamar = [](Store& s) { (void)usosVarianteVigentes(s, "Remera", "M"); }},
    {.nombre = "findUser", .llamar = [](Store& s) { (void)findUser(s, "ana"); }},
    {.nombre = "listasVigentes", .llamar = [](Store& s) { (void)listasVigentes(s); }},
    {.nombre = "tableSet", .llamar = [](Store& s) { (void)tableSet(s, ventas()); }},
    {.nombre = "puedeCerrar",
     .llamar = [](Store& s) { (void)puedeCerrar(s, 2024, platform::now()); }},
    {.nombre = "contarCierre", .llamar = [](Store& s) { (void)contarCierre(s, "2024-12-31"); }},
    {.nombre = "panelData", .llamar = [](Store& s) { (void)panelData(s, "2024-03", "admin"); }},
    {.nombre = "contadorData", .llamar = [](Store& s) { (void)contadorData(s, "2024-03"); }},
    {.nombre = "lineasDeVenta", .llamar = [](Store& s) { (void)lineasDeVenta(s, "7"); }},
    {.nombre = "planAumento",
     .llamar = [](Store& s) { (void)planAumento(s, AumentoParams{.Valor = 10}); }},
    {.nombre = "configData", .llamar = [](Store& s) { (void)configData(s); }},
    {.nombre = "presuArchivables",
     .llamar = [](Store& s) { (void)presuArchivables(s, "2024-12-31"); }},
    {.nombre = "addRow",
     .llamar =
         [](Store& s) {
           addRow(s, "ventas", Row{{"producto", "Yerba"}});
         },
     .escribe = true},
    {.nombre = "logCambio",
     .llamar =
         [](Store& s) {
           User u;
           u.Usuario = "ana";
           logCambio(s, u, "Usuarios", "ana", "Clave", "", "cambiada");
         },
     .escribe = true},
    {.nombre = "renombrarMedios",
     .llamar =
         [](Store& s) {
           (void)renombrarMedios(s, RenombresMedios{{"efectivo", "Caja"}});
         },
     .escribe = true},
    {.nombre = "respaldo",
     .llamar = [](Store& s) { (void)respaldo(s, "prueba"); },
     .escribe = true},
};

TEST(CandadosDeathTest, WithoutTheLockTheCallEndsTheProcess) {
  for (const CasoCandado& c : kCasos) {
    EXPECT_DEATH(
        {
          Store s;
          c.llamar(s);
        },
        c.escribe ? kEscritura : kLectura)
        << c.nombre;
    if (!c.escribe) continue;
    // The read lock is not enough for a change, nor another thread's write lock.
    EXPECT_DEATH(
        {
          Store s;
          LecturaGuard g(s.mu);
          c.llamar(s);
        },
        kEscritura)
        << c.nombre;
  }
}

TEST(CandadosDeathTest, ALockHeldByAnotherThreadIsNotTheCallersWriteLock) {
  EXPECT_DEATH(
      {
        Store s;
        std::thread otro([&] { s.mu.Lock(); });  // held by another thread, never released
        otro.join();
        addRow(s, "ventas", Row{});
      },
      kEscritura);
}

TEST(Candados, WithTheLockTheCallGoesThrough) {
  for (const CasoCandado& c : kCasos) {
    SCOPED_TRACE(c.nombre);
    Store s;
    if (c.escribe) {
      EscrituraGuard g(s.mu);
      c.llamar(s);
    } else {
      {
        LecturaGuard g(s.mu);
        c.llamar(s);
      }
      EscrituraGuard g(s.mu);  // the writer may read
      c.llamar(s);
    }
  }
}
#endif

}  // namespace
}  // namespace tarvelo
