// The closed years' page and the close request through the router.
#include "exchange/cierre_rutas.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/clock.h"
#include "platform/files.h"
#include "store/archivo_cierre.h"
#include "store/backup.h"
#include "tests/exchange/cierre_tienda.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {
namespace {

namespace fs = std::filesystem;

// Puts the shop into a web fixture with two sessions, ana as administrator and vero as seller, and
// the clock stopped at 10 March 2026, noon. The clock is declared before the fixture, so it is
// already fixed while the fixture is built and is released after it. The expected dates, such as
// 10/03/2026 12:00, and the timestamps in file names rest on it.
struct Cierres : ::testing::Test {
  platform::ScopedClock reloj{marzo2026()};
  MarcoEnCarpeta m{"tarvelo-cierre-rutas-"};
  std::string ana, vero;
  void SetUp() override {
    instalarPresuPrueba();
    registrarRutasCierres(*m.a, *m.r);
    m.s.D = datosTienda();
    // The shop data brings its own ana, so the list is emptied before the two users are
    // registered; otherwise there would be two of her.
    m.s.D.Users.clear();
    m.usuario("ana", "admin");
    m.usuario("vero", "vendedor");
    ana = m.sesion("ana");
    vero = m.sesion("vero");
    // Written last, once the users are in, so that the file on disk and the document in memory
    // start out the same.
    escribirArchivo(m.dir / "datos.json", json(m.s.D));
  }
  std::unique_ptr<Respuesta> cerrar(const std::string& tok, const std::string& anio,
                                    const std::string& confirmo) {
    return m.post(tok, "/cierres/cerrar", {{"anio", anio}, {"confirmo", confirmo}});
  }
  // Keeps the part of the redirect before the query. With no '?' in it, find gives npos and the
  // whole location comes back, which is how the plain "/" of the refused seller can be compared
  // too.
  std::string ruta(const Respuesta& w) {
    std::string l = w.get("Location");
    return l.substr(0, l.find('?'));
  }
};

TEST_F(Cierres, WithoutMovementsThereIsNoYearToClose) {
  // Empties the tables and the list of closes but keeps the users, so the page is still asked for
  // by a known administrator.
  m.s.D = Data{.Users = m.s.D.Users};
  auto w = m.get(ana, "/cierres");
  ASSERT_EQ(w->status(), 200);
  const std::string html = w->escrito();
  EXPECT_NE(html.find("Todavía no cerraste ningún año. Mientras no cierres ninguno, todo sigue "
                      "funcionando igual que siempre."),
            std::string::npos);
  EXPECT_NE(html.find("Ahora no hay ningún año para cerrar. Solo se cierran años ya terminados "
                      "(2026 todavía no terminó), que tengan movimientos y que no estén cerrados."),
            std::string::npos);
  EXPECT_EQ(html.find("cierres-elegir"), std::string::npos);
}

TEST_F(Cierres, PreviewCountsWhatGoesAndAsksForTheWord) {
  // The plus signs are blanks in a query, so the page receives " 2024 " and has to trim it before
  // it can mark 2024 as the selected option.
  auto w = m.get(ana, "/cierres?anio=+2024+");
  ASSERT_EQ(w->status(), 200);
  const std::string html = w->escrito();
  // The total of 19 is the sum over the movement tables, while the one entry of the change log is
  // shown apart and not added to it. Sales are 8 of the 10 in the shop: the one of 1 January 2025
  // and the undated one are left out.
  for (const char* parte :
       {"<option value=\"2024\" selected>2024</option>", "<option value=\"2025\">",
        "Al cerrar 2024 se archivan todos los movimientos con fecha hasta el 31/12/2024, incluidos "
        "los de los años anteriores que todavía no estaban cerrados (desde 2023):",
        "<td>Ventas</td><td class=\"r\">8</td>", "<td>Bolsas abiertas</td><td class=\"r\">1</td>",
        "<td>Presupuestos</td><td class=\"r\">2</td>", "<b id=\"cierres-total\">19</b>",
        "Además, del registro de cambios</td><td class=\"r\">1</td>",
        "name=\"confirmo\" placeholder=\"CERRAR\" required autocomplete=\"off\"",
        "Cerrar el año 2024</button>", "Sí, cerrar el año"}) {
    EXPECT_NE(html.find(parte), std::string::npos) << parte;
  }
  // The oldest year has nothing before it to sweep in.
  EXPECT_EQ(m.get(ana, "/cierres?anio=2023")->escrito().find("incluidos los de"),
            std::string::npos);

  struct Caso {
    const char* anio;
    const char* err;
  };
  // Each of these years gets its own message and no form, so there is nothing to confirm. 2022 is
  // refused because the first movement of the shop is of 1 March 2023.
  for (const Caso& c : std::vector<Caso>{
           {"2026",
            "No se puede cerrar el año 2026 porque todavía no terminó. Solo se pueden cerrar años "
            "ya terminados."},
           {"dos mil", "Elegí un año de la lista."},
           {"2022", "No hay movimientos de 2022 ni de antes para archivar."}}) {
    // The year is escaped because "dos mil" has a blank, which could not go into the address as it
    // is.
    const std::string h =
        m.get(ana, std::string("/cierres?anio=") + escaparQuery(c.anio))->escrito();
    EXPECT_NE(h.find(c.err), std::string::npos) << c.anio;
    EXPECT_EQ(h.find("id=\"cierres-form\""), std::string::npos) << c.anio;
  }
}

TEST_F(Cierres, TheCloseRequest) {
  const std::string listo =
      "Listo: se cerró el año 2024. Se archivaron 19 movimientos en cierre-2024.json y el stock y "
      "las deudas de hoy quedaron exactamente iguales. Antes de cerrar se guardó una copia de "
      "seguridad completa.";
  struct Caso {
    const char* nombre;
    std::string* tok;
    const char* anio;
    const char* confirmo;
    const char* ruta;
    std::string ok, err;
    // How many closes the store must hold after this request, not how many the request adds.
    size_t cierres;
  };
  // The cases run in this order over one store. The first five must leave it without closes, the
  // sixth closes 2024, and the last needs that close in order to be refused as a repeat. The word
  // is accepted with outer blanks and in lower case ("  cerrar "), but not with anything more
  // after it ("cerrar ya").
  const std::vector<Caso> casos = {
      {"no administrador", &vero, "2024", "CERRAR", "/", "", "No tenés permiso para entrar ahí.",
       0},
      {"año que no es número", &ana, "2024x", "CERRAR", "/cierres", "",
       "Elegí el año que querés cerrar.", 0},
      {"cabecera en el año", &ana, "2024\r\nSet-Cookie: a=b", "CERRAR", "/cierres", "",
       "Elegí el año que querés cerrar.", 0},
      {"sin la palabra", &ana, "2024", "cerrar ya", "/cierres", "",
       "Para cerrar el año escribí CERRAR en el casillero.", 0},
      {"año en curso", &ana, "2026", "CERRAR", "/cierres", "",
       "No se puede cerrar el año 2026 porque todavía no terminó. Solo se pueden cerrar años ya "
       "terminados.",
       0},
      {"cerrado", &ana, " 2024 ", "  cerrar ", "/cierres", listo, "", 1},
      {"otra vez", &ana, "2024", "CERRAR", "/cierres", "",
       "El año 2024 ya está cerrado. Lo podés consultar en la lista de años cerrados.", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto w = cerrar(*c.tok, c.anio, c.confirmo);
    // A refusal also answers 303, so the status does not tell success from failure; the message
    // carried by the redirect does.
    EXPECT_EQ(w->status(), 303);
    EXPECT_EQ(ruta(*w), c.ruta);
    EXPECT_EQ(ok(*w), c.ok);
    EXPECT_EQ(err(*w), c.err);
    EXPECT_EQ(m.s.D.Cierres.size(), c.cierres);
    // The year comes from the request and the redirect may repeat it, so a line break inside it
    // must not reach the header.
    EXPECT_EQ(w->get("Location").find('\n'), std::string::npos);
  }
  // A word that is not CERRAR goes back to the preview, built from the year read.
  EXPECT_EQ(cerrar(ana, "+2025", "no")->get("Location").substr(0, 20), "/cierres?anio=2025&e");

  // The list: newest first, who closed it, the detail line.
  const std::string html = m.get(ana, "/cierres")->escrito();
  // The detail line adds up to the 19 of the list: 8 + 2 + 2 + 1 + 1 + 1 + 1 + 1 + 2. The entry of
  // the change log is named at the end and stays out of the sum.
  for (const char* parte :
       {"<td>cierre-2024.json</td><td>10/03/2026 12:00</td><td>ana (ana)</td><td "
        "class=\"r\">19</td>",
        "href=\"/cierres/2024\">🔍 Consultar</a>",
        "href=\"/cierres/2024/archivo\">⬇ Descargar archivo",
        "Ventas: 8 · Compras: 2 · Cobros: 2 · Pagos a proveedores: 1 · Gastos: 1 · Ajustes de "
        "stock: 1 · Devoluciones: 1 · Bolsas abiertas: 1 · Presupuestos: 2 · Registro de cambios: "
        "1"}) {
    EXPECT_NE(html.find(parte), std::string::npos) << parte;
  }
}

TEST_F(Cierres, AFailedCloseOfAYearStillOpenGoesBackToItsPreview) {
  // Opening any path under a backups folder fails with EIO while this object lives; the other file
  // steps return 0 and go on as usual. That makes the close fail at its first copy, before an
  // archive is written.
  platform::ScopedFallaArchivos falla([](platform::PasoArchivo p, const std::string& path) {
    return p == platform::PasoArchivo::abrir && path.find("/backups/") != std::string::npos ? EIO
                                                                                            : 0;
  });
  auto w = cerrar(ana, "2024", "CERRAR");
  EXPECT_EQ(ruta(*w), "/cierres");
  // The year travels back in the query, so the user lands on the preview of 2024 and can try again
  // without choosing it once more.
  EXPECT_NE(w->get("Location").find("anio=2024"), std::string::npos);
  EXPECT_TRUE(err(*w).starts_with(
      "No se pudo hacer la copia de seguridad previa, así que no se cerró nada: "));
  EXPECT_TRUE(m.s.D.Cierres.empty());
}

TEST_F(Cierres, TheExtraCopyReplacesAnArchiveTheCloseSetAside) {
  CarpetaTemporal extra("tarvelo-cierre-extra-");
  m.s.D.Config.backup_extra = extra.str();
  escribirArchivo(m.dir / "datos.json", json(m.s.D));
  // A close undone by restoring its backup left its archive behind, here and
  // in the extra folder.
  extra.escribir("cierre-2024.json", "el de antes");
  escribirArchivo(m.dir / "cierre-2024.json", "el de antes");
  auto w = cerrar(ana, "2024", "CERRAR");
  // Stops here if the close failed, since the comparisons below would then be made against the old
  // files.
  ASSERT_FALSE(ok(*w).empty()) << err(*w);
  const std::string nuevo = contenido(m.dir / "cierre-2024.json");
  // The extra folder must hold the new archive byte for byte under the usual name. The old content
  // survives in both folders under the same set-aside name, whose ending 20260310-120000 is the
  // stopped clock.
  EXPECT_EQ(contenido(extra / "cierre-2024.json"), nuevo);
  EXPECT_EQ(contenido(extra / "cierre-2024-anterior-20260310-120000.json"), "el de antes");
  EXPECT_EQ(contenido(m.dir / "cierre-2024-anterior-20260310-120000.json"), "el de antes");
  EXPECT_EQ(m.s.extraErr, "");
}

TEST_F(Cierres, AFailedExtraCopyIsRememberedAndTheCloseStands) {
  CarpetaTemporal extra("tarvelo-cierre-extra-");
  m.s.D.Config.backup_extra = extra.str();
  // Stands in for the writer of the extra folder and fails on each call, as when the drive is not
  // there.
  ScopedEscritorExtra falla(
      [](const std::string&, std::string_view) { return Status::Io("el pendrive no responde"); });
  auto w = cerrar(ana, "2024", "CERRAR");
  // The close has its archive and its backup in the main folder by then, so the failed extra copy
  // does not undo it. The user reads the success message with no error beside it, and the reason
  // is kept in extraErr.
  EXPECT_TRUE(ok(*w).starts_with("Listo: se cerró el año 2024.")) << err(*w);
  EXPECT_EQ(err(*w), "");
  ASSERT_EQ(m.s.D.Cierres.size(), 1u);
  EXPECT_NE(m.s.extraErr.find("el pendrive no responde"), std::string::npos) << m.s.extraErr;
}

}  // namespace
}  // namespace tarvelo::prueba
