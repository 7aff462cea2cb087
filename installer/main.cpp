// Instalar_Tarvelo: installs or upgrades the program for the account that
// runs it. "-auto" as the first argument (the self-update's way) writes the
// progress to the log; otherwise it is shown in the terminal. It ends with
// status 0 either way: the outcome is in the log or on the screen.
#include <filesystem>

#include "installer/embebido.h"
#include "installer/instalar.h"
#include "installer/lugares.h"
#include "installer/registro.h"
#include "installer/terminal.h"
#include "web/app.h"  // kVersion

int main(int argc, char** argv) {
  using namespace tarvelo::instalador;
  OpcionesInstalar op{.automatico = modoAutomatico(argc, argv),
                      .programa = programaEmbebido(),
                      .icono = iconoEmbebido()};
  if (op.automatico) {
    auto l = lugares();
    Registro r(l.ok() ? (std::filesystem::path(l->carpetaDatos) / kArchivoRegistro).string() : "");
    instalar(r, op);
    return 0;
  }
  Terminal t("Instalador · versión " + std::string(tarvelo::kVersion));
  t.mostrar([&] { instalar(t, op); });
  return 0;
}
