/*
 * Checks that an undo returns a document to its starting state after many kinds of change. A table
 * of cases drives one loop: copy the document, make the Deshacer, let the case record and change
 * things, then restaurar and compare with the copy. In nearly all cases a record comes before its
 * change, because it can keep only what is there when it is called. A second test covers settings
 * that changed before the undo existed.
 */
#include "store/deshacer.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvelo {
namespace {

// Two tables, one user, one change entry and Seq 10, so the undo has something of each kind to
// lose. Other tables the cases use, such as cobros, are absent at the start.
Data documento() {
  Data d;
  d.Seq = 10;
  d.Config.negocio = "Antes";
  d.Tables["productos"] = {Row{{"id", "1"}, {"nombre", "Yerba"}},
                           Row{{"id", "2"}, {"nombre", "Té"}}};
  d.Tables["ventas"] = {Row{{"id", "3"}, {"producto", "Yerba"}}};
  d.Cambios.push_back(Cambio{});
  d.Users = {User{.ID = 1, .Usuario = "ana", .Rol = "admin"}};
  return d;
}

// Each case records what it is about to change, changes it (and more that the
// undo must also put back: settings, Seq, the change log), and expects the
// document to be exactly the one it started from after restaurar.
struct Caso {
  const char* nombre;
  std::function<void(Deshacer&, Data&)> cambiar;
};

TEST(Deshacer, PutsBackExactlyWhatWasThere) {
  const Caso casos[] = {
      {"a row changed in place",
       [](Deshacer& u, Data& d) {
         u.fila(d, "productos", 1);
         d.rowsMut("productos")[1].set("nombre", "Café");
       }},
      {"rows appended",
       [](Deshacer& u, Data& d) {
         u.largo(d, "ventas");
         d.rowsMut("ventas").push_back(Row{{"id", "11"}});
         d.rowsMut("ventas").push_back(Row{{"id", "12"}});
       }},
      {"tables that did not exist, appended to or recorded whole",
       [](Deshacer& u, Data& d) {
         u.largo(d, "cobros");
         d.rowsMut("cobros").push_back(Row{{"id", "11"}});
         u.tabla(d, "ajustes");
         d.rowsMut("ajustes").push_back(Row{{"id", "12"}});
       }},
      {"a row appended after one changed in the same table",
       [](Deshacer& u, Data& d) {
         u.fila(d, "productos", 0);
         d.rowsMut("productos")[0].set("nombre", "Mate");
         // The length recorded here is 2, so the undo has to cut the table back to two rows and
         // also put row 0 back to Yerba.
         u.largo(d, "productos");
         d.rowsMut("productos").push_back(Row{{"id", "11"}});
       }},
      {"a whole table rewritten, with later row records ignored",
       [](Deshacer& u, Data& d) {
         u.tabla(d, "ventas");
         d.rowsMut("ventas")[0].set("producto", "Mate");
         u.fila(d, "ventas", 0);  // already the changed row: must not win
         d.rowsMut("ventas").clear();
       }},
      {"the same row changed twice",
       [](Deshacer& u, Data& d) {
         for (const char* nombre : {"Mate", "Café"}) {
           u.fila(d, "productos", 0);
           d.rowsMut("productos")[0].set("nombre", nombre);
         }
       }},
      {"rows removed from the middle and the end",
       [](Deshacer& u, Data& d) {
         // Both records name index 0, since Té moves there once Yerba is gone. Putting the rows
         // back latest first gives Yerba, Té; the order of recording would give Té, Yerba.
         u.quitada(d, "productos", 0);
         d.rowsMut("productos").erase(d.rowsMut("productos").begin());
         u.quitada(d, "productos", 0);
         d.rowsMut("productos").erase(d.rowsMut("productos").begin());
         u.quitada(d, "ventas", 0);
         d.rowsMut("ventas").clear();
       }},
      {"users added and changed, recorded twice",
       [](Deshacer& u, Data& d) {
         u.usuarios(d);
         d.Users[0].Rol = "cajero";
         u.usuarios(d);  // already the changed users: must not win
         d.Users.push_back(User{.ID = 2, .Usuario = "beto"});
       }},
      {"a row removed, then one appended to the same table",
       [](Deshacer& u, Data& d) {
         u.quitada(d, "productos", 0);
         d.rowsMut("productos").erase(d.rowsMut("productos").begin());
         // The length is recorded as 1, after the removal. The cut to one row must come before the
         // removed row returns, or the cut would drop id 2.
         u.largo(d, "productos");
         d.rowsMut("productos").push_back(Row{{"id", "11"}});
       }},
      {"a row appended before the undo was made",
       [](Deshacer& u, Data& d) {
         d.rowsMut("clientes").push_back(Row{{"id", "11"}, {"nombre", "Zoe"}});
         // Unlike largo, creada is called when the new row is already the last of its table.
         u.creada(d, "clientes");
       }},
      {"the year closes, recorded twice",
       [](Deshacer& u, Data& d) {
         u.cierres(d);
         d.Cierres.insert(d.Cierres.begin(), Cierre{.Anio = 2024, .Hasta = "2024-12-31"});
         u.cierres(d);  // already the changed list: must not win
         d.Cierres.front().Medios = {{"Transferencia", "Transf."}};
       }},
      {"the used unlock codes with the users",
       [](Deshacer& u, Data& d) {
         // Desbloqueos gets no record of its own, so the one for the users has to cover it.
         u.usuarios(d);
         d.Desbloqueos.push_back("h");
       }},
      {"anything, with the whole document kept",
       [](Deshacer& u, Data& d) {
         u.documento(d);
         d.Tables["ajustes"] = {Row{{"id", "11"}}};
         d.Users.clear();
         d.Desbloqueos.push_back("h");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Data d = documento();
    const Data antes = d;
    Deshacer undo(d, d.Config);
    c.cambiar(undo, d);
    // No case records these three changes separately; restaurar still has to bring Seq from 12 to
    // 10 and the log from two entries to one.
    d.Seq = 12;
    d.Config.negocio = "Después";
    d.Cambios.push_back(Cambio{});
    undo.restaurar(d);
    EXPECT_EQ(d, antes);
  }
}

TEST(Deshacer, SettingsGoBackToTheCopyGiven) {
  Data d = documento();
  Config original = d.Config;
  d.Config.negocio = "Cambiado antes de la copia";
  Deshacer undo(d, original);
  undo.restaurar(d);
  EXPECT_EQ(d.Config.negocio, "Antes");
}

}  // namespace
}  // namespace tarvelo
