// A table's registered steps run at their points of the generic save, and
// what they refuse, ask or add reaches the answer without the generic code
// knowing the table.
#include "tables/guardar_pasos.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/tables/guardar_fixture.h"

namespace tarvelo::prueba {
namespace {

using KV = std::vector<std::pair<std::string, std::string>>;

// A complete expense except for its date. An administrator's save without a date is refused, so
// the tests add one with conFecha.
const KV kGasto = {{"categoria", "Limpieza"}, {"medio", "Efectivo"}, {"monto", "10"}};

// Replaces the expenses' steps for one test and puts the real ones back.
class PasosDePrueba : public TiendaEnDisco {
 protected:
  // The real steps are copied before a test registers its own, so TearDown has them to put back.
  void SetUp() override {
    TiendaEnDisco::SetUp();
    originales_ = pasosGuardado("gastos");
  }
  // The registered steps capture this fixture, so they must not stay registered once it is gone.
  void TearDown() override { registrarGuardado("gastos", originales_); }

  // Every step, each noting its name; the refusal and question given are answered.
  PasosGuardado anotados(std::string refusaEn = "", bool pregunta = false) {
    // Starts from the real steps, so one that is not replaced below keeps its real behaviour.
    PasosGuardado p = originales_;
    // Notes the step before deciding, so a refusing step is the last name in vistos. The name is
    // captured by value because the steps run after anotados has returned. With the default empty
    // refusaEn no step matches and they answer Ok.
    auto refusa = [this, refusaEn](const char* paso) {
      vistos.push_back(paso);
      return refusaEn == paso ? Status::Invalid(std::string("No en ") + paso) : Status::Ok();
    };
    p.prepararFila = [refusa](GuardadoEnCurso&) { return refusa("prepararFila"); };
    p.completarFila = [refusa](GuardadoEnCurso&) { return refusa("completarFila"); };
    p.validar = [refusa](GuardadoEnCurso&) { return refusa("validar"); };
    // No value means there is nothing to ask and the save goes on; a Confirmacion stops it and its
    // lines and title end up in the draft.
    p.confirmar = [this, pregunta](GuardadoEnCurso&) -> std::optional<Confirmacion> {
      vistos.push_back("confirmar");
      if (!pregunta) return std::nullopt;
      return Confirmacion{{"¿Seguro?"}, "Una pregunta"};
    };
    p.aplicar = [this](GuardadoEnCurso& g, Deshacer&) {
      vistos.push_back("aplicar");
      g.d.Config.negocio = "Cambiado al aplicar";  // the settings go back with a failed write
    };
    p.aplicarAlta = [this](GuardadoEnCurso& g, Deshacer&) {
      vistos.push_back("aplicarAlta");
      EXPECT_FALSE(g.editando);
    };
    p.despues = [this](GuardadoEnCurso& g) {
      vistos.push_back("despues");
      g.extra = "Dicho por la tabla.";
    };
    return p;
  }

  SalidaGuardar guardar(KV kv) {
    return guardarRegistro(s, usuarioDe("admin"), "gastos", campos(std::move(kv)));
  }

  std::vector<std::string> vistos;

 private:
  PasosGuardado originales_;
};

// Takes its own copy, so the shared kGasto stays without a date.
KV conFecha(KV kv) {
  kv.push_back({"fecha", kHoy});
  return kv;
}

TEST_F(PasosDePrueba, StepsRunInOrderAndTheirMessageEndsTheAnswer) {
  registrarGuardado("gastos", anotados());
  SalidaGuardar r = guardar(conFecha(kGasto));
  EXPECT_EQ(r.ok, "Guardado. Dicho por la tabla.") << r.err;
  EXPECT_EQ(vistos, (std::vector<std::string>{"prepararFila", "completarFila", "validar",
                                              "confirmar", "aplicar", "aplicarAlta", "despues"}));
  EXPECT_EQ(s.D.Config.negocio, "Cambiado al aplicar");
}

TEST_F(PasosDePrueba, ARefusingStepStopsTheSaveWithItsTextAndChangesNothing) {
  const Data antes = s.D;
  for (const char* paso : {"prepararFila", "completarFila", "validar"}) {
    SCOPED_TRACE(paso);
    // The three rounds share one fixture, so the names noted in the previous round are dropped
    // first.
    vistos.clear();
    registrarGuardado("gastos", anotados(paso));
    SalidaGuardar r = guardar(conFecha(kGasto));
    ASSERT_TRUE(r.borrador);
    EXPECT_EQ(r.borrador->err, std::string("No en ") + paso);
    EXPECT_EQ(vistos.back(), paso);  // nothing after the refusal ran
    EXPECT_EQ(s.D, antes);
  }
}

TEST_F(PasosDePrueba, AQuestionIsAskedUntilConfirmed) {
  registrarGuardado("gastos", anotados("", true));
  const Data antes = s.D;
  SalidaGuardar r = guardar(conFecha(kGasto));
  ASSERT_TRUE(r.borrador);
  EXPECT_EQ(r.borrador->conf, std::vector<std::string>{"¿Seguro?"});
  EXPECT_EQ(r.borrador->tit, "Una pregunta");
  EXPECT_EQ(s.D, antes);

  KV confirmado = conFecha(kGasto);
  // The same form with confirmo=1 gets past the question, which the step still returns.
  confirmado.push_back({"confirmo", "1"});
  r = guardar(confirmado);
  EXPECT_EQ(r.ok, "Guardado. Dicho por la tabla.") << r.err;
}

TEST_F(PasosDePrueba, AFailedWriteUndoesWhatTheStepsChanged) {
  registrarGuardado("gastos", anotados());
  const Data antes = s.D;
  // The error comes at the rename, when the steps have already changed the document in memory.
  // Returning 0 lets the other file operations go ahead.
  platform::ScopedFallaArchivos falla([](platform::PasoArchivo p, const std::string&) {
    return p == platform::PasoArchivo::renombrar ? EIO : 0;
  });
  SalidaGuardar r = guardar(conFecha(kGasto));
  EXPECT_TRUE(r.ok.empty());
  EXPECT_EQ(r.err.rfind("No se pudo guardar el archivo de datos: ", 0), 0u) << r.err;
  // The comparison covers the settings too, so the business name written by aplicar must be back
  // as well as the expense gone.
  EXPECT_EQ(s.D, antes);
}

}  // namespace
}  // namespace tarvelo::prueba
